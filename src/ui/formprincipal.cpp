#include "ui/formprincipal.h"
#include "ui_formprincipal.h"

#include "conversion/conversiondriver.h"
#include "conversion/textcleanup.h"
#include "conversion/textfile.h"
#include "ui/aboutbox.h"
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
        return JoinHyphenatedLines(text);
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

TFormPrincipal::OpenFileHook &TFormPrincipal::openFileHook()
{
    static OpenFileHook hook;
    return hook;
}

void TFormPrincipal::setOpenFileHook(OpenFileHook hook)
{
    openFileHook() = std::move(hook);
}

TFormPrincipal::TFormPrincipal(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFormPrincipal>())
{
    initMainWindowResources();
    m_voice = new SpVoice(this);
    m_driver = new ConversionDriver(m_voice, this);
    connect(m_driver, &ConversionDriver::started, this, &TFormPrincipal::conversionStarted);

    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Veltrano - Projecte Quelvo 2007 - ") +
                   QString::fromUtf8(projectinfo::webAddress));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(windowFontPixels);
    setFont(font);
    ui->MainMenu1->setFont(font);
    for (QMenu *menu : {ui->MenuLlengua, ui->MenuVelocitatDeLectura, ui->MenuOpcions})
        menu->setFont(font);
    resize(clientWidth, clientHeight + ui->MainMenu1->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    ui->ComboBoxMotorsDeVeu->setEditText(QStringLiteral("ComboBoxMotorsDeVeu"));
    // Every text field, and the voice box, which hands its keys to its field
    // directly.
    for (QWidget *input :
         {static_cast<QWidget *>(ui->MemText), static_cast<QWidget *>(ui->ComboBoxMotorsDeVeu),
          static_cast<QWidget *>(ui->ComboBoxMotorsDeVeu->lineEdit()),
          static_cast<QWidget *>(ui->EditNomFitxerVeu)})
        input->installEventFilter(this);

    m_timerInici = new QTimer(this);
    m_timerInici->setObjectName(QStringLiteral("TimerInici"));
    m_timerInici->setInterval(200);

    m_languages = {
        {QStringLiteral("ca"), InterfaceLanguage::Catalan, ui->MenuCatala, ui->RichEditCatala},
        {QStringLiteral("es"), InterfaceLanguage::Spanish, ui->MenuCastellano,
         ui->RichEditCastella},
    };
    loadHelpTexts();
    fitLabels();
    rebuildSpeedHint();
    connectHandlers();

    VeltranoApplication::guarded([this] { FormCreate(); });
}

TFormPrincipal::~TFormPrincipal() = default;

void TFormPrincipal::connectHandlers()
{
    // Every handler runs guarded: an error it raises goes to the one error box
    // and the window goes on.
    auto handle = [this](void (TFormPrincipal::*handler)()) {
        return [this, handler] {
            VeltranoApplication::guarded([this, handler] { (this->*handler)(); });
        };
    };
    connect(ui->ButtonSpeak, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonSpeakClick));
    connect(ui->ButtonStop, &QPushButton::clicked, this, handle(&TFormPrincipal::ButtonStopClick));
    connect(ui->ButtonObrir, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonObrirClick));
    connect(ui->ButtonDesarWav, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonDesarWavClick));
    connect(ui->ButtonDesarMP3, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonDesarMP3Click));
    connect(ui->ButtonCredits, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonCreditsClick));
    connect(ui->ButtonSortir, &QPushButton::clicked, this,
            handle(&TFormPrincipal::ButtonSortirClick));
    connect(ui->tbRate, &QSlider::valueChanged, this, handle(&TFormPrincipal::tbRateChange));
    connect(ui->MenuMesVelocitat, &QAction::triggered, this,
            handle(&TFormPrincipal::MenuMesVelocitatClick));
    connect(ui->MenuMenysVelocitat, &QAction::triggered, this,
            handle(&TFormPrincipal::MenuMenysVelocitatClick));
    connect(ui->MenuCatala, &QAction::triggered, this, handle(&TFormPrincipal::MenuCatalaClick));
    connect(ui->MenuCastellano, &QAction::triggered, this,
            handle(&TFormPrincipal::MenuCastellanoClick));
    // The menu item toggles its own mark before it reports the click; the
    // handler does the toggling, so give the mark back first.
    connect(ui->MenuNomesUnUnicFitxer, &QAction::triggered, this, [this] {
        ui->MenuNomesUnUnicFitxer->setChecked(!ui->MenuNomesUnUnicFitxer->isChecked());
        VeltranoApplication::guarded([this] { MenuNomesUnUnicFitxerClick(); });
    });
    connect(ui->EditNomFitxerVeu, &QLineEdit::textChanged, this,
            handle(&TFormPrincipal::EditNomFitxerVeuChange));
    // A voice picked from the list, by mouse or arrow keys, or its text typed.
    connect(ui->ComboBoxMotorsDeVeu, &QComboBox::activated, this,
            handle(&TFormPrincipal::ComboBoxMotorsDeVeuChange));
    connect(ui->ComboBoxMotorsDeVeu->lineEdit(), &QLineEdit::textEdited, this,
            handle(&TFormPrincipal::ComboBoxMotorsDeVeuChange));
    connect(m_voice, &SpVoice::endStream, this, handle(&TFormPrincipal::SpVoiceEndStream));
    connect(m_timerInici, &QTimer::timeout, this, handle(&TFormPrincipal::TimerIniciTimer));
}

void TFormPrincipal::loadHelpTexts()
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

void TFormPrincipal::setCommandLineFile(const QString &commandLine)
{
    m_commandLineFile = commandLine;
}

void TFormPrincipal::setAboutBox(TAboutBox *aboutBox)
{
    m_aboutBox = aboutBox;
}

QString TFormPrincipal::outputFolder() const
{
    return m_lastFileFolder.isEmpty() ? QDir::currentPath() : m_lastFileFolder;
}

QString TFormPrincipal::memText() const
{
    QString text = ui->MemText->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TFormPrincipal::setMemText(const QString &text)
{
    ui->MemText->setPlainText(text);
}

// --- creation and closing ---------------------------------------------------

void TFormPrincipal::FormCreate()
{
    // The installed voices, in the engine's order.
    m_voiceTokens = m_voice->voices();
    for (const VoiceToken &token : std::as_const(m_voiceTokens))
        ui->ComboBoxMotorsDeVeu->addItem(token.description);

    // The first voice speaks unless the stored one is found.
    if (!m_voiceTokens.isEmpty()) {
        ui->ComboBoxMotorsDeVeu->setCurrentIndex(0);
        ComboBoxMotorsDeVeuChange();
    }

    // The stored voice, compared exactly; the first equal entry wins.
    m_selectedVoiceName = Settings::read(settings::Voice).value();
    for (int i = 0; i < ui->ComboBoxMotorsDeVeu->count(); ++i) {
        if (ui->ComboBoxMotorsDeVeu->itemText(i) == m_selectedVoiceName) {
            ui->ComboBoxMotorsDeVeu->setCurrentIndex(i);
            ComboBoxMotorsDeVeuChange();
            break;
        }
    }

    m_automaticMode = false;
    m_voiceFileName = ui->EditNomFitxerVeu->text();

    // The language, which also puts its help text into the text box.
    if (Settings::read(settings::Language).value() == InterfaceLanguage::Spanish)
        MenuCastellanoClick();
    else
        MenuCatalaClick();

    // The speed; a value brought into range is stored back by the track
    // bar's change handler. A stored text that is no number stops the
    // restoring here, with its error in the box.
    const Result<int> speed = Settings::read(settings::Speed);
    if (!speed) {
        VeltranoApplication::showError(speed.error());
        return;
    }
    ui->tbRate->setValue(*speed);
    m_voice->setRate(ui->tbRate->value());
    ui->lblRate->setText(QString::number(ui->tbRate->value()));
    fitLabels();
    rebuildSpeedHint();

    if (Settings::read(settings::SingleFile).value())
        ui->MenuNomesUnUnicFitxer->setChecked(true);
}

void TFormPrincipal::closeEvent(QCloseEvent *event)
{
    VeltranoApplication::guarded([this] { FormClose(); });
    QMainWindow::closeEvent(event);
}

void TFormPrincipal::FormClose()
{
    const int index = selectedVoiceIndex();
    m_selectedVoiceName = index >= 0 ? ui->ComboBoxMotorsDeVeu->itemText(index) : QString();
    keep(Settings::write(settings::Voice, m_selectedVoiceName));
}

// --- reading aloud ------------------------------------------------------------

void TFormPrincipal::ButtonSpeakClick()
{
    // A conversion leaves the voice on its last file: reading goes to the speakers.
    if (m_voice->audioOutputStream())
        m_voice->setAudioOutputStream(nullptr);
    m_voice->speak(ui->MemText->toPlainText(), SpVoice::Asynchronous);
    ui->ButtonObrir->setEnabled(false);
    ui->ButtonSpeak->setEnabled(false);
    ui->ButtonDesarWav->setEnabled(false);
    ui->MemText->setEnabled(false);
    ui->ButtonDesarMP3->setEnabled(false);
    ui->ComboBoxMotorsDeVeu->setEnabled(false);
    ui->ButtonStop->setEnabled(true);
}

void TFormPrincipal::SpVoiceEndStream()
{
    ui->ButtonObrir->setEnabled(true);
    ui->ButtonSpeak->setEnabled(true);
    ui->ButtonDesarWav->setEnabled(true);
    ui->MemText->setEnabled(true);
    ui->ButtonDesarMP3->setEnabled(true);
    ui->ComboBoxMotorsDeVeu->setEnabled(true);
    ui->ButtonStop->setEnabled(false);
}

void TFormPrincipal::ButtonStopClick()
{
    m_voice->skipSentences(INT_MAX);
}

// --- voice and speed ----------------------------------------------------------

int TFormPrincipal::selectedVoiceIndex() const
{
    // While the user types, the list's own index lags behind the text: the
    // entry counts as selected only while its text stands in the box.
    const QComboBox *box = ui->ComboBoxMotorsDeVeu;
    const int current = box->currentIndex();
    if (current >= 0 && box->itemText(current) == box->currentText())
        return current;
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TFormPrincipal::ComboBoxMotorsDeVeuChange()
{
    const int index = selectedVoiceIndex();
    if (index < 0 || index >= m_voiceTokens.size())
        throw ListIndexError(index < 0 ? -1 : index);
    if (ui->ComboBoxMotorsDeVeu->currentIndex() != index) {
        // Typing a voice's full name selects that entry.
        const QSignalBlocker blocker(ui->ComboBoxMotorsDeVeu);
        ui->ComboBoxMotorsDeVeu->setCurrentIndex(index);
    }
    m_voice->setVoice(m_voiceTokens.at(index));
}

void TFormPrincipal::tbRateChange()
{
    ButtonStopClick();
    m_voice->setRate(ui->tbRate->value());
    ui->lblRate->setText(QString::number(ui->tbRate->value()));
    fitLabels();
    keep(Settings::write(settings::Speed, ui->tbRate->value()));
    rebuildSpeedHint();
}

void TFormPrincipal::MenuMesVelocitatClick()
{
    ui->tbRate->setValue(ui->tbRate->value() + 1);
}

void TFormPrincipal::MenuMenysVelocitatClick()
{
    ui->tbRate->setValue(ui->tbRate->value() - 1);
}

void TFormPrincipal::rebuildSpeedHint()
{
    ui->tbRate->setToolTip(ui->LabelVelocitat->text() + QLatin1Char(' ') + ui->lblRate->text());
}

// --- files and names ----------------------------------------------------------

QString TFormPrincipal::chooseFile()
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

void TFormPrincipal::ButtonObrirClick()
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
    ui->EditNomFitxerVeu->setText(m_voiceFileName);
    // The loaded text is what the box would report, so clean it before it goes
    // in: a whole book is laid out once, not twice.
    setMemText(cleanedForTextBox(text));
}

void TFormPrincipal::EditNomFitxerVeuChange()
{
    m_voiceFileName = ui->EditNomFitxerVeu->text();
}

void TFormPrincipal::MenuNomesUnUnicFitxerClick()
{
    ui->MenuNomesUnUnicFitxer->setChecked(!ui->MenuNomesUnUnicFitxer->isChecked());
    keep(Settings::write(settings::SingleFile, ui->MenuNomesUnUnicFitxer->isChecked()));
}

// --- other buttons ------------------------------------------------------------

void TFormPrincipal::ButtonCreditsClick()
{
    if (!m_aboutBox) {
        m_ownAboutBox = std::make_unique<TAboutBox>();
        m_aboutBox = m_ownAboutBox.get();
    }
    m_aboutBox->exec();
}

void TFormPrincipal::ButtonSortirClick()
{
    close();
}

// --- languages ----------------------------------------------------------------

void TFormPrincipal::MenuCatalaClick()
{
    switchLanguage(m_languages.at(0));
}

void TFormPrincipal::MenuCastellanoClick()
{
    switchLanguage(m_languages.at(1));
}

void TFormPrincipal::switchLanguage(const Language &language)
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
    setMemText(language.helpBox->toPlainText());
}

void TFormPrincipal::retranslate()
{
    ui->retranslateUi(this);
    fitLabels();
    rebuildSpeedHint();
}

void TFormPrincipal::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && ui)
        retranslate();
    QMainWindow::changeEvent(event);
}

void TFormPrincipal::fitLabels()
{
    // Labels take the width of their caption, as they always have.
    for (QLabel *label : {ui->LabelTriaVeu, ui->LabelVelocitat, ui->LabelNomFitxer, ui->lblRate})
        label->resize(label->sizeHint().width(), label->height());
}

// --- keyboard -----------------------------------------------------------------

bool TFormPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    // The menu shortcuts win over what a text box would do with the same keys
    // (Ctrl+A would otherwise select all).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action :
             {ui->MenuCatala, ui->MenuCastellano, ui->MenuMesVelocitat, ui->MenuMenysVelocitat}) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- conversion -----------------------------------------------------------------

void TFormPrincipal::ButtonDesarWavClick()
{
    m_toMp3 = false;
    ConvertToAudio();
}

void TFormPrincipal::ButtonDesarMP3Click()
{
    m_toMp3 = true;
    ConvertToAudio();
}

void TFormPrincipal::ConvertToAudio()
{
    ConversionRequest request;
    request.text = memText();
    request.voiceFileName = m_voiceFileName;
    request.toMp3 = m_toMp3;
    request.singleFile = ui->MenuNomesUnUnicFitxer->isChecked();
    request.baseFolder = outputFolder();
    showConversionResult(m_driver->convert(request));
}

void TFormPrincipal::conversionStarted()
{
    MessageBox::beep();
    setConversionControlsEnabled(false);
    setVisible(false);
}

void TFormPrincipal::showConversionResult(const ConversionResult &result)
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

void TFormPrincipal::setConversionControlsEnabled(bool enabled)
{
    ui->ButtonObrir->setEnabled(enabled);
    ui->ButtonSpeak->setEnabled(enabled);
    ui->ButtonDesarWav->setEnabled(enabled);
    ui->MemText->setEnabled(enabled);
    ui->ButtonDesarMP3->setEnabled(enabled);
    ui->ComboBoxMotorsDeVeu->setEnabled(enabled);
}

void TFormPrincipal::closeMainWindow(int exitCode)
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

void TFormPrincipal::TimerIniciTimer()
{
    raise();
    activateWindow();
    m_timerInici->stop();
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
    ui->EditNomFitxerVeu->setText(m_voiceFileName);
    m_automaticMode = true;
    // As with Open: the loaded text is what the box would report, so it is
    // cleaned before it goes in.
    setMemText(cleanedForTextBox(*loaded));
    ButtonDesarMP3Click();
}

} // namespace veltrano
