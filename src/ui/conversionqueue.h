// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

namespace veltrano {

struct ConversionResult;

// Automatic mode and the files handed over by later copies of the program:
// which file converts next, when a handed-over document opens in the
// window, and the exit code the program ends with.
//
// It lives beside the window rather than in start-up's folder: the window
// forwards its hand-over calls and its conversions' ends to it, and the
// window's layer may not look into start-up's.
class ConversionQueue : public QObject
{
    Q_OBJECT

public:
    // What the queue needs of the window that shows the conversions.
    class Window
    {
    public:
        virtual ~Window() = default;
        // A text file into the box for a conversion, without any question;
        // false (after saying why) when it cannot be read.
        virtual bool openForConversion(const QString &path) = 0;
        // Converts the box's text to MP3 files beside the file opened; returns
        // once the conversion is over and its result shown.
        virtual void convertToMp3() = 0;
        // Opens a document into the box as Open does.
        virtual void openDocument(const QString &path) = 0;
        // Shows the window, in front.
        virtual void bringToFront() = 0;
        virtual bool conversionRunning() const = 0;
        virtual void cancelConversion() = 0;
        // The files still to convert, for the working window.
        virtual void showWaiting(const QStringList &paths) = 0;
        // A document into the box for a conversion, as Open loads it but
        // without any question; why not (in the interface language), or
        // empty when it is in.
        virtual QString openBookForConversion(const QString &path) = 0;
        // How each book of the window's queue went so far, one line a book,
        // for the working window; at the queue's end, for the user.
        virtual void showBookResults(const QStringList &lines) = 0;
        virtual void showQueueDone(const QStringList &lines) = 0;
        virtual void closeWindow() = 0;
        // Where the next conversion puts its folder, and the name box that
        // names it.
        virtual QString outputFolder() const = 0;
        virtual QString outputName() const = 0;
        virtual void setOutputName(const QString &name) = 0;
    };

    // The exit code automatic mode asks for when its conversion is refused
    // or fails.
    static constexpr int FailureExitCode = 1;

    explicit ConversionQueue(Window &window, QObject *parent = nullptr);

    // The file named on the command line: a .veltrano file converts at once
    // and the program ends when it is done (automatic mode); any other
    // document opens in the window.
    void start(const QString &path);

    // A .veltrano file opened while this copy runs: converted after the
    // current conversion, or at once when idle. Any other document opens in
    // the window as Open would open it, once no conversion runs (the last
    // one handed over, when several come meanwhile).
    void handOver(const QString &path);
    QStringList waitingFiles() const { return m_waitingFiles; }

    // Several documents opened or dropped at once in the window: each is
    // converted to MP3 beside its file, one after another, after the
    // conversion running now. Each book's result goes to the working
    // window's list, and the list to the user once the queue is over
    // (instead of a box after every book). Books of one queue never share a
    // folder: a later book whose name (from its title) a book before it took
    // in the same place is named by distinctFolderName(), "Title (2)"; two
    // documents of one text are two books, each in its own folder.
    void queueBooks(const QStringList &paths);
    // The conversion running now is one of the window's queue: its result
    // is listed rather than shown in a box.
    bool convertingQueuedBook() const { return m_queuedBookRunning; }

    // A stop signal (SIGTERM) reached the program: a running conversion is
    // cancelled, and the program then ends with this exit code.
    void stopForSignal(int exitCode);
    // A stop signal came: the conversion's end shows nothing and ends the
    // program (endAfterStop).
    bool stopping() const { return m_signalExitCode != 0; }
    void endAfterStop();

    // Automatic mode: no user is there to answer a question.
    bool automaticMode() const { return m_automaticMode; }
    // The exit code asked for by the end of an automatic conversion, -1 before.
    int requestedExitCode() const { return m_requestedExitCode; }

    // The window's conversion begins, and no other may start meanwhile.
    void conversionStarted();
    // The conversion's result has been shown: in automatic mode the program
    // ends once nothing more was handed over.
    void resultShown(const ConversionResult &result);
    // The conversion is over, whatever became of its result: the next file
    // handed over may start.
    void conversionOver();
    // No conversion could start at all (no voice): automatic mode ends as a
    // failed conversion.
    void conversionImpossible();

private:
    // Loads a .veltrano file and converts it to MP3 beside it; false (after
    // saying why) when it cannot be read.
    bool convertBook(const QString &path);
    void convertNextWaiting();
    void openHandedOverDocument();
    // The program ends with this code.
    void closeMainWindow(int exitCode);

    Window &m_window;
    bool m_automaticMode = false;
    // Automatic mode: some file asked for was not made whole.
    bool m_automaticFailed = false;
    // From the start of a conversion until its result has been shown.
    bool m_inConversion = false;
    int m_requestedExitCode = -1;
    // Set by stopForSignal(): the exit code to end with once stopped.
    int m_signalExitCode = 0;
    // Files handed over by later copies, in order.
    QStringList m_waitingFiles;
    // A document handed over to be opened in the window.
    QString m_documentToOpen;
    // Of the waiting files, those queued in the window (documents, not
    // .veltrano files), and how each book queued so far went.
    QStringList m_queuedBooks;
    QStringList m_bookResults;
    QString m_currentBook;
    bool m_queuedBookRunning = false;
    // The folders the books of this queue took: place and name.
    QList<std::pair<QString, QString>> m_queueFolders;
    void bookDone(const QStringList &lines);
    // The book just opened for the queue takes its folder, renamed when a
    // book before it in this queue took that one.
    void claimFolder();
};

} // namespace veltrano
