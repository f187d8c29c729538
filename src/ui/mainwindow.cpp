// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow.h"
#include "ui_mainwindow.h"

#include "conversion/conversiondriver.h"
#include "documents/bookloader.h"
#include "documents/textfile.h"
#include "platform/handover.h"
#include "speech/voicefinder.h"
#include "speech/voices.h"
#include "ui/aboutdialog.h"
#include "ui/messagebox.h"
#include "ui/progresswindow.h"
#include "ui/projectinfo.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <climits>
#include <new>
#include <utility>

// Resources of a static library must be registered by name, outside any namespace.
static void initMainWindowResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

namespace veltrano {

namespace {

// The name box's name for a text that came from no document.
QString defaultFileName()
{
    return QStringLiteral("sensenom");
}

// The size the window has always opened at; it grows when the desktop's
// font or the language needs more room.
constexpr int openingWidth = 634;
constexpr int openingHeight = 442;

// The desktop style marks the focus on buttons and the slider with a thin
// line; a ring in the highlight colour around them makes it plain to see.
class FocusRingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawRing(option, painter);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_Slider && (option->state & State_HasFocus))
            drawRing(option, painter);
    }

private:
    static void drawRing(const QStyleOption *option, QPainter *painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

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

// The first local file a drag brings, empty when it brings none (plain text,
// a web address).
QString draggedFile(const QMimeData *mimeData)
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
    connect(m_progressWindow.get(), &ProgressWindow::cancelRequested, m_driver,
            &ConversionDriver::cancel);

    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Veltrano - Projecte Quelvo 2007 - ") +
                   QString::fromUtf8(projectinfo::webAddress));
    // Room for the widest speed, so the slider does not move as it changes.
    ui->speedValueLabel->setMinimumWidth(
        ui->speedValueLabel->fontMetrics().horizontalAdvance(QStringLiteral("-10")));
    ui->speedValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // A focus that shows: a ring on the buttons and the slider (the text
    // fields and the voice box already show theirs in the highlight colour).
    auto *focusStyle = new FocusRingStyle;
    focusStyle->setParent(this);
    for (QWidget *control : centralWidget()->findChildren<QWidget *>()) {
        if (qobject_cast<QPushButton *>(control) || qobject_cast<QSlider *>(control))
            control->setStyle(focusStyle);
    }

    // Typing in the voice box offers the voices whose name holds the text;
    // what is typed is settled when the typing ends (settleTypedVoice).
    auto *completer = new QCompleter(ui->voiceCombo->model(), ui->voiceCombo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    ui->voiceCombo->setCompleter(completer);
    // F10 opens the menus, as on the desktops' own programs.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { ui->menuBar->setActiveAction(ui->languageMenu->menuAction()); });

    // Until a voice is chosen the box shows its own name, as it always has.
    ui->voiceCombo->setEditText(ui->voiceCombo->objectName());
    // Every text field, and the voice box, which hands its keys to its field
    // directly.
    for (QWidget *input :
         {static_cast<QWidget *>(ui->textEdit), static_cast<QWidget *>(ui->voiceCombo),
          static_cast<QWidget *>(ui->voiceCombo->lineEdit()),
          static_cast<QWidget *>(ui->fileNameEdit)})
        input->installEventFilter(this);
    // A file dropped anywhere on the window opens as Open would open it; the
    // text box takes its drops on its viewport.
    setAcceptDrops(true);
    ui->textEdit->viewport()->installEventFilter(this);

    m_startupTimer = new QTimer(this);
    m_startupTimer->setObjectName(QStringLiteral("startupTimer"));
    m_startupTimer->setInterval(200);

    m_languages = {
        {QStringLiteral("ca"), InterfaceLanguage::Catalan, ui->catalanAction, ui->catalanHelpEdit},
        {QStringLiteral("es"), InterfaceLanguage::Spanish, ui->spanishAction, ui->spanishHelpEdit},
        {QStringLiteral("en"), InterfaceLanguage::English, ui->englishAction, ui->englishHelpEdit},
    };
    loadHelpTexts();
    rebuildSpeedHint();
    connectHandlers();

    VeltranoApplication::guarded([this] { restoreSettings(); });
    // Once the captions are in the language restored: they set the room
    // the window needs.
    fitToScreen();
}

void MainWindow::fitToScreen()
{
    const QSize opening = QSize(openingWidth, openingHeight).expandedTo(sizeHint());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(opening);
        return;
    }
    // A small screen, or a large scale factor, leaves less room than the
    // window's usual size: it opens within what the desktop leaves free,
    // title bar included, with every button on screen.
    const QRect available = screen->availableGeometry();
    QSize frame = frameGeometry().size() - size();
    if (frame.isNull()) {
        // Not shown yet: the desktop's frame is not known, so leave room for
        // a title bar and borders.
        const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        frame = QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
    }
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
    // The seven buttons side by side come next: the conversion and closing
    // buttons then go to a second row.
    if (needed().width() > room.width()) {
        auto *secondRow = new QHBoxLayout;
        secondRow->setObjectName(QStringLiteral("secondButtonLayout"));
        for (QPushButton *button :
             {ui->wavButton, ui->mp3Button, ui->creditsButton, ui->exitButton}) {
            ui->buttonLayout->removeWidget(button);
            secondRow->addWidget(button);
        }
        ui->centralLayout->addLayout(secondRow);
    }
    resize(opening.boundedTo(room).expandedTo(needed()));
    QRect placed = frameGeometry();
    placed.setSize(size() + frame);
    placed.moveCenter(available.center());
    placed.moveTopLeft(
        QPoint(qMax(placed.left(), available.left()), qMax(placed.top(), available.top())));
    move(placed.topLeft());
}

MainWindow::~MainWindow()
{
    // The voice box loses its focus as the window goes: nothing to settle then.
    ui->voiceCombo->lineEdit()->disconnect(this);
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
    connect(ui->englishAction, &QAction::triggered, this, handle(&MainWindow::switchToEnglish));
    // The menu item toggles its own mark before it reports the click; the
    // handler does the toggling, so give the mark back first.
    connect(ui->singleFileAction, &QAction::triggered, this, [this] {
        ui->singleFileAction->setChecked(!ui->singleFileAction->isChecked());
        VeltranoApplication::guarded([this] { toggleSingleFile(); });
    });
    connect(ui->chapterFilesAction, &QAction::triggered, this, [this] {
        ui->chapterFilesAction->setChecked(!ui->chapterFilesAction->isChecked());
        VeltranoApplication::guarded([this] { toggleChapterFiles(); });
    });
    connect(ui->fileNameEdit, &QLineEdit::textChanged, this,
            handle(&MainWindow::onFileNameChanged));
    // A voice picked from the list, by mouse or arrow keys, or its text typed.
    connect(ui->voiceCombo, &QComboBox::activated, this, handle(&MainWindow::selectVoice));
    connect(ui->voiceCombo->lineEdit(), &QLineEdit::textEdited, this,
            handle(&MainWindow::selectVoice));
    connect(ui->voiceCombo->lineEdit(), &QLineEdit::editingFinished, this,
            handle(&MainWindow::settleTypedVoice));
    if (m_noVoiceReason.isEmpty()) {
        m_readAloud = new ReadAloudController(
            {ui->textEdit,
             ui->stopButton,
             ui->voiceCombo,
             {ui->openButton, ui->speakButton, ui->wavButton, ui->mp3Button}},
            this);
    }
    // A text that replaces much of the box (pasted over everything, loaded,
    // brought back by undo, a help text) may no longer be the loaded
    // document's. Small edits are looked at when a conversion starts.
    connect(ui->textEdit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (m_bookPath.isEmpty())
                    return;
                const int now = ui->textEdit->document()->characterCount();
                const int before = now - added + removed;
                const bool wholeBox = position == 0 && removed >= before - 1;
                if (wholeBox || qMax(removed, added) >= qMax(200, now / 10))
                    checkBookStillHeld();
            });
    // Only the user's own typing makes a name the user's.
    connect(ui->fileNameEdit, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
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
    if (!m_readAloud) {
        // Said once the window is up, over it.
        ui->voiceCombo->setEditText(QString());
        QTimer::singleShot(
            0, this, [this] { VeltranoApplication::guarded([this] { showNoVoiceMessage(); }); });
    } else {
        m_voiceTokens = installedVoices().valueOr({});
    }
    for (const VoiceToken &token : std::as_const(m_voiceTokens))
        ui->voiceCombo->addItem(token.description);

    // The first voice speaks unless the stored one is found. Nothing is
    // stored here: only a voice the user chooses is.
    if (!m_voiceTokens.isEmpty()) {
        ui->voiceCombo->setCurrentIndex(0);
        useVoice(0);
    }

    // The stored voice, compared exactly; the first equal entry wins.
    m_selectedVoiceName = Settings::read(settings::Voice).value();
    for (int i = 0; i < ui->voiceCombo->count(); ++i) {
        if (ui->voiceCombo->itemText(i) == m_selectedVoiceName) {
            ui->voiceCombo->setCurrentIndex(i);
            useVoice(i);
            break;
        }
    }

    m_automaticMode = false;
    m_voiceFileName = ui->fileNameEdit->text();

    // The language, which also puts its help text into the text box; on a
    // first start, the system's.
    const InterfaceLanguage stored = Settings::isStored(settings::Language)
                                         ? Settings::read(settings::Language).value()
                                         : systemLanguage();
    for (const Language &language : std::as_const(m_languages)) {
        if (language.setting == stored)
            switchLanguage(language);
    }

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

    if (Settings::read(settings::SingleFile).value())
        ui->singleFileAction->setChecked(true);
    if (Settings::read(settings::ChapterFiles).value())
        ui->chapterFilesAction->setChecked(true);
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

void MainWindow::showNoVoiceMessage()
{
    VeltranoApplication::showError(
        QCoreApplication::translate(
            "MainWindow",
            "No hi ha cap veu instal·lada. Per instal·lar les veus d'eSpeak NG, obriu un terminal "
            "i "
            "escriviu «sudo apt-get install espeak-ng-data»; després torneu a obrir el programa.") +
        QStringLiteral("\n\n") + m_noVoiceReason);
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
    // Picked from the list, or a whole name typed; anything else may still
    // be half typed, and is settled when the typing ends.
    const int index = selectedVoiceIndex();
    if (index < 0 || index >= m_voiceTokens.size() || !m_readAloud)
        return;
    if (ui->voiceCombo->currentIndex() != index) {
        // Typing a voice's full name selects that entry.
        const QSignalBlocker blocker(ui->voiceCombo);
        ui->voiceCombo->setCurrentIndex(index);
    }
    useVoice(index);
    storeVoice(index);
}

void MainWindow::useVoice(int index)
{
    // While reading, the new voice speaks from the next sentence.
    m_readAloud->setVoice(m_voiceTokens.at(index));
}

void MainWindow::storeVoice(int index)
{
    // Stored at once: veltrano-convert, started meanwhile, speaks with the
    // voice chosen here, not with the one of the last closing.
    m_selectedVoiceName = ui->voiceCombo->itemText(index);
    keep(Settings::write(settings::Voice, m_selectedVoiceName));
}

void MainWindow::settleTypedVoice()
{
    if (m_voiceTokens.isEmpty() || !m_readAloud)
        return;
    // A voice's name, id or language ("ca", "es", "en-gb"), as the command
    // line finds it; else the voice in use stays. The list holds the voices'
    // descriptions in the voices' order.
    const QString typed = ui->voiceCombo->currentText().trimmed();
    int index = static_cast<int>(indexOfVoice(m_voiceTokens, typed));
    if (index < 0) {
        const QString inUse = m_readAloud->voice().id;
        for (int i = 0; i < m_voiceTokens.size() && index < 0; ++i) {
            if (m_voiceTokens.at(i).id == inUse)
                index = i;
        }
    }
    if (index < 0)
        return;
    {
        const QSignalBlocker blocker(ui->voiceCombo);
        ui->voiceCombo->setCurrentIndex(index);
        ui->voiceCombo->setEditText(ui->voiceCombo->itemText(index));
    }
    useVoice(index);
    storeVoice(index);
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

// --- files and names ----------------------------------------------------------

QString MainWindow::chooseFile()
{
    if (openFileHook())
        return openFileHook()(this);
    QFileDialog dialog(this, QStringLiteral("Obrir - Ondasal"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilters(openFilters());
    // "All documents" lists a long row of patterns: the box shows the names.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!m_openDialogFilter.isEmpty())
        dialog.selectNameFilter(m_openDialogFilter);
    if (!m_lastFileFolder.isEmpty())
        dialog.setDirectory(m_lastFileFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    m_openDialogFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QStringList MainWindow::openFilters()
{
    const QStringList kinds = {
        tr("Llibres EPUB (*.epub)"),           tr("Documents de text d'OpenDocument (*.odt)"),
        tr("Documents de Word (*.docx)"),      tr("Pàgines web (*.html *.htm *.xhtml)"),
        tr("Documents PDF (*.pdf)"),           tr("Fitxers de text (*.txt)"),
        tr("Textos de Veltrano (*.veltrano)"),
    };
    // "All documents" takes every kind's patterns.
    QStringList patterns;
    for (const QString &kind : kinds)
        patterns << kind.section(u'(', -1).chopped(1).split(u' ');
    QStringList filters{tr("Tots els documents (%1)").arg(patterns.join(u' '))};
    filters << kinds << tr("Tots els fitxers (*)");
    return filters;
}

Result<LoadedText> MainWindow::loadDocument(const QString &path)
{
    try {
        return loadBook(path);
    } catch (const std::bad_alloc &) {
        return Error{tr("El fitxer %1 és massa gran per a la memòria d'aquest ordinador. No "
                        "s'ha carregat.")
                         .arg(path)};
    }
}

Result<LoadedText> MainWindow::loadText(const QString &path)
{
    try {
        Result<QString> loaded = loadTextFile(path);
        if (!loaded)
            return Error{loaded.error()};
        Document document;
        document.text = std::move(loaded).value();
        return prepareBook(std::move(document));
    } catch (const std::bad_alloc &) {
        return Error{tr("El fitxer %1 és massa gran per a la memòria d'aquest ordinador. No "
                        "s'ha carregat.")
                         .arg(path)};
    }
}

void MainWindow::openFile()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    openDocument(path);
}

void MainWindow::openDocument(const QString &path)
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
    if (document.binary &&
        !MessageBox::ask(this, windowTitle(),
                         tr("El fitxer %1 no sembla un text: té caràcters nuls o és gairebé tot "
                            "caràcters de control. Si el carregues, es llegirà com a soroll.\n\n"
                            "El vols carregar igualment?")
                             .arg(path)))
        return;
    m_lastFileFolder = QFileInfo(path).absolutePath();
    // The text goes in cleaned, as the box would report it: a whole book is
    // laid out once, not twice. The book's title names the files when it
    // makes a usable folder name.
    setPlainText(document.text);
    takeBook(path, std::move(document.book),
             document.suggestedName.isEmpty() ? nameWithoutExtension(path)
                                              : document.suggestedName);
}

void MainWindow::takeBook(const QString &path, LoadedBook book, const QString &name)
{
    m_book = std::move(book);
    m_bookPath = QFileInfo(path).absoluteFilePath();
    m_voiceFileName = name;
    ui->fileNameEdit->setText(name);
    m_nameTyped = false;
}

void MainWindow::checkBookStillHeld()
{
    if (m_bookPath.isEmpty() || m_book.heldBy(ui->textEdit->toPlainText()))
        return;
    m_book = LoadedBook();
    m_bookPath.clear();
    // The files of another text must not land in the book's folder.
    if (!m_nameTyped) {
        m_voiceFileName = defaultFileName();
        ui->fileNameEdit->setText(m_voiceFileName);
    }
}

BookInfo MainWindow::bookInfo() const
{
    return m_book.infoFor(plainText());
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

void MainWindow::toggleChapterFiles()
{
    ui->chapterFilesAction->setChecked(!ui->chapterFilesAction->isChecked());
    keep(Settings::write(settings::ChapterFiles, ui->chapterFilesAction->isChecked()));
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

void MainWindow::switchToEnglish()
{
    switchLanguage(m_languages.at(2));
}

InterfaceLanguage MainWindow::systemLanguage()
{
    QString locale = qEnvironmentVariable("LC_ALL");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LC_MESSAGES");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LANG");
    // "es_ES.UTF-8", "en", "ca_ES@valencia": the language comes first.
    const QString code = locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
    if (code == QLatin1String("es"))
        return InterfaceLanguage::Spanish;
    if (code == QLatin1String("en"))
        return InterfaceLanguage::English;
    return InterfaceLanguage::Catalan;
}

void MainWindow::switchLanguage(const Language &language)
{
    for (const Language &other : std::as_const(m_languages))
        other.menuItem->setChecked(other.code == language.code);

    QCoreApplication::removeTranslator(&m_translator);
    if (m_translator.load(QStringLiteral("veltrano_") + language.code, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&m_translator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    if (m_qtTranslator.load(QStringLiteral("qtbase_") + language.code,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    else
        qWarning("Qt's own texts stay untranslated: no qtbase_%s in %s", qPrintable(language.code),
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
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
    // A file dropped on the text box opens as a document instead of going in
    // as its path; dropped text still goes in as text.
    if (watched == ui->textEdit->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!draggedFile(drop->mimeData()).isEmpty()) {
            if (event->type() == QEvent::Drop)
                dropEvent(drop);
            else
                acceptFileDrag(drop);
            return true;
        }
    }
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

void MainWindow::acceptFileDrag(QDropEvent *event)
{
    // Only while Open could be used: not while reading aloud or converting.
    if (ui->openButton->isEnabled() && !draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    acceptFileDrag(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    acceptFileDrag(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = draggedFile(event->mimeData());
    if (!ui->openButton->isEnabled() || path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Once the drop is over: the program the file came from is not kept
    // waiting while a box asks or tells something.
    QTimer::singleShot(0, this, [this, path] {
        VeltranoApplication::guarded([this, path] { openDocument(path); });
    });
}

// --- conversion -----------------------------------------------------------------

void MainWindow::convertToWav()
{
    m_format = OutputFormat::Wav;
    convertToAudio();
}

void MainWindow::convertToMp3()
{
    m_format = OutputFormat::Mp3;
    convertToAudio();
}

void MainWindow::convertToAudio()
{
    if (!m_readAloud) {
        showNoVoiceMessage();
        // Automatic mode has nothing to wait for: it ends as a failed conversion.
        if (m_automaticMode)
            closeMainWindow(AutomaticModeFailureExitCode);
        return;
    }
    m_inConversion = true;
    ConversionRequest request;
    request.text = plainText();
    request.format = m_format;
    request.singleFile = ui->singleFileAction->isChecked();
    request.splitChapters = ui->chapterFilesAction->isChecked();
    request.baseFolder = outputFolder();
    // Edits may have added up to another text since the book was opened.
    checkBookStillHeld();
    request.voiceFileName = m_voiceFileName;
    request.book = m_book.infoFor(request.text);
    request.source = m_bookPath;
    request.voice = m_readAloud->voice();
    request.rate = m_readAloud->rate();
    showConversionResult(convertAsking(request));
}

ConversionResult MainWindow::convertAsking(ConversionRequest request)
{
    ConversionResult result = m_driver->convert(request);
    if (result.status != ConversionResult::Status::OtherBook || m_automaticMode)
        return result;
    // No is the default: the folder stays as it is.
    if (!MessageBox::ask(this, windowTitle(), ConversionDriver::replaceQuestion(result)))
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

void MainWindow::stopForSignal(int exitCode)
{
    m_signalExitCode = exitCode;
    if (m_driver->isRunning())
        m_driver->cancel(); // the end of the conversion ends the program
    else
        closeMainWindow(exitCode);
}

void MainWindow::showConversionResult(const ConversionResult &result)
{
    m_progressWindow->finish();
    // Whatever happens below, the next file handed over may start afterwards.
    struct Done
    {
        MainWindow *window;
        ~Done()
        {
            window->m_inConversion = false;
            if (!window->m_waitingFiles.isEmpty() && window->m_signalExitCode == 0)
                QTimer::singleShot(0, window, &MainWindow::convertNextWaiting);
            else if (!window->m_documentToOpen.isEmpty() && window->m_signalExitCode == 0)
                QTimer::singleShot(0, window, &MainWindow::openHandedOverDocument);
        }
    } done{this};
    if (m_signalExitCode != 0) {
        // Nobody is there to read a box: the folder is clean, the program ends.
        closeMainWindow(m_signalExitCode);
        return;
    }
    switch (result.status) {
    case ConversionResult::Status::Cancelled:
        setConversionControlsEnabled(true);
        setVisible(true);
        MessageBox::show(this, MessageBox::Icon::Information, QStringLiteral("Veltrano"),
                         tr("Conversió cancel·lada. Fitxers escrits: %1.\nCarpeta: %2")
                             .arg(result.files.size())
                             .arg(QDir::toNativeSeparators(result.folder)));
        break;
    case ConversionResult::Status::Refused:
        VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::OtherBook:
        // Asked and answered No (nothing to say), or automatic mode, where
        // nobody is there to say yes: the box tells why nothing was made.
        if (m_automaticMode)
            VeltranoApplication::showError(result.message);
        break;
    case ConversionResult::Status::Failed:
        // The window and its controls come back before the error is shown.
        setConversionControlsEnabled(true);
        setVisible(true);
        VeltranoApplication::showError(
            ConversionDriver::completionReport(result.message, result.missingMp3));
        break;
    case ConversionResult::Status::Finished:
        setConversionControlsEnabled(true);
        setVisible(true);
        MessageBox::beep();
        // The stored message stays as it is; the box adds where the files
        // are, how many and how long they play.
        if (MessageBox::ask(
                this, MessageBox::Icon::Warning, QStringLiteral("Quelvo 2006 - Ondasal"),
                ConversionDriver::completionReport(
                    result.message + QStringLiteral("\n\n") +
                        tr("Carpeta: %1\nFitxers: %2\nDurada total: %3")
                            .arg(QDir::toNativeSeparators(result.folder))
                            .arg(result.files.size())
                            .arg(ProgressWindow::formatDuration((result.playingMs + 500) / 1000)),
                    result.missingMp3),
                tr("Obre la carpeta")))
            MessageBox::openUrl(QUrl::fromLocalFile(result.folder));
        break;
    }
    if (m_automaticMode) {
        // Every file asked for, each with its MP3, or a failure.
        const bool complete =
            result.status == ConversionResult::Status::Finished && result.missingMp3.isEmpty();
        m_automaticFailed = m_automaticFailed || !complete;
        // The program ends once the files handed over meanwhile are done too,
        // and stays for a document handed over to be opened.
        if (m_waitingFiles.isEmpty() && m_documentToOpen.isEmpty())
            closeMainWindow(m_automaticFailed ? AutomaticModeFailureExitCode : 0);
    }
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
    // Only a .veltrano file converts on its own; any other document opens in
    // the window, as Open would open it.
    if (!m_commandLineFile.endsWith(QLatin1String(".veltrano"), Qt::CaseSensitive)) {
        openDocument(path);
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

bool MainWindow::convertBook(const QString &path)
{
    // A FIFO or a device would hold the window on its open; a handed-over
    // file may have become one while it waited.
    if (const QString refused = HandOver::refusal(path); !refused.isEmpty()) {
        VeltranoApplication::showError(refused);
        return false;
    }
    Result<LoadedText> loaded = loadText(path);
    if (!loaded) {
        VeltranoApplication::showError(loaded.error());
        return false;
    }
    LoadedText document = std::move(loaded).value();
    if (document.binary) {
        // Nobody is there to ask: refused, and the exit code says so.
        VeltranoApplication::showError(
            tr("El fitxer %1 no és un text: té caràcters nuls o és gairebé tot caràcters de "
               "control. No s'ha convertit res.")
                .arg(path));
        return false;
    }
    m_lastFileFolder = QFileInfo(path).absolutePath();
    // As with Open: the text goes in cleaned, as the box would report it; a
    // .veltrano file's name names the files.
    setPlainText(document.text);
    takeBook(path, std::move(document.book), nameWithoutExtension(shellDisplayName(path)));
    convertToMp3();
    return true;
}

void MainWindow::handOver(const QString &path)
{
    // Only a .veltrano file converts on its own; any other document opens in
    // the window, as on the command line: at once, or when the conversions
    // are over.
    if (!shellDisplayName(path).endsWith(QLatin1String(".veltrano"), Qt::CaseSensitive)) {
        m_documentToOpen = path;
        if (!m_inConversion)
            QTimer::singleShot(0, this, &MainWindow::openHandedOverDocument);
        return;
    }
    m_waitingFiles.append(path);
    m_progressWindow->setWaiting(m_waitingFiles);
    // Not from inside the socket's handler: the conversion runs its own loop.
    if (!m_inConversion)
        QTimer::singleShot(0, this, &MainWindow::convertNextWaiting);
}

void MainWindow::convertNextWaiting()
{
    while (!m_inConversion && !m_waitingFiles.isEmpty()) {
        const QString path = m_waitingFiles.takeFirst();
        m_progressWindow->setWaiting(m_waitingFiles);
        if (convertBook(path))
            return;
        m_automaticFailed = true;
    }
    if (!m_inConversion && m_waitingFiles.isEmpty() && !m_documentToOpen.isEmpty()) {
        openHandedOverDocument();
        return;
    }
    if (!m_inConversion && m_automaticMode && m_waitingFiles.isEmpty())
        closeMainWindow(m_automaticFailed ? AutomaticModeFailureExitCode : 0);
}

void MainWindow::openHandedOverDocument()
{
    if (m_inConversion || m_documentToOpen.isEmpty())
        return;
    const QString path = std::exchange(m_documentToOpen, QString());
    // The user asked for this document in the window: the program no longer
    // ends by itself once its conversions are over.
    m_automaticMode = false;
    setVisible(true);
    raise();
    activateWindow();
    if (const QString refused = HandOver::refusal(path); !refused.isEmpty()) {
        VeltranoApplication::showError(refused);
        return;
    }
    VeltranoApplication::guarded([this, path] { openDocument(path); });
}

} // namespace veltrano
