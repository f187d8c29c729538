// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/documentopener.h"
#include "conversion/conversionreport.h"

#include "documents/textfile.h"
#include "ui/messagebox.h"
#include "ui/textbox.h"
#include "ui/veltranoapplication.h"

#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <new>
#include <utility>

namespace veltrano {

namespace {

// The name box's name for a text that came from no document.
QString defaultFileName()
{
    return QStringLiteral("sensenom");
}

// The file's name without folder and extension: "novel.la.txt" gives
// "novel.la", a name without a dot stays whole.
QString nameWithoutExtension(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

} // namespace

DocumentOpener::DocumentOpener(QWidget *window, QPlainTextEdit *textBox, QLineEdit *nameBox,
                               QWidget *openButton, QObject *parent)
    : QObject(parent), m_window(window), m_textBox(textBox), m_nameBox(nameBox),
      m_openButton(openButton)
{
    // A file dropped on the text box opens as a document instead of going in
    // as its path; the box takes its drops on its viewport. The viewport is
    // kept apart from the box: while the window is destroyed the filter still
    // sees the viewport's last events, when the box is no longer a text box.
    m_viewport = m_textBox->viewport();
    m_viewport->installEventFilter(this);
    // A text that replaces much of the box (pasted over everything, loaded,
    // brought back by undo, a help text) may no longer be the loaded
    // document's. Small edits are looked at when a conversion starts.
    connect(m_textBox->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (m_bookPath.isEmpty())
                    return;
                const int now = m_textBox->document()->characterCount();
                const int before = now - added + removed;
                const bool wholeBox = position == 0 && removed >= before - 1;
                if (wholeBox || qMax(removed, added) >= qMax(200, now / 10))
                    checkBookStillHeld();
            });
    // Only the user's own typing makes a name the user's.
    connect(m_nameBox, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
}

DocumentOpener::OpenFileHook &DocumentOpener::openFileHook()
{
    static OpenFileHook hook;
    return hook;
}

void DocumentOpener::setOpenFileHook(OpenFileHook hook)
{
    openFileHook() = std::move(hook);
}

QStringList DocumentOpener::openFilters()
{
    const QStringList kinds = {
        tr("EPUB books (*.epub)"),         tr("OpenDocument text documents (*.odt)"),
        tr("Word documents (*.docx)"),     tr("Web pages (*.html *.htm *.xhtml)"),
        tr("PDF documents (*.pdf)"),       tr("Text files (*.txt)"),
        tr("Veltrano texts (*.veltrano)"),
    };
    // "All documents" takes every kind's patterns.
    QStringList patterns;
    for (const QString &kind : kinds)
        patterns << kind.section(u'(', -1).chopped(1).split(u' ');
    QStringList filters{tr("All documents (%1)").arg(patterns.join(u' '))};
    filters << kinds << tr("All files (*)");
    return filters;
}

QString DocumentOpener::shellDisplayName(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return path;
    return info.fileName();
}

QStringList DocumentOpener::chooseFiles()
{
    if (openFileHook()) {
        // Several files come from the hook one a line.
        const QString chosen = openFileHook()(m_window);
        return chosen.split(u'\n', Qt::SkipEmptyParts);
    }
    QFileDialog dialog(m_window, QStringLiteral("Obrir - Ondasal"));
    // Several files chosen together are converted one after another.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters(openFilters());
    // "All documents" lists a long row of patterns: the box shows the names.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!m_openDialogFilter.isEmpty())
        dialog.selectNameFilter(m_openDialogFilter);
    if (!m_lastFileFolder.isEmpty())
        dialog.setDirectory(m_lastFileFolder);
    // Its own opening size is too small to show the names and the columns
    // beside them: it takes two thirds of the screen the window is on, and
    // on a small screen enough width for the dates (or the whole width).
    if (const QScreen *screen = m_window->screen()) {
        const QSize room = screen->availableGeometry().size();
        dialog.resize(QSize(qMax(room.width() * 2 / 3, 860), room.height() * 2 / 3)
                          .expandedTo(dialog.sizeHint())
                          .boundedTo(room));
    }
    // Its columns keep the widths they had at its small size: the names
    // take a third of the width, the size and the kind what they show, and
    // the dates the rest.
    if (auto *list = dialog.findChild<QTreeView *>(); list && list->header()->count() >= 4) {
        const QFontMetrics metrics = list->fontMetrics();
        const int padding = 4 * metrics.averageCharWidth();
        list->header()->resizeSection(0, dialog.width() / 3);
        list->header()->resizeSection(1, metrics.horizontalAdvance(QStringLiteral("999,9 KiB")) +
                                             padding);
        list->header()->resizeSection(
            2, metrics.horizontalAdvance(QStringLiteral("Document de text")) + padding);
        list->header()->setStretchLastSection(true);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QStringList();
    m_openDialogFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles();
}

Result<LoadedText> DocumentOpener::loadDocument(const QString &path) const
{
    try {
        return loadBook(path);
    } catch (const std::bad_alloc &) {
        return Error{tr("The file %1 is too large for this computer's memory. It was not "
                        "loaded.")
                         .arg(path)};
    }
}

Result<LoadedText> DocumentOpener::loadText(const QString &path) const
{
    try {
        Result<QString> loaded = loadTextFile(path);
        if (!loaded)
            return Error{loaded.error()};
        Document document;
        document.text = std::move(loaded).value();
        return prepareBook(std::move(document));
    } catch (const std::bad_alloc &) {
        return Error{tr("The file %1 is too large for this computer's memory. It was not "
                        "loaded.")
                         .arg(path)};
    }
}

void DocumentOpener::openFile()
{
    const QStringList paths = chooseFiles();
    if (paths.size() > 1)
        emit booksQueued(paths);
    else if (!paths.isEmpty())
        openDocument(paths.first());
}

void DocumentOpener::openDocument(const QString &path)
{
    // "Cannot open file <path>", a damaged or encrypted document, or one
    // without text: the message, before anything has changed.
    Result<LoadedText> loaded = loadDocument(path);
    if (!loaded) {
        VeltranoApplication::showError(loaded.error());
        return;
    }
    LoadedText document = std::move(loaded).value();
    // A program or an image would go in as noise: the user decides.
    if (document.binary && !MessageBox::ask(m_window, m_window->windowTitle(),
                                            ConversionReport::notTextQuestion(path)))
        return;
    m_lastFileFolder = QFileInfo(path).absolutePath();
    // The text goes in cleaned, as the box would report it: a whole book is
    // laid out once, not twice. The book's title names the files when it
    // makes a usable folder name.
    showDocument(path, document);
}

void DocumentOpener::showDocument(const QString &path, LoadedText &document)
{
    replaceBoxText(m_textBox, document.text);
    takeBook(path, std::move(document.book),
             document.suggestedName.isEmpty() ? nameWithoutExtension(path)
                                              : document.suggestedName);
    emit documentOpened(QFileInfo(path).absoluteFilePath());
    if (!document.info.language.isEmpty())
        emit languageDeclared(document.info.language);
}

QString DocumentOpener::openBookForConversion(const QString &path)
{
    Result<LoadedText> loaded = loadDocument(path);
    if (!loaded)
        return loaded.error();
    LoadedText document = std::move(loaded).value();
    // Nobody is asked in a queue: noise is not converted.
    if (document.binary)
        return ConversionReport::notTextReason();
    m_lastFileFolder = QFileInfo(path).absolutePath();
    showDocument(path, document);
    return QString();
}

bool DocumentOpener::openForConversion(const QString &path)
{
    Result<LoadedText> loaded = loadText(path);
    if (!loaded) {
        VeltranoApplication::showError(loaded.error());
        return false;
    }
    LoadedText document = std::move(loaded).value();
    if (document.binary) {
        // Nobody is there to ask: refused, and the exit code says so.
        VeltranoApplication::showError(
            ConversionReport::notText(ConversionReport::Front::Window, path));
        return false;
    }
    m_lastFileFolder = QFileInfo(path).absolutePath();
    // As with Open: the text goes in cleaned, as the box would report it; a
    // .veltrano file's name names the files.
    replaceBoxText(m_textBox, document.text);
    takeBook(path, std::move(document.book), nameWithoutExtension(shellDisplayName(path)));
    return true;
}

void DocumentOpener::takeBook(const QString &path, LoadedBook book, const QString &name)
{
    m_book = std::move(book);
    m_bookPath = QFileInfo(path).absoluteFilePath();
    m_nameBox->setText(name);
    // A long title shows its start, not its end.
    m_nameBox->setCursorPosition(0);
    m_nameTyped = false;
}

void DocumentOpener::checkBookStillHeld()
{
    if (m_bookPath.isEmpty() || m_book.heldBy(m_textBox->toPlainText()))
        return;
    m_book = LoadedBook();
    m_bookPath.clear();
    // The files of another text must not land in the book's folder.
    if (!m_nameTyped)
        m_nameBox->setText(defaultFileName());
}

QStringList DocumentOpener::draggedFiles(const QMimeData *mimeData)
{
    QStringList paths;
    if (!mimeData || !mimeData->hasUrls())
        return paths;
    const QList<QUrl> urls = mimeData->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

QString DocumentOpener::draggedFile(const QMimeData *mimeData)
{
    if (!mimeData || !mimeData->hasUrls())
        return QString();
    const QList<QUrl> urls = mimeData->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QString();
}

void DocumentOpener::acceptFileDrag(QDropEvent *event) const
{
    // Only while Open could be used: not while reading aloud or converting.
    if (m_openButton->isEnabled() && !draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DocumentOpener::drop(QDropEvent *event)
{
    const QString path = draggedFile(event->mimeData());
    if (!m_openButton->isEnabled() || path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Several files dropped together are converted one after another.
    if (const QStringList paths = draggedFiles(event->mimeData()); paths.size() > 1) {
        QTimer::singleShot(0, this, [this, paths] { emit booksQueued(paths); });
        return;
    }
    // Once the drop is over: the program the file came from is not kept
    // waiting while a box asks or tells something.
    QTimer::singleShot(0, this, [this, path] {
        VeltranoApplication::guarded([this, path] { openDocument(path); });
    });
}

bool DocumentOpener::eventFilter(QObject *watched, QEvent *event)
{
    // Dropped text still goes in as text; a file opens as a document.
    if ((event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop) &&
        watched == m_viewport) {
        auto *dropEvent = static_cast<QDropEvent *>(event);
        if (!draggedFile(dropEvent->mimeData()).isEmpty()) {
            if (event->type() == QEvent::Drop)
                drop(dropEvent);
            else
                acceptFileDrag(dropEvent);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veltrano
