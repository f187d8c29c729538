// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the window, seen through Qt's accessibility
// layer: the interfaces it queries and the events it receives. The real Orca
// hearing them is tests/orca.

#include "documents/pronunciation.h"
#include "ui/aboutdialog.h"
#include "ui/accessibility.h"
#include "ui/mainwindow.h"
#include "ui/messagebox.h"
#include "ui/pausesdialog.h"
#include "ui/progresswindow.h"
#include "ui/pronunciationdialog.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>
#include <utility>

using namespace veltrano;

namespace {

// The announcements a window makes, each checked as the screen reader finds
// it the moment it appears: a notification, showing, whose name is the text.
// (Qt sends the screen reader its appearing only with a bridge running, which
// the offscreen tests have not; tests/orca hears it.)
class Announcements : public QObject
{
public:
    // In the order they came. One that fails the check is kept with a prefix, so that comparing
    // the list with the expected texts fails and shows why.
    QStringList said;
    // Only what is announced after this point is recorded, so tests create it once the window is
    // up and just before the step they look at.
    explicit Announcements(QWidget *window)
    {
        auto *announcer = window->findChild<Announcer *>();
        if (!announcer)
            qFatal("no announcer in %s", qPrintable(window->objectName()));
        auto *label = window->findChild<QLabel *>(QStringLiteral("announcement"));
        // With this object as the context, the connection ends when the recorder does. The tests
        // declare it after the window, so it goes first and the label it holds is still there for
        // every call.
        connect(announcer, &Announcer::announced, this, [this, label](const QString &text) {
            // Asked inside the signal, while the announcement is being made: a check made later
            // could find the label already hidden or holding another text.
            QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(label);
            if (shown->role() == QAccessible::Notification && !shown->state().invisible &&
                label->isVisible())
                said.append(shown->text(QAccessible::Name));
            else
                said.append(QStringLiteral("(not shown as a notification) ") + text);
        });
    }
};

// Records each widget that takes the focus.
class FocusRecorder : public QObject
{
public:
    // In order, with a widget that takes the focus twice listed twice.
    QList<QWidget *> focused;
    // Hears the whole application, from construction on. Whatever should have the focus at the
    // start must have it before this is made.
    FocusRecorder() { connect(qApp, &QApplication::focusChanged, this, &FocusRecorder::note); }

private:
    void note(QWidget *, QWidget *now)
    {
        // Qt passes null when no widget has the focus any more, for instance when the window loses
        // it; that is not recorded.
        if (now)
            focused.append(now);
    }
};

// Every caption's access key among `captions`, with the captions that share one.
QStringList clashes(const QStringList &captions)
{
    // Sorted by key, so a failing test lists its clashes in the same order each time.
    QMap<QString, QStringList> byKey;
    for (const QString &caption : captions) {
        // "&Open" and "&Other" both give Alt+O and are reported as "Alt+O: &Open / &Other". A
        // caption without an access key gives an empty sequence and cannot clash.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            byKey[key.toString()].append(caption);
    }
    QStringList found;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it.value().size() > 1)
            found.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" / ")));
    }
    return found;
}

// An entry that opens a submenu counts here with its own caption, as its key works on this level;
// the submenu's entries do not.
QStringList menuCaptions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            captions.append(action->text());
    }
    return captions;
}

// Puts the menu itself first, then goes down into its submenus at any depth, so each one can be
// checked on its own.
void collectMenus(QMenu *menu, QList<QMenu *> &menus)
{
    menus.append(menu);
    for (QAction *action : menu->actions()) {
        if (action->menu())
            collectMenus(action->menu(), menus);
    }
}

// The window's Catalan catalogue, as the window installs it: the screen
// reader's own texts have English sources.
class CatalanTexts
{
public:
    // Must be made before the window or dialog whose texts are to be Catalan. Tests declare it
    // first, which also keeps it installed until that window is gone.
    CatalanTexts()
    {
        if (!m_translator.load(QStringLiteral("veltrano_ca"), QStringLiteral(":/i18n")))
            qFatal("no Catalan catalogue");
        QCoreApplication::installTranslator(&m_translator);
    }
    // Taken out before the member is destroyed, since the application holds only its address.
    ~CatalanTexts() { QCoreApplication::removeTranslator(&m_translator); }

private:
    QTranslator m_translator;
};

} // namespace

// Qt Test runs initTestCase() once, then init() before each test and each row of its table. A slot
// ending in _data fills the table for the slot of the same name. Each test makes its own window or
// dialog, so all they share is the configuration folder and the two members the question hook
// uses.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void noAccessKeyTwice_data();
    void noAccessKeyTwice();
    void dialogsHaveNoAccessKeyTwice_data();
    void dialogsHaveNoAccessKeyTwice();
    void menuItemsAsTheScreenReaderGetsThem_data();
    void menuItemsAsTheScreenReaderGetsThem();
    void disabledMenuItemsStayInTheArrowsPath();
    void f10OpensTheFirstMenuAtItsFirstItem();
    void buttonsDescribeTheirKey_data();
    void buttonsDescribeTheirKey();
    void statusBarMessagesAreAnnounced();
    void languageSwitchIsAnnouncedInTheNewLanguage_data();
    void languageSwitchIsAnnouncedInTheNewLanguage();
    void focusFollowsTheReading();
    void voiceSuggestionsAreAnnounced_data();
    void voiceSuggestionsAreAnnounced();
    void pronunciationTableForAScreenReader();
    void pronunciationCheckBoxSaysItsState();
    void pronunciationTabLeavesTheTable();
    void pronunciationNewRuleIsAnnounced();
    void pronunciationChangedTableAsksBeforeClosing_data();
    void pronunciationChangedTableAsksBeforeClosing();

private:
    std::unique_ptr<MainWindow> shownWindow();
    void switchTo(MainWindow &window, const char *languageAction);

    QTemporaryDir m_config;
    // The questions asked since init(), in order; the hook adds to them in place of showing a box.
    QStringList m_questions;
    // What the hook answers to each question. No, unless a test sets it before the step that asks.
    bool m_answer = false;
};

// The folders are set before any window is made, so that settings are neither read from nor
// written to the account that runs the tests.
void TestAccessibility::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_config.path() + QStringLiteral("/data")).toUtf8());
    // A real message box would wait for someone to close it and hold up the run, so the hook takes
    // it and does nothing.
    MessageBox::setHook([](QWidget *, MessageBox::Icon, const QString &, const QString &) {});
    // The hook keeps a pointer to this object, which main() holds until the run is over.
    MessageBox::setQuestionHook([this](QWidget *, const QString &, const QString &text) {
        m_questions.append(text);
        return m_answer;
    });
}

void TestAccessibility::init()
{
    // Takes the data folder along, as it lies inside this one. The folder itself goes too and has
    // to be made again.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_questions.clear();
    m_answer = false;
    // Keeps the language in the LANG of the machine's user from reaching the windows made
    // afterwards.
    qputenv("LANG", "C.UTF-8");
}

std::unique_ptr<MainWindow> TestAccessibility::shownWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    // Only a warning, because many tests do not need an active window; those about focus fail at
    // their own checks.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the window did not become active");
    return window;
}

// Goes through the menu's action, as a user would. The name must be the object name of an action
// in the window.
void TestAccessibility::switchTo(MainWindow &window, const char *languageAction)
{
    window.findChild<QAction *>(QLatin1String(languageAction))->trigger();
}

void TestAccessibility::noAccessKeyTwice_data()
{
    // Holds the object name of the action that switchTo() triggers, not the name of the language.
    QTest::addColumn<QString>("language");
    QTest::newRow("Catalan") << QStringLiteral("catalanAction");
    QTest::newRow("Spanish") << QStringLiteral("spanishAction");
    QTest::newRow("English") << QStringLiteral("englishAction");
}

void TestAccessibility::noAccessKeyTwice()
{
    QFETCH(QString, language);
    auto window = shownWindow();
    switchTo(*window, qPrintable(language));

    // The window's own level: its labels, buttons and the menu bar's titles
    // answer Alt and a letter together.
    QStringList top;
    // A label without a buddy has nothing to pass the focus to, so its text is no access key.
    for (const QLabel *label : window->centralWidget()->findChildren<QLabel *>()) {
        if (label->buddy())
            top.append(label->text());
    }
    for (const QPushButton *button : window->centralWidget()->findChildren<QPushButton *>())
        top.append(button->text());
    // The titles go into the same list as the labels and buttons, so a menu and a button that
    // share a letter are found.
    for (const QAction *action : window->menuBar()->actions())
        top.append(action->text());
    // Guards against a check that passes because the search found next to nothing.
    QVERIFY(top.size() > 10);
    const QStringList topClashes = clashes(top);
    QVERIFY2(topClashes.isEmpty(), qPrintable(topClashes.join(u'\n')));

    // Each menu, on its own level.
    QList<QMenu *> menus;
    // A letter may come back in another menu, since only the open one answers to it. So each menu,
    // submenus included, is compared only with itself.
    for (QAction *action : window->menuBar()->actions()) {
        if (action->menu())
            collectMenus(action->menu(), menus);
    }
    QVERIFY(menus.size() >= 6);
    for (const QMenu *menu : std::as_const(menus)) {
        const QStringList menuClashes = clashes(menuCaptions(menu));
        QVERIFY2(menuClashes.isEmpty(),
                 qPrintable(menu->title() + u'\n' + menuClashes.join(u'\n')));
    }
}

void TestAccessibility::dialogsHaveNoAccessKeyTwice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dialog");
    // Three languages times four dialogs make 12 rows, with names such as "pauses, spanishAction".
    for (const char *language : {"catalanAction", "spanishAction", "englishAction"}) {
        for (const char *dialog : {"pronunciation", "pauses", "credits", "working"})
            QTest::addRow("%s, %s", dialog, language) << language << dialog;
    }
}

void TestAccessibility::dialogsHaveNoAccessKeyTwice()
{
    QFETCH(QString, language);
    QFETCH(QString, dialog);
    auto window = shownWindow();
    switchTo(*window, qPrintable(language));
    // Made in the language now in force, as the window makes them.
    std::unique_ptr<QWidget> shown;
    if (dialog == QLatin1String("pronunciation")) {
        auto rules = std::make_unique<PronunciationDialog>(nullptr);
        // One empty rule gives the table a row, so that widgets placed in its cells are searched
        // as well.
        rules->setRules({PronunciationRule{}});
        shown = std::move(rules);
    } else if (dialog == QLatin1String("pauses")) {
        shown = std::make_unique<PausesDialog>();
    } else if (dialog == QLatin1String("credits")) {
        shown = std::make_unique<AboutDialog>();
    } else {
        // Reached by "working", the one name not tested for above; a new name in the table needs a
        // branch of its own.
        shown = std::make_unique<ProgressWindow>();
    }
    QStringList captions;
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        if (label->buddy())
            captions.append(label->text());
    }
    // Wider than the window's test, which takes push buttons only: check boxes and radio buttons
    // have access keys too. The dialog need not be shown for its children to be found.
    for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
        captions.append(button->text());
    QVERIFY(!captions.isEmpty());
    const QStringList found = clashes(captions);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void TestAccessibility::menuItemsAsTheScreenReaderGetsThem_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("description");
    // A role travels through the table as an int, and the test casts the role it gets in the same
    // way.
    QTest::addColumn<int>("role");
    QTest::newRow("Read, Catalan") << "catalanAction"
                                   << "readAction"
                                   << "Llegir (F6)" << int(QAccessible::MenuItem);
    QTest::newRow("Read, English") << "englishAction"
                                   << "readAction"
                                   << "Read (F6)" << int(QAccessible::MenuItem);
    QTest::newRow("Stop, Spanish") << "spanishAction"
                                   << "stopAction"
                                   << "Parar (F8)" << int(QAccessible::MenuItem);
    // This entry has no shortcut, so its description is the bare text with no brackets after it.
    QTest::newRow("a toggle") << "catalanAction"
                              << "singleFileAction"
                              << "Només un únic fitxer wav o mp3" << int(QAccessible::CheckBox);
    // The action keeps its Catalan name while the window is in English. Being checkable, it is
    // expected as a check box and not as a plain menu item.
    QTest::newRow("a language") << "englishAction"
                                << "catalanAction"
                                << "Català (Ctrl+A)" << int(QAccessible::CheckBox);
}

void TestAccessibility::menuItemsAsTheScreenReaderGetsThem()
{
    QFETCH(QString, language);
    QFETCH(QString, action);
    QFETCH(QString, description);
    QFETCH(int, role);
    auto window = shownWindow();
    switchTo(*window, qPrintable(language));
    auto *item = window->findChild<QAction *>(action);
    // An action is not a widget, so the test first makes sure that there is a valid interface for
    // it at all.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    QVERIFY(iface);
    QVERIFY(iface->isValid());
    QCOMPARE(iface->text(QAccessible::Description), description);
    QCOMPARE(int(iface->role()), role);
    // Compared with the action itself, not with a value in the row, so these two lines hold
    // whichever language or option is on.
    QCOMPARE(iface->state().checkable, item->isCheckable());
    QCOMPARE(iface->state().checked, item->isChecked());
    // Its parent is the menu it is in, which counts it among its children.
    QAccessibleInterface *menu = iface->parent();
    QVERIFY(menu);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    // The way up and down again must end at the very same interface: the parent is asked for the
    // index, then for the child at that index.
    QCOMPARE(menu->child(menu->indexOfChild(iface)), iface);
}

void TestAccessibility::disabledMenuItemsStayInTheArrowsPath()
{
    auto window = shownWindow();
    auto *readingMenu = window->findChild<QMenu *>(QStringLiteral("readingMenu"));
    // Pause is expected to be the entry right after the first one, as a single press of Down must
    // reach it below.
    auto *pause = window->findChild<QAction *>(QStringLiteral("pauseAction"));
    // Not reading: Pause is off, yet reachable and said as unavailable.
    emit readingMenu->aboutToShow();
    QVERIFY(!pause->isEnabled());
    // With this style hint the arrow keys stop at disabled entries; without it QMenu passes over
    // them and Pause would never be heard.
    QVERIFY(readingMenu->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr,
                                            readingMenu));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(pause);
    QVERIFY(iface->state().disabled);
    QVERIFY(iface->state().focusable);

    // Making the title active in the bar opens its menu, which the next line waits for.
    window->menuBar()->setActiveAction(readingMenu->menuAction());
    QTRY_VERIFY(readingMenu->isVisible());
    // Starts from a known entry, so the single Down that follows has one right outcome.
    readingMenu->setActiveAction(readingMenu->actions().constFirst());
    QTest::keyClick(readingMenu, Qt::Key_Down);
    QCOMPARE(readingMenu->activeAction(), pause);
    // An open menu would keep the keyboard, and the window it belongs to is about to be destroyed.
    readingMenu->close();
}

void TestAccessibility::f10OpensTheFirstMenuAtItsFirstItem()
{
    auto window = shownWindow();
    auto *documents = window->findChild<QMenu *>(QStringLiteral("documentsMenu"));
    auto *reading = window->findChild<QMenu *>(QStringLiteral("readingMenu"));
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    // The key is pressed in the text box, where the user is while writing, to show that the box
    // does not keep F10 for itself.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_F10);
    QTRY_VERIFY(documents->isVisible());
    // No arrow key was pressed: the first entry must already be active, or a screen reader would
    // have nothing to say on opening.
    QCOMPARE(documents->activeAction(), documents->actions().constFirst());
    // Right goes on to the next menu, not back to the window.
    QTest::keyClick(documents, Qt::Key_Right);
    QTRY_VERIFY(reading->isVisible());
    QVERIFY(!documents->isVisible());
    // The next menu, too, starts at its first entry.
    QCOMPARE(reading->activeAction(), reading->actions().constFirst());
    reading->close();
}

void TestAccessibility::buttonsDescribeTheirKey_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");
    // The same button has another key in each language, B here and O in English, so the
    // description has to follow the caption.
    QTest::newRow("Open, Catalan") << "catalanAction"
                                   << "openButton"
                                   << "(Alt+B)";
    QTest::newRow("Open, English") << "englishAction"
                                   << "openButton"
                                   << "(Alt+O)";
    QTest::newRow("Stop, English") << "englishAction"
                                   << "stopButton"
                                   << "(Alt+T)";
}

void TestAccessibility::buttonsDescribeTheirKey()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QString, key);
    auto window = shownWindow();
    switchTo(*window, qPrintable(language));
    auto *control = window->findChild<QPushButton *>(button);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    const QString description = iface->text(QAccessible::Description);
    // Only the end is fixed; the words before the key may change freely.
    QVERIFY2(description.endsWith(key), qPrintable(description));
    // Said once, however often the language changes.
    QCOMPARE(description.count(key), 1);
    // Goes through another language and back. A key added to the old description instead of a
    // fresh one would show up here as a longer text.
    switchTo(*window, "spanishAction");
    switchTo(*window, qPrintable(language));
    QCOMPARE(iface->text(QAccessible::Description), description);
}

void TestAccessibility::statusBarMessagesAreAnnounced()
{
    auto window = shownWindow();
    // Made once the window is up, so messages shown while it starts are not counted.
    Announcements announced(window.get());
    window->statusBar()->showMessage(QStringLiteral("Una veu nova"));
    // Checked without waiting: the announcement must be made within showMessage() itself.
    QCOMPARE(announced.said, QStringList{QStringLiteral("Una veu nova")});
    // The message going away says nothing; the next one is said.
    window->statusBar()->clearMessage();
    QCOMPARE(announced.said.size(), 1);
    window->statusBar()->showMessage(QStringLiteral("Una altra"));
    QCOMPARE(announced.said,
             (QStringList{QStringLiteral("Una veu nova"), QStringLiteral("Una altra")}));
}

void TestAccessibility::languageSwitchIsAnnouncedInTheNewLanguage_data()
{
    // Each row pairs the action with the language's name in that language, which is what must be
    // said.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said");
    QTest::newRow("English") << "englishAction"
                             << "English";
    QTest::newRow("Spanish") << "spanishAction"
                             << "Castellano";
}

void TestAccessibility::languageSwitchIsAnnouncedInTheNewLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, said);
    auto window = shownWindow();
    Announcements announced(window.get());
    switchTo(*window, qPrintable(language));
    // The whole list is compared, so a second announcement for the same switch would fail as well.
    QCOMPARE(announced.said, QStringList{said});
    // Switching again must add exactly one more text, and the last one must already be in the new
    // language.
    switchTo(*window, "catalanAction");
    QCOMPARE(announced.said.size(), 2);
    QCOMPARE(announced.said.last(), QStringLiteral("Català"));
}

void TestAccessibility::focusFollowsTheReading()
{
    auto window = shownWindow();
    // Reading needs an installed voice; without one the test is skipped, not failed.
    if (!window->readAloud())
        QSKIP("no voice installed");
    auto *text = window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    text->setPlainText(QStringLiteral("Una frase curta."));
    auto *speak = window->findChild<QPushButton *>(QStringLiteral("speakButton"));
    auto *stop = window->findChild<QPushButton *>(QStringLiteral("stopButton"));
    speak->setFocus();
    // The recorder below must start with Read already focused, or that first step would be in its
    // list.
    QTRY_VERIFY(speak->hasFocus());

    FocusRecorder recorder;
    QTest::keyClick(speak, Qt::Key_Space);
    // Looked at right after the key press, so reading has to start within it. Where it cannot, the
    // rest would prove nothing.
    if (!window->readAloud()->isReading())
        QSKIP("reading did not start: run under scripts/test-env.sh");
    // Straight to Stop: no other control takes the focus on the way.
    QVERIFY(stop->hasFocus());
    // The full list matters, not just where the focus is now: a stop at another control on the way
    // would be read aloud and would show here as an extra entry.
    QCOMPARE(recorder.focused, QList<QWidget *>{stop});

    // Read to its end: back to Read.
    QTRY_VERIFY_WITH_TIMEOUT(!window->readAloud()->isReading(), 60000);
    QVERIFY(speak->hasFocus());
    QCOMPARE(recorder.focused, (QList<QWidget *>{stop, speak}));

    // Stopped with Stop: back to Read as well.
    QTest::keyClick(speak, Qt::Key_Space);
    QVERIFY(stop->hasFocus());
    // Space on Stop ends the reading by hand. The focus must return just as it did when the text
    // ran out.
    QTest::keyClick(stop, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!window->readAloud()->isReading(), 60000);
    QVERIFY(speak->hasFocus());
}

void TestAccessibility::voiceSuggestionsAreAnnounced_data()
{
    QTest::addColumn<QString>("typed");
    // Whether the last letter leaves one suggestion (the singular).
    QTest::addColumn<bool>("single");
    // Many voices hold an "e", fewer "en", and so on.
    QTest::newRow("narrowing to several") << QStringLiteral("engl") << false;
    // eSpeak NG has one Welsh voice.
    QTest::newRow("narrowing to one") << QStringLiteral("welsh") << true;
}

void TestAccessibility::voiceSuggestionsAreAnnounced()
{
    QFETCH(QString, typed);
    QFETCH(bool, single);
    // The expected texts are Catalan, so the catalogue is installed before the window is made.
    const CatalanTexts catalan;
    auto window = shownWindow();
    auto *box = window->findChild<QComboBox *>(QStringLiteral("voiceCombo"));
    // With fewer than two voices no letter could change the number of suggestions.
    if (box->count() < 2)
        QSKIP("fewer than two voices installed");
    Announcements announced(window.get());
    box->lineEdit()->setFocus();
    QTRY_VERIFY(box->lineEdit()->hasFocus());
    box->lineEdit()->clear();
    QAbstractItemView *list = box->completer()->popup();
    // The numbers the list went through, leaving out repeats in a row: 40, 12, 12, 3 is kept as
    // 40, 12, 3. That is exactly when an announcement is due.
    QStringList counts;
    for (const QChar letter : typed) {
        // Typed one letter at a time, because each letter may bring its own announcement.
        QTest::keyClicks(box->lineEdit(), QString(letter));
        QTRY_VERIFY(list->isVisible());
        const QString count = QString::number(list->model()->rowCount());
        if (counts.isEmpty() || counts.constLast() != count)
            counts.append(count);
    }
    QVERIFY2(counts.size() > 1, "the letters typed did not narrow the list");
    // Makes sure the row tests what it says, the singular or the plural, with the voices installed
    // on this machine.
    QCOMPARE(counts.constLast() == QStringLiteral("1"), single);
    // The list appearing is said with how many it offers, and again each
    // time a letter changes that number; the same number is not said twice.
    QStringList expected;
    // 3 becomes "3 suggeriments" and 1 becomes "1 suggeriment".
    for (const QString &count : std::as_const(counts))
        expected.append(count == QStringLiteral("1") ? QStringLiteral("1 suggeriment")
                                                     : count + QStringLiteral(" suggeriments"));
    QCOMPARE(announced.said, expected);

    // Enter on a suggestion says the voice taken, once the list is gone.
    QTest::keyClick(list, Qt::Key_Down);
    // Read before Enter, since the list closes then and its current entry may no longer be there
    // to ask.
    const QString chosen = list->currentIndex().data().toString();
    QVERIFY(chosen.contains(typed, Qt::CaseInsensitive));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    // This one is waited for, as it may come some time after the list has gone.
    QTRY_COMPARE(announced.said.size(), expected.size() + 1);
    QCOMPARE(announced.said.last(), chosen);
    QCOMPARE(box->currentText(), chosen);
}

void TestAccessibility::pronunciationTableForAScreenReader()
{
    const CatalanTexts catalan;
    PronunciationDialog dialog(nullptr);
    dialog.setRules({PronunciationRule{}});
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("rulesTable"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    QCOMPARE(iface->text(QAccessible::Name), dialog.windowTitle());
    // Two empty texts would be equal as well, so the name is also checked not to be empty.
    QVERIFY(!iface->text(QAccessible::Name).isEmpty());
    // The language box is named by its column.
    auto *language = qobject_cast<QComboBox *>(table->cellWidget(0, 4));
    QVERIFY(language);
    QCOMPARE(QAccessible::queryAccessibleInterface(language)->text(QAccessible::Description),
             QStringLiteral("Llengua"));
}

void TestAccessibility::pronunciationCheckBoxSaysItsState()
{
    const CatalanTexts catalan;
    PronunciationDialog dialog(nullptr);
    PronunciationRule rule;
    rule.match = QStringLiteral("Sr.");
    rule.replacement = QStringLiteral("senyor");
    // Sets one of the two boxes and leaves the other, so both wordings are seen in the same row.
    rule.wholeWord = true;
    dialog.setRules({rule});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("rulesTable"));
    QTableWidgetItem *word = table->item(0, 2);
    QTableWidgetItem *regex = table->item(0, 3);
    // The text a screen reader gets for the cell joins the column's heading and the state, as the
    // box alone would say neither.
    QCOMPARE(word->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Paraula sencera marcat"));
    QCOMPARE(regex->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Expressió regular no marcat"));

    // Space toggles it, and the new state is said.
    Announcements announced(&dialog);
    table->setFocus();
    // Space acts on the current cell, so the cell is chosen and the table focused before the key
    // is sent.
    table->setCurrentItem(regex);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(regex->checkState(), Qt::Checked);
    QCOMPARE(regex->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Expressió regular marcat"));
    // The state is checked in three places: the box, the text of the cell and the announcement. A
    // toggle that updates only the first would leave the listener with the old state.
    QCOMPARE(announced.said, QStringList{QStringLiteral("Expressió regular marcat")});
}

void TestAccessibility::pronunciationTabLeavesTheTable()
{
    PronunciationDialog dialog(nullptr);
    // With two rows there are further cells for Tab to move to, so leaving the table is a real
    // choice.
    dialog.setRules({PronunciationRule{}, PronunciationRule{}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("rulesTable"));
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!table->hasFocus());
    // The current cell has not moved, so Tab went out of the table and not along the row.
    QCOMPARE(table->currentColumn(), 0);
    // The arrows still go through the cells.
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->currentColumn(), 1);
}

void TestAccessibility::pronunciationNewRuleIsAnnounced()
{
    const CatalanTexts catalan;
    PronunciationDialog dialog(nullptr);
    // Starts empty so that the rule added is number 1 of 1. The count in the text must already
    // include it.
    dialog.setRules({});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Announcements announced(&dialog);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addButton")), Qt::LeftButton);
    QCOMPARE(announced.said, QStringList{QStringLiteral("Regla nova 1 de 1: Text")});
}

void TestAccessibility::pronunciationChangedTableAsksBeforeClosing_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("answer");
    // How often the user must be asked: never for a table left as it was, once for a changed one.
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged: no question") << false << false << 0 << true;
    QTest::newRow("changed, no: stays open") << true << false << 1 << false;
    QTest::newRow("changed, yes: thrown away") << true << true << 1 << true;
}

void TestAccessibility::pronunciationChangedTableAsksBeforeClosing()
{
    QFETCH(bool, changed);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    // Set before Escape is sent, because the hook answers at once from this member.
    m_answer = answer;
    PronunciationRule rule;
    rule.match = QStringLiteral("km");
    rule.replacement = QStringLiteral("quilòmetres");
    PronunciationDialog dialog(nullptr);
    dialog.setRules({rule});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Only the replacement is altered, after the dialog has been given its rules, so there is a
    // difference from what it started with.
    if (changed)
        dialog.findChild<QTableWidget *>(QStringLiteral("rulesTable"))
            ->item(0, 1)
            ->setText(QStringLiteral("kilòmetres"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Escape is how a dialog is left by keyboard. With the hook answering there is nothing to wait
    // for, so the results are checked straight away.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(m_questions.size(), questions);
    QCOMPARE(!dialog.isVisible(), closed);
    // A refused closing must not tell listeners that the dialog was rejected, and an accepted one
    // must do so exactly once.
    QCOMPARE(rejected.size(), closed ? 1 : 0);
}

int main(int argc, char **argv)
{
    // Runs on the program's own application class instead of the plain one that Qt Test's macros
    // would make.
    VeltranoApplication app(argc, argv);
    // Each test closes its last window. Without this, that would ask the application to quit while
    // later tests still need its event loop.
    app.setQuitOnLastWindowClosed(false);
    TestAccessibility test;
    // The exit code is the number of failed tests, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
