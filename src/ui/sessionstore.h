// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace veltrano {

class DocumentOpener;

// The text box kept across a close and the next start, as an editor keeps
// its session: the text, the cursor (and selection), the name box, and
// whether the box still holds the document opened last, unchanged. Such a
// document is opened again from its file at the next start (its name, book
// details and reading place stay its own); a text typed, or a document
// changed, comes back as typed text. An empty box, or one holding a help
// text unchanged, keeps nothing: the next start shows the help text.
//
// Two files in the configuration folder beside the reading places: a small
// one for the session (written at every save) and one for the text, written
// atomically and only when the text changed since it was last written, so a
// large text does not slow the closing down.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    SessionStore(QPlainTextEdit *box, QLineEdit *nameBox, DocumentOpener *opener,
                 QObject *parent = nullptr);

    // The session file and the text file.
    static QString fileName();
    static QString textFileName();

    // Keeps the box as it is now. A file that cannot be written is reported
    // as a warning: closing goes on.
    void save();
    // Puts the session stored last back into the box, once the language's
    // help text is in. Nothing stored, or a document no longer there: the box
    // stays as it is.
    void restore();

private:
    QPlainTextEdit *m_box;
    QLineEdit *m_nameBox;
    DocumentOpener *m_opener;
    // The box's text changed since the document was opened.
    bool m_changedSinceOpened = true;
    // The hash of the text as the document opened last put it in.
    QByteArray m_openedHash;
    // The box's text changed since the text file was written or read; the
    // hash of what the text file holds.
    bool m_changedSinceSaved = true;
    QByteArray m_savedHash;
};

} // namespace veltrano
