// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/bookloader.h"
#include "documents/loadedbook.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QDropEvent;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QWidget;

namespace veltrano {

// Brings documents into the text box: the open dialog, a file dropped on the
// window, a file given to convert. Keeps the book the box holds, and the
// name in the name box that follows it, until the box's text is no longer
// that book's.
class DocumentOpener : public QObject
{
    Q_OBJECT

public:
    // `window` parents the dialogs and boxes; a file comes in only while
    // `openButton` is enabled (not while reading aloud or converting).
    DocumentOpener(QWidget *window, QPlainTextEdit *textBox, QLineEdit *nameBox,
                   QWidget *openButton, QObject *parent = nullptr);

    // The open dialog's filters: every kind together, each kind, all files.
    static QStringList openFilters();

    // Replaces the open-file dialog: returns the chosen path (several, one a
    // line), empty when cancelled. An empty hook puts the real dialog back.
    using OpenFileHook = std::function<QString(QWidget *parent)>;
    static void setOpenFileHook(OpenFileHook hook);

    // The name under which the desktop shows a file: its name within its
    // folder. A path that names no file comes back unchanged.
    static QString shellDisplayName(const QString &path);

    // The open dialog, then the chosen document into the box; several chosen
    // together go to booksQueued().
    void openFile();
    // Opens a document into the box as Open does (the binary-text question,
    // the name from its title, the error box when it cannot be read).
    void openDocument(const QString &path);
    // A text file into the box for a conversion nobody watches: no question
    // (a binary file is refused), and the file's own name names the files.
    // False, after saying why, when it cannot be read.
    bool openForConversion(const QString &path);
    // A document into the box for a conversion of the window's queue, as
    // Open loads it but without a question (a binary file is refused). Why
    // not, in the interface language; empty when it is in.
    QString openBookForConversion(const QString &path);

    // The folder of the last file opened, empty before any.
    QString lastFileFolder() const { return m_lastFileFolder; }
    // The book the box holds, and the path it came from; empty for a text
    // that came from no document, or that replaced it.
    const LoadedBook &book() const { return m_book; }
    QString bookPath() const { return m_bookPath; }
    // After a change that may have replaced the box's text: a text that is
    // no longer the opened book's loses the book, and its name, unless the
    // user typed that name, goes back to the default one.
    void checkBookStillHeld();

    // The first local file a drag brings, empty when it brings none (plain
    // text, a web address).
    static QString draggedFile(const QMimeData *mimeData);
    // Every local file a drag brings.
    static QStringList draggedFiles(const QMimeData *mimeData);
    // Takes a drag that brings a file while Open could be used.
    void acceptFileDrag(QDropEvent *event) const;
    // Opens the file dropped, once the drop is over; several dropped together
    // go to booksQueued().
    void drop(QDropEvent *event);

signals:
    // Several documents opened or dropped together, to convert one after
    // another.
    void booksQueued(const QStringList &paths);
    // A document went into the box through openDocument; `path` is absolute.
    void documentOpened(const QString &path);
    // A document that declares its language went into the box.
    void languageDeclared(const QString &language);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList chooseFiles();
    // A plain text file (loadTextFile) or a document of any kind (loadBook),
    // prepared to go into the box, with running out of memory as one more
    // error.
    Result<LoadedText> loadText(const QString &path) const;
    Result<LoadedText> loadDocument(const QString &path) const;
    // The box's text now belongs to the document at `path`, named `name`.
    void takeBook(const QString &path, LoadedBook book, const QString &name);
    // The loaded document into the box, its book taken and its opening told.
    void showDocument(const QString &path, LoadedText &document);

    QWidget *m_window;
    QPlainTextEdit *m_textBox;
    // The box's viewport, whose drops the filter takes; gone with the box.
    QPointer<QWidget> m_viewport;
    QLineEdit *m_nameBox;
    QWidget *m_openButton;
    QString m_lastFileFolder;
    QString m_openDialogFilter;
    // The document whose text went into the box last, and its path, if the
    // box still holds it.
    LoadedBook m_book;
    QString m_bookPath;
    // The name box holds a name the user typed, not one a document gave.
    bool m_nameTyped = false;

    static OpenFileHook &openFileHook();
};

} // namespace veltrano
