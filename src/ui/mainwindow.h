// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "conversion/subtitles.h"
#include "documents/bookloader.h"
#include "documents/loadedbook.h"
#include "platform/settings.h"
#include "speech/voicetoken.h"
#include "ui/conversionqueue.h"
#include "ui/documentopener.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QAction;
class QPushButton;
class QTimer;

namespace veltrano {

namespace Ui {
class MainWindow;
}

class ConversionDriver;
struct ConversionRequest;
struct ConversionResult;
class AboutDialog;
class Announcer;
class InterfaceLanguages;
class MprisService;
class ProgressWindow;
class ReadAloud;
class ReadAloudController;
class ChapterChoices;
class ReadingPlaces;
class RecentFiles;
class SessionStore;
class VoicePicker;

// The main window: pick a voice and a speed, type or load a text, read it
// aloud, convert it to WAV or MP3 files, switch the interface language.
// The window builds itself and wires together the parts that do the work:
// the voice box (VoicePicker), the interface languages (InterfaceLanguages),
// opening documents (DocumentOpener) and automatic mode with the files
// handed over (ConversionQueue).
class MainWindow : public QMainWindow, private ConversionQueue::Window
{
    Q_OBJECT

public:
    // Connects the voice (without an engine or voices the window still opens,
    // with an empty voice list and a message how to install voices), then
    // restores the settings.
    // A failure while restoring is shown in the error box and the window is
    // still created with what was done so far.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // What start-up hands over for the automatic conversion: the command line
    // as one path, and the start timer (200 ms, off until start-up arms it).
    void setCommandLineFile(const QString &commandLine);
    QString commandLineFile() const { return m_commandLineFile; }
    QTimer *startupTimer() const { return m_startupTimer; }
    // The credits dialog created at start-up; without one the window makes its
    // own on first use.
    void setAboutDialog(AboutDialog *aboutDialog);

    QString voiceFileName() const { return m_voiceFileName; }
    bool automaticMode() const { return m_queue->automaticMode(); }
    OutputFormat format() const { return m_format; }
    // Where a conversion puts its folder: beside the last opened file, else the
    // current directory.
    QString outputFolder() const override;
    // The exit code asked for by the end of an automatic conversion, -1 before.
    int requestedExitCode() const { return m_queue->requestedExitCode(); }
    // Reading aloud, with the voice and speed chosen; null when no voice is
    // installed.
    ReadAloudController *readAloud() const { return m_readAloud; }
    // The text box's whole text, line breaks as CR LF.
    QString plainText() const;
    ProgressWindow *progressWindow() const { return m_progressWindow.get(); }

    // A .veltrano file opened while this copy runs: converted after the
    // current conversion, or at once when idle. Any other document opens in
    // the window as Open would open it, once no conversion runs (the last
    // one handed over, when several come meanwhile).
    void handOver(const QString &path) { m_queue->handOver(path); }
    QStringList waitingFiles() const { return m_queue->waitingFiles(); }

    // A stop signal (SIGTERM) reached the program: a running conversion is
    // cancelled, and the program then ends with this exit code.
    void stopForSignal(int exitCode) { m_queue->stopForSignal(exitCode); }

    // What a conversion is told about the book in the box: the last opened
    // document's title, author, language and cover, and its chapters where
    // their headings are in the box's text now. Empty for a text that came
    // from no document, or that replaced it.
    BookInfo bookInfo() const;
    // Opens a document into the box as Open does (the binary-text question,
    // the name from its title, the error box when it cannot be read).
    void openDocument(const QString &path) override { m_opener->openDocument(path); }
    // The open dialog's filters: every kind together, each kind, all files.
    static QStringList openFilters() { return DocumentOpener::openFilters(); }

    // Replaces the open-file dialog: returns the chosen path, empty when
    // cancelled. An empty hook puts the real dialog back.
    using OpenFileHook = DocumentOpener::OpenFileHook;
    static void setOpenFileHook(OpenFileHook hook)
    {
        DocumentOpener::setOpenFileHook(std::move(hook));
    }

    // The interface language of a first start (nothing stored), see
    // InterfaceLanguages::systemLanguage().
    static InterfaceLanguage systemLanguage();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void restoreSettings();
    void speak();
    void stop();
    void convertToMp3() override;
    void showCredits();
    void quit();
    void onSpeedChanged();
    void increaseSpeed();
    void decreaseSpeed();
    void onFileNameChanged();
    void startAutomaticMode();

private:
    // The opening size and place, within the free area of the screen it
    // opens on: the usual size in the middle of the screen, or the place
    // stored when the window last closed, brought inside.
    void fitToScreen(const std::optional<QRect> &stored);
    void saveSettings();
    // The text box kept for the next start; not in automatic mode, whose
    // box holds the file it converts, not the user's text.
    void saveSession();
    // A conversion into `format` (a read-along book, Epub, is NAME/NAME.epub).
    void convertTo(OutputFormat format);
    void convertToAudio();
    // The tables of the window's controls: each conversion button and the
    // format it makes; each marked menu item and the setting that keeps its
    // mark; each subtitle item and its kind; and the controls a running
    // conversion disables.
    QList<std::pair<QPushButton *, OutputFormat>> formatButtons() const;
    QList<std::pair<QAction *, const Setting<bool> *>> optionSettings() const;
    QList<std::pair<QAction *, SubtitleFormat>> subtitleFormats() const;
    QList<QWidget *> conversionControls() const;
    // Runs the conversion; a folder that holds another book is taken only
    // after the user's yes (never in automatic mode).
    ConversionResult convertAsking(ConversionRequest request);
    // What the user sees of a conversion: at its start, and once it is over.
    void conversionStarted();
    void showConversionResult(const ConversionResult &result);
    void setConversionControlsEnabled(bool enabled);
    void retranslate();
    void rebuildSpeedHint();
    // Speaks with this voice from now on.
    void useVoice(const VoiceToken &voice);
    // A document in `language` opened: a voice of that language reads it,
    // and the status bar says which.
    void chooseVoiceForLanguage(const QString &language);
    void showNoVoiceMessage();
    // The "Lectura" menu follows the reading: what can be done now.
    void updateReadingActions();
    void connectHandlers();
    void connectReadingMenu();

    // What the conversion queue asks of the window.
    bool openForConversion(const QString &path) override;
    void bringToFront() override;
    bool conversionRunning() const override;
    void cancelConversion() override;
    void showWaiting(const QStringList &paths) override;
    QString openBookForConversion(const QString &path) override;
    void showBookResults(const QStringList &lines) override;
    void showQueueDone(const QStringList &lines) override;
    void closeWindow() override;
    QString outputName() const override;
    void setOutputName(const QString &name) override;

    std::unique_ptr<Ui::MainWindow> ui;
    ReadAloudController *m_readAloud = nullptr;
    // The reading as the desktop's media player (MPRIS).
    MprisService *m_mpris = nullptr;
    // Speaks a pronunciation rule's replacement, apart from reading the box.
    ReadAloud *m_preview = nullptr;
    ConversionDriver *m_driver = nullptr;
    VoicePicker *m_voicePicker = nullptr;
    InterfaceLanguages *m_languages = nullptr;
    // Says what the status bar and a language switch show.
    Announcer *m_announcer = nullptr;
    DocumentOpener *m_opener = nullptr;
    RecentFiles *m_recentFiles = nullptr;
    ReadingPlaces *m_places = nullptr;
    ChapterChoices *m_chapters = nullptr;
    SessionStore *m_session = nullptr;
    // While the last session comes back: its document does not choose the
    // voice (the one stored stays, as before the window closed).
    bool m_restoringSession = false;
    ConversionQueue *m_queue = nullptr;
    QTimer *m_startupTimer = nullptr;
    QPointer<AboutDialog> m_aboutDialog;
    // Made here only when start-up handed none over; like start-up's, it is
    // a window of its own, not a child that would take this window's font.
    std::unique_ptr<AboutDialog> m_ownAboutDialog;
    // A window of its own: it stays on screen while this one is hidden.
    std::unique_ptr<ProgressWindow> m_progressWindow;

    QString m_noVoiceReason;
    QString m_voiceFileName;
    QString m_commandLineFile;
    OutputFormat m_format = OutputFormat::Wav;
};

} // namespace veltrano
