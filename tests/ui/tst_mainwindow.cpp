// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user drives it: real voices, real PulseAudio (the null
// sink of the test environment), real files in temporary folders. Modal boxes
// and the open dialog are answered through their hooks.

#include "conversion/conversiondriver.h"
#include "platform/handover.h"
#include "platform/profilestrings.h"
#include "platform/settings.h"
#include "speech/readaloud.h"
#include "speech/voices.h"
#include "support/audiofiles.h"
#include "ui/aboutdialog.h"
#include "ui/interfacelanguages.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/progresswindow.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Drives real MainWindow objects through clicks, keys and menu actions, then checks the widgets,
// the stored settings, the files on disk and the recorded message boxes. initTestCase points the
// settings at a temporary folder and installs hooks that append boxes and beeps to m_boxes and
// m_events and answer the open dialog from m_fileToOpen. init empties that folder and those
// members and makes a fresh work folder the current directory, so a test stores its settings or
// environment first and calls makeWindow afterwards. A click on a convert button comes back when
// the conversion is over; what happens meanwhile is watched by timers, event filters or signals
// set up before the click.
struct Box
{
    MessageBox::Icon icon;
    QString caption;
    QString text;
};

// Catalan, Spanish and English captions, in the order of the language table.
struct Captions
{
    // Object name of the widget, menu or action, looked up by captionOf. A name that matches no
    // label, button, menu or action gives a marker text there, so the comparison fails with the
    // name in its message.
    const char *name;
    // The texts are UTF-8 and go through QString::fromUtf8. The ampersand marks the access key and
    // is part of the comparison: "mo&tor" means Alt+T, which accessKeys presses to reach the voice
    // box, so moving an ampersand changes behaviour as well as looks.
    const char *catalan;
    const char *spanish;
    const char *english;
};

// Compared row by row: languageSwitch checks the three columns in turn, firstStartWithoutSettings
// the Catalan one. A new row therefore needs its text in the three languages, exactly as the
// window shows it.
const Captions captionTable[] = {
    {"voiceLabel", "Tria el mo&tor de veu:", "Escoge el mo&tor de voz:", "Choose the &voice:"},
    {"fileNameLabel",
     "Nom dels &fitxers de veu:", "Nombre de los &ficheros de voz:", "&Name of the voice files:"},
    {"openButton", "O&brir. Alt B", "A&brir. Alt B", "&Open"},
    {"speakButton", "&Llegir. Alt L", "&Leer. Alt L", "&Read"},
    {"stopButton", "&Parar. Alt P", "&Parar. Alt P", "S&top"},
    {"wavButton", "A &wav. Alt W", "A &wav. Alt W", "To &WAV"},
    {"mp3Button", "A &MP3. Alt M", "A &MP3. Alt M", "To &MP3"},
    {"m4bButton", "A M&4B. Alt 4", "A M&4B. Alt 4", "To M&4B"},
    {"epubButton", "A &EPUB. Alt E", "A &EPUB. Alt E", "To &EPUB"},
    {"creditsButton", "&Crèdits. Alt C", "&Créditos. Alt C", "&Credits"},
    {"exitButton", "&Sortir. Alt S", "&Salir. Alt S", "E&xit"},
    {"speedLabel", "Veloc&itat de lectura:", "Veloc&idad de lectura:", "Readin&g speed:"},
    {"languageMenu", "Lle&ngua", "Le&ngua", "&Language"},
    {"speedMenu", "&Velocitat de lectura", "&Velocidat de lectura", "Reading &speed"},
    {"fasterAction", "Més ràpid", "Más deprisa", "Faster"},
    {"slowerAction", "Més lent", "Más lento", "Slower"},
    {"optionsMenu", "&Opcions", "&Opciones", "O&ptions"},
    {"singleFileAction", "Només un únic fitxer wav o mp3", "Sólo un único fichero wav o mp3",
     "Only one single WAV or MP3 file"},
    {"chapterFilesAction", "Un fitxer per capítol", "Un fichero por capítulo",
     "One file per chapter"},
    {"noHeaderAction", "Sense capçalera parlada", "Sin cabecera hablada", "No spoken header"},
    {"levelVolumeAction", "Anivellar el volum", "Nivelar el volumen", "Level the volume"},
    {"languageVoicesAction", "Llegir els passatges en el seu idioma",
     "Leer los pasajes en su idioma", "Read passages in their own language"},
    {"subtitlesMenu", "&Subtítols", "&Subtítulos", "&Subtitles"},
};

// A bare file name. ProfileStrings::filePath turns it into a full path, and initTestCase must have
// set XDG_CONFIG_HOME before anything reads or writes through it.
const QString settingsFile = QStringLiteral("veltrano.ini");

// Notes when the window it watches is hidden and shown.
class VisibilityRecorder : public QObject
{
public:
    // In the order of arrival, so that a hide followed by a show can be told from the reverse.
    QList<QEvent::Type> events;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paint, move and focus events arrive in between in numbers that vary. They are left out
        // so that the list can be compared for exact equality.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
            events.append(event->type());
        // False lets the event go on to the window. True would swallow it, and the window would
        // miss its own hide and show events.
        return false;
    }
};

// What the user sees and hears of a conversion, in order: "beep", the window
// hidden or shown, the "A wav" button disabled or enabled, and the boxes
// (recorded by the box hook).
class SequenceRecorder : public QObject
{
public:
    // Keeps a reference to the caller's list, not a copy. conversionSequence passes m_events, to
    // which the box and beep hooks also append, so events from the four sources end up in one
    // order. The list, the window and the button must outlive the recorder.
    SequenceRecorder(QStringList &events, QWidget *window, QWidget *button)
        : m_events(events), m_window(window), m_button(button)
    {
        window->installEventFilter(this);
        button->installEventFilter(this);
    }
    // Taking the filters off ends the recording at a known point: the enclosing block in
    // conversionSequence ends before the list is compared, so nothing that happens to the window
    // later can add to it.
    ~SequenceRecorder() override
    {
        m_window->removeEventFilter(this);
        m_button->removeEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The watched object is tested as well as the type, because hiding a window also sends a
        // hide event to its visible children, the button among them. Without the test one hiding
        // would be noted twice.
        if (watched == m_window && event->type() == QEvent::Hide)
            m_events << QStringLiteral("hide");
        else if (watched == m_window && event->type() == QEvent::Show)
            m_events << QStringLiteral("show");
        else if (watched == m_button && event->type() == QEvent::EnabledChange)
            m_events << (m_button->isEnabled() ? QStringLiteral("enable")
                                               : QStringLiteral("disable"));
        return false;
    }

private:
    // The list belongs to the test object. It is a reference because the hooks write to the same
    // list while this recorder is alive.
    QStringList &m_events;
    QWidget *m_window;
    QWidget *m_button;
};

QString setting(const QString &section, const QString &key)
{
    return ProfileStrings::read(settingsFile, section, key, QStringLiteral("<none>"));
}

// Call it before makeWindow when start-up is to see the value. QVERIFY returns from this helper,
// not from the test that called it: after a failed write the test is marked as failed but its
// remaining lines still run.
void store(const QString &section, const QString &key, const QString &value)
{
    QVERIFY(ProfileStrings::write(settingsFile, section, key, value));
}

// A text long enough that the reading is still going when the test stops it.
QString longText()
{
    QString text;
    // The sentence has 60 characters with its final space, so the text has 40 * 60 = 2400. Tests
    // stop the reading long before such a text is spoken.
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Aquesta és una frase llarga que la veu llegeix en veu alta. ");
    return text;
}

// Short sentences, one with a character outside the basic plane and one
// after a line break, so that reading moves on quickly and positions are
// checked across both.
const QStringList ReadingSentences = {
    QStringLiteral("Bon dia a tothom."),
    QString::fromUcs4(U"Avui fa sol \U0001F600 i calor."),
    QStringLiteral("Anirem a la platja."),
    QStringLiteral("Després dinarem a casa."),
    QStringLiteral("A la tarda llegirem un llibre."),
    QStringLiteral("I al vespre sopem tots junts."),
};

// Sentences 0 to 2 stand on the first line and 3 to 5 on the second, with one character between
// neighbours in both cases: a space, or the line feed before sentence 3. sentenceStart relies on
// this text being the same at each call.
QString readingText()
{
    return ReadingSentences.mid(0, 3).join(QLatin1Char(' ')) + QLatin1Char('\n') +
           ReadingSentences.mid(3).join(QLatin1Char(' '));
}

int sentenceStart(int k)
{
    // Positions count UTF-16 units, as text cursors do. Sentence 0 has 17 units, so sentence 1
    // starts at 18. Sentence 1 has 23 because the character outside the basic plane takes two, so
    // sentence 2 starts at 18 + 23 + 1 = 42, and sentence 3 at 42 + 19 + 1 = 62. The first match
    // is taken, so no sentence may occur inside an earlier part of the text.
    return int(readingText().indexOf(ReadingSentences.at(k)));
}

// What the text box shows while reading: the highlighted sentence and the
// cursor's place, each time the voice reaches a sentence (looked at after
// the window has handled it).
struct Highlights
{
    // Runs in step with cursor: entry i of both lists comes from the same signal. Neither is
    // cleared by a stop, so a second reading adds to the first, which stopThenGoOn uses.
    QStringList sentences;
    QList<int> cursor;

    // Slots run in the order they were connected, so this must be attached after the window is
    // built for the lambda to see the highlight already moved. It must also be attached before the
    // reading starts, or the first sentence is lost. The lambda holds the address of this object,
    // which therefore may not be moved or destroyed while the reading goes on; the box as context
    // ends the connection when the box is destroyed.
    void attach(MainWindow &window, QPlainTextEdit *box)
    {
        QObject::connect(window.readAloud()->reader(), &ReadAloud::sentenceReached, box,
                         [this, box] {
                             const QList<QTextEdit::ExtraSelection> marks = box->extraSelections();
                             // A signal that finds no highlight adds to neither list. This keeps
                             // the two lists the same length, and first() needs at least one
                             // entry.
                             if (marks.isEmpty())
                                 return;
                             sentences << marks.first().cursor.selectedText();
                             cursor << box->textCursor().position();
                         });
    }
};

// A text of several pieces of about 10,000 characters.
QString bookText(qsizetype length)
{
    const QString sentence = QString::fromUtf8(
        "El tren de les set s'havia aturat al mig del pont i ningú no sabia per què. ");
    QString text;
    // Whole sentences are added until the length is reached, so the result is at least as long as
    // asked. The sentence has 76 characters: for 12000 it is added 158 times, which gives 12008. A
    // length of 0 or less gives an empty text.
    while (text.size() < length)
        text += sentence;
    return text;
}

} // namespace

// Reading aloud needs the sound server of the test environment; run alone
// without one, those tests have nothing to check.
#define SKIP_WITHOUT_SOUND_SERVER()                                                                \
    do {                                                                                           \
        if (!m_boxes.isEmpty() && qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))               \
            QSKIP("no sound server: run under scripts/test-env.sh");                               \
    } while (false)

// Qt Test runs the private slots in the order of their declaration. A slot named like a test with
// "_data" at the end fills the table for that test, which then runs once per row, with init before
// and cleanup after each run. A renamed test needs its data slot renamed with it, or its QFETCH
// lines find no columns.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartWithoutSettings();
    void storedSpeed_data();
    void storedSpeed();
    void storedVoice();
    void longStoredVoiceSelectsFirst();
    void speedMenuStopsAtTheEnds();
    void languageSwitch();
    void qtOwnTextsFollowTheLanguage_data();
    void qtOwnTextsFollowTheLanguage();
    void creditsFollowTheLanguage_data();
    void creditsFollowTheLanguage();
    void firstStartLanguage_data();
    void firstStartLanguage();
    void languageSwitchKeepsUserText_data();
    void languageSwitchKeepsUserText();
    void replacedTextComesBackWithUndo();
    void languageShortcutsWinInTextBox();
    void storedLanguageOtherThanCastellaIsCatalan();
    void accessKeys();
    void fileOptionToggles_data();
    void fileOptionToggles();
    void optionOnUntilTurnedOff_data();
    void optionOnUntilTurnedOff();
    void voiceBoxTyping_data();
    void voiceBoxTyping();
    void voiceNameTypedWhole();
    void voiceStoredWhenChosen_data();
    void voiceStoredWhenChosen();
    void tabOrder();
    void focusIsVisible_data();
    void focusIsVisible();
    void readingAloudAndStopping();
    void speedOrVoiceChangeKeepsReading_data();
    void speedOrVoiceChangeKeepsReading();
    void readsFromTheCursor_data();
    void readsFromTheCursor();
    void selectionReadsOnlyItself();
    void stopThenGoOn();
    void speakWithoutSoundServer();
    void openFile_data();
    void openFile();
    void openFileFailures();
    void binaryFileAsksFirst_data();
    void binaryFileAsksFirst();
    void realOpenDialog();
    void creditsDuringReading();
    void wavConversionFromTheWindow();
    void pausesFromTheOptionsMenu();
    void wordsToCheckFromTheOptionsMenu();
    void dialogueVoiceFromTheOptionsMenu();
    void resumedConversionPromisesNoTimeForKeptPieces();
    void completionBoxOpensTheFolder_data();
    void completionBoxOpensTheFolder();
    void severalFilesConvertOneAfterAnother();
    void booksOfOneTitleConvertIntoTheirOwnFolders();
    void emptyTextConvertsNothing_data();
    void emptyTextConvertsNothing();
    void conversionCancelledHalfway_data();
    void conversionCancelledHalfway();
    void conversionWritesCheckedSubtitles();
    void epubButtonWritesReadAlongBook();
    void automaticMode_data();
    void automaticMode();
    void automaticModeWithoutName();
    void startTimerWithoutArgument();
    void automaticModeExitCode_data();
    void automaticModeExitCode();
    void secondFileHandedOver();
    void captionsFit_data();
    void captionsFit();
    void conversionRefusedInTheUserLanguage();
    void coreMessagesInTheInterfaceLanguage_data();
    void coreMessagesInTheInterfaceLanguage();
    void conversionSequence_data();
    void conversionSequence();
    void errorEscapingAnEventHandlerIsShown();

private:
    std::unique_ptr<MainWindow> makeWindow();
    // Finds a descendant by type and object name. A wrong name ends the whole test program through
    // qFatal, so callers use the result without a null test. Where a test should fail gently, or
    // the object may be absent, findChild is called directly instead.
    template <typename T> T *find(MainWindow &window, const char *name)
    {
        T *child = window.findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no child %s", name);
        return child;
    }
    QString captionOf(MainWindow &window, const char *name);

    // Lives as long as the test object, because the environment variable names this path
    // throughout the run. init empties the folder itself, not this member.
    QTemporaryDir m_config;
    // Held by pointer so that init can put a new folder in place for each run and cleanup can
    // delete the old one at a chosen moment, after leaving it.
    std::unique_ptr<QTemporaryDir> m_work;
    // The boxes shown since init or since the test last cleared the list. Many tests compare its
    // size with 1, so a box that nobody expected makes them fail even when the text of the first
    // one is right.
    QList<Box> m_boxes;
    // The box and beep hooks write here in any test; conversionSequence adds window and button
    // events to it through SequenceRecorder.
    QStringList m_events;
    // The answer of the open dialog hook. Empty stands for a cancelled dialog; several paths are
    // joined with line feeds, as severalFilesConvertOneAfterAnother does.
    QString m_fileToOpen;
    // Lets a test prove that the dialog was asked for, or was not, even when the answer is empty
    // and nothing else in the window changes.
    int m_openDialogCalls = 0;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must come before the first window is made, so that the settings of the person running the
    // tests are neither read nor overwritten.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // While this hook is set, a box is recorded instead of waiting for somebody to press its
    // button. A test that needs to answer a question or press a particular button sets another
    // hook for its own duration.
    MessageBox::setHook(
        [this](QWidget *, MessageBox::Icon icon, const QString &caption, const QString &text) {
            m_boxes.append({icon, caption, text});
            // Two kinds are enough for the sequences: a critical box is an "error", a box with a
            // different icon counts as "completion".
            m_events << (icon == MessageBox::Icon::Critical ? QStringLiteral("error")
                                                            : QStringLiteral("completion"));
        });
    MessageBox::setBeepHook([this] { m_events << QStringLiteral("beep"); });
    // Counts the call before it answers, so a cancelled dialog is counted too. realOpenDialog
    // takes this hook away for a moment and must set an equal one again.
    MainWindow::setOpenFileHook([this](QWidget *) {
        ++m_openDialogCalls;
        return m_fileToOpen;
    });
}

void TestMainWindow::init()
{
    // This deletes the folder as well as its contents, so it has to be made again on the next
    // line. Each run thus begins without a settings file, as on a first start, whatever the run
    // before it stored.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // A text that comes from no file is converted into a folder below the current directory.
    // Making the work folder current is what lets the tests look for "prova/prova0001.wav" and the
    // like inside m_work.
    QDir::setCurrent(m_work->path());
    m_boxes.clear();
    m_events.clear();
    m_fileToOpen.clear();
    m_openDialogCalls = 0;
    // A first start follows the system's language: Catalan unless a test says otherwise.
    qputenv("LANG", "C.UTF-8");
    // In the usual locale rules LC_ALL and LC_MESSAGES win over LANG. A value left by the shell,
    // or by an earlier row of firstStartLanguage, would otherwise decide the language of the next
    // window.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
}

void TestMainWindow::cleanup()
{
    // Leaves the work folder before it is deleted. A process whose current directory has been
    // removed can no longer resolve relative paths.
    QDir::setCurrent(QDir::tempPath());
    m_work.reset();
}

std::unique_ptr<MainWindow> TestMainWindow::makeWindow()
{
    return std::make_unique<MainWindow>();
}

// Tries label, button, menu and action in this order and returns the first object of that name,
// with the ampersands still in its text. It does not use find, because one wrong name should fail
// one comparison and not end the program.
QString TestMainWindow::captionOf(MainWindow &window, const char *name)
{
    const QString objectName = QLatin1String(name);
    if (auto *label = window.findChild<QLabel *>(objectName))
        return label->text();
    if (auto *button = window.findChild<QPushButton *>(objectName))
        return button->text();
    if (auto *menu = window.findChild<QMenu *>(objectName))
        return menu->title();
    if (auto *action = window.findChild<QAction *>(objectName))
        return action->text();
    return QStringLiteral("<missing %1>").arg(objectName);
}

void TestMainWindow::firstStartWithoutSettings()
{
    auto window = makeWindow();
    // The text of the unexpected box is printed with the failure, which is usually the quickest
    // way to see what went wrong. value(0), unlike first(), may be called on an empty list.
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));

    // The box must list the same voices in the same order, and other tests rely on that: they use
    // a position in this list as an index of the voice box.
    const QList<VoiceToken> voices = installedVoices().value();
    QVERIFY(!voices.isEmpty());
    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    QCOMPARE(voiceBox->count(), voices.size());
    QCOMPARE(voiceBox->currentIndex(), 0);
    QCOMPARE(window->readAloud()->voice(), voices.first());

    QCOMPARE(window->windowTitle(),
             QStringLiteral("Veltrano - Projecte Quelvo 2007 - https://veltrano.example.org"));
    for (const Captions &row : captionTable)
        QCOMPARE(captionOf(*window, row.name), QString::fromUtf8(row.catalan));
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());
    QVERIFY(!find<QAction>(*window, "spanishAction")->isChecked());
    QCOMPARE(find<QPlainTextEdit>(*window, "textEdit")->toPlainText(),
             InterfaceLanguages::helpText(InterfaceLanguage::Catalan));
    // plainText gives line ends as CR LF, while the text box itself holds single line feeds.
    // Comparisons must use the form that belongs to the side they read from.
    QVERIFY(window->plainText().startsWith(QStringLiteral("Veltrano.\r\n\r\n")));

    QCOMPARE(find<QSlider>(*window, "speedSlider")->value(), 0);
    QCOMPARE(find<QLabel>(*window, "speedValueLabel")->text(), QStringLiteral("0"));
    QCOMPARE(find<QSlider>(*window, "speedSlider")->toolTip(),
             QStringLiteral("Velocitat de lectura: 0"));
    QCOMPARE(window->readAloud()->rate(), 0);
    QVERIFY(!find<QAction>(*window, "singleFileAction")->isChecked());
    QVERIFY(!find<QPushButton>(*window, "stopButton")->isEnabled());
    QCOMPARE(window->voiceFileName(), QStringLiteral("sensenom"));
    QVERIFY(!window->automaticMode());

    // A first start writes the language it chose at once. The speed and the voice are not written
    // yet, since nobody has changed them.
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Catala"));
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), QStringLiteral("<none>"));
    QCOMPARE(setting(u"SINTETITZADOR"_s, u"Sintetitzador"_s), QStringLiteral("<none>"));

    window->close();
    QCOMPARE(setting(u"SINTETITZADOR"_s, u"Sintetitzador"_s), voices.first().description);
}

void TestMainWindow::storedSpeed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position");
    // What the settings file holds after start-up. It differs from the stored text when the slider
    // moved and its value was written back in plain digits.
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("error");

    // The slider ends at -10 and 10. A stored 25 moves it from 0 to 10, and because it moved, "10"
    // replaces "25" in the file.
    QTest::newRow("25 clamps to 10") << "25" << 10 << "10"
                                     << "";
    QTest::newRow("-25 clamps to -10") << "-25" << -10 << "-10"
                                       << "";
    QTest::newRow("-3 written again") << "-3" << -3 << "-3"
                                      << "";
    // Moving from 0 to 7 writes the number anew, so the leading zeros are gone. In the "+0" row
    // the number is 0, where the slider already stands, and the file keeps its odd spelling.
    QTest::newRow("007 is 7") << "007" << 7 << "7"
                              << "";
    // The position does not move, so nothing is written: "+0" stays as it was.
    QTest::newRow("+0 writes nothing") << "+0" << 0 << "+0"
                                       << "";
    // The error rows expect the slider at 0 and the stored text left as it was, with the refused
    // text quoted in the message.
    QTest::newRow("not a number") << "rapid" << 0 << "rapid"
                                  << "'rapid' is not a valid integer value";
    QTest::newRow("empty") << "" << 0 << ""
                           << "'' is not a valid integer value";
    QTest::newRow("decimal") << "2.5" << 0 << "2.5"
                             << "'2.5' is not a valid integer value";
    // The number is larger than 2147483647, the greatest 32-bit integer. It is refused like
    // letters are, not clamped to 10 like the 25 of the first row.
    QTest::newRow("beyond 32 bits") << "99999999999" << 0 << "99999999999"
                                    << "'99999999999' is not a valid integer value";
}

void TestMainWindow::storedSpeed()
{
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(QString, storedAfter);
    QFETCH(QString, error);

    store(u"Velocitat"_s, u"velocitat"_s, stored);
    // These two settings show how far start-up got. The language is applied before the speed and
    // the single-file option after it, so an invalid speed leaves Spanish in place but the option
    // off, although "SÍ" is stored for it.
    store(u"Fitxers"_s, u"Un unic Fitxer"_s, QStringLiteral("S\u00CD"));
    store(u"Idioma"_s, u"Idioma"_s, u"Castella"_s);
    auto window = makeWindow();

    auto *rate = find<QSlider>(*window, "speedSlider");
    QCOMPARE(rate->value(), position);
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), storedAfter);
    // The language came before the speed and is in place either way.
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    if (error.isEmpty()) {
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(window->readAloud()->rate(), position);
        QCOMPARE(find<QLabel>(*window, "speedValueLabel")->text(), QString::number(position));
        QCOMPARE(rate->toolTip(), QStringLiteral("Velocidad de lectura: %1").arg(position));
        QVERIFY(find<QAction>(*window, "singleFileAction")->isChecked());
    } else {
        // Exactly one box: the bad value is reported once, and the skipped steps bring no further
        // messages.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().text, error);
        QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
        QCOMPARE(window->readAloud()->rate(), 0);
        // The steps after the speed were skipped.
        QVERIFY(!find<QAction>(*window, "singleFileAction")->isChecked());
    }
}

void TestMainWindow::storedVoice()
{
    // This window is gone again before the voice is stored, so the window under test is built with
    // the stored value already in the file.
    auto probe = makeWindow();
    const QList<VoiceToken> voices = installedVoices().value();
    probe.reset();
    if (voices.size() < 2)
        QSKIP("needs two installed voices");

    // The setting holds the voice's description, the text shown in the list, and not its
    // identifier.
    store(u"SINTETITZADOR"_s, u"Sintetitzador"_s, voices.at(1).description);
    auto window = makeWindow();
    QCOMPARE(find<QComboBox>(*window, "voiceCombo")->currentIndex(), 1);
    QCOMPARE(window->readAloud()->voice(), voices.at(1));

    // Another entry picked from the list is what closing stores.
    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    // Setting the index from code does not make the combo box send activated(), which stands for a
    // choice by the user. The test sends it itself, here and wherever else it picks a voice.
    voiceBox->setCurrentIndex(0);
    emit voiceBox->activated(0);
    QCOMPARE(window->readAloud()->voice(), voices.at(0));
    window->close();
    QCOMPARE(setting(u"SINTETITZADOR"_s, u"Sintetitzador"_s), voices.at(0).description);
}

void TestMainWindow::longStoredVoiceSelectsFirst()
{
    auto probe = makeWindow();
    const QList<VoiceToken> voices = installedVoices().value();
    probe.reset();
    if (voices.size() < 2)
        QSKIP("needs two installed voices");

    // Only 49 characters come back, so the stored text equals no entry.
    const QString longName = voices.at(1).description.leftJustified(60, QLatin1Char('x'));
    // The name is padded with "x" to 60 characters, more than the 49 that can be read back. With
    // no entry equal to the shortened text, the window falls back to the first voice without a
    // message.
    store(u"SINTETITZADOR"_s, u"Sintetitzador"_s, longName);
    auto window = makeWindow();
    QCOMPARE(find<QComboBox>(*window, "voiceCombo")->currentIndex(), 0);
    QCOMPARE(window->readAloud()->voice(), voices.at(0));
}

// Starts at 9 so that one step reaches the upper end and the next has nowhere to go. The lower end
// is then checked in the same way from -10.
void TestMainWindow::speedMenuStopsAtTheEnds()
{
    store(u"Velocitat"_s, u"velocitat"_s, u"9"_s);
    auto window = makeWindow();
    auto *rate = find<QSlider>(*window, "speedSlider");
    auto *faster = find<QAction>(*window, "fasterAction");
    auto *slower = find<QAction>(*window, "slowerAction");

    faster->trigger();
    QCOMPARE(rate->value(), 10);
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), QStringLiteral("10"));
    // At the end nothing moves and nothing is written.
    store(u"Velocitat"_s, u"velocitat"_s, u"marker"_s);
    // The marker was put into the file behind the window's back. If this step wrote the unchanged
    // value 10 again, the marker would be gone, which a comparison with "10" could not have shown.
    faster->trigger();
    QCOMPARE(rate->value(), 10);
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), QStringLiteral("marker"));

    slower->trigger();
    QCOMPARE(rate->value(), 9);
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), QStringLiteral("9"));
    QCOMPARE(find<QLabel>(*window, "speedValueLabel")->text(), QStringLiteral("9"));
    QCOMPARE(window->readAloud()->rate(), 9);

    // The slider is moved before the marker is stored. In the other order, the write that follows
    // the move would replace the marker and the check below would fail.
    rate->setValue(-10);
    store(u"Velocitat"_s, u"velocitat"_s, u"marker"_s);
    slower->trigger();
    QCOMPARE(rate->value(), -10);
    QCOMPARE(setting(u"Velocitat"_s, u"velocitat"_s), QStringLiteral("marker"));
}

void TestMainWindow::languageSwitch()
{
    auto window = makeWindow();
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    auto *rate = find<QSlider>(*window, "speedSlider");
    // A value other than 0 shows that the tool tip is built again with the current speed in each
    // language, not reset to the text of the start.
    rate->setValue(-2);

    find<QAction>(*window, "spanishAction")->trigger();
    for (const Captions &row : captionTable)
        QCOMPARE(captionOf(*window, row.name), QString::fromUtf8(row.spanish));
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    QVERIFY(!find<QAction>(*window, "catalanAction")->isChecked());
    QCOMPARE(rate->toolTip(), QStringLiteral("Velocidad de lectura: -2"));
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Castella"));
    // The box still held the untouched Catalan help, so the switch replaces it. What happens to a
    // text of the user is checked in languageSwitchKeepsUserText.
    QCOMPARE(text->toPlainText(), InterfaceLanguages::helpText(InterfaceLanguage::Spanish));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("VELTRANO\n")));
    QCOMPARE(find<QComboBox>(*window, "voiceCombo")->toolTip(),
             QStringLiteral("Aquí se elige el motor de voz"));
    // Untouched by a switch.
    QCOMPARE(find<QAction>(*window, "catalanAction")->text(), QStringLiteral("Català"));
    QCOMPARE(find<QAction>(*window, "spanishAction")->text(), QStringLiteral("Castellano"));
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Veltrano - Projecte Quelvo 2007 - ")));
    QCOMPARE(find<QLineEdit>(*window, "fileNameEdit")->text(), QStringLiteral("sensenom"));
    // The accessible name is the bare word, without the ampersand and without the "Alt B" of the
    // caption, and it has to change with the language as well.
    QCOMPARE(find<QPushButton>(*window, "openButton")->accessibleName(), QStringLiteral("Abrir"));

    // The language in use chosen again keeps its help text.
    find<QAction>(*window, "spanishAction")->trigger();
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("VELTRANO\n")));

    find<QAction>(*window, "catalanAction")->trigger();
    for (const Captions &row : captionTable)
        QCOMPARE(captionOf(*window, row.name), QString::fromUtf8(row.catalan));
    QCOMPARE(rate->toolTip(), QStringLiteral("Velocitat de lectura: -2"));
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Catala"));
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());
    QVERIFY(!find<QAction>(*window, "spanishAction")->isChecked());
    QCOMPARE(find<QPushButton>(*window, "openButton")->accessibleName(), QStringLiteral("Obrir"));

    find<QAction>(*window, "englishAction")->trigger();
    for (const Captions &row : captionTable)
        QCOMPARE(captionOf(*window, row.name), QString::fromUtf8(row.english));
    QVERIFY(find<QAction>(*window, "englishAction")->isChecked());
    QVERIFY(!find<QAction>(*window, "catalanAction")->isChecked());
    QCOMPARE(rate->toolTip(), QStringLiteral("Reading speed: -2"));
    // English is stored under its Catalan name, "Angles", without an accent, like "Catala" and
    // "Castella" for the others.
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Angles"));
    QCOMPARE(text->toPlainText(), InterfaceLanguages::helpText(InterfaceLanguage::English));
    QCOMPARE(find<QPushButton>(*window, "openButton")->accessibleName(), QStringLiteral("Open"));
    QCOMPARE(find<QAction>(*window, "englishAction")->text(), QStringLiteral("English"));
}

void TestMainWindow::qtOwnTextsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    // The entry's text as Qt's own translation gives it, including its ampersand. It comes from
    // Qt's catalogue and not from this program's.
    QTest::addColumn<QString>("copy");
    QTest::newRow("Catalan") << "catalanAction"
                             << "&Copia";
    QTest::newRow("Spanish") << "spanishAction"
                             << "&Copiar";
    QTest::newRow("English") << "englishAction"
                             << "&Copy";
}

void TestMainWindow::qtOwnTextsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, copy);
    auto window = makeWindow();
    // From another language, so that each row really switches.
    window
        ->findChild<QAction *>(language == QLatin1String("spanishAction") ? u"englishAction"_s
                                                                          : u"spanishAction"_s)
        ->trigger();
    window->findChild<QAction *>(language)->trigger();
    // The text box's own menu, as a right click shows it.
    const std::unique_ptr<QMenu> menu(
        find<QPlainTextEdit>(*window, "textEdit")->createStandardContextMenu());
    QStringList texts;
    // A menu entry may carry its shortcut after a tab: "&Copy", a tab, "Ctrl+C". The first section
    // is the part before the tab, here "&Copy".
    for (const QAction *action : menu->actions())
        texts << action->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut
    // The entries are listed in the failure message, so that it shows at once which language the
    // menu is in.
    QVERIFY2(texts.contains(copy), qPrintable(texts.join(QLatin1Char('|'))));
}

void TestMainWindow::creditsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");
    QTest::newRow("Catalan") << "catalanAction" << QString::fromUtf8("Crèdits de Veltrano")
                             << "D'acord";
    QTest::newRow("Spanish") << "spanishAction" << QString::fromUtf8("Créditos de Veltrano")
                             << "Aceptar";
    QTest::newRow("English") << "englishAction"
                             << "Veltrano credits"
                             << "OK";
}

void TestMainWindow::creditsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, ok);
    auto window = makeWindow();
    // Made before the switch, as start-up makes it.
    AboutDialog credits;
    // The other language is chosen first. With the start language already Catalan, switching
    // straight to Catalan would change nothing and the Catalan row would prove nothing.
    window
        ->findChild<QAction *>(language == QLatin1String("spanishAction") ? u"englishAction"_s
                                                                          : u"spanishAction"_s)
        ->trigger();
    window->findChild<QAction *>(language)->trigger();
    // Told by the application's language change, which comes through the event loop.
    QTRY_COMPARE(credits.windowTitle(), title);
    // Compared without waiting again: once the title is in the new language, the button must be
    // too, so both have to be changed in answer to the same event.
    QCOMPARE(credits.okButton()->text(), ok);
}

void TestMainWindow::firstStartLanguage_data()
{
    QTest::addColumn<QByteArray>("lang");
    // Value for LC_ALL; empty means that the variable stays unset, as init left it.
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("stored");
    QTest::newRow("es_ES.UTF-8") << QByteArray("es_ES.UTF-8") << QByteArray() << "spanishAction"
                                 << "Castella";
    QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray() << "englishAction"
                                 << "Angles";
    QTest::newRow("ca_ES@valencia")
        << QByteArray("ca_ES.UTF-8@valencia") << QByteArray() << "catalanAction"
        << "Catala";
    // A language the interface does not have gives Catalan, as the plain "C" locale does.
    QTest::newRow("fr_FR.UTF-8") << QByteArray("fr_FR.UTF-8") << QByteArray() << "catalanAction"
                                 << "Catala";
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << "catalanAction"
                             << "Catala";
    // Both variables name a language the interface has, and they differ, so the row shows which of
    // them is followed.
    QTest::newRow("LC_ALL wins over LANG")
        << QByteArray("es_ES.UTF-8") << QByteArray("en_GB.UTF-8") << "englishAction"
        << "Angles";
}

void TestMainWindow::firstStartLanguage()
{
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, lcAll);
    QFETCH(QString, action);
    QFETCH(QString, stored);
    qputenv("LANG", lang);
    // An empty value is not passed on. Setting the variable to an empty text and leaving it unset
    // are different states, and these rows are about the second.
    if (!lcAll.isEmpty())
        qputenv("LC_ALL", lcAll);
    auto window = makeWindow();
    QVERIFY(window->findChild<QAction *>(action)->isChecked());
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), stored);
    const InterfaceLanguage help =
        action == QLatin1String("spanishAction")   ? InterfaceLanguage::Spanish
        : action == QLatin1String("englishAction") ? InterfaceLanguage::English
                                                   : InterfaceLanguage::Catalan;
    QCOMPARE(find<QPlainTextEdit>(*window, "textEdit")->toPlainText(),
             InterfaceLanguages::helpText(help));

    // A stored language wins over the system's from then on.
    window.reset();
    // In the Spanish and English rows the environment still names another language, so these are
    // the rows where a stored "Catala" proves that the setting comes first.
    store(u"Idioma"_s, u"Idioma"_s, u"Catala"_s);
    auto second = makeWindow();
    QVERIFY(find<QAction>(*second, "catalanAction")->isChecked());
}

void TestMainWindow::languageSwitchKeepsUserText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("emptyFirst");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("helpExpected");
    QTest::newRow("help text unchanged") << "" << false << "spanishAction" << true;
    QTest::newRow("empty box") << "" << true << "spanishAction" << true;
    QTest::newRow("user text") << "El meu llibre" << true << "spanishAction" << false;
    QTest::newRow("user text, language in use")
        << "El meu llibre" << true << "catalanAction" << false;
    // The typed letter goes to the end of the help text. A single character of difference is
    // enough to make it the user's own text, which a switch must not replace.
    QTest::newRow("help text with one letter typed") << "x" << false << "spanishAction" << false;
}

void TestMainWindow::languageSwitchKeepsUserText()
{
    QFETCH(QString, typed);
    QFETCH(bool, emptyFirst);
    QFETCH(QString, language);
    QFETCH(bool, helpExpected);

    auto window = makeWindow();
    // Key events need a shown and active window, and a box that really has the focus. Both are
    // waited for, because the window system grants them some time later.
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    text->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return text->hasFocus(); }));
    // Emptied with the keyboard, as a user would, so that the box goes through the same change
    // signals as in real use.
    if (emptyFirst) {
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        QVERIFY(text->toPlainText().isEmpty());
    }
    // The cursor goes to the end so that the "x" row produces the help text followed by "x". For
    // an empty text, keyClicks types nothing and the box is left as it was.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, typed);
    const QString before = text->toPlainText();

    window->findChild<QAction *>(language)->trigger();
    QVERIFY(window->findChild<QAction *>(language)->isChecked());
    const QString help = InterfaceLanguages::helpText(language == QLatin1String("spanishAction")
                                                          ? InterfaceLanguage::Spanish
                                                          : InterfaceLanguage::Catalan);
    // Where the help is expected, it is the help in the chosen language; otherwise the box must be
    // identical to what it held before the switch, not just begin like it.
    QCOMPARE(text->toPlainText(), helpExpected ? help : before);
}

void TestMainWindow::replacedTextComesBackWithUndo()
{
    QTemporaryDir books;
    const QString path = books.filePath(QStringLiteral("llibre.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("El llibre sencer.");
    file.close();

    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    const QString catalanHelp = InterfaceLanguages::helpText(InterfaceLanguage::Catalan);
    const QString spanishHelp = InterfaceLanguages::helpText(InterfaceLanguage::Spanish);
    text->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return text->hasFocus(); }));

    // A help text replaced by another on a switch comes back whole with Ctrl+Z.
    QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+E chose Spanish. For the undo below to work, the new help must go into the box as an
    // edit: QPlainTextEdit::setPlainText would also change the text but clears the undo history.
    QCOMPARE(text->toPlainText(), spanishHelp);
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), catalanHelp);

    // The user's typing replaced by an opened file comes back with Ctrl+Z.
    text->selectAll();
    // With the whole text selected, the first typed letter replaces it. The box then holds only
    // the notes.
    QTest::keyClicks(text, QStringLiteral("Notes meves"));
    m_fileToOpen = path;
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QCOMPARE(text->toPlainText(), QStringLiteral("El llibre sencer."));
    // The click was made on the Open button, so the box is given the focus again before the undo
    // key is sent to it.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), QStringLiteral("Notes meves"));
    // Redo brings the opened file back in one step, as the undo took it away in one step.
    text->redo();
    QCOMPARE(text->toPlainText(), QStringLiteral("El llibre sencer."));

    // Ctrl+A is still Catalan: the opened book stays, nothing is selected.
    QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
    // Ctrl+A means Catalan in this window, where a text box would normally select its whole
    // contents. The switch leaves the book alone because it is no help text.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());
    QCOMPARE(text->toPlainText(), QStringLiteral("El llibre sencer."));
    QVERIFY(!text->textCursor().hasSelection());
}

void TestMainWindow::languageShortcutsWinInTextBox()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    text->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return text->hasFocus(); }));

    QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Castella"));

    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());
    QCOMPARE(captionOf(*window, "openButton"), QStringLiteral("O&brir. Alt B"));
    // The text box did not take Ctrl+A for itself.
    QVERIFY(!text->textCursor().hasSelection());

    // The same in the voice box's text field.
    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    voiceBox->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return voiceBox->hasFocus(); }));
    // The key goes to whatever widget has the focus, as a real key press would. In an editable
    // combo box that may be its inner text field and not the box itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());

    // Ctrl+R makes the reading faster, from 0 to 1, and Ctrl+L slower again, from 1 to 0. One is
    // sent to the text box and the other to the file name field, which also must not keep them for
    // themselves.
    QTest::keyClick(text, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(find<QSlider>(*window, "speedSlider")->value(), 1);
    QTest::keyClick(find<QLineEdit>(*window, "fileNameEdit"), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(find<QSlider>(*window, "speedSlider")->value(), 0);
}

void TestMainWindow::storedLanguageOtherThanCastellaIsCatalan()
{
    // The stored word differs from "Castella" in its first letter only. The comparison respects
    // letter case, so it counts as unknown, and start-up replaces it in the file with "Catala".
    store(u"Idioma"_s, u"Idioma"_s, u"castella"_s);
    auto window = makeWindow();
    QVERIFY(find<QAction>(*window, "catalanAction")->isChecked());
    QCOMPARE(setting(u"Idioma"_s, u"Idioma"_s), QStringLiteral("Catala"));
}

void TestMainWindow::accessKeys()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    text->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return text->hasFocus(); }));

    // Alt+B opens the (cancelled) open dialog from the text box; a button
    // answers its access key with a short animated click.
    QTest::keyClick(text, Qt::Key_B, Qt::AltModifier);
    // The animated click ends a moment after the key press, so the count is waited for.
    // m_fileToOpen is empty, which makes the dialog a cancelled one and leaves the window
    // unchanged.
    QTRY_COMPARE(m_openDialogCalls, 1);

    // Alt+O opens the options menu.
    QTest::keyClick(text, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(find<QMenu>(*window, "optionsMenu")->isVisible());
    // An open menu takes the keys that follow. It has to be closed, and seen to be closed, before
    // the next access key is tried.
    find<QMenu>(*window, "optionsMenu")->close();
    QTRY_VERIFY(!find<QMenu>(*window, "optionsMenu")->isVisible());
    text->setFocus();

    // The labels' access keys focus their controls.
    const struct
    {
        Qt::Key key;
        const char *control;
    } labelKeys[] = {
        {Qt::Key_T, "voiceCombo"}, {Qt::Key_I, "speedSlider"}, {Qt::Key_F, "fileNameEdit"}};
    // Each key is sent to the widget that the step before has focused, so the access keys are also
    // tried from the voice box and the slider and not just from the text box.
    for (const auto &labelKey : labelKeys) {
        QTest::keyClick(QApplication::focusWidget(), labelKey.key, Qt::AltModifier);
        QWidget *control = window->findChild<QWidget *>(QLatin1String(labelKey.control));
        QTRY_VERIFY2(control->hasFocus(), labelKey.control);
    }

    // The language menu opens with its access key, the first menu with F10.
    for (const auto &[key, modifier, menuName] :
         {std::tuple{Qt::Key_N, Qt::AltModifier, "languageMenu"},
          std::tuple{Qt::Key_F10, Qt::NoModifier, "documentsMenu"}}) {
        // The focus is put back in the text box each time, because the menu closed by the previous
        // step may have left it elsewhere.
        text->setFocus();
        QTest::keyClick(text, key, modifier);
        QTRY_VERIFY(find<QMenu>(*window, menuName)->isVisible());
        find<QMenu>(*window, menuName)->close();
        QTRY_VERIFY(!find<QMenu>(*window, menuName)->isVisible());
    }
    text->setFocus();

    // A disabled button does not answer. Had it taken Alt+B, its click would
    // come before the one Alt+S starts after it, which closes the window.
    find<QPushButton>(*window, "openButton")->setEnabled(false);
    QTest::keyClick(text, Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(text, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!window->isVisible());
    // Still the one call from the start of the test. The window is already closed by the later
    // key, so an answer to the earlier one would have been counted by now.
    QCOMPARE(m_openDialogCalls, 1);
}

void TestMainWindow::tabOrder()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Reading order; the stop button takes part only while it can be pressed.
    const QStringList order = {QStringLiteral("voiceCombo"),    QStringLiteral("speedSlider"),
                               QStringLiteral("fileNameEdit"),  QStringLiteral("textEdit"),
                               QStringLiteral("openButton"),    QStringLiteral("speakButton"),
                               QStringLiteral("wavButton"),     QStringLiteral("mp3Button"),
                               QStringLiteral("m4bButton"),     QStringLiteral("epubButton"),
                               QStringLiteral("creditsButton"), QStringLiteral("exitButton"),
                               QStringLiteral("voiceCombo")};
    // Names the control that has the focus, or gives an empty text when none has. The empty text
    // matches no entry, so a lost focus fails the comparison instead of crashing.
    auto focused = [] {
        QWidget *widget = QApplication::focusWidget();
        // The voice box's text field stands for the box.
        if (widget && qobject_cast<QComboBox *>(widget->parentWidget()))
            widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    };
    find<QComboBox>(*window, "voiceCombo")->setFocus();
    QTRY_COMPARE(focused(), order.first());
    const QString typedBefore = find<QPlainTextEdit>(*window, "textEdit")->toPlainText();
    // The list has 13 entries for 12 controls, with the voice box first and last. Step 12
    // therefore checks that Tab on the exit button goes round to the start.
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(focused(), order.at(i));
    }
    // The focus is now on entry 12, the voice box reached by going round, so the way back begins
    // with entry 11, the exit button, and ends with entry 0. Shift+Tab reaches widgets as the
    // Backtab key with the Shift modifier, hence the pair sent here.
    for (int i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(focused(), order.at(i));
    }
    // Tab left the text box without typing a tab into it.
    QCOMPARE(find<QPlainTextEdit>(*window, "textEdit")->toPlainText(), typedBefore);
}

void TestMainWindow::focusIsVisible_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("button") << "openButton";
    QTest::newRow("slider") << "speedSlider";
}

void TestMainWindow::focusIsVisible()
{
    QFETCH(QString, control);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *widget = window->findChild<QWidget *>(control);
    const QColor highlight = widget->palette().color(QPalette::Highlight);
    // Pixels of the highlight colour along the control's edge.
    auto ringPixels = [&] {
        // Draws the control into an image in the state it has at that moment, so the caller sets
        // the focus first and counts afterwards.
        const QImage image = widget->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2;
                if (edge && image.pixelColor(x, y).rgb() == highlight.rgb())
                    ++count;
            }
        }
        return count;
    };
    // A shown window gives the focus to one of its controls. Moving it to the text box first makes
    // sure that the count without focus is taken from a control that does not have it.
    find<QPlainTextEdit>(*window, "textEdit")->setFocus();
    QTRY_VERIFY(!widget->hasFocus());
    const int unfocused = ringPixels();
    // The reason says that the focus came by the Tab key, which is the case where a user depends
    // on seeing it.
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
    const int focused = ringPixels();
    // Most of the edge (2 pixels deep all round) turns the highlight colour.
    const int edgePixels = 2 * 2 * (widget->width() + widget->height());
    // For a control of 100 by 30 pixels, edgePixels is 4 * 130 = 520. The frame really has 504,
    // since the corners are counted twice, which does not matter for these wide limits: more than
    // 260 highlighted pixels with the focus, fewer than 52 without.
    QVERIFY2(focused > edgePixels / 2 && unfocused < edgePixels / 10,
             qPrintable(QStringLiteral("%1 %2 of %3").arg(focused).arg(unfocused).arg(edgePixels)));
}

void TestMainWindow::fileOptionToggles_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    // A different option's key in the same section. It must still be absent after the switch,
    // which shows that no option writes under the name of another.
    QTest::addColumn<QString>("otherKey");
    QTest::newRow("single file") << "singleFileAction"
                                 << "Un unic Fitxer"
                                 << "Un fitxer per capitol";
    QTest::newRow("one file per chapter") << "chapterFilesAction"
                                          << "Un fitxer per capitol"
                                          << "Un unic Fitxer";
    QTest::newRow("no spoken header") << "noHeaderAction"
                                      << "Sense capcalera"
                                      << "Un unic Fitxer";
    QTest::newRow("SRT subtitles") << "srtSubtitlesAction"
                                   << "Subtitols SRT"
                                   << "Subtitols WebVTT";
    QTest::newRow("WebVTT subtitles") << "vttSubtitlesAction"
                                      << "Subtitols WebVTT"
                                      << "Subtitols LRC";
    QTest::newRow("LRC subtitles") << "lrcSubtitlesAction"
                                   << "Subtitols LRC"
                                   << "Subtitols SRT";
}

void TestMainWindow::fileOptionToggles()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QString, otherKey);
    auto window = makeWindow();
    auto *option = find<QAction>(*window, qPrintable(action));

    option->trigger();
    QVERIFY(option->isChecked());
    // On is stored as "SÍ" with a capital accented I, off as "NO".
    QCOMPARE(setting(u"Fitxers"_s, key), QStringLiteral("S\u00CD"));
    QFile file(ProfileStrings::filePath(settingsFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Looks at the raw bytes. The accented letter must be the single byte CD, not the pair C3 8D
    // that UTF-8 would use.
    QVERIFY(file.readAll().contains(key.toLatin1() + QByteArray("=S\xCD")));
    file.close();
    // Each option has its own key.
    QCOMPARE(setting(u"Fitxers"_s, otherKey), QStringLiteral("<none>"));

    // A second window made from the same settings file plays the part of the next program start.
    // The first one stays open and is used again below to turn the option off.
    auto restarted = makeWindow();
    QVERIFY(find<QAction>(*restarted, qPrintable(action))->isChecked());
    restarted.reset();

    option->trigger();
    QVERIFY(!option->isChecked());
    QCOMPARE(setting(u"Fitxers"_s, key), QStringLiteral("NO"));

    // Only exactly "SÍ" turns it on at start.
    store(u"Fitxers"_s, key, u"s\u00ED"_s);
    // Lower case "sí" was stored just before this window was made. It does not count as on, and it
    // does not need to count as an error either.
    auto second = makeWindow();
    QVERIFY(!find<QAction>(*second, qPrintable(action))->isChecked());
}

void TestMainWindow::optionOnUntilTurnedOff_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key"); // in [Fitxers]
    QTest::newRow("level the volume") << u"levelVolumeAction"_s << u"Anivellar volum"_s;
    QTest::newRow("passages in their own language")
        << u"languageVoicesAction"_s << u"Veus per idioma"_s;
}

void TestMainWindow::optionOnUntilTurnedOff()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    // Unlike the other options, on with nothing stored; off is kept.
    auto window = makeWindow();
    auto *option = find<QAction>(*window, qPrintable(action));
    QVERIFY(option->isCheckable());
    QVERIFY(option->isChecked());
    // The option is shown as on, yet nothing has been written: the default comes from the absent
    // key and start-up does not store it.
    QCOMPARE(setting(u"Fitxers"_s, key), QStringLiteral("<none>"));

    // Because absence means on, turning the option off has to write "NO". Removing the key would
    // turn it on again at the next start.
    option->trigger();
    QVERIFY(!option->isChecked());
    QCOMPARE(setting(u"Fitxers"_s, key), QStringLiteral("NO"));
    auto restarted = makeWindow();
    QVERIFY(!find<QAction>(*restarted, qPrintable(action))->isChecked());
    restarted.reset();

    // Turned on by hand it is stored as "SÍ", so from here on the file no longer relies on the
    // default.
    option->trigger();
    QVERIFY(option->isChecked());
    QCOMPARE(setting(u"Fitxers"_s, key), QStringLiteral("S\u00CD"));
    auto again = makeWindow();
    QVERIFY(find<QAction>(*again, qPrintable(action))->isChecked());
}

void TestMainWindow::voiceBoxTyping_data()
{
    // What is typed, and the language of the voice it must choose ("" for the
    // voice in use before).
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("language");
    QTest::newRow("ca") << "ca"
                        << "ca";
    QTest::newRow("es") << "es"
                        << "es";
    QTest::newRow("ES") << "ES"
                        << "es";
    QTest::newRow("unknown name") << "cap veu"
                                  << "";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestMainWindow::voiceBoxTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, language);
    auto window = makeWindow();
    const QList<VoiceToken> voices = installedVoices().value();
    // Gives the first voice whose language is the code itself or the code with a region after a
    // hyphen: "es" matches "es" and "es-419" but not "est". With no match it returns an empty
    // token, which the check below recognises by its empty identifier.
    auto firstOf = [&](const QString &code) {
        for (const VoiceToken &voice : voices) {
            if (voice.language == code || voice.language.startsWith(code + QLatin1Char('-')))
                return voice;
        }
        return VoiceToken{};
    };
    if (firstOf(QStringLiteral("ca")).id.isEmpty() || firstOf(QStringLiteral("es")).id.isEmpty())
        QSKIP("needs a Catalan and a Spanish voice");
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    // Start from a voice of neither language, so a change shows.
    int other = -1;
    // Takes the first voice that is neither Catalan nor Spanish. If the test began with one of
    // those, choosing it by its code would leave the voice as it was and prove nothing.
    for (int i = 0; i < voices.size() && other < 0; ++i) {
        if (!voices.at(i).language.startsWith(QLatin1String("ca")) &&
            !voices.at(i).language.startsWith(QLatin1String("es")))
            other = i;
    }
    QVERIFY(other >= 0);
    voiceBox->setCurrentIndex(other);
    emit voiceBox->activated(other);
    QCOMPARE(window->readAloud()->voice(), voices.at(other));

    voiceBox->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return voiceBox->hasFocus(); }));
    // With the old name selected, what is typed replaces it instead of being added to it.
    voiceBox->lineEdit()->selectAll();
    // keyClicks with an empty text would press no key. Backspace removes the selected name, so the
    // field is really empty when Return comes.
    if (typed.isEmpty())
        QTest::keyClick(voiceBox->lineEdit(), Qt::Key_Backspace);
    else
        QTest::keyClicks(voiceBox->lineEdit(), typed);
    // The typing ends with Return.
    QTest::keyClick(voiceBox->lineEdit(), Qt::Key_Return);

    // A name that is unknown, or none at all, brings back the voice in use before, with its
    // description in the field and no error box.
    const VoiceToken expected = language.isEmpty() ? voices.at(other) : firstOf(language);
    QCOMPARE(window->readAloud()->voice(), expected);
    QCOMPARE(voiceBox->currentText(), expected.description);
    QCOMPARE(voiceBox->currentIndex(), int(voices.indexOf(expected)));
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));

    // The name stored at closing is that voice's.
    window->close();
    QCOMPARE(setting(u"SINTETITZADOR"_s, u"Sintetitzador"_s), expected.description);
}

void TestMainWindow::voiceNameTypedWhole()
{
    auto window = makeWindow();
    const QList<VoiceToken> voices = installedVoices().value();
    if (voices.size() < 2)
        QSKIP("needs two installed voices");
    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    QLineEdit *field = voiceBox->lineEdit();

    // Half a name is no choice yet, and no message.
    field->setText(voices.at(1).description.left(3));
    // QLineEdit sends textEdited for typing but not for setText, so the test sends it to make the
    // text count as typed.
    emit field->textEdited(field->text());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(window->readAloud()->voice(), voices.at(0));

    // A voice's whole name typed selects it at once.
    field->setText(voices.at(1).description);
    emit field->textEdited(field->text());
    QVERIFY(m_boxes.isEmpty());
    // No Return and no loss of focus was needed: a text equal to a whole description is taken
    // while it is being typed.
    QCOMPARE(voiceBox->currentIndex(), 1);
    QCOMPARE(window->readAloud()->voice(), voices.at(1));

    // In other letter case it is taken when the typing ends.
    field->setText(voices.at(0).description.toUpper());
    emit field->textEdited(field->text());
    // The capitals equal no description exactly, so the text alone is no choice yet. The end of
    // the typing is where letter case is ignored and the field gets the proper spelling.
    emit field->editingFinished();
    QCOMPARE(window->readAloud()->voice(), voices.at(0));
    QCOMPARE(voiceBox->currentText(), voices.at(0).description);
    QVERIFY(m_boxes.isEmpty());
}

void TestMainWindow::voiceStoredWhenChosen_data()
{
    // How the voice is chosen: picked from the list, its whole name typed,
    // or a language code typed and the typing ended with Return.
    QTest::addColumn<QString>("how");
    QTest::newRow("picked from the list") << "pick";
    QTest::newRow("whole name typed") << "name";
    QTest::newRow("language code typed") << "code";
}

void TestMainWindow::voiceStoredWhenChosen()
{
    QFETCH(QString, how);
    auto window = makeWindow();
    const QList<VoiceToken> voices = installedVoices().value();
    if (voices.size() < 2)
        QSKIP("needs two installed voices");
    // The first voice of the last voice's language: never the first of all
    // unless every voice speaks one language.
    const QString code = voices.last().language;
    qsizetype chosen = -1;
    // Takes the first voice that has the last voice's language. With the languages ca, es, es the
    // code is "es" and chosen becomes 1. The last voice matches itself, so the search always finds
    // one; it finds 0 when the first voice has that same language.
    for (qsizetype i = 0; i < voices.size() && chosen < 0; ++i) {
        if (voices.at(i).language == code)
            chosen = i;
    }
    // Voice 0 is in use from the start. Choosing it again could not show whether the choice was
    // stored or even noticed.
    if (chosen == 0)
        QSKIP("needs voices of two languages");
    // Nothing is stored before the choice, so what is found at the end was written by the choice
    // itself.
    QCOMPARE(setting("SINTETITZADOR", "Sintetitzador"), QStringLiteral("<none>"));
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    auto *voiceBox = find<QComboBox>(*window, "voiceCombo");
    QLineEdit *field = voiceBox->lineEdit();
    if (how == QLatin1String("pick")) {
        voiceBox->setCurrentIndex(int(chosen));
        emit voiceBox->activated(int(chosen));
    } else if (how == QLatin1String("name")) {
        field->setText(voices.at(chosen).description);
        emit field->textEdited(field->text());
    } else {
        voiceBox->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return voiceBox->hasFocus(); }));
        field->selectAll();
        // The code typed is the language of the voice, and chosen is the first voice of that
        // language, so the three ways must lead to the same voice.
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QCOMPARE(window->readAloud()->voice(), voices.at(chosen));
    // Stored while the window is still open, where veltrano-convert reads it.
    QVERIFY(window->isVisible());
    // firstStartWithoutSettings sees the voice stored at closing. Here it must be in the file
    // earlier, while the window is still open.
    QCOMPARE(setting("SINTETITZADOR", "Sintetitzador"), voices.at(chosen).description);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
}

void TestMainWindow::readingAloudAndStopping()
{
    auto window = makeWindow();
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(longText());
    // The buttons that must be disabled during the reading and come back after it. The same list
    // is checked at both points.
    const char *readingOff[] = {"openButton", "speakButton", "wavButton", "mp3Button",
                                "epubButton"};

    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    // The check comes after the click, because the box about a failed start is the sign that there
    // is no server. With VELTRANO_TEST_SINK set a server is expected, so the test is not skipped
    // and the box counts as a failure on the next line.
    SKIP_WITHOUT_SOUND_SERVER();
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    for (const char *name : readingOff)
        QVERIFY2(!find<QPushButton>(*window, name)->isEnabled(), name);
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
    // Read-only but not disabled: the text can still be scrolled and selected while it is read,
    // and the highlight stays easy to see.
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isReadOnly());
    QVERIFY(find<QComboBox>(*window, "voiceCombo")->isEnabled());
    QVERIFY(find<QPushButton>(*window, "stopButton")->isEnabled());
    QVERIFY(find<QPushButton>(*window, "creditsButton")->isEnabled());
    QVERIFY(find<QSlider>(*window, "speedSlider")->isEnabled());

    // A language switch during the reading leaves the text being read alone.
    find<QAction>(*window, "spanishAction")->trigger();
    QVERIFY(find<QAction>(*window, "spanishAction")->isChecked());
    // Compared with the whole text, since a help text in its place, or a changed character, would
    // no longer fit the positions of the running speech.
    QCOMPARE(find<QPlainTextEdit>(*window, "textEdit")->toPlainText(), longText());
    QVERIFY(find<QPushButton>(*window, "stopButton")->isEnabled());

    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    // Stopping takes effect a little after the click. The Read button being enabled again is the
    // sign the tests use for the end of a reading.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
    for (const char *name : readingOff)
        QVERIFY2(find<QPushButton>(*window, name)->isEnabled(), name);
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
    QVERIFY(!find<QPlainTextEdit>(*window, "textEdit")->isReadOnly());
    QVERIFY(find<QComboBox>(*window, "voiceCombo")->isEnabled());
    QVERIFY(!find<QPushButton>(*window, "stopButton")->isEnabled());
    QVERIFY(m_boxes.isEmpty());
}

void TestMainWindow::speedOrVoiceChangeKeepsReading_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("naturalVoice"); // reading starts with Festival's voice
    QTest::newRow("slider") << "slider" << false;
    QTest::newRow("faster (Ctrl+R)") << "fasterAction" << false;
    QTest::newRow("slower (Ctrl+L)") << "slowerAction" << false;
    QTest::newRow("voice") << "voice" << false;
    QTest::newRow("natural voice, slider") << "slider" << true;
    QTest::newRow("natural voice, faster (Ctrl+R)") << "fasterAction" << true;
    QTest::newRow("natural voice, slower (Ctrl+L)") << "slowerAction" << true;
    QTest::newRow("natural voice, voice") << "voice" << true;
}

void TestMainWindow::speedOrVoiceChangeKeepsReading()
{
    QFETCH(QString, change);
    QFETCH(bool, naturalVoice);
    auto window = makeWindow();
    auto *voices = find<QComboBox>(*window, "voiceCombo");
    if (naturalVoice) {
        const QList<VoiceToken> tokens = installedVoices().value();
        // Festival's voices are recognised by the prefix of their identifier. Where none is
        // installed, these rows are skipped and the others still run.
        const auto natural = std::find_if(tokens.begin(), tokens.end(), [](const VoiceToken &t) {
            return t.id.startsWith(QLatin1String("festival/"));
        });
        if (natural == tokens.end())
            QSKIP("Festival's Catalan voice is not installed (packages festival, festival-ca, "
                  "festvox-ca-ona-hts; scripts/install-deps.sh installs them)");
        // The place in the voice list is also the index in the voice box, since the box shows the
        // voices in that order.
        const int index = int(natural - tokens.begin());
        voices->setCurrentIndex(index);
        emit voices->activated(index);
        QCOMPARE(window->readAloud()->voice(), *natural);
    }
    const VoiceToken startVoice = window->readAloud()->voice();
    auto *box = find<QPlainTextEdit>(*window, "textEdit");
    box->setPlainText(readingText());
    box->moveCursor(QTextCursor::Start);
    Highlights highlights;
    // Attached before the click, so that entry 0 is the first sentence. The comparison further
    // down uses the number of entries as the number of the next sentence.
    highlights.attach(*window, box);
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    SKIP_WITHOUT_SOUND_SERVER();
    // The change must fall into a reading under way, so the test waits until a first sentence has
    // been reached, with ample time for the voice engine to start.
    QTRY_VERIFY_WITH_TIMEOUT(!highlights.sentences.isEmpty(), 15000);

    auto *rate = find<QSlider>(*window, "speedSlider");
    int expectedRate = rate->value();
    if (change == QLatin1String("slider")) {
        rate->setFocus();
        // Page Up moves the slider by its page step, which is expected to be 2, while the menu
        // actions move it by 1.
        QTest::keyClick(rate, Qt::Key_PageUp);
        expectedRate += 2;
    } else if (change == QLatin1String("voice")) {
        // The next voice in the list; from the natural voice, the first one.
        QVERIFY(voices->isEnabled());
        // Without the natural voice the window starts with voice 0, so the next one is 1. From
        // Festival's voice the first in the list is chosen. Either way the check below makes sure
        // that the voice has really changed.
        const int index = naturalVoice ? 0 : 1;
        voices->setCurrentIndex(index);
        emit voices->activated(index);
        QCOMPARE(window->readAloud()->voice(), installedVoices().value().at(index));
        QVERIFY(!(window->readAloud()->voice() == startVoice));
    } else {
        find<QAction>(*window, qPrintable(change))->trigger();
        expectedRate += change == QLatin1String("fasterAction") ? 1 : -1;
    }
    // The new speed is in force at once, before the next sentence; for a change of voice it must
    // be the same as before.
    QCOMPARE(window->readAloud()->rate(), expectedRate);
    // Reading goes on with the following sentences.
    const int heard = int(highlights.sentences.size());
    QTRY_VERIFY_WITH_TIMEOUT(highlights.sentences.size() >= heard + 2, 15000);
    QVERIFY(find<QPushButton>(*window, "stopButton")->isEnabled());
    // Reading began with sentence 0, so entry n is sentence n. If two had been heard when the
    // change came, entries 2 and 3 must be sentences 2 and 3: a sentence announced twice or left
    // out would shift them.
    QCOMPARE(highlights.sentences.mid(heard, 2), ReadingSentences.mid(heard, 2));
    // The cursor still follows: at the start of each sentence as it is heard.
    QCOMPARE(highlights.cursor.mid(heard, 2),
             (QList<int>{sentenceStart(heard), sentenceStart(heard + 1)}));
    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
}

void TestMainWindow::readsFromTheCursor_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("firstSentence");
    // The position is 62, one past the line feed. An error in converting line breaks between the
    // box and the spoken text would show here.
    QTest::newRow("at a sentence's start, after the line break") << sentenceStart(3) << 3;
    // The position is 42. The character before it that takes two units would put the start off by
    // one if characters were counted instead of units.
    QTest::newRow("after a character outside the basic plane") << sentenceStart(2) << 2;
    // The position is 146, the length of the text. Nothing is left to read after it, so the
    // reading starts again with sentence 0.
    QTest::newRow("at the very end: from the top") << int(readingText().size()) << 0;
}

void TestMainWindow::readsFromTheCursor()
{
    QFETCH(int, cursor);
    QFETCH(int, firstSentence);
    auto window = makeWindow();
    auto *box = find<QPlainTextEdit>(*window, "textEdit");
    box->setPlainText(readingText());
    QTextCursor place = box->textCursor();
    // Sets a position without a selection, so this test goes by the cursor. With a selection other
    // rules hold, which selectionReadsOnlyItself checks.
    place.setPosition(cursor);
    box->setTextCursor(place);
    Highlights highlights;
    highlights.attach(*window, box);
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    SKIP_WITHOUT_SOUND_SERVER();
    // Readable and scrollable, not greyed, but not to be typed into.
    QVERIFY(box->isEnabled());
    QVERIFY(box->isReadOnly());
    // Two sentences are enough to see both that the reading starts in the right place and that it
    // moves on correctly from there.
    QTRY_VERIFY_WITH_TIMEOUT(highlights.sentences.size() >= 2, 15000);
    // While sentence k is heard, it is highlighted and the cursor is at its start.
    for (int i = 0; i < 2; ++i) {
        const int k = firstSentence + i;
        QCOMPARE(highlights.sentences.at(i), ReadingSentences.at(k));
        QCOMPARE(highlights.cursor.at(i), sentenceStart(k));
    }
    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
    // Nothing is left highlighted after a stop, and the box can be typed into again.
    QVERIFY(box->extraSelections().isEmpty());
    QVERIFY(!box->isReadOnly());
}

void TestMainWindow::selectionReadsOnlyItself()
{
    auto window = makeWindow();
    auto *box = find<QPlainTextEdit>(*window, "textEdit");
    box->setPlainText(readingText());
    QTextCursor selection = box->textCursor();
    selection.setPosition(sentenceStart(1));
    // KeepAnchor makes this a selection from 18 up to 62. It holds sentences 1 and 2 and the line
    // feed after them, and ends just before sentence 3.
    selection.setPosition(sentenceStart(3), QTextCursor::KeepAnchor);
    box->setTextCursor(selection);
    Highlights highlights;
    highlights.attach(*window, box);
    QSignalSpy words(window->readAloud()->reader(), &ReadAloud::wordReached);
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    SKIP_WITHOUT_SOUND_SERVER();
    // The stop button is not used here: the reading has to end by itself at the end of the
    // selection, which is what brings the Read button back.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 15000);
    QCOMPARE(highlights.sentences, ReadingSentences.mid(1, 2));
    QCOMPARE(highlights.cursor, (QList<int>{sentenceStart(1), sentenceStart(2)}));
    // Not a word beyond the selection was spoken.
    const QString spoken = readingText().mid(sentenceStart(1)).replace(u"\n"_s, u"\r\n"_s);
    QVERIFY(!words.isEmpty());
    // A word is reported by its position and length, counted from the start of what was read in a
    // text with CR LF line ends. That is why both are applied to "spoken", which begins at
    // sentence 1, and not to the text of the box.
    const QString lastWord =
        spoken.mid(words.last().at(0).toLongLong(), words.last().at(1).toLongLong());
    QCOMPARE(lastWord, QStringLiteral("platja"));
    // Read to its end, the cursor waits at the end of what was read.
    QCOMPARE(box->textCursor().position(), sentenceStart(3));
}

void TestMainWindow::stopThenGoOn()
{
    auto window = makeWindow();
    auto *box = find<QPlainTextEdit>(*window, "textEdit");
    box->setPlainText(readingText());
    box->moveCursor(QTextCursor::Start);
    Highlights highlights;
    highlights.attach(*window, box);
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    SKIP_WITHOUT_SOUND_SERVER();
    QTRY_VERIFY_WITH_TIMEOUT(highlights.sentences.size() >= 2, 15000);
    // The last sentence reached is the one being heard. If two have been reached it is sentence 1,
    // and since the reading began at the top, entry number and sentence number agree.
    const int stoppedAt = int(highlights.sentences.size()) - 1;
    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
    // No further sentence was reached between the click and the end of the reading, so stoppedAt
    // still names the one that was interrupted.
    QCOMPARE(highlights.sentences.size(), stoppedAt + 1);
    QCOMPARE(box->textCursor().position(), sentenceStart(stoppedAt));

    // "Llegir" goes on with the sentence that was being read.
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    // The list goes on from the first reading, which left stoppedAt + 1 entries. Two more are
    // waited for: with stoppedAt 1, entry 2 must be sentence 1 again and entry 3 sentence 2.
    QTRY_VERIFY_WITH_TIMEOUT(highlights.sentences.size() >= stoppedAt + 3, 15000);
    QCOMPARE(highlights.sentences.at(stoppedAt + 1), ReadingSentences.at(stoppedAt));
    QCOMPARE(highlights.cursor.at(stoppedAt + 1), sentenceStart(stoppedAt));
    QCOMPARE(highlights.sentences.at(stoppedAt + 2), ReadingSentences.at(stoppedAt + 1));
    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
}

void TestMainWindow::speakWithoutSoundServer()
{
    auto window = makeWindow();
    // The old value and whether there was one are kept apart, because an empty text returned by
    // qgetenv can mean either an empty variable or none.
    const QByteArray saved = qgetenv("PULSE_SERVER");
    const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    // Names a socket inside the work folder that nobody has made, so connecting must fail even
    // where a sound server is running.
    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + m_work->filePath(u"no-server"_s)));
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    // Put back before the first check. A failing check leaves the function at once, and the later
    // tests would then look for their sound server at the wrong address.
    if (hadServer)
        qputenv("PULSE_SERVER", saved);
    else
        qunsetenv("PULSE_SERVER");

    // The error is shown and the controls were never taken away.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().text.contains(QStringLiteral("PulseAudio")),
             qPrintable(m_boxes.first().text));
    // The click has already returned and no waiting is needed: a reading that could not start
    // leaves the controls as they were.
    QVERIFY(find<QPushButton>(*window, "speakButton")->isEnabled());
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
    QVERIFY(!find<QPushButton>(*window, "stopButton")->isEnabled());
}

void TestMainWindow::openFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // Lines end with CR LF here whatever the file used, because the comparison is made with
    // plainText.
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedName");

    // The byte E7 is "ç" in windows-1252 and does not form valid UTF-8 here. A hyphen right before
    // a line end joins the two halves and drops the blanks that follow: "tro-" and "   bar" become
    // "trobar". The hyphen after "Fi" at the end of the text goes too. Only the last extension
    // leaves the name, which stays "novel.la".
    QTest::newRow("windows-1252, CR LF")
        << "novel.la.txt"
        << QByteArray("El ca\xE7"
                      "ador va tro-\r\n   bar la pe\xE7"
                      "a.\r\nFi-\r\n")
        << QString::fromUtf8("El caçador va trobar la peça.\r\nFi") << "novel.la";
    // The same joining with single line feeds: "exem-" and "  ple." become "exemple.". The pairs
    // of bytes C2 B7 and C3 B3 are "·" and "ó" in UTF-8.
    QTest::newRow("utf-8, lone LF")
        << "capitol" << QByteArray("L\xC2\xB7lusi\xC3\xB3 exem-\n  ple.\nSegona l\xC3\xADnia")
        << QString::fromUtf8("L·lusió exemple.\r\nSegona línia") << "capitol";
    // The hyphen in "mig-dia" stands inside a line, and the one after "no" is followed by a space,
    // so neither is at a line end and both stay. Each lone CR becomes CR LF.
    QTest::newRow("lone CR, hyphen not at a line end")
        << "a b.veltrano" << QByteArray("mig-dia\rno- \rjunt")
        << QString::fromUtf8("mig-dia\r\nno- \r\njunt") << "a b";
}

void TestMainWindow::openFile()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedName);

    QTemporaryDir books;
    const QString path = books.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the window opens it, so that the bytes are on disk and not still in the buffer
    // of this object.
    file.close();

    auto window = makeWindow();
    m_fileToOpen = path;
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.value(0).text));
    QCOMPARE(window->plainText(), expectedText);
    QCOMPARE(window->voiceFileName(), expectedName);
    QCOMPARE(find<QLineEdit>(*window, "fileNameEdit")->text(), expectedName);
    // Opening a file moves the output to the folder of that file, away from the current directory
    // that is used for text without a file.
    QCOMPARE(window->outputFolder(), QFileInfo(path).absolutePath());
}

void TestMainWindow::openFileFailures()
{
    auto window = makeWindow();
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    text->setPlainText(QStringLiteral("el meu text"));

    // Cancelled: nothing changes.
    m_fileToOpen.clear();
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QCOMPARE(m_openDialogCalls, 1);
    QCOMPARE(text->toPlainText(), QStringLiteral("el meu text"));
    QVERIFY(m_boxes.isEmpty());

    // A file that cannot be read: the error, and nothing changes.
    m_fileToOpen = m_work->filePath(QStringLiteral("no hi és.txt"));
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, QStringLiteral("Cannot open file ") + m_fileToOpen);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    QCOMPARE(text->toPlainText(), QStringLiteral("el meu text"));
    // The name and the output folder are still those of the start. A file that fails to open must
    // not leave half of its data behind in the window.
    QCOMPARE(window->voiceFileName(), QStringLiteral("sensenom"));
    QCOMPARE(window->outputFolder(), QDir::currentPath());
    // The window goes on working.
    QVERIFY(find<QPushButton>(*window, "openButton")->isEnabled());
}

void TestMainWindow::binaryFileAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void TestMainWindow::binaryFileAsksFirst()
{
    QFETCH(bool, answer);
    QTemporaryDir books;
    QFile file(books.filePath(QStringLiteral("programa.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. The bytes are 4 of "\x7fELF", 3 small values, 4 zeros and 5 for " text", 16 together.
    file.write(QByteArray("\x7f"
                          "ELF\x02\x01\x01\0\0\0\0 text",
                          16));
    file.close();
    QStringList questions;
    // The question hook gives the answer of the row and keeps the text, so that the test can check
    // that the file is named in it.
    MessageBox::setQuestionHook([&](QWidget *, const QString &, const QString &text) {
        questions.append(text);
        return answer;
    });
    auto window = makeWindow();
    auto *text = find<QPlainTextEdit>(*window, "textEdit");
    text->setPlainText(QStringLiteral("el meu text"));
    m_fileToOpen = file.fileName();
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    // The hook refers to local variables of this test. It is removed right after the click and
    // before the checks, any of which may leave the function.
    MessageBox::setQuestionHook({});
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(file.fileName()), qPrintable(questions.first()));
    QVERIFY(m_boxes.isEmpty());
    // With yes the box holds the file, with no the user's text. Comparing the result with the
    // answer covers both rows.
    QCOMPARE(text->toPlainText().startsWith(QStringLiteral("\x7f"
                                                           "ELF")),
             answer);
    QCOMPARE(window->voiceFileName(),
             answer ? QStringLiteral("programa") : QStringLiteral("sensenom"));
}

void TestMainWindow::realOpenDialog()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // With the hook gone, the click opens the real file dialog. The hook is set again below,
    // before the checks, so that a failing check cannot leave later tests waiting at a dialog.
    MainWindow::setOpenFileHook({});
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString suffix;
    bool namesOnly = false;
    // Armed before the click, because the click does not return while the dialog is open. The
    // timer fires inside the dialog's own event loop. If no dialog is there, the variables stay
    // empty and the comparisons below fail.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        // The box shows the kinds' names; their patterns would not fit.
        namesOnly = dialog->testOption(QFileDialog::HideNameFilterDetails);
        // Ends the dialog's event loop as Cancel would. Without this, the click that opened the
        // dialog would not come back.
        dialog->reject();
    });
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    MainWindow::setOpenFileHook([this](QWidget *) {
        ++m_openDialogCalls;
        return m_fileToOpen;
    });

    QCOMPARE(title, QStringLiteral("Obrir - Ondasal"));
    // Every kind together first, then each kind, then everything.
    QCOMPARE(filters,
             (QStringList{u"Tots els documents (*.epub *.odt *.docx *.html *.htm *.xhtml *.pdf "
                          "*.txt *.veltrano)"_s,
                          u"Llibres EPUB (*.epub)"_s, u"Documents de text d'OpenDocument (*.odt)"_s,
                          u"Documents de Word (*.docx)"_s, u"Pàgines web (*.html *.htm *.xhtml)"_s,
                          u"Documents PDF (*.pdf)"_s, u"Fitxers de text (*.txt)"_s,
                          u"Textos de Veltrano (*.veltrano)"_s, u"Tots els fitxers (*)"_s}));
    QVERIFY(namesOnly);
    // The selected filter is given without its patterns, because the dialog hides them; the list
    // above still carries them in full.
    QCOMPARE(selectedFilter, QStringLiteral("Tots els documents"));
    QCOMPARE(suffix, QStringLiteral("txt"));
    // Cancelled: the help text is still there.
    QVERIFY(window->plainText().startsWith(QStringLiteral("Veltrano.")));
    QVERIFY(m_boxes.isEmpty());
}

void TestMainWindow::creditsDuringReading()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(longText());
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    SKIP_WITHOUT_SOUND_SERVER();

    QString dialogName;
    bool stillReading = false;
    // Runs while the credits are open, since the click below returns once they are closed. What it
    // sees is kept in variables and checked afterwards, because a failed check in here would
    // return from the lambda and leave the dialog open.
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialogName = dialog->objectName();
        // Stop can be pressed only during a reading, so this shows that opening the credits did
        // not interrupt it.
        stillReading = find<QPushButton>(*window, "stopButton")->isEnabled();
        dialog->close();
    });
    QTest::mouseClick(find<QPushButton>(*window, "creditsButton"), Qt::LeftButton);
    QCOMPARE(dialogName, QStringLiteral("AboutDialog"));
    QVERIFY(stillReading);

    QTest::mouseClick(find<QPushButton>(*window, "stopButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 5000);
}

void TestMainWindow::pausesFromTheOptionsMenu()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")
        ->setPlainText(QStringLiteral("Bon dia.\nAixò és una prova."));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("pausa"));
    const QString wav = m_work->filePath(u"pausa/pausa0001.wav"_s);
    // Chooses a paragraph pause in the dialog, then converts.
    const auto convertWith = [&](int paragraphMs, QList<int> &shown, double &seconds) {
        // The dialog runs its own event loop inside trigger(), so this must be waiting before the
        // action is triggered.
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != u"PausesDialog"_s)
                return;
            shown.clear();
            // The four values are noted in this order, which the comparisons below follow. If a
            // field is not found the dialog is closed, so that the test fails on the list and does
            // not hang.
            for (const char *name :
                 {"sentencePause", "paragraphPause", "chapterPause", "headingPause"}) {
                auto *box = dialog->findChild<QSpinBox *>(QLatin1String(name));
                if (!box)
                    return void(dialog->close());
                shown << box->value();
                // The names are C strings, and comparing the pointers would not compare their
                // texts. The value shown is noted before it is changed, so the second call sees
                // what the first one chose.
                if (name == std::string_view("paragraphPause"))
                    box->setValue(paragraphMs);
            }
            // The dialog is accepted, not just closed, since closing it would count as cancelling
            // and the new pause would not be kept.
            qobject_cast<QDialog *>(dialog)->accept();
        });
        find<QAction>(*window, "pausesAction")->trigger();
        // Emptied here so that the one box expected after the conversion is that conversion's own,
        // also in the second call.
        m_boxes.clear();
        QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
        seconds = audiofiles::wavSeconds(wav);
    };
    QList<int> shown;
    double without = 0;
    double with = 0;
    convertWith(0, shown, without);
    // A failed check inside the lambda returns from the lambda and not from the test. Asking here
    // keeps the test from going on with a length that was not measured.
    if (QTest::currentTestFailed())
        return;
    // Nothing stored yet: the defaults.
    QCOMPARE(shown, (QList<int>{0, 600, 1500, 800}));
    convertWith(3000, shown, with);
    if (QTest::currentTestFailed())
        return;
    // The paragraph pause shown is the 0 of the first call, which proves that the choice was
    // stored and is shown again. The others still have their defaults.
    QCOMPARE(shown, (QList<int>{0, 0, 1500, 800}));
    QCOMPARE(Settings::read(settings::ParagraphPause).valueOr(-1), 3000);
    // The line break between the two sentences is three seconds longer.
    QVERIFY2(qAbs(with - without - 3.0) < 0.1,
             qPrintable(QStringLiteral("%1 s, %2 s").arg(without).arg(with)));
}

// The words to check of the text in the box, listed for the window's voice.
void TestMainWindow::wordsToCheckFromTheOptionsMenu()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")
        ->setPlainText(u"En Xurrandel va portar un MP3 a l'ONU.\nXurrandel va tornar."_s);
    QString dialogName;
    QStringList words;
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        dialogName = dialog->objectName();
        if (auto *table = dialog->findChild<QTableWidget *>(u"wordsTable"_s)) {
            // Each row is written as the word, a space and how often it occurs. "Xurrandel" stands
            // in the text twice, so it gives "Xurrandel 2".
            for (int row = 0; row < table->rowCount(); ++row)
                words.append(table->item(row, 0)->text() + u' ' + table->item(row, 1)->text());
        }
        dialog->close();
    });
    // Opens the dialog and comes back when the timer above has closed it. If no dialog appeared,
    // the name stays empty and the next line fails.
    find<QAction>(*window, "wordsToCheckAction")->trigger();
    QCOMPARE(dialogName, u"WordsToCheckDialog"_s);
    // Whatever the voice's language: an invented name, an acronym and a
    // word of letters and digits.
    for (const QString &word : {u"Xurrandel 2"_s, u"ONU 1"_s, u"MP3 1"_s})
        QVERIFY2(words.contains(word), qPrintable(words.join(u", "_s)));
}

void TestMainWindow::wavConversionFromTheWindow()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")
        ->setPlainText(QStringLiteral("Bon dia. Això és una prova."));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("prova"));
    QCOMPARE(window->voiceFileName(), QStringLiteral("prova"));

    VisibilityRecorder recorder;
    window->installEventFilter(&recorder);
    // The whole conversion runs inside this click, with its own event handling, so the results can
    // be checked on the next lines without waiting.
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    // Taken off here so that the closing of the window at the end of the test does not add another
    // event to the recorded ones.
    window->removeEventFilter(&recorder);

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Quelvo 2006 - Ondasal"));
    // A success is news, not a warning.
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Information);
    QVERIFY(m_boxes.first().text.startsWith(
        QString::fromUtf8("Conversió de fitxers acabada. He trigat: ")));
    // Hidden while it worked, shown again before the report.
    QCOMPARE(recorder.events, (QList<QEvent::Type>{QEvent::Hide, QEvent::Show}));
    const QFileInfo wav(m_work->filePath(u"prova/prova0001.wav"_s));
    QVERIFY(wav.exists());
    // A lower limit that an empty sound file with just its header stays far below, so some speech
    // must have been written.
    QVERIFY(wav.size() > 10000);
    // The list is compared whole, so a temporary file left behind would fail it. Hidden files are
    // not listed by this call.
    QCOMPARE(QDir(m_work->filePath(u"prova"_s)).entryList(QDir::Files),
             (QStringList{QStringLiteral("prova.m3u8"), QStringLiteral("prova0001.wav")}));
    QCOMPARE(window->format(), OutputFormat::Wav);
    QVERIFY(window->isVisible());
    QVERIFY(find<QPushButton>(*window, "wavButton")->isEnabled());
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
    // The stored message is the box's first line; the box goes on with where
    // the files are.
    QVERIFY(m_boxes.first().text.startsWith(
        ProfileStrings::read(settingsFile, u"TEMPS"_s, u"WAV"_s, QString()) +
        QStringLiteral("\n\n")));
    // -1 stands for no exit code asked for: a conversion started by hand must not end the program.
    QCOMPARE(window->requestedExitCode(), -1);

    // Reading aloud goes to the speakers again, not into the last file.
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    QVERIFY(window->readAloud()->isReading());
    // The first box is the report of the conversion. A second one means that the reading failed,
    // which without a sound server in the environment is a reason to skip and otherwise fails
    // below.
    if (m_boxes.size() > 1 && qEnvironmentVariableIsEmpty("VELTRANO_TEST_SINK"))
        QSKIP("no sound server: run under scripts/test-env.sh");
    QVERIFY(find<QPushButton>(*window, "stopButton")->isEnabled());
    // Waits for the short text to be read to its end, with no stop. The number of boxes is then
    // still 1, so the reading brought no error.
    QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>(*window, "speakButton")->isEnabled(), 20000);
    QCOMPARE(m_boxes.size(), 1);
    window->close();
}

void TestMainWindow::dialogueVoiceFromTheOptionsMenu()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(u"—No ho sé —va dir ella."_s);
    find<QLineEdit>(*window, "fileNameEdit")->setText(u"dialeg"_s);
    const QString wav = m_work->filePath(u"dialeg/dialeg0001.wav"_s);
    // The description of the voice is what the dialog's list keeps as data for each entry, and
    // also what is stored in the settings.
    const QString english = u"English (Great Britain) (en-gb)"_s;
    // Picks `choice` in the dialog (empty: none), then converts; `shown` is
    // what the dialog showed first.
    const auto convertWith = [&](const QString &choice, QString &shown) {
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != u"DialogueVoiceDialog"_s)
                return;
            auto *box = dialog->findChild<QComboBox *>(u"dialogueVoices"_s);
            if (!box)
                return void(dialog->close());
            // Read before the new choice is made, so it tells what the settings held when the
            // dialog opened.
            shown = box->currentData().toString();
            // Entry 0 is the one for no separate voice. A description that is not in the list
            // gives -1 and so selects nothing, which the comparison of the stored value would then
            // reveal.
            box->setCurrentIndex(choice.isEmpty() ? 0 : box->findData(choice));
            qobject_cast<QDialog *>(dialog)->accept();
        });
        find<QAction>(*window, "dialogueVoiceAction")->trigger();
        m_boxes.clear();
        QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
        QCOMPARE(m_boxes.size(), 1);
    };
    QString shown = u"?"_s;
    convertWith(QString(), shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown, QString()); // off by default
    // Filled in by the decoding. The lambda further down copies it, so it must be defined after
    // the first decoding and not before.
    int rate = 0;
    const QList<float> oneVoice = audiofiles::decoded(wav, &rate);
    QVERIFY(!oneVoice.isEmpty());

    convertWith(english, shown);
    if (QTest::currentTestFailed())
        return;
    // The setting now holds the description. For no separate voice the data shown is an empty
    // text.
    QCOMPARE(Settings::read(settings::DialogueVoice).valueOr(QString()), english);
    const QList<float> twoVoices = audiofiles::decoded(wav, &rate);
    QVERIFY(!twoVoices.isEmpty());
    // How far apart two files' first half second is, per sample.
    const auto apart = [rate](const QList<float> &a, const QList<float> &b) {
        // Compares at most half a second and no more than the shorter file has. At 22050 samples a
        // second that would be 11025 samples.
        const qsizetype n = std::min<qsizetype>({a.size(), b.size(), rate / 2});
        double difference = 0;
        for (qsizetype i = 0; i < n; ++i)
            difference += std::abs(a[i] - b[i]);
        // The mean difference per sample, so the result does not depend on how many samples were
        // compared. The test for n keeps the division away from zero.
        return n > 0 ? difference / n : 1.0;
    };
    // The character's words are the English voice's now: the file was made
    // again, and it starts otherwise.
    const double changed = apart(oneVoice, twoVoices);
    QVERIFY2(changed > 0.01, qPrintable(QString::number(changed)));

    // The choice is shown again, and none turns it off: the main voice says
    // it all again (the engine's sound may be a few samples apart).
    convertWith(QString(), shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown, english);
    const QList<float> again = audiofiles::decoded(wav, &rate);
    const double likeOneVoice = audiofiles::likeness(again, 0, oneVoice);
    const double likeTwoVoices = audiofiles::likeness(again, 0, twoVoices);
    // The new file must be nearly the same as the first and clearly less like the second.
    // Likenesses of 0.98 and 0.80 pass; 0.98 and 0.92 do not, because the two voices would hardly
    // be told apart.
    QVERIFY2(likeOneVoice > 0.95 && likeTwoVoices < likeOneVoice - 0.1,
             qPrintable(u"%1, %2"_s.arg(likeOneVoice).arg(likeTwoVoices)));
}

void TestMainWindow::resumedConversionPromisesNoTimeForKeptPieces()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Two pieces, converted once whole.
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(bookText(12000));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("represa"));
    // The text of 12008 characters is a little longer than one piece, so this makes two. The first
    // run must end well, since the second one can keep only pieces that were finished.
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Information);

    // Again, with the same text: both pieces are kept and nothing is spoken,
    // so the working window has no pace to reckon a time left from.
    auto *driver = window->findChild<ConversionDriver *>();
    QVERIFY(driver);
    auto *time = window->progressWindow()->findChild<QLabel *>(QStringLiteral("timeLabel"));
    QVERIFY(time);
    QStringList shown;
    // The text of the time label is noted at each report of progress, because the working window
    // is gone again when the click returns and its label could no longer show what it promised
    // meanwhile.
    connect(driver, &ConversionDriver::charactersDone, this, [&](qsizetype done, qsizetype total) {
        shown << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(time->text());
    });
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 2);
    // One report for each of the two pieces: kept pieces count as done and are reported, although
    // nothing is spoken for them.
    QCOMPARE(shown.size(), 2);
    // "en queden" belongs to the Catalan wording of the time left. It may not appear in any of the
    // reports.
    for (const QString &line : std::as_const(shown))
        QVERIFY2(!line.contains(QLatin1String("en queden")), qPrintable(line));
    window->close();
}

void TestMainWindow::completionBoxOpensTheFolder_data()
{
    QTest::addColumn<bool>("openFolder");
    QTest::newRow("Open folder") << true;
    QTest::newRow("OK") << false;
}

void TestMainWindow::completionBoxOpensTheFolder()
{
    QFETCH(bool, openFolder);
    QString text;
    QString button;
    QList<QUrl> opened;
    // With this hook a box is handed over together with the caption of its second button, and the
    // value returned stands for pressing that button. The box then does not reach the ordinary
    // hook, so m_boxes is still empty at the end.
    MessageBox::setAnswerHook([&](QWidget *, MessageBox::Icon, const QString &,
                                  const QString &shown, const QString &other) {
        text = shown;
        button = other;
        return openFolder;
    });
    // Records the address instead of starting a file manager on the machine that runs the tests.
    MessageBox::setOpenUrlHook([&](const QUrl &url) { opened << url; });
    auto window = makeWindow();
    window->show();
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(bookText(12000));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("llibre"));
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    // Both hooks refer to local variables, so they are removed before the checks, where the
    // function may be left early.
    MessageBox::setAnswerHook({});
    MessageBox::setOpenUrlHook({});

    const QString folder = m_work->filePath(QStringLiteral("llibre"));
    // The total of the box is checked against the lengths of the files themselves, added up before
    // rounding. Rounding each file first could differ by a second.
    const double seconds = audiofiles::wavSeconds(folder + u"/llibre0001.wav"_s) +
                           audiofiles::wavSeconds(folder + u"/llibre0002.wav"_s);
    // Makes sure that the minutes in the text below are not zero, so that their part of the format
    // is really tested.
    QVERIFY(seconds > 60);
    const qint64 rounded = qRound64(seconds);
    QVERIFY2(text.startsWith(QString::fromUtf8("Conversió de fitxers acabada. He trigat: ")),
             qPrintable(text));
    // A total of 725.4 seconds is rounded to 725 and shown as "12:05": 725 / 60 is 12, the rest is
    // 5, filled up to two digits.
    QVERIFY2(text.endsWith(QString::fromUtf8("\n\nCarpeta: %1\nFitxers: 2\nDurada total: %2:%3")
                               .arg(folder)
                               .arg(rounded / 60)
                               .arg(rounded % 60, 2, 10, QLatin1Char('0'))),
             qPrintable(text));
    QCOMPARE(button, QStringLiteral("Obre la carpeta"));
    QCOMPARE(opened, openFolder ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>());
    QVERIFY(m_boxes.isEmpty());
}

// Several files chosen in Open are converted one after another, each beside
// its file; the working window lists those waiting and those done, and one
// box sums them up at the end.
void TestMainWindow::severalFilesConvertOneAfterAnother()
{
    QTemporaryDir books;
    // qFatal is used because a return value is needed and QVERIFY can only be used where nothing
    // is returned. The file is closed, and so written out, when the lambda ends.
    const auto write = [&books](const QString &name, const QByteArray &bytes) {
        QFile file(books.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    };
    const QString first = write(u"primer.txt"_s, bookText(3000).toUtf8());
    // 200 zero bytes, which must be recognised as no text. It stands in the middle, so the test
    // also shows that a refused file does not stop the ones after it.
    const QString noise = write(u"soroll.txt"_s, QByteArray(200, '\0'));
    const QString last = write(u"darrer.txt"_s, bookText(2000).toUtf8());
    auto window = makeWindow();
    window->show();
    ProgressWindow *progress = window->progressWindow();
    const auto *waiting = progress->findChild<QLabel *>(u"waitingLabel"_s);
    const auto *results = progress->findChild<QLabel *>(u"resultsLabel"_s);
    QVERIFY(waiting && results);
    // What the working window showed while the last book converted.
    QStringList seen;
    // Looks at the working window every 10 ms while the conversions run. A state is noted many
    // times; the check below needs one entry that matches.
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (progress->isVisible() && results->isVisible())
            seen << waiting->text() + u'|' + results->text();
    });
    watch.start(10);

    // The three paths are the answer of one single dialog, joined with line feeds.
    m_fileToOpen = QStringList{first, noise, last}.join(u'\n');
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.isEmpty(), 180000);
    watch.stop();
    // One box for the whole queue. The refused file appears in it with its reason and has no
    // critical box of its own.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text,
             u"Llibres de la cua:\nprimer.txt: convertit a "_s + books.filePath(u"primer"_s) +
                 u", 1 fitxer\nsoroll.txt: no s'ha convertit: no és un text (té caràcters nuls o "
                 "és gairebé tot caràcters de control)\ndarrer.txt: convertit a "_s +
                 books.filePath(u"darrer"_s) + u", 1 fitxer"_s);
    // Either name is accepted for the first book, with or without the piece number.
    QVERIFY(QFileInfo(books.filePath(u"primer/primer.mp3"_s)).size() > 0 ||
            QFileInfo(books.filePath(u"primer/primer0001.mp3"_s)).size() > 0);
    QVERIFY(QFileInfo(books.filePath(u"darrer/darrer0001.mp3"_s)).size() > 0);
    // No folder was made for the refused file: it was turned down before any output was begun.
    QVERIFY(!QFileInfo::exists(books.filePath(u"soroll"_s)));
    // The part before the bar is the text of the waiting label. It is empty here, because with the
    // last book in work nothing is waiting any more, while the two finished files are already
    // listed.
    QVERIFY2(seen.contains(u"|Fets:\nprimer.txt: convertit a "_s + books.filePath(u"primer"_s) +
                           u", 1 fitxer\nsoroll.txt: no s'ha convertit: no és un text (té "
                           "caràcters nuls o és gairebé tot caràcters de control)"_s),
             qPrintable(seen.join(u"\n---\n")));
    QVERIFY(window->isVisible());
    QVERIFY(find<QPushButton>(*window, "openButton")->isEnabled());
}

// The documents of one title opened together (the same text as DOCX and
// HTML, and another book of a title alike) are each converted into a
// folder of its own: none replaces another's files.
void TestMainWindow::booksOfOneTitleConvertIntoTheirOwnFolders()
{
    QTemporaryDir books;
    // Writes a small web page. The name of the output comes from its title and not from the file
    // name, which is how three different files can ask for the same folder.
    const auto write = [&books](const QString &name, const QString &title, const QString &text) {
        QFile file(books.filePath(name));
        const QByteArray bytes = (u"<html><head><title>"_s + title + u"</title></head><body><p>"_s +
                                  text + u"</p></body></html>"_s)
                                     .toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    };
    const QString first = write(u"llibre.html"_s, u"La casa"_s, bookText(2000));
    const QString copy = write(u"llibre.xhtml"_s, u"La casa"_s, bookText(2000));
    const QString other = write(u"altre.htm"_s, u"LA CASA"_s, u"Bon dia a tothom."_s);
    auto window = makeWindow();
    window->show();
    m_fileToOpen = QStringList{first, copy, other}.join(u'\n');
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_boxes.isEmpty(), 180000);
    QCOMPARE(m_boxes.size(), 1);
    // The third title differs from the first in its capitals only and still gets a number. The
    // count goes on to 3 for it, so letter case is ignored when names are compared, while the book
    // keeps its own spelling.
    const QStringList folders{books.filePath(u"La casa"_s), books.filePath(u"La casa (2)"_s),
                              books.filePath(u"LA CASA (3)"_s)};
    QCOMPARE(m_boxes.first().text, u"Llibres de la cua:\nllibre.html: convertit a "_s + folders[0] +
                                       u", 1 fitxer\nllibre.xhtml: convertit a "_s + folders[1] +
                                       u", 1 fitxer\naltre.htm: convertit a "_s + folders[2] +
                                       u", 1 fitxer"_s);
    QList<qint64> sizes;
    for (const QString &folder : folders) {
        // The files are named like their folder, number included: in "La casa (2)" the first one
        // is "La casa (2)0001.mp3".
        const QString mp3 = QDir(folder).filePath(QFileInfo(folder).fileName() + u"0001.mp3"_s);
        // The size is 0 when there is no such file, so the next check covers both an absent and an
        // empty one.
        sizes << QFileInfo(mp3).size();
        QVERIFY2(sizes.last() > 0, qPrintable(mp3));
    }
    // The copy is the same book again; the other one is a short greeting.
    QVERIFY2(sizes[2] * 5 < sizes[0] && sizes[2] * 5 < sizes[1],
             qPrintable(QStringLiteral("%1 %2 %3").arg(sizes[0]).arg(sizes[1]).arg(sizes[2])));
}

void TestMainWindow::emptyTextConvertsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    const QString catalan = u"El text és buit: no hi ha res per convertir."_s;
    // Each of the four buttons gets a row with an empty text and one with blanks, tabs and line
    // breaks only, as both must be refused in the same way.
    for (const char *button : {"wavButton", "mp3Button", "m4bButton", "epubButton"}) {
        QTest::addRow("%s, empty", button) << button << ""
                                           << "catalanAction" << catalan;
        QTest::addRow("%s, blanks", button) << button << " \n\t \n"
                                            << "catalanAction" << catalan;
    }
    QTest::newRow("English") << "mp3Button"
                             << " "
                             << "englishAction"
                             << "The text is empty: nothing to convert.";
    QTest::newRow("Spanish") << "epubButton"
                             << "\n"
                             << "spanishAction"
                             << "El texto está vacío: no hay nada que convertir.";
}

// An empty text box, or one of blanks only, converts nothing: the command
// line's words in a box, and no folder, hidden files or not.
void TestMainWindow::emptyTextConvertsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, language);
    QFETCH(QString, message);
    auto window = makeWindow();
    window->show();
    window->findChild<QAction *>(language)->trigger();
    auto *box = find<QPlainTextEdit>(*window, "textEdit");
    box->setPlainText(text);
    // The contents are noted beforehand, hidden files included, since the program's own
    // bookkeeping files begin with a dot. An equal list afterwards proves that nothing was made,
    // not even for a moment's preparation that stayed behind.
    const QStringList before =
        QDir(m_work->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    m_boxes.clear();
    QTest::mouseClick(find<QPushButton>(*window, button.toLatin1().constData()), Qt::LeftButton);
    QTRY_COMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, message);
    QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    QVERIFY(window->isVisible());
    QVERIFY(find<QPushButton>(*window, button.toLatin1().constData())->isEnabled());
    // The blanks are still there as typed. Refusing the text must not tidy it up.
    QCOMPARE(box->toPlainText(), text);
}

void TestMainWindow::conversionCancelledHalfway_data()
{
    QTest::addColumn<bool>("toMp3");
    QTest::addColumn<QString>("extension");
    QTest::newRow("MP3") << true << "mp3";
    QTest::newRow("WAV") << false << "wav";
}

void TestMainWindow::conversionWritesCheckedSubtitles()
{
    // The kinds checked in Options > Subtitles, and only those, go beside
    // the audio file.
    auto window = makeWindow();
    window->show();
    // Two of the three kinds are turned on. WebVTT is left off so that the exact list of files
    // below also shows that an unchecked kind is not written.
    find<QAction>(*window, "srtSubtitlesAction")->trigger();
    find<QAction>(*window, "lrcSubtitlesAction")->trigger();
    find<QPlainTextEdit>(*window, "textEdit")
        ->setPlainText(QStringLiteral("Bon dia. Això és una prova."));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("prova"));
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(
        QDir(m_work->filePath(u"prova"_s)).entryList(QDir::Files),
        (QStringList{u"prova.m3u8"_s, u"prova0001.lrc"_s, u"prova0001.srt"_s, u"prova0001.wav"_s}));
    const QString srt =
        QString::fromUtf8(audiofiles::readAll(m_work->filePath(u"prova/prova0001.srt"_s)));
    // The two sentences stand on lines of their own, so each has its own subtitle and they are not
    // put together in one.
    QVERIFY2(srt.contains(QStringLiteral("\nBon dia.\n")) &&
                 srt.contains(QString::fromUtf8("\nAixò és una prova.\n")),
             qPrintable(srt));
}

void TestMainWindow::epubButtonWritesReadAlongBook()
{
    auto window = makeWindow();
    window->show();
    find<QPlainTextEdit>(*window, "textEdit")
        ->setPlainText(QStringLiteral("Bon dia. Això és una prova."));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("prova"));
    QTest::mouseClick(find<QPushButton>(*window, "epubButton"), Qt::LeftButton);
    QCOMPARE(window->format(), OutputFormat::Epub);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().text.startsWith(
                 QString::fromUtf8("Conversió de fitxers acabada. He trigat: ")),
             qPrintable(m_boxes.first().text));
    // Its chapters' audio is in the book, not beside it.
    QCOMPARE(QDir(m_work->filePath(u"prova"_s)).entryList(QDir::Files),
             (QStringList{u"prova.epub"_s}));
    // A zip archive whose first member is the EPUB's mimetype.
    const QByteArray epub = audiofiles::readAll(m_work->filePath(u"prova/prova.epub"_s));
    // These four bytes begin a zip archive: the signature of its first member's header.
    QVERIFY(epub.startsWith("PK\x03\x04"));
    // That header has 30 bytes, followed by the member's name, "mimetype" with 8 characters, and
    // its contents, "application/epub+zip" with 20, together 28. They can be read here in plain
    // form only if the member is stored without compression and without an extra field.
    QCOMPARE(epub.mid(30, 28), QByteArray("mimetypeapplication/epub+zip"));
}

void TestMainWindow::conversionCancelledHalfway()
{
    QFETCH(bool, toMp3);
    QFETCH(QString, extension);
    auto window = makeWindow();
    window->show();
    // At about 10,000 characters a piece this makes roughly eight, so there is still work ahead
    // when the cancel comes in the third.
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(bookText(80000));
    find<QLineEdit>(*window, "fileNameEdit")->setText(QStringLiteral("llibre"));
    ProgressWindow *progress = window->progressWindow();
    auto *cancel = progress->findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    // The output folder as an object, used for looking at files while the conversion runs and for
    // listing them afterwards. It does not exist yet at this point.
    const QDir folder(m_work->filePath(QStringLiteral("llibre")));

    // Cancelled through the working window in the middle of the third piece
    // or a later one, once a first file of the asked kind is whole.
    int current = 0;
    QString writing;
    QElapsedTimer clock;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        const QRegularExpressionMatch piece =
            QRegularExpression(QString::fromUtf8("^Peça (\\d+) de \\d+$"))
                .match(progress->findChild<QLabel *>(QStringLiteral("pieceLabel"))->text());
        // Each condition guards one part of "in the middle": the working window is up, the main
        // window is hidden, the label names a piece, that piece is at least the third, and the
        // first file is there under its final name.
        if (!progress->isVisible() || window->isVisible() || !piece.hasMatch() ||
            piece.captured(1).toInt() < 3 ||
            !folder.exists(QStringLiteral("llibre0001.") + extension))
            return;
        // Cancelled at once, in the same turn of the event loop as the
        // piece was read: a wait here would let that piece end, or the next
        // one start, first on a fast machine.
        poll.stop();
        // The piece number and the file label are read before the cancel, since the labels may
        // change after it. The checks below compare the files on disk with this number.
        current = piece.captured(1).toInt();
        writing = progress->findChild<QLabel *>(QStringLiteral("fileLabel"))->text();
        clock.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    poll.start(20);
    // This click lasts for the whole conversion. The timer works meanwhile inside it and clicks
    // Cancel, so when this line is done the conversion has already been stopped.
    QTest::mouseClick(find<QPushButton>(*window, toMp3 ? "mp3Button" : "wavButton"),
                      Qt::LeftButton);
    poll.stop();
    // current stays 0 if the timer never saw the right moment. The test then fails with a clear
    // message and does not pass on a conversion that simply finished.
    QVERIFY2(current >= 3, "the conversion ended before it was cancelled");
    qInfo("the conversion stopped %lld ms after Cancel, in piece %d", clock.elapsed(), current);

    // The piece number is written with four digits: piece 3 is "llibre0003" with the extension of
    // the row.
    QCOMPARE(writing, QStringLiteral("S'està escrivint: llibre%1.%2")
                          .arg(current, 4, 10, QLatin1Char('0'))
                          .arg(extension));
    QVERIFY(!progress->isVisible());
    QVERIFY(window->isVisible());
    QVERIFY(find<QPushButton>(*window, "mp3Button")->isEnabled());
    // Only whole files of the asked kind, of pieces before the cancelled one;
    // no temporary file, no WAV left behind by an MP3 that was not finished.
    QStringList files;
    bool playlist = false;
    // Hidden files are listed too, so that temporary files whose names begin with a dot are found
    // as well.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name == QLatin1String(".veltrano-manifest") || name == QLatin1String(".veltrano-lock"))
            continue; // the folder's own bookkeeping
        if (name == QLatin1String("llibre.m3u8")) {
            // Written after a cancel too.
            playlist = true;
            continue;
        }
        files << name;
        const QRegularExpressionMatch numbered =
            QRegularExpression(QStringLiteral("^llibre(\\d{4})\\.") + extension + u'$').match(name);
        // If piece 3 was cancelled, only the numbers 0001 and 0002 may be there. A file with the
        // number of the cancelled piece would be an unfinished one, and any other name does not
        // match the pattern at all.
        QVERIFY2(numbered.hasMatch() && numbered.captured(1).toInt() < current, qPrintable(name));
        // An MP3 file is decoded into a file in the work folder to measure it, outside the folder
        // that is being listed.
        const double seconds = toMp3 ? audiofiles::mp3Seconds(folder.filePath(name),
                                                              m_work->filePath(u"decoded.wav"_s))
                                     : audiofiles::wavSeconds(folder.filePath(name));
        // A whole piece takes minutes to speak. A file of less than half a minute would have been
        // cut off.
        QVERIFY2(seconds > 30, qPrintable(name));
    }
    QVERIFY(files.contains(QStringLiteral("llibre0001.") + extension));
    QVERIFY(playlist);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Information);
    // The number in the box must be that of the audio files, without the playlist and the
    // bookkeeping files, which were left out of the list above.
    QCOMPARE(m_boxes.first().text,
             QString::fromUtf8("Conversió cancel·lada. Fitxers escrits: %1.\nCarpeta: %2")
                 .arg(files.size())
                 .arg(folder.path()));
    QCOMPARE(window->requestedExitCode(), -1);
}

void TestMainWindow::automaticMode_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exists");
    // The output folder, also the name of the voice files, for the row that converts. In the other
    // rows it is empty, and automaticMode uses that to tell them apart.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    // Any other file opens in the window under this name, and nothing converts.
    QTest::addColumn<QString>("openedAs");

    // Just the last extension is taken off: the earlier ".v1" and the spaces stay in the name.
    QTest::newRow("converts") << "el meu llibre.v1.veltrano" << true << "el meu llibre.v1"
                              << ""
                              << "";
    QTest::newRow("other extension") << "llibre.txt" << true << ""
                                     << ""
                                     << "llibre";
    // The extension must be written in small letters to start a conversion. In capitals the file
    // is opened like any other.
    QTest::newRow("capitals") << "llibre.VELTRANO" << true << ""
                              << ""
                              << "llibre";
    // The name is shorter than the extension and has no dot, so a test of the last characters must
    // cope with too short a text.
    QTest::newRow("short name") << "eltrano" << true << ""
                                << ""
                                << "eltrano";
    QTest::newRow("cannot be opened") << "absent.veltrano" << false << ""
                                      << "Cannot open file "
                                      << "";
    QTest::newRow("other file that cannot be opened") << "absent.txt" << false << ""
                                                      << "Cannot open file "
                                                      << "";
}

void TestMainWindow::automaticMode()
{
    QFETCH(QString, fileName);
    QFETCH(bool, exists);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    QFETCH(QString, openedAs);

    // The book lies elsewhere than the current directory: its output goes beside it.
    QTemporaryDir books;
    const QString path = books.filePath(fileName);
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // UTF-8 bytes with a word divided at the line end, so that the expected text "prova." also
        // shows that the file went through the same reading as one opened by hand.
        file.write("Hola. Aix\xC3\xB2 \xC3\xA9s una pro-\r\n  va.");
        file.close();
    }

    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString helpText = window->plainText();
    window->setCommandLineFile(path);
    // As start-up arms it; the whole conversion runs inside the timer's handler.
    window->startupTimer()->start();
    // The waiting loop can look at the timer again only when its handler has returned. As the
    // conversion runs inside the handler, seeing the timer stopped means that the conversion is
    // over too.
    QTRY_VERIFY(!window->startupTimer()->isActive());

    if (!folder.isEmpty()) {
        QVERIFY(window->automaticMode());
        QCOMPARE(window->voiceFileName(), folder);
        // Just the name of the file: its folder is kept separately, as the place for the output.
        QCOMPARE(window->commandLineFile(), fileName);
        QCOMPARE(window->format(), OutputFormat::Mp3);
        QCOMPARE(window->plainText(), QString::fromUtf8("Hola. Això és una prova."));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().caption, QStringLiteral("Quelvo 2006 - Ondasal"));
        const QString mp3 = books.filePath(folder + u"/"_s + folder + u"0001.mp3"_s);
        QVERIFY2(QFileInfo::exists(mp3), qPrintable(m_boxes.first().text));
        // The sound is made as WAV on the way to MP3, and no such file may stay behind. The next
        // line checks that nothing went into the current directory instead of beside the book.
        QVERIFY(!QFileInfo::exists(books.filePath(folder + u"/"_s + folder + u"0001.wav"_s)));
        QVERIFY(!QFileInfo::exists(m_work->filePath(folder)));
        // The end of the conversion closes the window and asks for exit code 0.
        QCOMPARE(window->requestedExitCode(), 0);
        QVERIFY(!window->isVisible());
        return;
    }

    // Nothing was opened, so the window still shows the help text and the name it started with.
    if (openedAs.isEmpty()) {
        QCOMPARE(window->plainText(), helpText);
        QCOMPARE(window->voiceFileName(), QStringLiteral("sensenom"));
    } else {
        QCOMPARE(window->plainText(), QString::fromUtf8("Hola. Això és una prova."));
        QCOMPARE(window->voiceFileName(), openedAs);
        QCOMPARE(window->outputFolder(), books.path());
        // Opened, not converted: nothing beside the file.
        QCOMPARE(QDir(books.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{fileName});
    }
    // No error and no conversion: the window behaves like one started by hand, stays open and asks
    // for no exit code.
    if (error.isEmpty()) {
        QVERIFY(!window->automaticMode());
        QVERIFY(window->isVisible());
        QCOMPARE(window->requestedExitCode(), -1);
        QVERIFY(m_boxes.isEmpty());
    } else if (fileName.endsWith(QLatin1String(".veltrano"))) {
        // A .veltrano file that cannot be read: the user is told, and the
        // program ends with a failure since the file asked for was not made.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().text, error + path);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->requestedExitCode(), 1);
    } else {
        // Any other file is opened, not converted: told as Open tells it,
        // and the window stays.
        QVERIFY(!window->automaticMode());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes.first().text, error + path);
        QVERIFY(window->isVisible());
        QCOMPARE(window->requestedExitCode(), -1);
    }
}

void TestMainWindow::automaticModeWithoutName()
{
    // A file called only ".veltrano" passes the test and names nothing: the
    // conversion is refused, nothing is written, and the program is to end
    // with a failure.
    QTemporaryDir books;
    QFile file(books.filePath(QStringLiteral(".veltrano")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Text sense nom.");
    file.close();

    auto window = makeWindow();
    window->setCommandLineFile(file.fileName());
    window->startupTimer()->start();
    QTRY_VERIFY(!window->startupTimer()->isActive());

    QVERIFY(window->automaticMode());
    // Taking the extension off ".veltrano" leaves an empty text, which is no name for files. This
    // is the same refusal as for an emptied name field.
    QCOMPARE(window->voiceFileName(), QString());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    // The name begins with a dot, so the file itself is hidden and has to be listed with
    // QDir::Hidden. It must be the one entry there.
    QCOMPARE(QDir(books.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral(".veltrano")});
    QCOMPARE(window->requestedExitCode(), 1);
    QVERIFY(!window->isVisible());
}

void TestMainWindow::startTimerWithoutArgument()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString helpText = window->plainText();
    // The window sets the delay of 200 ms but does not start the timer. Whoever shows the window
    // has to start it, as these tests do.
    QCOMPARE(window->startupTimer()->interval(), 200);
    QVERIFY(!window->startupTimer()->isActive());
    window->startupTimer()->start();
    QTRY_VERIFY(!window->startupTimer()->isActive());
    // Without a file given, the timer's handler changes nothing: the help text stays and no
    // conversion begins.
    QCOMPARE(window->plainText(), helpText);
    QVERIFY(!window->automaticMode());
    QVERIFY(m_boxes.isEmpty());
}

void TestMainWindow::captionsFit_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Catalan") << "catalanAction";
    QTest::newRow("Spanish") << "spanishAction";
    QTest::newRow("English") << "englishAction";
}

void TestMainWindow::captionsFit()
{
    QFETCH(QString, language);
    auto window = makeWindow();
    window->findChild<QAction *>(language)->trigger();
    auto *rate = find<QSlider>(*window, "speedSlider");
    // The lowest speed has the longest text, three characters, so the label of the value needs the
    // most room here.
    rate->setValue(-10);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect client = window->centralWidget()->rect();

    for (QPushButton *button : window->centralWidget()->findChildren<QPushButton *>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // Asks the style how much room is left for the text inside the button's frame, which
        // differs from one style to another, instead of taking the whole width.
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The ampersand marks the access key and is not drawn, so it is left out of the width.
        const int textWidth = button->fontMetrics().horizontalAdvance(
            QString(button->text()).remove(QLatin1Char('&')));
        QVERIFY2(textWidth <= contents.width(), qPrintable(button->text()));
    }
    for (QLabel *label : window->centralWidget()->findChildren<QLabel *>()) {
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        QVERIFY2(label->fontMetrics().height() <= label->height() + 2, qPrintable(label->text()));
        // A label's geometry is given in the coordinates of its parent. Comparing it with the
        // central widget's own rectangle supposes that the labels sit directly on that widget.
        QVERIFY2(client.contains(label->geometry()), qPrintable(label->text()));
    }
    // Labels on the top row do not run into the next control.
    QVERIFY(find<QLabel>(*window, "speedLabel")->geometry().right() <
            find<QLabel>(*window, "fileNameLabel")->x());
    QVERIFY(find<QLabel>(*window, "speedValueLabel")->geometry().right() <
            find<QLineEdit>(*window, "fileNameEdit")->x());
}

void TestMainWindow::conversionRefusedInTheUserLanguage()
{
    auto window = makeWindow();
    find<QAction>(*window, "spanishAction")->trigger();
    find<QLineEdit>(*window, "fileNameEdit")->clear();
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text,
             QString::fromUtf8("Escriba un nombre para los ficheros de voz antes de convertir. No "
                               "se ha escrito ningún fichero."));
    // A name is needed before any folder can be made, so the work folder must still be empty.
    QVERIFY(QDir(m_work->path()).isEmpty());
    QVERIFY(find<QPushButton>(*window, "wavButton")->isEnabled());
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
}

void TestMainWindow::coreMessagesInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    // From the documents, the conversion, the conversion with the platform's
    // reason, and the speech (its beginning: the sound server's own words
    // follow).
    QTest::addColumn<QString>("damaged");
    QTest::addColumn<QString>("unnamed");
    QTest::addColumn<QString>("badName");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("noSound");
    QTest::newRow("Catalan") << "catalanAction"
                             << "El document «roto.odt» està malmès o no és un fitxer ODT vàlid."
                             << "Escriu un nom per als fitxers de veu abans de convertir. No s'ha "
                                "escrit cap fitxer."
                             << "El nom «a/b» no serveix per als fitxers de veu: no pot contenir "
                                "«/» ni ser «.» o «..». No s'ha escrit cap fitxer."
                             << "No s'ha pogut crear la carpeta %1: ja hi ha un fitxer amb aquest "
                                "nom, no una carpeta"
                             << "No es pot llegir en veu alta: no s'arriba al servidor de so "
                                "(PulseAudio) (";
    QTest::newRow("Spanish") << "spanishAction"
                             << "El documento «roto.odt» está dañado o no es un fichero ODT válido."
                             << "Escriba un nombre para los ficheros de voz antes de convertir. No "
                                "se ha escrito ningún fichero."
                             << "El nombre «a/b» no sirve para los ficheros de voz: no puede "
                                "contener «/» ni ser «.» o «..». No se ha escrito ningún fichero."
                             << "No se ha podido crear la carpeta %1: ya hay un fichero con este "
                                "nombre, no una carpeta"
                             << "No se puede leer en voz alta: no se llega al servidor de sonido "
                                "(PulseAudio) (";
    // The same English as veltrano-convert's: one catalogue for both.
    QTest::newRow("English") << "englishAction"
                             << "The document “roto.odt” is damaged or is not a valid ODT file."
                             << "Give the voice files a name before converting. No file has been "
                                "written."
                             << "The name “a/b” cannot be used for the voice files: it may not "
                                "contain “/” nor be “.” or “..”. No file has been written."
                             << "Cannot create the folder %1: a file of that name is already "
                                "there, not a folder"
                             << "Cannot read aloud: the sound server (PulseAudio) cannot be "
                                "reached (";
}

void TestMainWindow::coreMessagesInTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, damaged);
    QFETCH(QString, unnamed);
    QFETCH(QString, badName);
    QFETCH(QString, blocked);
    QFETCH(QString, noSound);
    auto window = makeWindow();
    // Another language first: the switch must take its messages away.
    find<QAction>(*window, language == u"spanishAction"_s ? "englishAction" : "spanishAction")
        ->trigger();
    // Chosen from another language, so that each row, Catalan included, goes through a real
    // switch.
    find<QAction>(*window, qPrintable(language))->trigger();

    QFile odt(m_work->filePath(u"roto.odt"_s));
    QVERIFY(odt.open(QIODevice::WriteOnly));
    // Begins like a zip archive, as ODT files do, and then breaks off. It is recognised by its
    // kind and fails when its contents are read.
    odt.write("PK\x03\x04 roto");
    odt.close();
    m_fileToOpen = odt.fileName();
    QTest::mouseClick(find<QPushButton>(*window, "openButton"), Qt::LeftButton);
    // From here on each step adds exactly one box, and the number is checked each time. This makes
    // sure that last() is the message of that step and not an older one.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.last().text, damaged);

    auto *name = find<QLineEdit>(*window, "fileNameEdit");
    name->clear();
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 2);
    QCOMPARE(m_boxes.last().text, unnamed);
    // The slash would make a path of the name. It is refused before the text is looked at, so the
    // help text still in the box does not matter.
    name->setText(u"a/b"_s);
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 3);
    QCOMPARE(m_boxes.last().text, badName);

    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(u"Bon dia."_s);
    name->setText(u"prova"_s);
    // An ordinary file takes the place where the output folder should go. Creating the folder must
    // then fail, also for a user who may write everywhere, which taking away permissions would not
    // ensure.
    QFile blocker(m_work->filePath(u"prova"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::mouseClick(find<QPushButton>(*window, "wavButton"), Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 4);
    // The expected text has a place for the folder's path, filled in here because the work folder
    // is a new one for each run.
    QCOMPARE(m_boxes.last().text, blocked.arg(blocker.fileName()));

    const QByteArray saved = qgetenv("PULSE_SERVER");
    const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    qputenv("PULSE_SERVER", QFile::encodeName(u"unix:"_s + m_work->filePath(u"no-server"_s)));
    QTest::mouseClick(find<QPushButton>(*window, "speakButton"), Qt::LeftButton);
    // As in speakWithoutSoundServer, the variable gets its old state back before the checks can
    // leave the function.
    if (hadServer)
        qputenv("PULSE_SERVER", saved);
    else
        qunsetenv("PULSE_SERVER");
    QCOMPARE(m_boxes.size(), 5);
    QVERIFY2(m_boxes.last().text.startsWith(noSound), qPrintable(m_boxes.last().text));
}

void TestMainWindow::conversionSequence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("blockOutputFolder");
    QTest::addColumn<QStringList>("events");
    // The button is enabled before the window comes back, so the user does not see it greyed out
    // after the work. A second beep comes before the report.
    QTest::newRow("finished") << "prova" << false
                              << QStringList{u"beep"_s, u"disable"_s, u"hide"_s,      u"enable"_s,
                                             u"show"_s, u"beep"_s,    u"completion"_s};
    // A failure gives the controls and the window back in the same order, but the box follows
    // without a second beep.
    QTest::newRow("failed") << "prova" << true
                            << QStringList{u"beep"_s,   u"disable"_s, u"hide"_s,
                                           u"enable"_s, u"show"_s,    u"error"_s};
    // Refused before it starts: no sound, the window stays as it is.
    QTest::newRow("refused") << "" << false << QStringList{u"error"_s};
}

void TestMainWindow::conversionSequence()
{
    QFETCH(QString, name);
    QFETCH(bool, blockOutputFolder);
    QFETCH(QStringList, events);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    find<QPlainTextEdit>(*window, "textEdit")->setPlainText(QStringLiteral("Bon dia."));
    find<QLineEdit>(*window, "fileNameEdit")->setText(name);
    if (blockOutputFolder) {
        QFile blocker(m_work->filePath(name));
        // The file is closed at the end of this block and stays on disk, where it blocks the
        // folder of the same name.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // What was recorded while the window was being prepared does not belong to the sequence.
    m_events.clear();
    {
        auto *button = find<QPushButton>(*window, "wavButton");
        // It lives for this one click. Its destruction at the end of the block stops the recording
        // before the list is compared.
        SequenceRecorder recorder(m_events, window.get(), button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(m_events, events);
    QVERIFY(window->isVisible());
    QVERIFY(find<QPlainTextEdit>(*window, "textEdit")->isEnabled());
    QVERIFY(find<QComboBox>(*window, "voiceCombo")->isEnabled());
    QCOMPARE(window->requestedExitCode(), -1);
}

void TestMainWindow::automaticModeExitCode_data()
{
    QTest::addColumn<bool>("blockOutputFolder");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("otherBook");
    const QByteArray tale("Hi havia una vegada.");
    QTest::newRow("converted") << false << false << 0 << tale << false;
    QTest::newRow("conversion failed") << true << false << 1 << tale << false;
    // The length is given because of the zero bytes: 8 characters and 3 zeros are 11.
    QTest::newRow("not a text") << false << false << 1 << QByteArray("Hi havia\0\0\0", 11) << false;
    // Long enough for about three pieces, so that the conversion is still going on when the Escape
    // key is pressed.
    QTest::newRow("cancelled") << false << true << 1 << bookText(30000).toUtf8() << false;
    QTest::newRow("the folder holds another book") << false << false << 1 << tale << true;
}

void TestMainWindow::automaticModeExitCode()
{
    QFETCH(bool, blockOutputFolder);
    QFETCH(bool, cancel);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, otherBook);

    QTemporaryDir books;
    QFile book(books.filePath(QStringLiteral("conte.veltrano")));
    QVERIFY(book.open(QIODevice::WriteOnly));
    book.write(bytes);
    book.close();
    if (blockOutputFolder) {
        // A file where the output folder should go.
        QFile blocker(books.filePath(QStringLiteral("conte")));
        // Opening the file for writing creates it, and that is all that is needed to be in the
        // way.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    if (otherBook) {
        // A file the program did not make, under the name of the first piece.
        QVERIFY(QDir(books.path()).mkdir(QStringLiteral("conte")));
        QFile own(books.filePath(QStringLiteral("conte/conte0001.mp3")));
        // The 4 bytes are checked again at the end, to see that the file has not been touched.
        QVERIFY(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    }

    auto window = makeWindow();
    window->setCommandLineFile(book.fileName());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // As the program runs: the start timer fires inside the event loop, and
    // closing the main window ends it.
    qApp->setQuitOnLastWindowClosed(true);
    // This only arms the timer. Its handler runs inside exec() below, as it does in the real
    // program, so the exit code takes the same way out.
    window->startupTimer()->start();
    QTimer poll;
    if (cancel) {
        // Esc in the working window as soon as it shows.
        connect(&poll, &QTimer::timeout, this, [&] {
            // The working window shows some time after the start timer has fired. Until then there
            // is nothing that could take the key.
            if (!window->progressWindow()->isVisible())
                return;
            poll.stop();
            QTest::keyClick(window->progressWindow(), Qt::Key_Escape);
        });
        poll.start(50);
    }
    // A way out if the program does not end by itself. 99 is none of the expected codes, so the
    // comparison fails instead of the test hanging.
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(99); });
    const int code = QApplication::exec();
    qApp->setQuitOnLastWindowClosed(false);
    // Tests run in one process and share one application object. A code left from this run would
    // still be in it when a later test lets the program end.
    static_cast<VeltranoApplication *>(qApp)->setRequestedExitCode(0);

    QCOMPARE(code, exitCode);
    QVERIFY(!window->isVisible());
    // One box in each row: the outcome is told once, whether it is a success, a cancel or an
    // error.
    QCOMPARE(m_boxes.size(), 1);
    if (exitCode == 0) {
        QCOMPARE(m_boxes.first().caption, QStringLiteral("Quelvo 2006 - Ondasal"));
        QVERIFY(QFileInfo::exists(books.filePath(QStringLiteral("conte/conte0001.mp3"))));
    } else if (cancel) {
        QVERIFY2(m_boxes.first().text.startsWith(QString::fromUtf8("Conversió cancel·lada.")),
                 qPrintable(m_boxes.first().text));
    } else {
        // The rows that fail without a cancel must bring an error box. A cancelled conversion is
        // told by its text instead.
        QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    }
    if (otherBook) {
        // Nobody is there to say yes: refused, with the folder named, and
        // the file left as it was.
        QVERIFY2(m_boxes.first().text.contains(books.filePath(QStringLiteral("conte"))),
                 qPrintable(m_boxes.first().text));
        QCOMPARE(audiofiles::readAll(books.filePath(QStringLiteral("conte/conte0001.mp3"))),
                 QByteArray("mine"));
    }
    // A text that is no text is refused before anything is made.
    if (bytes.contains('\0'))
        QVERIFY(!QFileInfo::exists(books.filePath(QStringLiteral("conte"))));
}

void TestMainWindow::secondFileHandedOver()
{
    QTemporaryDir books;
    // The files are written completely before the window starts, so both books are whole when they
    // are read, also the one handed over from the other thread.
    auto writeBook = [&books](const QString &name, const QByteArray &text) {
        QFile book(books.filePath(name));
        if (!book.open(QIODevice::WriteOnly) || book.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(name));
        return book.fileName();
    };
    // Long enough that the second file arrives while this one is still being converted. A short
    // text might be finished first, and nothing would be shown as waiting.
    const QString first = writeBook(QStringLiteral("primer.veltrano"), bookText(25000).toUtf8());
    const QString second = writeBook(QStringLiteral("segon.veltrano"), "Hi havia una vegada.");

    auto window = makeWindow();
    HandOver listener;
    QVERIFY(listener.listen());
    // Connected by hand, so that the test joins the listener to the window as the program has to
    // do it.
    connect(&listener, &HandOver::received, window.get(), &MainWindow::handOver);
    window->setCommandLineFile(first);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Once the first book is being converted, a second copy hands the next one
    // over; the working window then shows it waiting.
    std::thread secondCopy;
    // Written by the other thread and read by this one after join(), which makes the value visible
    // here without a lock.
    bool sent = false;
    QString waitingShown;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!window->progressWindow()->isVisible())
            return;
        // A thread object stays joinable once it has been started, even when its work is done.
        // This makes the sending happen once, although the timer fires many times. It runs in a
        // thread of its own so that this thread's event loop is free to receive the file.
        if (!secondCopy.joinable())
            secondCopy = std::thread([&] { sent = HandOver::send(second); });
        const auto *waiting = window->progressWindow()->findChild<QLabel *>(u"waitingLabel"_s);
        if (waiting->isVisible()) {
            // Kept at the moment it is seen, because the label is no longer shown when the second
            // book has begun.
            waitingShown = waiting->text();
            poll.stop();
        }
    });
    poll.start(20);
    qApp->setQuitOnLastWindowClosed(true);
    window->startupTimer()->start();
    QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(99); });
    const int code = QApplication::exec();
    qApp->setQuitOnLastWindowClosed(false);
    static_cast<VeltranoApplication *>(qApp)->setRequestedExitCode(0);
    // Must come before "sent" is read and before the thread object goes: destroying a thread that
    // is still joinable ends the program.
    if (secondCopy.joinable())
        secondCopy.join();

    QVERIFY(sent);
    QCOMPARE(waitingShown, QStringLiteral("En espera: segon.veltrano"));
    // Both books converted, one after the other, then the program ended.
    QCOMPARE(code, 0);
    // Each of the two books has its own box here, unlike the files chosen together in the open
    // dialog, which share one.
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY2(m_boxes[0].text.contains(books.filePath(QStringLiteral("primer"))),
             qPrintable(m_boxes[0].text));
    QVERIFY2(m_boxes[1].text.contains(books.filePath(QStringLiteral("segon"))),
             qPrintable(m_boxes[1].text));
    // The playlist and three audio files: the text of 25004 characters fills two pieces of about
    // 10,000 and begins a third.
    QCOMPARE(QDir(books.filePath(QStringLiteral("primer"))).entryList(QDir::Files).size(), 4);
    QCOMPARE(QDir(books.filePath(QStringLiteral("segon"))).entryList(QDir::Files),
             (QStringList{QStringLiteral("segon.m3u8"), QStringLiteral("segon0001.mp3")}));
    QVERIFY(window->waitingFiles().isEmpty());
}

namespace {
// Throws from its event handler on a user event and leaves other events to QObject, so the
// exception comes at the moment the test chooses and at no other.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("the engine went away");
        return QObject::event(event);
    }
};
} // namespace

void TestMainWindow::errorEscapingAnEventHandlerIsShown()
{
    ThrowingObject object;
    // The event queue takes over the event and deletes it, so it must be made with new.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    // Delivers the event. That this call comes back at all shows that the exception was caught on
    // its way, before it could pass through Qt's event loop.
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, QStringLiteral("the engine went away"));
    QCOMPARE(m_boxes.first().icon, MessageBox::Icon::Critical);
    QCOMPARE(m_boxes.first().caption, QStringLiteral("Veltrano"));
    // The event loop goes on.
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // A timer that still fires shows that events are delivered as before and that the program has
    // not been asked to end.
    QTRY_VERIFY(ran);
}

int main(int argc, char **argv)
{
    // It must be this class and not a plain QApplication: tests cast qApp to it to reset the exit
    // code, and errorEscapingAnEventHandlerIsShown depends on how it delivers events.
    VeltranoApplication app(argc, argv);
    // Tests close and hide their windows all the time, and that must not ask the application to
    // quit. The two tests that run exec() themselves turn this on for their duration and off
    // again.
    app.setQuitOnLastWindowClosed(false);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
