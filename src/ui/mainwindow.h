// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "documents/bookloader.h"
#include "documents/loadedbook.h"
#include "platform/settings.h"
#include "speech/voicetoken.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <functional>
#include <memory>
#include <stdexcept>

class QAction;
class QPlainTextEdit;
class QTimer;

namespace Ui {
class MainWindow;
}

namespace veltrano {

class ConversionDriver;
struct ConversionRequest;
struct ConversionResult;
class AboutDialog;
class ProgressWindow;
class ReadAloudController;

// The main window: pick a voice and a speed, type or load a text, read it
// aloud, convert it to WAV or MP3 files, switch the interface language.
class MainWindow : public QMainWindow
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
    bool automaticMode() const { return m_automaticMode; }
    OutputFormat format() const { return m_format; }
    // Where a conversion puts its folder: beside the last opened file, else the
    // current directory.
    QString outputFolder() const;
    // The exit code asked for by the end of an automatic conversion, -1 before.
    int requestedExitCode() const { return m_requestedExitCode; }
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
    void handOver(const QString &path);
    QStringList waitingFiles() const { return m_waitingFiles; }

    // A stop signal (SIGTERM) reached the program: a running conversion is
    // cancelled, and the program then ends with this exit code.
    void stopForSignal(int exitCode);

    // What a conversion is told about the book in the box: the last opened
    // document's title, author, language and cover, and its chapters where
    // their headings are in the box's text now. Empty for a text that came
    // from no document, or that replaced it.
    BookInfo bookInfo() const;
    // Opens a document into the box as Open does (the binary-text question,
    // the name from its title, the error box when it cannot be read).
    void openDocument(const QString &path);
    // The open dialog's filters: every kind together, each kind, all files.
    static QStringList openFilters();

    // Replaces the open-file dialog: returns the chosen path, empty when
    // cancelled. An empty hook puts the real dialog back.
    using OpenFileHook = std::function<QString(QWidget *parent)>;
    static void setOpenFileHook(OpenFileHook hook);

    // The interface language of a first start (nothing stored): Spanish or
    // English when the system's language (LC_ALL, LC_MESSAGES, LANG, the
    // first one set) is one of them, otherwise Catalan.
    static InterfaceLanguage systemLanguage();

    // The exit code automatic mode asks for when its conversion is refused
    // or fails.
    static constexpr int AutomaticModeFailureExitCode = 1;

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
    void selectVoice();
    void settleTypedVoice();
    void openFile();
    void convertToWav();
    void convertToMp3();
    void showCredits();
    void quit();
    void onSpeedChanged();
    void increaseSpeed();
    void decreaseSpeed();
    void onFileNameChanged();
    void toggleSingleFile();
    void toggleChapterFiles();
    void switchToCatalan();
    void switchToSpanish();
    void switchToEnglish();
    void startAutomaticMode();

private:
    // One interface language: its translation file and help text carry its
    // code (veltrano_<code>.qm, help_<code>.txt).
    struct Language
    {
        QString code;
        InterfaceLanguage setting;
        QAction *menuItem;
        QPlainTextEdit *helpBox;
    };

    // The opening size and place, within the screen's free area.
    void fitToScreen();
    void saveSettings();
    void convertToAudio();
    // Runs the conversion; a folder that holds another book is taken only
    // after the user's yes (never in automatic mode).
    ConversionResult convertAsking(ConversionRequest request);
    // What the user sees of a conversion: at its start, and once it is over.
    void conversionStarted();
    void showConversionResult(const ConversionResult &result);
    void setConversionControlsEnabled(bool enabled);
    // Loads a .veltrano file and converts it to MP3 beside it; false (after
    // saying why) when it cannot be read.
    bool convertBook(const QString &path);
    void convertNextWaiting();
    void openHandedOverDocument();
    // Automatic mode: the conversion is over, the program ends with this code.
    void closeMainWindow(int exitCode);
    void switchLanguage(const Language &language);
    void retranslate();
    void rebuildSpeedHint();
    void loadHelpTexts();
    // Replaces the text box's text as one undo step.
    void setPlainText(const QString &text);
    // The box's text now belongs to the document at `path`, named `name`.
    void takeBook(const QString &path, LoadedBook book, const QString &name);
    // After a change that may have replaced the box's text: a text that is
    // no longer the opened book's loses the book, and its name, unless the
    // user typed that name, goes back to the default one.
    void checkBookStillHeld();
    bool textBoxHoldsHelpOrNothing() const;
    int selectedVoiceIndex() const;
    // Speaks with voice `index` of the list from now on.
    void useVoice(int index);
    // Remembers voice `index` of the list as the one chosen.
    void storeVoice(int index);
    void showNoVoiceMessage();
    // Takes a drag that brings a file while Open could be used.
    void acceptFileDrag(QDropEvent *event);
    QString chooseFile();
    // A plain text file (loadTextFile) or a document of any kind (loadBook),
    // prepared to go into the box, with running out of memory as one more
    // error.
    Result<LoadedText> loadText(const QString &path);
    Result<LoadedText> loadDocument(const QString &path);
    void connectHandlers();

    std::unique_ptr<Ui::MainWindow> ui;
    ReadAloudController *m_readAloud = nullptr;
    ConversionDriver *m_driver = nullptr;
    QList<VoiceToken> m_voiceTokens;
    QTimer *m_startupTimer = nullptr;
    QPointer<AboutDialog> m_aboutDialog;
    // Made here only when start-up handed none over; like start-up's, it is
    // a window of its own, not a child that would take this window's font.
    std::unique_ptr<AboutDialog> m_ownAboutDialog;
    // A window of its own: it stays on screen while this one is hidden.
    std::unique_ptr<ProgressWindow> m_progressWindow;
    QTranslator m_translator;
    // Qt's own texts (the file dialog, the text box's menu, standard buttons).
    QTranslator m_qtTranslator;
    QList<Language> m_languages;

    QString m_noVoiceReason;
    QString m_selectedVoiceName;
    QString m_voiceFileName;
    QString m_commandLineFile;
    QString m_lastFileFolder;
    QString m_openDialogFilter;
    // The document whose text went into the box last, and its path, if the
    // box still holds it.
    LoadedBook m_book;
    QString m_bookPath;
    // The name box holds a name the user typed, not one a document gave.
    bool m_nameTyped = false;
    bool m_automaticMode = false;
    OutputFormat m_format = OutputFormat::Wav;
    int m_requestedExitCode = -1;
    // Set by stopForSignal(): the exit code to end with once stopped.
    int m_signalExitCode = 0;
    // Files handed over by later copies, in order.
    QStringList m_waitingFiles;
    // A document handed over to be opened in the window.
    QString m_documentToOpen;
    // From the start of a conversion until its result has been shown.
    bool m_inConversion = false;
    // Automatic mode: some file asked for was not made whole.
    bool m_automaticFailed = false;

    static OpenFileHook &openFileHook();
};

} // namespace veltrano
