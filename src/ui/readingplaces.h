// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class QPlainTextEdit;

namespace veltrano {

class DocumentOpener;
class ReadAloudController;

// Where reading aloud last stopped in each text, so that the text opened
// again the next day starts there: the caret goes to the place, kept in
// view. A place belongs to the document's file (its canonical path) and to
// the text itself (a hash of it), so that the same text opened from another
// file, or pasted, finds it too; a text typed and never saved has only its
// hash. Kept in a file of its own in the configuration folder, for the last
// Limit texts.
class ReadingPlaces : public QObject
{
    Q_OBJECT

public:
    static constexpr int Limit = 200;
    // The start of the text at a place kept with it: found again in a
    // changed text, it is the place there.
    static constexpr qsizetype ContextLength = 40;

    struct Place
    {
        QString path;    // canonical; empty for a text from no file
        QByteArray hash; // hashOf() the whole text
        qsizetype position = 0;
        QString context; // the text from the place on, ContextLength at most
        bool operator==(const Place &other) const = default;
    };

    // `readAloud` may be null (no voice): places are then only restored.
    ReadingPlaces(QPlainTextEdit *box, ReadAloudController *readAloud, DocumentOpener *opener,
                  QObject *parent = nullptr);

    // The file the places are kept in.
    static QString fileName();
    static QByteArray hashOf(QStringView text);
    // The place stopped at in `text` (of the file at `path`, empty for none).
    static Place placeIn(const QString &path, QStringView text, qsizetype position);

    // `list` (newest first) with `place` at its top; an older place of the
    // same file, or of the same text from no file, dropped; cut to Limit.
    static QList<Place> withPlace(QList<Place> list, const Place &place);
    // Where to put the caret in `text`, opened from `path` (empty for none),
    // -1 when nothing is known of it. The same text anywhere: its newest
    // place. Another text at the same path (the file was edited): where the
    // place's context is found, nearest the old position; if it is not, the
    // old position. Either way within the text, never inside a surrogate
    // pair.
    static qsizetype lookup(const QList<Place> &list, const QString &path, QStringView text);

    // The stored list, newest first; empty when there is none or it cannot
    // be read.
    static QList<Place> stored();
    static void remember(const Place &place);
    // Looks `text` (of `path`) up in the stored list.
    static qsizetype storedPlace(const QString &path, QStringView text);

    // The box's text came from `path` (empty for no file): the caret goes to
    // its place, if one is known, kept in view.
    void restore(const QString &path);

private:
    void remember(qsizetype position);
    static void store(const QList<Place> &list);
    static QString canonical(const QString &path);

    QPlainTextEdit *m_box;
    ReadAloudController *m_readAloud;
    DocumentOpener *m_opener;
    // A whole text came into the box at once (pasted, or put in): looked up
    // once the change is over, unless a document opening does it first.
    bool m_wholeTextPending = false;
};

} // namespace veltrano
