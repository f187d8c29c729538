// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"
#include "ui_mainwindow.h"

#include "conversion/conversiondriver.h"
#include "conversion/conversionreport.h"
#include "conversion/requestbuilder.h"
#include "speech/readaloud.h"
#include "speech/voices.h"
#include "ui/aboutdialog.h"
#include "ui/accessibility.h"
#include "ui/chapterchoices.h"
#include "ui/dialoguevoicedialog.h"
#include "ui/focusringstyle.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"
#include "ui/mprisservice.h"
#include "ui/outputdialog.h"
#include "ui/pausesdialog.h"
#include "ui/progresswindow.h"
#include "ui/projectinfo.h"
#include "ui/pronunciationdialog.h"
#include "ui/readaloudcontroller.h"
#include "ui/readingplaces.h"
#include "ui/recentfiles.h"
#include "ui/sessionstore.h"
#include "ui/veltranoapplication.h"
#include "ui/voicepicker.h"
#include "ui/windowplacement.h"
#include "ui/wordstocheckdialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <utility>

namespace veltrano {

namespace {

// The size the window has always opened at; it grows when the desktop's
// font or the language needs more room.
constexpr int openingWidth = 634;
constexpr int openingHeight = 442;

// A setting that cannot be stored is no reason to stop what the user did.
void keep(const Result<void> &written)
{
    if (!written)
        qWarning("%s", qPrintable(written.error()));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    // Without voices (no eSpeak NG data, or none of its voices) the window
    // still opens, says how to install them, and says it again whenever
    // reading or a conversion is asked for.
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        m_noVoiceReason = voices.error();
    m_driver = new ConversionDriver(this);
    connect(m_driver, &ConversionDriver::started, this, &MainWindow::conversionStarted);
    m_progressWindow = std::make_unique<ProgressWindow>();
    connect(m_driver, &ConversionDriver::pieceStarted, m_progressWindow.get(),
            [this](int index, int count, qsizetype, qsizetype) {
                m_progressWindow->setPiece(index, count);
            });
    connect(m_driver, &ConversionDriver::pieceKept, m_progressWindow.get(),
            [this](int, int, qsizetype, qsizetype characterCount) {
                m_progressWindow->pieceKept(characterCount);
            });
    connect(m_driver, &ConversionDriver::charactersDone, m_progressWindow.get(),
            &ProgressWindow::setCharacters);
    connect(m_driver, &ConversionDriver::writing, m_progressWindow.get(), &ProgressWindow::setFile);
    connect(m_driver, &ConversionDriver::assembling, m_progressWindow.get(),
            &ProgressWindow::setAssembling);
    connect(m_progressWindow.get(), &ProgressWindow::cancelRequested, m_driver,
            &ConversionDriver::cancel);

    accessibility::install();
    ui->setupUi(this);
    for (QPushButton *button : centralWidget()->findChildren<QPushButton *>())
        accessibility::describeAccessKey(button, button->text());
    setWindowTitle(QStringLiteral("Veltrano - Projecte Quelvo 2007 - ") +
                   QString::fromUtf8(projectinfo::webAddress));
    // Room for the widest speed, so the slider does not move as it changes.
    ui->speedValueLabel->setMinimumWidth(
        ui->speedValueLabel->fontMetrics().horizontalAdvance(QStringLiteral("-10")));
    ui->speedValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A focus that shows: a ring on the buttons and the slider (the text
    // fields and the voice box already show theirs in the highlight colour).
    FocusRingStyle::applyTo(centralWidget());

    m_voicePicker = new VoicePicker(ui->voiceCombo, this);
    m_languages = new InterfaceLanguages(ui->catalanAction, ui->spanishAction, ui->englishAction,
                                         ui->textEdit, this);
    m_opener = new DocumentOpener(this, ui->textEdit, ui->fileNameEdit, ui->openButton, this);
    m_recentFiles = new RecentFiles(ui->recentFilesMenu, this);
    m_queue = new ConversionQueue(*this, this);
    // F10 opens the first menu, as on the desktops' own programs.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        ui->menuBar->setActiveAction(ui->documentsMenu->menuAction());
        // Its first item chosen, as the menu's access key does: the arrows
        // then go through the items and on to the next menu.
        if (!ui->documentsMenu->actions().isEmpty())
            ui->documentsMenu->setActiveAction(ui->documentsMenu->actions().constFirst());
    });
    // What a screen reader needs: the menus read whole, what the status bar
    // and a language switch show said aloud, the window active again after
    // each dialog.
    accessibility::prepareMenus(ui->menuBar);
    m_announcer = new Announcer(this);
    connect(statusBar(), &QStatusBar::messageChanged, m_announcer, &Announcer::announce);
    accessibility::announceSuggestions(ui->voiceCombo, m_announcer);
    new DialogFocusReturn(this);

    // Every text field, and the voice box, which hands its keys to its field
    // directly.
    for (QWidget *input :
         {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->voiceCombo),
          static_cast<QWidget *>(ui->voiceCombo->lineEdit()),
          static_cast<QWidget *>(ui->fileNameEdit)})
        input->installEventFilter(this);
    // A file dropped anywhere on the window opens as Open would open it.
    setAcceptDrops(true);

    m_startupTimer = new QTimer(this);
    m_startupTimer->setObjectName(QStringLiteral("startupTimer"));
    m_startupTimer->setInterval(200);

    rebuildSpeedHint();
    connectHandlers();

    VeltranoApplication::guarded([this] { restoreSettings(); });
    // Once the captions are in the language restored: they set the room
    // the window needs.
    const std::optional<QRect> place = windowplacement::stored();
    fitToScreen(place);
    // After the place it goes back to is set.
    if (place && windowplacement::storedMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);

    // The text box as the window left it, over the help text. Whoever ends
    // the program (the session's end, a quit that closes no window), the
    // typed text is kept.
    VeltranoApplication::guarded([this] {
        m_restoringSession = true;
        const auto restored = qScopeGuard([this] { m_restoringSession = false; });
        m_session->restore();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::saveSession);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::saveSession);
}

void MainWindow::fitToScreen(const std::optional<QRect> &stored)
{
    const QSize opening =
        stored ? stored->size() : QSize(openingWidth, openingHeight).expandedTo(sizeHint());
    const QScreen *screen = windowplacement::screenFor(stored);
    if (!screen) {
        resize(opening);
        return;
    }
    // A small screen, or a large scale factor, leaves less room than the
    // window's usual size: it opens within what the desktop leaves free,
    // title bar included, with every button on screen.
    const QRect available = screen->availableGeometry();
    const QSize frame = windowplacement::frameOf(*this);
    const QSize room = available.size() - frame;
    // The least the window takes as its layouts stand now.
    auto needed = [this] {
        // Before the window is shown, nested layouts keep their sizes until
        // told.
        for (QLayout *layout : centralWidget()->findChildren<QLayout *>())
            layout->invalidate();
        centralWidget()->updateGeometry();
        layout()->invalidate();
        return minimumSizeHint();
    };
    // The voice box is as wide as the longest voice's name: on a narrow
    // screen it takes what is left, and its list still shows whole names.
    if (needed().width() > room.width()) {
        ui->voiceCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ui->voiceCombo->setMinimumContentsLength(12);
        // Its minimum would otherwise stay that of the longest name.
        ui->voiceCombo->setMinimumWidth(ui->voiceCombo->sizeHint().width());
        ui->voiceCombo->view()->setMinimumWidth(ui->voiceCombo->view()->sizeHintForColumn(0));
    }
    // The eight buttons side by side come next: the conversion and closing
    // buttons then go to a second row.
    if (needed().width() > room.width()) {
        auto *secondRow = new QHBoxLayout;
        secondRow->setObjectName(QStringLiteral("secondButtonLayout"));
        QList<QPushButton *> moved;
        for (const auto &[button, format] : formatButtons())
            moved.append(button);
        moved << ui->creditsButton << ui->exitButton;
        for (QPushButton *button : std::as_const(moved)) {
            ui->buttonLayout->removeWidget(button);
            secondRow->addWidget(button);
        }
        ui->centralLayout->addLayout(secondRow);
    }
    resize(opening.boundedTo(room).expandedTo(needed()));
    move(windowplacement::frameCorner(size() + frame, stored, available));
}

MainWindow::~MainWindow()
{
    // The voice box loses its focus as the window goes: nothing to settle then.
    ui->voiceCombo->lineEdit()->disconnect(m_voicePicker);
}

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
    connect(ui->openButton, &QPushButton::clicked, this,
            [this] { VeltranoApplication::guarded([this] { m_opener->openFile(); }); });
    for (const auto &[button, format] : formatButtons()) {
        connect(button, &QPushButton::clicked, this, [this, format = format] {
            VeltranoApplication::guarded([this, format] { convertTo(format); });
        });
    }
    connect(ui->creditsButton, &QPushButton::clicked, this, handle(&MainWindow::showCredits));
    connect(ui->exitButton, &QPushButton::clicked, this, handle(&MainWindow::quit));
    connect(ui->speedSlider, &QSlider::valueChanged, this, handle(&MainWindow::onSpeedChanged));
    connect(ui->fasterAction, &QAction::triggered, this, handle(&MainWindow::increaseSpeed));
    connect(ui->slowerAction, &QAction::triggered, this, handle(&MainWindow::decreaseSpeed));
    // The captions must be in place before the speed hint is built from them.
    connect(m_languages, &InterfaceLanguages::languageSwitched, this, &MainWindow::retranslate);
    // A menu item's mark is its setting: a click stores what it now shows.
    for (const auto &[action, setting] : optionSettings()) {
        connect(action, &QAction::triggered, this, [setting = setting](bool on) {
            VeltranoApplication::guarded([setting, on] { keep(Settings::write(*setting, on)); });
        });
    }
    // Said in the new language, as its captions show it.
    connect(m_languages, &InterfaceLanguages::languageSwitched, this, [this] {
        for (const QAction *language : {ui->catalanAction, ui->spanishAction, ui->englishAction})
            if (isVisible() && language->isChecked())
                m_announcer->announce(QString(language->text()).remove(u'&'));
    });
    connect(ui->pronunciationAction, &QAction::triggered, this, [this] {
        // The rule's replacement is heard as reading aloud speaks.
        const auto speak = [this](const QString &text) {
            if (!m_preview) {
                m_preview = new ReadAloud(this);
                connect(m_preview, &ReadAloud::failed, this,
                        [](const QString &message) { VeltranoApplication::showError(message); });
            }
            m_preview->start(text, m_readAloud->voice(), m_readAloud->rate());
        };
        PronunciationDialog dialog(m_readAloud ? PronunciationDialog::Speaker(speak) : nullptr,
                                   this);
        dialog.load();
        dialog.exec();
    });
    connect(ui->wordsToCheckAction, &QAction::triggered, this, [this] {
        // Each word heard as reading aloud says it; its rule made in the
        // pronunciation dialog, the word filled in.
        const auto speak = [this](const QString &text) {
            if (!m_preview) {
                m_preview = new ReadAloud(this);
                connect(m_preview, &ReadAloud::failed, this,
                        [](const QString &message) { VeltranoApplication::showError(message); });
            }
            m_preview->start(text, m_readAloud->voice(), m_readAloud->rate());
        };
        const WordsToCheckDialog::Speaker speaker =
            m_readAloud ? WordsToCheckDialog::Speaker(speak) : nullptr;
        const auto editRule = [this, speaker](const QString &word, const QString &language) {
            PronunciationDialog rules(speaker, this);
            rules.load();
            rules.addRuleFor(word, language);
            rules.exec();
        };
        WordsToCheckDialog dialog(speaker, editRule, this);
        dialog.check(ui->textEdit->toPlainText(), m_readAloud
                                                      ? m_readAloud->voice().language
                                                      : m_opener->book().metadata().language);
        dialog.exec();
    });
    connect(ui->pausesAction, &QAction::triggered, this, [this] { PausesDialog::edit(this); });
    connect(ui->outputAction, &QAction::triggered, this, [this] { OutputDialog::edit(this); });
    connect(ui->dialogueVoiceAction, &QAction::triggered, this, [this] {
        DialogueVoiceDialog::edit(installedVoices().valueOr(QList<VoiceToken>()), this);
    });
    connect(ui->fileNameEdit, &QLineEdit::textChanged, this,
            handle(&MainWindow::onFileNameChanged));
    connect(m_voicePicker, &VoicePicker::voiceChosen, this, &MainWindow::useVoice);
    connect(m_opener, &DocumentOpener::languageDeclared, this, &MainWindow::chooseVoiceForLanguage);
    connect(m_opener, &DocumentOpener::documentOpened, m_recentFiles, &RecentFiles::add);
    connect(m_opener, &DocumentOpener::booksQueued, m_queue, &ConversionQueue::queueBooks);
    // The menu opens documents only when the Open button could: not while
    // reading aloud or converting.
    connect(ui->documentsMenu, &QMenu::aboutToShow, this, [this] {
        ui->openAction->setEnabled(ui->openButton->isEnabled());
        ui->recentFilesMenu->setEnabled(ui->openButton->isEnabled());
        ui->chaptersAction->setEnabled(!m_chapters->current().isEmpty());
    });
    connect(ui->chaptersAction, &QAction::triggered, this,
            [this] { m_chapters->edit(this, m_readAloud ? m_readAloud->rate() : 0); });
    connect(ui->openAction, &QAction::triggered, this, [this] {
        if (ui->openButton->isEnabled())
            VeltranoApplication::guarded([this] { m_opener->openFile(); });
    });
    connect(m_recentFiles, &RecentFiles::openRequested, this, [this](const QString &path) {
        if (ui->openButton->isEnabled())
            VeltranoApplication::guarded([this, &path] { m_opener->openDocument(path); });
    });
    if (m_noVoiceReason.isEmpty()) {
        // Reading leaves the text and the voice box to the reading's own
        // handling; what would start something else is off.
        QList<QWidget *> offWhileReading{ui->openButton, ui->speakButton};
        for (const auto &[button, format] : formatButtons())
            offWhileReading.append(button);
        m_readAloud = new ReadAloudController(
            {ui->textEdit, ui->stopButton, ui->voiceCombo, offWhileReading,
             [this] { return m_opener->book().infoFor(plainText()).passages; }},
            this);
    }
    // Where reading stopped, kept for the text and found when it comes back.
    m_places = new ReadingPlaces(ui->textEdit, m_readAloud, m_opener, this);
    m_chapters = new ChapterChoices(ui->textEdit, m_opener, this);
    m_session = new SessionStore(ui->textEdit, ui->fileNameEdit, m_opener, this);
    connectReadingMenu();
    connect(m_startupTimer, &QTimer::timeout, this, handle(&MainWindow::startAutomaticMode));
}

void MainWindow::connectReadingMenu()
{
    // "Llegir" from the menu does what the button does, when the button could.
    connect(ui->readAction, &QAction::triggered, this, [this] {
        if (ui->speakButton->isEnabled())
            VeltranoApplication::guarded([this] { speak(); });
    });
    connect(ui->stopAction, &QAction::triggered, this,
            [this] { VeltranoApplication::guarded([this] { stop(); }); });
    connect(ui->readingMenu, &QMenu::aboutToShow, this, &MainWindow::updateReadingActions);
    if (m_readAloud) {
        const std::pair<QAction *, void (ReadAloudController::*)()> steps[] = {
            {ui->pauseAction, &ReadAloudController::togglePause},
            {ui->previousSentenceAction, &ReadAloudController::previousSentence},
            {ui->nextSentenceAction, &ReadAloudController::nextSentence},
            {ui->previousParagraphAction, &ReadAloudController::previousParagraph},
            {ui->nextParagraphAction, &ReadAloudController::nextParagraph},
        };
        for (const auto &[action, step] : steps) {
            connect(action, &QAction::triggered, m_readAloud, [this, step = step] {
                VeltranoApplication::guarded([this, step] { (m_readAloud->*step)(); });
            });
        }
        connect(m_readAloud, &ReadAloudController::stateChanged, this,
                &MainWindow::updateReadingActions);
    }

    MprisService::Window player;
    player.reader = m_readAloud;
    player.widget = this;
    player.canStart = [this] { return ui->speakButton->isEnabled(); };
    player.start = [this] { speak(); };
    player.title = [this] {
        const QString title = m_opener->book().metadata().title;
        return title.isEmpty() ? ui->fileNameEdit->text() : title;
    };
    player.author = [this] { return m_opener->book().metadata().author; };
    m_mpris = new MprisService(std::move(player), this);
    connect(ui->fileNameEdit, &QLineEdit::textChanged, m_mpris, &MprisService::refresh);
    connect(m_opener, &DocumentOpener::documentOpened, m_mpris, &MprisService::refresh);
}

void MainWindow::updateReadingActions()
{
    const bool reading = m_readAloud && m_readAloud->isReading();
    ui->readAction->setEnabled(ui->speakButton->isEnabled());
    for (QAction *action :
         {ui->pauseAction, ui->stopAction, ui->previousSentenceAction, ui->nextSentenceAction,
          ui->previousParagraphAction, ui->nextParagraphAction})
        action->setEnabled(reading);
    ui->pauseAction->setText(reading && m_readAloud->isPaused() ? tr("&Continue") : tr("Pa&use"));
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
    // A folder of the user's choice takes every book; the library places
    // each one when it converts (see OutputChoices::apply). A file handed
    // over in automatic mode goes beside itself, as --help says.
    if (const OutputChoices chosen = OutputChoices::stored();
        !m_queue->automaticMode() && chosen.place == OutputChoices::Place::Folder &&
        !chosen.folder.isEmpty())
        return QDir(chosen.folder).absolutePath();
    const QString folder = m_opener->lastFileFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

QString MainWindow::plainText() const
{
    QString text = ui->textEdit->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// --- creation and closing ---------------------------------------------------

void MainWindow::restoreSettings()
{
    // The installed voices, in the engine's order, and the one stored.
    if (!m_readAloud)
        m_voicePicker->setNoVoice(m_noVoiceReason);
    else
        m_voicePicker->setVoices(installedVoices().valueOr({}),
                                 InterfaceLanguages::code(InterfaceLanguages::startLanguage()));

    m_voiceFileName = ui->fileNameEdit->text();

    // The language, which also puts its help text into the text box; on a
    // first start, the system's.
    m_languages->restore();

    // The speed; a value brought into range is stored back by the track
    // bar's change handler. A stored text that is no number stops the
    // restoring here, with its error in the box.
    const Result<int> speed = Settings::read(settings::Speed);
    if (!speed) {
        VeltranoApplication::showError(speed.error());
        return;
    }
    ui->speedSlider->setValue(*speed);
    if (m_readAloud)
        m_readAloud->setRate(ui->speedSlider->value());
    ui->speedValueLabel->setText(QString::number(ui->speedSlider->value()));
    rebuildSpeedHint();

    for (const auto &[action, setting] : optionSettings()) {
        const QSignalBlocker quiet(action);
        action->setChecked(Settings::read(*setting).value());
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Reading ends with the window, and its place is kept.
    if (m_readAloud && m_readAloud->isReading())
        VeltranoApplication::guarded([this] { m_readAloud->stop(); });
    VeltranoApplication::guarded([this] { saveSettings(); });
    saveSession();
    QMainWindow::closeEvent(event);
}

void MainWindow::saveSession()
{
    if (!m_queue->automaticMode())
        VeltranoApplication::guarded([this] { m_session->save(); });
}

void MainWindow::saveSettings()
{
    m_voicePicker->storeSelection();
    windowplacement::save(*this);
}

// --- reading aloud ------------------------------------------------------------

void MainWindow::showNoVoiceMessage()
{
    m_voicePicker->showNoVoiceMessage();
}

void MainWindow::speak()
{
    if (!m_readAloud) {
        showNoVoiceMessage();
        return;
    }
    m_readAloud->speak();
}

void MainWindow::stop()
{
    if (m_readAloud)
        m_readAloud->stop();
}

// --- voice and speed ----------------------------------------------------------

void MainWindow::useVoice(const VoiceToken &voice)
{
    // While reading, the new voice speaks from the next sentence.
    m_readAloud->setVoice(voice);
}

void MainWindow::onSpeedChanged()
{
    // While reading, the new speed applies from the next sentence.
    if (m_readAloud)
        m_readAloud->setRate(ui->speedSlider->value());
    ui->speedValueLabel->setText(QString::number(ui->speedSlider->value()));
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
    // The caption without its access key mark.
    const QString caption = QString(ui->speedLabel->text()).remove(QLatin1Char('&'));
    ui->speedSlider->setToolTip(caption + QLatin1Char(' ') + ui->speedValueLabel->text());
}

void MainWindow::chooseVoiceForLanguage(const QString &language)
{
    if (!m_readAloud || m_restoringSession)
        return;
    const VoiceToken before = m_voicePicker->voiceInUse();
    const std::optional<VoiceToken> token = m_voicePicker->chooseForLanguage(language);
    if (!token) {
        statusBar()->showMessage(ConversionReport::noVoiceForLanguage(
            ConversionReport::Front::Window, language, before.description));
        return;
    }
    if (*token == before)
        return;
    statusBar()->showMessage(ConversionReport::voiceForLanguage(language, token->description));
}

// --- files and names ----------------------------------------------------------

BookInfo MainWindow::bookInfo() const
{
    return m_opener->book().infoFor(plainText());
}

void MainWindow::onFileNameChanged()
{
    m_voiceFileName = ui->fileNameEdit->text();
}

QList<std::pair<QAction *, const Setting<bool> *>> MainWindow::optionSettings() const
{
    return {{ui->singleFileAction, &settings::SingleFile},
            {ui->chapterFilesAction, &settings::ChapterFiles},
            {ui->noHeaderAction, &settings::NoSpokenHeader},
            {ui->levelVolumeAction, &settings::LevelVolume},
            {ui->languageVoicesAction, &settings::LanguageVoices},
            {ui->srtSubtitlesAction, &settings::SrtSubtitles},
            {ui->vttSubtitlesAction, &settings::VttSubtitles},
            {ui->lrcSubtitlesAction, &settings::LrcSubtitles}};
}

QList<std::pair<QAction *, SubtitleFormat>> MainWindow::subtitleFormats() const
{
    return {{ui->srtSubtitlesAction, SubtitleFormat::Srt},
            {ui->vttSubtitlesAction, SubtitleFormat::Vtt},
            {ui->lrcSubtitlesAction, SubtitleFormat::Lrc}};
}

QList<std::pair<QPushButton *, OutputFormat>> MainWindow::formatButtons() const
{
    return {{ui->wavButton, OutputFormat::Wav},
            {ui->mp3Button, OutputFormat::Mp3},
            {ui->m4bButton, OutputFormat::M4b},
            {ui->epubButton, OutputFormat::Epub}};
}

QList<QWidget *> MainWindow::conversionControls() const
{
    QList<QWidget *> controls{ui->openButton, ui->speakButton, ui->textEdit, ui->voiceCombo};
    for (const auto &[button, format] : formatButtons())
        controls.append(button);
    return controls;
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

InterfaceLanguage MainWindow::systemLanguage()
{
    return InterfaceLanguages::systemLanguage();
}

void MainWindow::retranslate()
{
    ui->retranslateUi(this);
    // The buttons' keys, now that their captions no longer spell them out.
    for (QPushButton *button : centralWidget()->findChildren<QPushButton *>())
        accessibility::describeAccessKey(button, button->text());
    updateReadingActions();
    m_recentFiles->retranslate();
    m_voicePicker->retranslate();
    rebuildSpeedHint();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && ui)
        retranslate();
    QMainWindow::changeEvent(event);
}

// --- keyboard -----------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The menu shortcuts win over what a text box would do with the same keys
    // (Ctrl+A would otherwise select all).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const QAction *action : {ui->catalanAction, ui->spanishAction, ui->englishAction,
                                      ui->fasterAction, ui->slowerAction}) {
            if (action->isEnabled() && action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    m_opener->acceptFileDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    m_opener->acceptFileDrag(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    m_opener->drop(event);
}

// --- conversion -----------------------------------------------------------------

void MainWindow::convertToMp3()
{
    convertTo(OutputFormat::Mp3);
}

void MainWindow::convertTo(OutputFormat format)
{
    m_format = format;
    convertToAudio();
}

void MainWindow::convertToAudio()
{
    if (!m_readAloud) {
        showNoVoiceMessage();
        m_queue->conversionImpossible();
        return;
    }
    m_queue->conversionStarted();
    const QString text = plainText();
    // Nothing to speak is no conversion that worked, as on the command line:
    // no folder, and the same words.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
        ConversionResult empty;
        empty.status = ConversionResult::Status::Refused;
        empty.message = ConversionReport::emptyText(ConversionReport::Front::Window);
        showConversionResult(empty);
        return;
    }
    OutputChoice output;
    output.format = m_format;
    output.singleFile = ui->singleFileAction->isChecked();
    output.splitChapters = ui->chapterFilesAction->isChecked();
    output.spokenHeaders = !ui->noHeaderAction->isChecked();
    for (const auto &[action, subtitles] : subtitleFormats()) {
        if (action->isChecked())
            output.subtitles.append(subtitles);
    }
    output.baseFolder = outputFolder();
    // Edits may have added up to another text since the book was opened.
    m_opener->checkBookStillHeld();
    const PronunciationRules rules = PronunciationRules::standard();
    for (const QString &problem : rules.problems())
        qWarning("%s", qPrintable(problem));
    // Only the chapters kept in the chapter list, under the titles given there.
    QString kept = text;
    BookInfo book = m_opener->book().infoFor(text);
    if (const Result<void> chosen = m_chapters->applyTo(kept, book.chapters); !chosen) {
        ConversionResult refused;
        refused.status = ConversionResult::Status::Refused;
        refused.message = chosen.error();
        showConversionResult(refused);
        return;
    }
    ConversionRequest request =
        buildConversionRequest(kept, m_voiceFileName, book, m_opener->bookPath(), output, rules);
    request.voice = m_readAloud->voice();
    request.rate = m_readAloud->rate();
    request.dialogueVoice =
        DialogueVoiceDialog::stored(installedVoices().valueOr(QList<VoiceToken>()));
    request.level = ui->levelVolumeAction->isChecked();
    request.languageVoices = ui->languageVoicesAction->isChecked();
    const OutputChoices choices =
        m_queue->automaticMode() ? OutputChoices() : OutputChoices::stored();
    const Result<std::optional<LibraryPlace>> placed = choices.apply(request);
    if (!placed) {
        ConversionResult refused;
        refused.status = ConversionResult::Status::Refused;
        refused.message = placed.error();
        showConversionResult(refused);
        return;
    }
    ConversionResult result = convertAsking(request);
    if (placed->has_value() && result.status == ConversionResult::Status::Finished) {
        const Result<void> sidecars = OutputChoices::finishLibraryBook(**placed, request);
        if (!sidecars) {
            result.status = ConversionResult::Status::Failed;
            result.message = sidecars.error();
        }
    }
    showConversionResult(result);
}

ConversionResult MainWindow::convertAsking(ConversionRequest request)
{
    ConversionResult result = m_driver->convert(request);
    if (result.status != ConversionResult::Status::OtherBook || m_queue->automaticMode())
        return result;
    // No is the default: the folder stays as it is.
    if (!MessageBox::ask(this, windowTitle(), ConversionReport::replaceQuestion(result)))
        return result;
    request.replace = true;
    return m_driver->convert(request);
}

void MainWindow::conversionStarted()
{
    MessageBox::beep();
    setConversionControlsEnabled(false);
    setVisible(false);
    m_progressWindow->begin(m_voiceFileName);
}

void MainWindow::showConversionResult(const ConversionResult &result)
{
    m_progressWindow->finish(result.status == ConversionResult::Status::Finished ? result.folder
                                                                                 : QString());
    // Whatever happens below, the next file handed over may start afterwards.
    const auto over = qScopeGuard([this] { m_queue->conversionOver(); });
    if (m_queue->stopping()) {
        // Nobody is there to read a box: the folder is clean, the program ends.
        m_queue->endAfterStop();
        return;
    }
    if (m_queue->convertingQueuedBook()) {
        // A book of the window's queue: its result goes to the list the
        // queue shows once it is over, not into a box of its own.
        setConversionControlsEnabled(true);
        setVisible(true);
        m_queue->resultShown(result);
        return;
    }
    switch (result.status) {
    case ConversionResult::Status::Cancelled:
        setConversionControlsEnabled(true);
        setVisible(true);
        MessageBox::show(this, MessageBox::Icon::Information, QStringLiteral("Veltrano"),
                         ConversionReport::cancelled(ConversionReport::Front::Window, result));
        break;
    case ConversionResult::Status::Refused:
        VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::OtherBook:
        // Asked and answered No (nothing to say), or automatic mode, where
        // nobody is there to say yes: the box tells why nothing was made.
        if (m_queue->automaticMode())
            VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::Failed:
        // The window and its controls come back before the error is shown.
        setConversionControlsEnabled(true);
        setVisible(true);
        VeltranoApplication::showError(ConversionReport::failed(result));
        break;
    case ConversionResult::Status::Finished:
        setConversionControlsEnabled(true);
        setVisible(true);
        MessageBox::beep();
        // A success is news, not a warning; pieces left without their MP3 are.
        if (MessageBox::ask(this,
                            result.missingMp3.isEmpty() ? MessageBox::Icon::Information
                                                        : MessageBox::Icon::Warning,
                            QStringLiteral("Quelvo 2006 - Ondasal"),
                            ConversionReport::finished(result), tr("Open folder")))
            MessageBox::openUrl(QUrl::fromLocalFile(result.folder));
        break;
    }
    m_queue->resultShown(result);
}

void MainWindow::setConversionControlsEnabled(bool enabled)
{
    for (QWidget *control : conversionControls())
        control->setEnabled(enabled);
    updateReadingActions();
    m_mpris->refresh();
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
    // it; the name the desktop shows is what the window keeps.
    const QString path = m_commandLineFile;
    m_commandLineFile = DocumentOpener::shellDisplayName(path);
    m_queue->start(path);
}

// --- what the conversion queue asks of the window ------------------------------------

bool MainWindow::openForConversion(const QString &path)
{
    return m_opener->openForConversion(path);
}

void MainWindow::bringToFront()
{
    setVisible(true);
    raise();
    activateWindow();
}

bool MainWindow::conversionRunning() const
{
    return m_driver->isRunning();
}

void MainWindow::cancelConversion()
{
    m_driver->cancel();
}

void MainWindow::showWaiting(const QStringList &paths)
{
    m_progressWindow->setWaiting(paths);
}

QString MainWindow::openBookForConversion(const QString &path)
{
    return m_opener->openBookForConversion(path);
}

void MainWindow::showBookResults(const QStringList &lines)
{
    m_progressWindow->setBookResults(lines);
}

void MainWindow::showQueueDone(const QStringList &lines)
{
    MessageBox::show(this, MessageBox::Icon::Information, QStringLiteral("Veltrano"),
                     ConversionReport::queueHeading() + u'\n' + lines.join(u'\n'));
}

void MainWindow::closeWindow()
{
    close();
}

QString MainWindow::outputName() const
{
    return ui->fileNameEdit->text();
}

void MainWindow::setOutputName(const QString &name)
{
    ui->fileNameEdit->setText(name);
}

} // namespace veltrano
