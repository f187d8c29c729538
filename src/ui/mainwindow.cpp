// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"
#include "ui_mainwindow.h"

#include "conversion/conversiondriver.h"
#include "conversion/textcleanup.h"
#include "conversion/textfile.h"
#include "ui/aboutdialog.h"
#include "ui/messagebox.h"
#include "ui/projectinfo.h"
#include "ui/veltranoapplication.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <climits>

// Resources of a static library must be registered by name, outside any namespace.
static void initMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace veltrano {

namespace {

// What the old window's font measured; captions are laid out for it.
constexpr int windowFontPixels = 11;
// The client area under the menu bar that every control was placed in.
constexpr int clientWidth = 634;
constexpr int clientHeight = 419;

// A setting that cannot be stored is no reason to stop what the user did.
void keep(const Result<void> &written)
{
    if (!written)
        qWarning("%s", qPrintable(written.error()));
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

// A loaded text with its hyphenated line ends joined, as the box would report
// it: a whole book is laid out once, not twice. The clean-up never stops a
// load: should it fail (out of memory for a huge text), the text goes in as
// it was read and the failure is logged.
QString cleanedForTextBox(const QString &text)
{
    try {
        return joinHyphenatedLines(text);
    } catch (const std::exception &error) {
        qWarning("the text is loaded without joining its hyphenated lines: %s", error.what());
        return text;
    }
}

// The name under which the desktop shows a file: its name within its folder.
// A path that names no file comes back unchanged.
QString shellDisplayName(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return path;
    return info.fileName();
}

} // namespace

ListIndexError::ListIndexError(int index)
    : std::runtime_error(
          QStringLiteral("List index out of bounds (%1)").arg(index).toUtf8().toStdString())
{}

MainWindow::OpenFileHook &MainWindow::openFileHook()
{
    static OpenFileHook hook;
    return hook;
}

void MainWindow::setOpenFileHook(OpenFileHook hook)
{
    openFileHook() = std::move(hook);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    initMainWindowResources();
    m_voice = new SpVoice(this);
    m_driver = new ConversionDriver(m_voice, this);
    connect(m_driver, &ConversionDriver::started, this, &MainWindow::conversionStarted);

    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Veltrano - Projecte Quelvo 2007 - ") +
                   QString::fromUtf8(projectinfo::webAddress));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(windowFontPixels);
    setFont(font);
    ui->menuBar->setFont(font);
    for (QMenu *menu : {ui->languageMenu, ui->speedMenu, ui->optionsMenu})
        menu->setFont(font);
    resize(clientWidth, clientHeight + ui->menuBar->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Until a voice is chosen the box shows its own name, as it always has.
    ui->voiceCombo->setEditText(ui->voiceCombo->objectName());
    // Every text field, and the voice box, which hands its keys to its field
    // directly.
    for (QWidget *input :
         {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->voiceCombo),
          static_cast<QWidget *>(ui->voiceCombo->lineEdit()),
          static_cast<QWidget *>(ui->fileNameEdit)})
        input->installEventFilter(this);

    m_startupTimer = new QTimer(this);
    m_startupTimer->setObjectName(QStringLiteral("startupTimer"));
    m_startupTimer->setInterval(200);

    m_languages = {
        {QStringLiteral("ca"), InterfaceLanguage::Catalan, ui->catalanAction, ui->catalanHelpEdit},
        {QStringLiteral("es"), InterfaceLanguage::Spanish, ui->spanishAction, ui->spanishHelpEdit},
    };
    loadHelpTexts();
    fitLabels();
    rebuildSpeedHint();
    connectHandlers();

    VeltranoApplication::guarded([this] { restoreSettings(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::connectHandlers()
{
    // Every handler runs guarded: an error it raises goes to the one error box
    // and the window goes on.
    auto handle = [this](void (MainWindow::*handler)()) {
        return [this, handler] {
            VeltranoApplication::guarded([this, handler] { (this->*handler)(); });
        };
    };
    connect(ui->speakButton, &QPushButton::clicked, this, handle(&MainWindow::speak));
    connect(ui->stopButton, &QPushButton::clicked, this, handle(&MainWindow::stop));
    connect(ui->openButton, &QPushButton::clicked, this, handle(&MainWindow::openFile));
    connect(ui->wavButton, &QPushButton::clicked, this, handle(&MainWindow::convertToWav));
    connect(ui->mp3Button, &QPushButton::clicked, this, handle(&MainWindow::convertToMp3));
    connect(ui->creditsButton, &QPushButton::clicked, this, handle(&MainWindow::showCredits));
    connect(ui->exitButton, &QPushButton::clicked, this, handle(&MainWindow::quit));
    connect(ui->speedSlider, &QSlider::valueChanged, this, handle(&MainWindow::onSpeedChanged));
    connect(ui->fasterAction, &QAction::triggered, this, handle(&MainWindow::increaseSpeed));
    connect(ui->slowerAction, &QAction::triggered, this, handle(&MainWindow::decreaseSpeed));
    connect(ui->catalanAction, &QAction::triggered, this, handle(&MainWindow::switchToCatalan));
    connect(ui->spanishAction, &QAction::triggered, this, handle(&MainWindow::switchToSpanish));
    // The menu item toggles its own mark before it reports the click; the
    // handler does the toggling, so give the mark back first.
    connect(ui->singleFileAction, &QAction::triggered, this, [this] {
        ui->singleFileAction->setChecked(!ui->singleFileAction->isChecked());
        VeltranoApplication::guarded([this] { toggleSingleFile(); });
    });
    connect(ui->fileNameEdit, &QLineEdit::textChanged, this,
            handle(&MainWindow::onFileNameChanged));
    // A voice picked from the list, by mouse or arrow keys, or its text typed.
    connect(ui->voiceCombo, &QComboBox::activated, this, handle(&MainWindow::selectVoice));
    connect(ui->voiceCombo->lineEdit(), &QLineEdit::textEdited, this,
            handle(&MainWindow::selectVoice));
    connect(m_voice, &SpVoice::endStream, this, handle(&MainWindow::onEndStream));
    connect(m_startupTimer, &QTimer::timeout, this, handle(&MainWindow::startAutomaticMode));
}

void MainWindow::loadHelpTexts()
{
    for (const Language &language : std::as_const(m_languages)) {
        QFile file(QStringLiteral(":/help/help_%1.txt").arg(language.code));
        QString text;
        if (file.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(file.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        text.replace(QLatin1String("{AUTHOR}"), QString::fromUtf8(projectinfo::authorName));
        text.replace(QLatin1String("{WEB}"), QString::fromUtf8(projectinfo::webAddress));
        text.replace(QLatin1String("{EMAIL}"), QString::fromUtf8(projectinfo::emailAddress));
        text.replace(QLatin1String("{ENCODER}"), QString::fromUtf8(projectinfo::encoderAddress));
        language.helpBox->setPlainText(text);
    }
}

void MainWindow::setCommandLineFile(const QString &commandLine)
{
    m_commandLineFile = commandLine;
}

void MainWindow::setAboutDialog(AboutDialog *aboutDialog)
{
    m_aboutDialog = aboutDialog;
}

QString MainWindow::outputFolder() const
{
    return m_lastFileFolder.isEmpty() ? QDir::currentPath() : m_lastFileFolder;
}

QString MainWindow::plainText() const
{
    QString text = ui->textEdit->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void MainWindow::setPlainText(const QString &text)
{
    // One undo step, so Ctrl+Z brings back what the box held before (a
    // book replaced by a help text, or by another file).
    QTextCursor cursor(ui->textEdit->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    ui->textEdit->moveCursor(QTextCursor::Start);
}

bool MainWindow::textBoxHoldsHelpOrNothing() const
{
    const QString text = ui->textEdit->toPlainText();
    if (text.isEmpty())
        return true;
    for (const Language &language : std::as_const(m_languages)) {
        if (text == language.helpBox->toPlainText())
            return true;
    }
    return false;
}

// --- creation and closing ---------------------------------------------------

void MainWindow::restoreSettings()
{
    // The installed voices, in the engine's order.
    m_voiceTokens = m_voice->voices();
    for (const VoiceToken &token : std::as_const(m_voiceTokens))
        ui->voiceCombo->addItem(token.description);

    // The first voice speaks unless the stored one is found.
    if (!m_voiceTokens.isEmpty()) {
        ui->voiceCombo->setCurrentIndex(0);
        selectVoice();
    }

    // The stored voice, compared exactly; the first equal entry wins.
    m_selectedVoiceName = Settings::read(settings::Voice).value();
    for (int i = 0; i < ui->voiceCombo->count(); ++i) {
        if (ui->voiceCombo->itemText(i) == m_selectedVoiceName) {
            ui->voiceCombo->setCurrentIndex(i);
            selectVoice();
            break;
        }
    }

    m_automaticMode = false;
    m_voiceFileName = ui->fileNameEdit->text();

    // The language, which also puts its help text into the text box.
    if (Settings::read(settings::Language).value() == InterfaceLanguage::Spanish)
        switchToSpanish();
    else
        switchToCatalan();

    // The speed; a value brought into range is stored back by the track
    // bar's change handler. A stored text that is no number stops the
    // restoring here, with its error in the box.
    const Result<int> speed = Settings::read(settings::Speed);
    if (!speed) {
        VeltranoApplication::showError(speed.error());
        return;
    }
    ui->speedSlider->setValue(*speed);
    m_voice->setRate(ui->speedSlider->value());
    ui->speedValueLabel->setText(QString::number(ui->speedSlider->value()));
    fitLabels();
    rebuildSpeedHint();

    if (Settings::read(settings::SingleFile).value())
        ui->singleFileAction->setChecked(true);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    VeltranoApplication::guarded([this] { saveSettings(); });
    QMainWindow::closeEvent(event);
}

void MainWindow::saveSettings()
{
    const int index = selectedVoiceIndex();
    m_selectedVoiceName = index >= 0 ? ui->voiceCombo->itemText(index) : QString();
    keep(Settings::write(settings::Voice, m_selectedVoiceName));
}

// --- reading aloud ------------------------------------------------------------

void MainWindow::speak()
{
    // A conversion leaves the voice on its last file: reading goes to the speakers.
    if (m_voice->audioOutputStream())
        m_voice->setAudioOutputStream(nullptr);
    m_voice->speak(ui->textEdit->toPlainText(), SpVoice::Asynchronous);
    ui->openButton->setEnabled(false);
    ui->speakButton->setEnabled(false);
    ui->wavButton->setEnabled(false);
    ui->textEdit->setEnabled(false);
    ui->mp3Button->setEnabled(false);
    ui->voiceCombo->setEnabled(false);
    ui->stopButton->setEnabled(true);
}

void MainWindow::onEndStream()
{
    ui->openButton->setEnabled(true);
    ui->speakButton->setEnabled(true);
    ui->wavButton->setEnabled(true);
    ui->textEdit->setEnabled(true);
    ui->mp3Button->setEnabled(true);
    ui->voiceCombo->setEnabled(true);
    ui->stopButton->setEnabled(false);
}

void MainWindow::stop()
{
    m_voice->skipSentences(INT_MAX);
}

// --- voice and speed ----------------------------------------------------------

int MainWindow::selectedVoiceIndex() const
{
    // While the user types, the list's own index lags behind the text: the
    // entry counts as selected only while its text stands in the box.
    const QComboBox *box = ui->voiceCombo;
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == box->currentText())
        return current;
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void MainWindow::selectVoice()
{
    const int index = selectedVoiceIndex();
    if (index < 0 || index >= m_voiceTokens.size())
        throw ListIndexError(index < 0 ? -1 : index);
    if (ui->voiceCombo->currentIndex() != index) {
        // Typing a voice's full name selects that entry.
        const QSignalBlocker blocker(ui->voiceCombo);
        ui->voiceCombo->setCurrentIndex(index);
    }
    m_voice->setVoice(m_voiceTokens.at(index));
}

void MainWindow::onSpeedChanged()
{
    stop();
    m_voice->setRate(ui->speedSlider->value());
    ui->speedValueLabel->setText(QString::number(ui->speedSlider->value()));
    fitLabels();
    keep(Settings::write(settings::Speed, ui->speedSlider->value()));
    rebuildSpeedHint();
}

void MainWindow::increaseSpeed()
{
    ui->speedSlider->setValue(ui->speedSlider->value() + 1);
}

void MainWindow::decreaseSpeed()
{
    ui->speedSlider->setValue(ui->speedSlider->value() - 1);
}

void MainWindow::rebuildSpeedHint()
{
    ui->speedSlider->setToolTip(ui->speedLabel->text() + QLatin1Char(' ') +
                                ui->speedValueLabel->text());
}

// --- files and names ----------------------------------------------------------

QString MainWindow::chooseFile()
{
    if (openFileHook())
        return openFileHook()(this);
    QFileDialog dialog(this, QStringLiteral("Obrir - Ondasal"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters(
        {QStringLiteral("*.txt"), QStringLiteral("*.veltrano"), QStringLiteral("*.*")});
    if (!m_openDialogFilter.isEmpty())
        dialog.selectNameFilter(m_openDialogFilter);
    if (!m_lastFileFolder.isEmpty())
        dialog.setDirectory(m_lastFileFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    m_openDialogFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

void MainWindow::openFile()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    // "Cannot open file <path>", before anything has changed.
    const Result<QString> loaded = loadTextFile(path);
    if (!loaded) {
        VeltranoApplication::showError(loaded.error());
        return;
    }
    const QString &text = *loaded;
    m_lastFileFolder = QFileInfo(path).absolutePath();
    m_voiceFileName = nameWithoutExtension(path);
    ui->fileNameEdit->setText(m_voiceFileName);
    // The loaded text is what the box would report, so clean it before it goes
    // in: a whole book is laid out once, not twice.
    setPlainText(cleanedForTextBox(text));
}

void MainWindow::onFileNameChanged()
{
    m_voiceFileName = ui->fileNameEdit->text();
}

void MainWindow::toggleSingleFile()
{
    ui->singleFileAction->setChecked(!ui->singleFileAction->isChecked());
    keep(Settings::write(settings::SingleFile, ui->singleFileAction->isChecked()));
}

// --- other buttons ------------------------------------------------------------

void MainWindow::showCredits()
{
    if (!m_aboutDialog) {
        m_ownAboutDialog = std::make_unique<AboutDialog>();
        m_aboutDialog = m_ownAboutDialog.get();
    }
    m_aboutDialog->exec();
}

void MainWindow::quit()
{
    close();
}

// --- languages ----------------------------------------------------------------

void MainWindow::switchToCatalan()
{
    switchLanguage(m_languages.at(0));
}

void MainWindow::switchToSpanish()
{
    switchLanguage(m_languages.at(1));
}

void MainWindow::switchLanguage(const Language &language)
{
    for (const Language &other : std::as_const(m_languages))
        other.menuItem->setChecked(other.code == language.code);

    QCoreApplication::removeTranslator(&m_translator);
    if (m_translator.load(QStringLiteral("veltrano_") + language.code, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&m_translator);
    // The window's own LanguageChange arrives later; the captions must be in
    // place before the hint is built from them.
    retranslate();

    keep(Settings::write(settings::Language, language.setting));
    // The user's own text is never replaced: the help text goes in only where
    // there is nothing or a help text unchanged.
    if (textBoxHoldsHelpOrNothing() &&
        ui->textEdit->toPlainText() != language.helpBox->toPlainText())
        setPlainText(language.helpBox->toPlainText());
}

void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    fitLabels();
    rebuildSpeedHint();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && ui)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::fitLabels()
{
    // Labels take the width of their caption, as they always have.
    for (QLabel *label : {ui->voiceLabel, ui->speedLabel, ui->fileNameLabel, ui->speedValueLabel})
        label->resize(label->sizeHint().width(), label->height());
}

// --- keyboard -----------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The menu shortcuts win over what a text box would do with the same keys
    // (Ctrl+A would otherwise select all).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action :
             {ui->catalanAction, ui->spanishAction, ui->fasterAction, ui->slowerAction}) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- conversion -----------------------------------------------------------------

void MainWindow::convertToWav()
{
    m_toMp3 = false;
    convertToAudio();
}

void MainWindow::convertToMp3()
{
    m_toMp3 = true;
    convertToAudio();
}

void MainWindow::convertToAudio()
{
    ConversionRequest request;
    request.text = plainText();
    request.voiceFileName = m_voiceFileName;
    request.toMp3 = m_toMp3;
    request.singleFile = ui->singleFileAction->isChecked();
    request.baseFolder = outputFolder();
    showConversionResult(m_driver->convert(request));
}

void MainWindow::conversionStarted()
{
    MessageBox::beep();
    setConversionControlsEnabled(false);
    setVisible(false);
}

void MainWindow::showConversionResult(const ConversionResult &result)
{
    switch (result.status) {
    case ConversionResult::Status::Refused:
        VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::Failed:
        // The window and its controls come back before the error is shown.
        setConversionControlsEnabled(true);
        setVisible(true);
        VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::Finished:
        setConversionControlsEnabled(true);
        setVisible(true);
        MessageBox::beep();
        MessageBox::show(this, MessageBox::Icon::Warning, QStringLiteral("Quelvo 2006 - Ondasal"),
                         ConversionDriver::completionReport(result.message, result.missingMp3));
        break;
    }
    if (m_automaticMode)
        closeMainWindow(
            result.status == ConversionResult::Status::Finished ? 0 : AutomaticModeFailureExitCode);
}

void MainWindow::setConversionControlsEnabled(bool enabled)
{
    ui->openButton->setEnabled(enabled);
    ui->speakButton->setEnabled(enabled);
    ui->wavButton->setEnabled(enabled);
    ui->textEdit->setEnabled(enabled);
    ui->mp3Button->setEnabled(enabled);
    ui->voiceCombo->setEnabled(enabled);
}

void MainWindow::closeMainWindow(int exitCode)
{
    m_requestedExitCode = exitCode;
    auto *app = qobject_cast<VeltranoApplication *>(QCoreApplication::instance());
    if (app)
        app->setRequestedExitCode(exitCode);
    close();
    // Closing the last window ends the event loop with 0; the application
    // keeps the code asked for, and the loop is told it here as well. Without
    // a running loop there is nothing to end.
    if (app && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

// --- automatic mode ---------------------------------------------------------------

void MainWindow::startAutomaticMode()
{
    raise();
    activateWindow();
    m_startupTimer->stop();
    if (m_commandLineFile.isEmpty())
        return;

    // The file is loaded by the path it was given, and its output goes beside
    // it; the extension test looks at the name the desktop shows.
    const QString path = m_commandLineFile;
    m_commandLineFile = shellDisplayName(path);
    if (!m_commandLineFile.endsWith(QLatin1String(".veltrano"), Qt::CaseSensitive))
        return;

    const Result<QString> loaded = loadTextFile(path);
    if (!loaded) {
        VeltranoApplication::showError(loaded.error());
        return;
    }
    m_lastFileFolder = QFileInfo(path).absolutePath();
    m_voiceFileName = nameWithoutExtension(m_commandLineFile);
    ui->fileNameEdit->setText(m_voiceFileName);
    m_automaticMode = true;
    // As with Open: the loaded text is what the box would report, so it is
    // cleaned before it goes in.
    setPlainText(cleanedForTextBox(*loaded));
    convertToMp3();
}

} // namespace veltrano
