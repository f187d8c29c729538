// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/conversionqueue.h"
#include "conversion/conversionreport.h"

#include "conversion/conversiondriver.h"
#include "documents/foldername.h"
#include "platform/handover.h"
#include "ui/documentopener.h"
#include "ui/veltranoapplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <utility>

namespace veltrano {

namespace {

bool isVeltranoFile(const QString &path)
{
    // The extension test looks at the name the desktop shows.
    return DocumentOpener::shellDisplayName(path).endsWith(QLatin1String(".veltrano"),
                                                           Qt::CaseSensitive);
}

} // namespace

ConversionQueue::ConversionQueue(Window &window, QObject *parent)
    : QObject(parent), m_window(window)
{}

void ConversionQueue::start(const QString &path)
{
    // Only a .veltrano file converts on its own; any other document opens in
    // the window, as Open would open it.
    if (!isVeltranoFile(path)) {
        m_window.openDocument(path);
        return;
    }
    // Nothing but this file was asked of the program: when it cannot be read,
    // the program says why and ends with a failure.
    m_automaticMode = true;
    if (!convertBook(path)) {
        m_automaticFailed = true;
        convertNextWaiting();
    }
}

bool ConversionQueue::convertBook(const QString &path)
{
    const bool queued = m_queuedBooks.removeOne(path);
    // A FIFO or a device would hold the window on its open; a handed-over
    // file may have become one while it waited.
    if (const QString refused = HandOver::refusal(path); !refused.isEmpty()) {
        if (queued)
            bookDone({ConversionReport::queueRefused(QFileInfo(path).fileName(), refused)});
        else
            VeltranoApplication::showError(refused);
        return false;
    }
    if (queued) {
        const QString refusal = m_window.openBookForConversion(path);
        if (!refusal.isEmpty()) {
            bookDone({ConversionReport::queueRefused(QFileInfo(path).fileName(), refusal)});
            return false;
        }
        m_currentBook = path;
        m_queuedBookRunning = true;
        claimFolder();
    } else if (!m_window.openForConversion(path)) {
        return false;
    }
    m_window.convertToMp3();
    return true;
}

void ConversionQueue::claimFolder()
{
    const QString place = m_window.outputFolder();
    QStringList taken;
    for (const auto &[folder, name] : std::as_const(m_queueFolders)) {
        if (folder == place)
            taken.append(name);
    }
    const QString own = m_window.outputName();
    const QString name = distinctFolderName(own, taken);
    if (name != own)
        m_window.setOutputName(name);
    m_queueFolders.append({place, name});
}

void ConversionQueue::queueBooks(const QStringList &paths)
{
    // A new queue: the folders of the last one are theirs for good.
    if (m_queuedBooks.isEmpty() && !m_queuedBookRunning) {
        m_bookResults.clear();
        m_queueFolders.clear();
    }
    for (const QString &path : paths) {
        m_waitingFiles.append(path);
        m_queuedBooks.append(path);
    }
    m_window.showWaiting(m_waitingFiles);
    m_window.showBookResults(m_bookResults);
    if (!m_inConversion)
        QTimer::singleShot(0, this, &ConversionQueue::convertNextWaiting);
}

void ConversionQueue::bookDone(const QStringList &lines)
{
    m_bookResults.append(lines);
    m_window.showBookResults(m_bookResults);
    if (m_queuedBooks.isEmpty())
        m_window.showQueueDone(std::exchange(m_bookResults, QStringList()));
}

void ConversionQueue::handOver(const QString &path)
{
    // Only a .veltrano file converts on its own; any other document opens in
    // the window, as on the command line: at once, or when the conversions
    // are over.
    if (!isVeltranoFile(path)) {
        m_documentToOpen = path;
        if (!m_inConversion)
            QTimer::singleShot(0, this, &ConversionQueue::openHandedOverDocument);
        return;
    }
    m_waitingFiles.append(path);
    m_window.showWaiting(m_waitingFiles);
    // Not from inside the socket's handler: the conversion runs its own loop.
    if (!m_inConversion)
        QTimer::singleShot(0, this, &ConversionQueue::convertNextWaiting);
}

void ConversionQueue::convertNextWaiting()
{
    while (!m_inConversion && !m_waitingFiles.isEmpty()) {
        const QString path = m_waitingFiles.takeFirst();
        m_window.showWaiting(m_waitingFiles);
        if (convertBook(path))
            return;
        m_automaticFailed = true;
    }
    if (!m_inConversion && m_waitingFiles.isEmpty() && !m_documentToOpen.isEmpty()) {
        openHandedOverDocument();
        return;
    }
    if (!m_inConversion && m_automaticMode && m_waitingFiles.isEmpty())
        closeMainWindow(m_automaticFailed ? FailureExitCode : 0);
}

void ConversionQueue::openHandedOverDocument()
{
    if (m_inConversion || m_documentToOpen.isEmpty())
        return;
    const QString path = std::exchange(m_documentToOpen, QString());
    // The user asked for this document in the window: the program no longer
    // ends by itself once its conversions are over.
    m_automaticMode = false;
    m_window.bringToFront();
    if (const QString refused = HandOver::refusal(path); !refused.isEmpty()) {
        VeltranoApplication::showError(refused);
        return;
    }
    VeltranoApplication::guarded([this, path] { m_window.openDocument(path); });
}

void ConversionQueue::stopForSignal(int exitCode)
{
    m_signalExitCode = exitCode;
    if (m_window.conversionRunning())
        m_window.cancelConversion(); // the end of the conversion ends the program
    else
        closeMainWindow(exitCode);
}

void ConversionQueue::endAfterStop()
{
    closeMainWindow(m_signalExitCode);
}

void ConversionQueue::conversionStarted()
{
    m_inConversion = true;
}

void ConversionQueue::resultShown(const ConversionResult &result)
{
    if (m_queuedBookRunning) {
        m_queuedBookRunning = false;
        const QString name = QFileInfo(std::exchange(m_currentBook, QString())).fileName();
        const QString line = ConversionReport::queueLine(name, result);
        QStringList lines{line};
        // Cancel stops the whole queue: the books still waiting are left.
        if (result.status == ConversionResult::Status::Cancelled) {
            for (const QString &path : std::as_const(m_queuedBooks)) {
                m_waitingFiles.removeOne(path);
                lines.append(ConversionReport::queueCancelled(QFileInfo(path).fileName()));
            }
            m_queuedBooks.clear();
            m_window.showWaiting(m_waitingFiles);
        }
        bookDone(lines);
    }
    if (!m_automaticMode)
        return;
    // Every file asked for, each with its MP3, or a failure.
    const bool complete =
        result.status == ConversionResult::Status::Finished && result.missingMp3.isEmpty();
    m_automaticFailed = m_automaticFailed || !complete;
    // The program ends once the files handed over meanwhile are done too, and
    // stays for a document handed over to be opened.
    if (m_waitingFiles.isEmpty() && m_documentToOpen.isEmpty())
        closeMainWindow(m_automaticFailed ? FailureExitCode : 0);
}

void ConversionQueue::conversionOver()
{
    m_inConversion = false;
    if (!m_waitingFiles.isEmpty() && m_signalExitCode == 0)
        QTimer::singleShot(0, this, &ConversionQueue::convertNextWaiting);
    else if (!m_documentToOpen.isEmpty() && m_signalExitCode == 0)
        QTimer::singleShot(0, this, &ConversionQueue::openHandedOverDocument);
}

void ConversionQueue::conversionImpossible()
{
    // Automatic mode has nothing to wait for: it ends as a failed conversion.
    if (m_automaticMode)
        closeMainWindow(FailureExitCode);
}

void ConversionQueue::closeMainWindow(int exitCode)
{
    m_requestedExitCode = exitCode;
    auto *app = qobject_cast<VeltranoApplication *>(QCoreApplication::instance());
    if (app)
        app->setRequestedExitCode(exitCode);
    m_window.closeWindow();
    // Closing the last window ends the event loop with 0; the application
    // keeps the code asked for, and the loop is told it here as well. Without
    // a running loop there is nothing to end.
    if (app && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

} // namespace veltrano
