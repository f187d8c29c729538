// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

class QPlainTextEdit;
class QWidget;

namespace veltrano {

class DocumentOpener;

// Which chapters of the opened book the window's conversions speak, and
// under which titles. Kept per book, as the reading place is (its canonical
// path and a hash of its text as it was opened), so that the book opened
// again comes back with them. A choice belongs to the chapter of the same
// original title, in order: a chapter whose heading was edited away in the
// box is simply not there, and the others keep theirs.
class ChapterChoices : public QObject
{
    Q_OBJECT

public:
    static constexpr int Limit = 200;

    struct Choice
    {
        QString original; // the title the document gives
        QString title;    // the title the conversion gets
        bool kept = true;
        // Part of the chapter before it: no chapter of its own, its text
        // kept or left out with that one.
        bool joined = false;
        bool operator==(const Choice &other) const = default;
    };

    ChapterChoices(QPlainTextEdit *box, DocumentOpener *opener, QObject *parent = nullptr);

    // The file the choices are kept in.
    static QString fileName();
    // Each chapter as the document gives it; the front and back matter left
    // out, as --skip-matter leaves it out.
    static QList<Choice> defaults(const QList<Chapter> &chapters);
    // `choices` for `chapters`: each chapter takes the next choice of its
    // original title, a chapter with none its default.
    static QList<Choice> matched(const QList<Choice> &choices, const QList<Chapter> &chapters);
    // Leaves the unchecked chapters out of `text` and gives the others their
    // titles, as veltrano-convert's chapter options do; a chapter joined to
    // the one before is no chapter of its own. Nothing is touched
    // when the choices leave nothing to convert.
    static Result<void> apply(const QList<Choice> &choices, QString &text,
                              QList<Chapter> &chapters);

    // The choices kept for the book at `path` (canonical, empty for none)
    // whose text hashed to `hash`: the same text anywhere first, else the
    // same file. Empty when none are kept.
    static QList<Choice> stored(const QString &path, const QByteArray &hash);
    static void remember(const QString &path, const QByteArray &hash, const QList<Choice> &choices);

    // The choices for the chapters of the book in the box now.
    QList<Choice> current() const;
    // Keeps `choices` as the opened book's.
    void setCurrent(const QList<Choice> &choices);
    // Applies the current choices to a text of the box and its chapters.
    Result<void> applyTo(QString &text, QList<Chapter> &chapters) const;

    // The list dialog for the book in the box; what it is left with is kept.
    // `rate` is the reading speed (-10..10) its times are estimated at.
    void edit(QWidget *parent, int rate);

private:
    void opened(const QString &path);
    QList<Chapter> chaptersNow() const;

    QPlainTextEdit *m_box;
    DocumentOpener *m_opener;
    QString m_path;    // canonical
    QByteArray m_hash; // of the text as it was opened
    QList<Choice> m_choices;
};

} // namespace veltrano
