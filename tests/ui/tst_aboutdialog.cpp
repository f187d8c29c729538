// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/coretranslator.h"
#include "ui/aboutdialog.h"
#include "ui/interfacelanguages.h"
#include "ui/progresswindow.h"
#include "ui/projectinfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using veltrano::AboutDialog;
using veltrano::ProgressWindow;

namespace {

// Drives the About dialog with mouse clicks, key presses and timer ticks, and the conversion
// progress window through its setters, then checks what each shows by looking controls up by
// object name. The helpers boil the controls' hidden flags down to strings and booleans that a
// test can compare. Each test builds its own window, so no window state passes between tests; only
// the list of opened addresses is shared, and it is emptied around each test. The list below is in
// the dialog's cycle order, and fourClicksReturnToFirstPicture indexes into it, so its order
// matters.
const QStringList lowerPictures = {QStringLiteral("quelvoImage"), QStringLiteral("zumbelImage"),
                                   QStringLiteral("intelligenceImage"),
                                   QStringLiteral("lirenaImage")};

// A control's own "shown" flag, independent of its panel or the dialog.
bool shown(const AboutDialog &box, const QString &name)
{
    // isHidden() stays false for a child that was not hidden itself, even before the dialog is
    // shown; isVisible() would be false there. An unknown name also gives false, so a check that
    // something is hidden passes for a control that does not exist.
    auto *widget = box.findChild<QWidget *>(name);
    return widget && !widget->isHidden();
}

QWidget *control(const AboutDialog &box, const QString &name)
{
    // The strict lookup: a wrong name ends the whole test program with a message, so callers can
    // use the pointer without testing it.
    auto *widget = box.findChild<QWidget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// The one lower picture that is shown, or a list of them when the rule of
// exactly one is broken.
QString shownPicture(const AboutDialog &box)
{
    QStringList names;
    for (const QString &name : lowerPictures)
        if (shown(box, name))
            names << name;
    // Comparing with one name fails both when nothing is shown, which gives an empty string, and
    // when two are, which gives something like "quelvoImage,zumbelImage".
    return names.join(u',');
}

QString shownIcon(const AboutDialog &box)
{
    // Same rule as for the lower pictures: exactly one of the two icons should come back.
    QStringList names;
    for (const QString &name : {QStringLiteral("earImage"), QStringLiteral("computerImage")})
        if (shown(box, name))
            names << name;
    return names.join(u',');
}

bool clownView(const AboutDialog &box)
{
    // Not the plain opposite of panelsView(): with, say, the clown and one panel both shown, both
    // functions return false. That is why tests check the view they expect and do not just negate
    // the other.
    return shown(box, QStringLiteral("clownImage")) && !shown(box, QStringLiteral("upperPanel")) &&
           !shown(box, QStringLiteral("lowerPanel"));
}

bool panelsView(const AboutDialog &box)
{
    return !shown(box, QStringLiteral("clownImage")) && shown(box, QStringLiteral("upperPanel")) &&
           shown(box, QStringLiteral("lowerPanel"));
}

// Clicks the dialog's window at a point given in a control's own coordinates,
// so Qt has to find the receiver under the mouse as it does for a user.
void clickAt(AboutDialog &box, const QString &name, QPoint local)
{
    const QPoint point = control(box, name)->mapTo(&box, local);
    // windowHandle() is null until the dialog has a native window, so the box must have been shown
    // before any click helper is used.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void clickCentre(AboutDialog &box, const QString &name)
{
    clickAt(box, name, control(box, name)->rect().center());
}

} // namespace

// Qt Test runs the private slots in the order declared here. initTestCase, init and cleanup are
// recognised by name and are not tests, and a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsHiddenWithQuelvoAndEar();
    void artworkIsDrawn();
    void quotesHoldSixBlocks();
    void clickRouting_data();
    void clickRouting();
    void quotesCoverLowerPanel();
    void inteligenciaCoversLowerPanel();
    void fourClicksReturnToFirstPicture_data();
    void fourClicksReturnToFirstPicture();
    void doubleClickStepsTwice();
    void timerStepsPictureAndBlinksIcon();
    void timerStepsUnderClownAndQuotes();
    void clownReturnsPanelsAsTimerLeftThem();
    void enterClosesEscDoesNot();
    void closeBoxClosesAndStopsTimer();
    void stateKeptAcrossOpenings();
    void splashHidesButtonAndTimer();
    void workingWindowShowsAConversion();

private:
    // The folder is deleted with this object, so it has to be a member to last through all the
    // tests.
    QTemporaryDir m_home;
    // Filled by the AboutDialog::openUrl hook set in initTestCase().
    QList<QUrl> m_opened;
};

// Runs once before the first test; if a check fails here, Qt Test runs none of the tests. The
// Catalan strings compared further down depend on the translators installed here.
void TestAboutDialog::initTestCase()
{
    // The window's and the conversion's texts as the Catalan window shows
    // them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    QVERIFY(veltrano::installCoreTranslator(QStringLiteral("ca")));
    QVERIFY(m_home.isValid());
    // Set before any dialog is built, so settings and data looked up through the XDG variables
    // land in the temporary folder and not in the user's home.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    // The hook is shared by all dialogs and stays in place for the whole run. It only records the
    // address, so a click on a link can be counted without opening anything.
    AboutDialog::openUrl = [this](const QUrl &url) { m_opened << url; };
}

void TestAboutDialog::init()
{
    // Called before each test and also before each data row, so the number of opened addresses in
    // clickRouting() starts at 0 for every row.
    m_opened.clear();
}

void TestAboutDialog::cleanup()
{
    m_opened.clear();
}

// Checks the state straight after construction. The dialog is never shown here, which works
// because the view helpers read each control's own flag.
void TestAboutDialog::startsHiddenWithQuelvoAndEar()
{
    AboutDialog box;
    QVERIFY(!box.isVisible());
    QCOMPARE(box.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Crèdits de Veltrano"));
    QCOMPARE(box.size(), QSize(305, 385));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog. The click points in
    // the other tests rely on that fixed layout.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!box.isTimerActive());
    QCOMPARE(box.pictureTimer()->interval(), 3500);
    QCOMPARE(shownPicture(box), QStringLiteral("quelvoImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("earImage"));
    QVERIFY(panelsView(box));
    QVERIFY(!shown(box, QStringLiteral("quotesEdit")));
    QVERIFY(box.findChild<QPlainTextEdit *>(QStringLiteral("quotesEdit"))->isReadOnly());
    QVERIFY(box.okButton()->isDefault());
    QCOMPARE(box.okButton()->text(), QStringLiteral("D'acord"));
    QVERIFY(!box.okButton()->icon().isNull());
}

void TestAboutDialog::artworkIsDrawn()
{
    // Each picture must come out of the resources at its own size and with
    // something painted on it.
    AboutDialog box;
    const QList<std::pair<QString, QSize>> pictures = {
        {QStringLiteral("titleImage"), {200, 50}},
        {QStringLiteral("earImage"), {39, 33}},
        {QStringLiteral("computerImage"), {32, 32}},
        {QStringLiteral("quelvoImage"), {226, 131}},
        {QStringLiteral("zumbelImage"), {226, 131}},
        {QStringLiteral("lirenaImage"), {150, 125}},
        {QStringLiteral("intelligenceImage"), {242, 131}},
        {QStringLiteral("clownImage"), {172, 338}}};
    for (const auto &[name, size] : pictures) {
        const QPixmap pixmap = box.findChild<QLabel *>(name)->pixmap();
        QVERIFY2(!pixmap.isNull(), qPrintable(name));
        // Compares the size after dividing by the pixel ratio, so a title picture stored as
        // 400x100 pixels at ratio 2 still counts as 200x50.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
        const QImage image = pixmap.toImage();
        // Counts the pixels that are not fully transparent; the comparison adds 1 or 0 for each.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // More than a tenth of the pixels must be painted. For a 200x50 title at ratio 1 that is
        // more than 1000 of 10000.
        QVERIFY2(painted > image.width() * image.height() / 10, qPrintable(name));
    }
}

void TestAboutDialog::quotesHoldSixBlocks()
{
    AboutDialog box;
    const QStringList lines =
        box.findChild<QPlainTextEdit *>(QStringLiteral("quotesEdit"))->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 59);
    // Blocks are parted by: blank, two rules of 31 dashes, blank.
    const QString rule(31, u'-');
    QStringList blocks;
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == rule) {
            // For the first rule of a pair the next line is also a rule, so the line before must
            // be blank; for the second rule the line after must be blank. value() returns an empty
            // string outside the list, so the ends need no range check.
            QCOMPARE(lines.value(i + 1) == rule ? lines.value(i - 1) : lines.value(i + 1),
                     QString());
            continue;
        }
        if (lines[i].isEmpty()) {
            // A separator has a blank line on each side. The first one stores the finished block;
            // at the second one nothing has been collected, so no empty block is added. A blank
            // line inside a quotation would split it and push the count above 6.
            if (!current.isEmpty())
                blocks << current;
            current.clear();
            continue;
        }
        current += lines[i] + u'\n';
    }
    // No separator follows the last block, so it is added after the loop. A trailing blank line in
    // the text would make this an extra, empty block.
    blocks << current;
    QCOMPARE(blocks.size(), 6);
    // Six blocks have five separators between them, with two rules each.
    QCOMPARE(lines.count(rule), 10);
    QVERIFY(blocks[4].contains(QStringLiteral("Zumbel")));
    QVERIFY(blocks[5].contains(QStringLiteral("Anónimo")));
}

void TestAboutDialog::clickRouting_data()
{
    // Column names and types must match the QFETCH lines in clickRouting(). The first two say
    // where to click; the rest are the expected clown view, quotes flag, number of opened
    // addresses and lower picture.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("clown");
    QTest::addColumn<bool>("quotes");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("picture");

    const QString quelvo = QStringLiteral("quelvoImage");
    // Points are in the named control's coordinates.
    QTest::newRow("title picture")
        << "titleImage" << QPoint(100, 25) << true << false << 0 << quelvo;
    QTest::newRow("title over product name")
        << "upperPanel" << QPoint(150, 30) << true << false << 0 << quelvo;
    // This row and the next four pin the edge of the area that opens the web address. At x=150 a
    // click at y=2 opens it, while y=5 brings the clown; at y=3 the point x=70 is already too far
    // left.
    QTest::newRow("product name top row")
        << "upperPanel" << QPoint(150, 2) << false << false << 1 << quelvo;
    QTest::newRow("product name third row")
        << "upperPanel" << QPoint(264, 4) << false << false << 1 << quelvo;
    QTest::newRow("first row of title")
        << "upperPanel" << QPoint(150, 5) << true << false << 0 << quelvo;
    QTest::newRow("title left of product name")
        << "upperPanel" << QPoint(70, 3) << true << false << 0 << quelvo;
    QTest::newRow("version") << "versionLabel" << QPoint(130, 8) << true << false << 0 << quelvo;
    QTest::newRow("copyright left end")
        << "copyrightLabel" << QPoint(1, 8) << false << false << 1 << quelvo;
    QTest::newRow("copyright right end")
        << "copyrightLabel" << QPoint(211, 15) << false << false << 1 << quelvo;
    // This row and the next two expect nothing to change: these controls take the click without
    // passing it to the panel or background beneath.
    QTest::newRow("motto") << "commentsLabel" << QPoint(20, 10) << false << false << 0 << quelvo;
    QTest::newRow("bevel") << "bevel" << QPoint(1, 1) << false << false << 0 << quelvo;
    QTest::newRow("ear icon") << "earImage" << QPoint(16, 16) << false << false << 0 << quelvo;
    QTest::newRow("bare upper panel left")
        << "upperPanel" << QPoint(5, 100) << true << false << 0 << quelvo;
    QTest::newRow("bare upper panel right")
        << "upperPanel" << QPoint(268, 140) << true << false << 0 << quelvo;
    QTest::newRow("background corner")
        << "AboutDialog" << QPoint(4, 4) << false << true << 0 << quelvo;
    // A hidden clown must not catch the click; the background has to get it and toggle the quotes.
    QTest::newRow("background where hidden clown lies")
        << "AboutDialog" << QPoint(150, 172) << false << true << 0 << quelvo;
    QTest::newRow("background beside button")
        << "AboutDialog" << QPoint(20, 365) << false << true << 0 << quelvo;
    QTest::newRow("bare lower panel")
        << "lowerPanel" << QPoint(5, 5) << false << true << 0 << quelvo;
    QTest::newRow("bare lower panel bottom")
        << "lowerPanel" << QPoint(260, 155) << false << true << 0 << quelvo;
    QTest::newRow("project logo") << "quelvoImage" << QPoint(113, 65) << false << false << 0
                                  << "zumbelImage";
    // Together with the bare panel row at (5, 5), this fixes where the logo sits: (24, 16) already
    // steps the picture, while (5, 5) still toggles the quotes.
    QTest::newRow("project logo corner")
        << "lowerPanel" << QPoint(24, 16) << false << false << 0 << "zumbelImage";
}

void TestAboutDialog::clickRouting()
{
    QFETCH(QString, control);
    QFETCH(QPoint, point);
    QFETCH(bool, clown);
    QFETCH(bool, quotes);
    QFETCH(int, opened);
    QFETCH(QString, picture);

    // A new dialog for each row, so every row starts from the ear icon, the first picture, the
    // panels and no quotes.
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // findChild() searches only below the dialog, so control() would not find the dialog itself.
    // Its points are already in window coordinates and need no mapping.
    if (control == u"AboutDialog")
        QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    else
        clickAt(box, control, point);

    QCOMPARE(clownView(box), clown);
    if (!clown)
        QVERIFY(panelsView(box));
    QCOMPARE(shown(box, QStringLiteral("quotesEdit")), quotes);
    QCOMPARE(m_opened.size(), opened);
    // first() must not be called on an empty list, which is the normal case for rows that open
    // nothing.
    if (opened)
        QCOMPARE(m_opened.first(), QUrl(QString::fromUtf8(veltrano::projectinfo::webAddress)));
    QCOMPARE(shownPicture(box), picture);
    // A click may step the picture but leaves the icon alone; only the timer changes it.
    QCOMPARE(shownIcon(box), QStringLiteral("earImage"));
    QVERIFY(box.isVisible());
}

void TestAboutDialog::quotesCoverLowerPanel()
{
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // (4, 4) is bare background, where each click toggles the quotes.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(shown(box, QStringLiteral("quotesEdit")));

    // Neither the picture beneath nor the bare panel can be reached.
    clickCentre(box, QStringLiteral("quelvoImage"));
    clickAt(box, QStringLiteral("lowerPanel"), QPoint(5, 5));
    // A click that got through would be seen here: the bare panel would have toggled the quotes
    // off, and the logo would have stepped to the next picture.
    QVERIFY(shown(box, QStringLiteral("quotesEdit")));
    QCOMPARE(shownPicture(box), QStringLiteral("quelvoImage"));

    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(!shown(box, QStringLiteral("quotesEdit")));
}

void TestAboutDialog::inteligenciaCoversLowerPanel()
{
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Each click has to name the picture showing at that moment, so these two lines follow the
    // cycle order.
    clickCentre(box, QStringLiteral("quelvoImage"));
    clickCentre(box, QStringLiteral("zumbelImage"));
    QCOMPARE(shownPicture(box), QStringLiteral("intelligenceImage"));

    // A corner of the panel, outside the other pictures' place, still steps on.
    clickAt(box, QStringLiteral("lowerPanel"), QPoint(3, 3));
    QCOMPARE(shownPicture(box), QStringLiteral("lirenaImage"));
    // With the first logo showing, a click this near the corner toggles the quotes, so the flag is
    // checked as well as the picture.
    QVERIFY(!shown(box, QStringLiteral("quotesEdit")));
}

void TestAboutDialog::fourClicksReturnToFirstPicture_data()
{
    QTest::addColumn<int>("startClicks");
    // The number is how many clicks to make before the test proper, and so also the index in
    // lowerPictures of the picture to start from.
    QTest::newRow("from project logo") << 0;
    QTest::newRow("from partner logo") << 1;
    QTest::newRow("from quotation") << 2;
    QTest::newRow("from dedication") << 3;
}

void TestAboutDialog::fourClicksReturnToFirstPicture()
{
    QFETCH(int, startClicks);
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Clicks at a fixed point of the panel instead of on a named picture, because whichever
    // picture is showing covers that point.
    for (int i = 0; i < startClicks; ++i)
        clickAt(box, QStringLiteral("lowerPanel"), QPoint(136, 80));
    const QString before = shownPicture(box);
    QCOMPARE(before, lowerPictures.at(startClicks));

    // Cycle order: Quelvo, Zumbel, Inteligencia, Lirena, back to Quelvo.
    for (int i = 1; i <= 4; ++i) {
        clickAt(box, QStringLiteral("lowerPanel"), QPoint(136, 80));
        // Starting from 3 (lirenaImage), the expected indexes are 4 % 4 = 0, then 1, 2 and 3,
        // which is the starting picture again.
        QCOMPARE(shownPicture(box), lowerPictures.at((startClicks + i) % 4));
    }
    QCOMPARE(shownPicture(box), before);
}

void TestAboutDialog::doubleClickStepsTwice()
{
    // A quick second click is a click too, not lost to the panel beneath.
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint point = control(box, QStringLiteral("quelvoImage"))->mapTo(&box, QPoint(100, 60));
    // Qt delivers the second press of a double click as a separate kind of event. Both must count,
    // taking quelvoImage past zumbelImage to intelligenceImage; a second click that reached the
    // panel could toggle the quotes instead.
    QTest::mouseDClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(shownPicture(box), QStringLiteral("intelligenceImage"));
    QVERIFY(!shown(box, QStringLiteral("quotesEdit")));
}

void TestAboutDialog::timerStepsPictureAndBlinksIcon()
{
    AboutDialog box;
    // Shortened from the normal 3500 ms so that four ticks take a fraction of a second. Setting
    // the interval must not start the timer; showing the dialog does.
    box.setTimerInterval(30);
    QVERIFY(!box.isTimerActive());
    box.show();
    QVERIFY(box.isTimerActive());
    QCOMPARE(shownPicture(box), QStringLiteral("quelvoImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("earImage"));

    QSignalSpy ticks(box.pictureTimer(), &QTimer::timeout);
    // wait() runs the event loop until the next timeout signal and returns false if none arrives
    // in time, so each check below follows one more tick.
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("zumbelImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("computerImage"));
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("intelligenceImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("earImage"));
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("lirenaImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("computerImage"));
    QVERIFY(ticks.wait());
    // The icon repeats every two ticks and the picture every four, so the fourth tick brings both
    // back to where they began.
    QCOMPARE(shownPicture(box), QStringLiteral("quelvoImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("earImage"));
    box.close();
}

void TestAboutDialog::timerStepsUnderClownAndQuotes()
{
    AboutDialog box;
    box.setTimerInterval(30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Quotes first, then the clown: the title picture goes away with the panels, so the clown has
    // to come last.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    clickCentre(box, QStringLiteral("titleImage"));
    QVERIFY(clownView(box));
    // The clown hides the panels but leaves the quotes' own flag set, so they are back when the
    // panels return.
    QVERIFY(shown(box, QStringLiteral("quotesEdit")));

    QSignalSpy ticks(box.pictureTimer(), &QTimer::timeout);
    // Nothing visible changes under the clown, so the step can only be seen through the controls'
    // own flags.
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("zumbelImage"));
    QCOMPARE(shownIcon(box), QStringLiteral("computerImage"));
    box.close();
}

void TestAboutDialog::clownReturnsPanelsAsTimerLeftThem()
{
    AboutDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    clickCentre(box, QStringLiteral("versionLabel"));
    QVERIFY(clownView(box));
    // The clown stands where the panels were; a click on it brings them back.
    clickAt(box, QStringLiteral("clownImage"), QPoint(86, 100));
    QVERIFY(panelsView(box));
    QVERIFY(shown(box, QStringLiteral("quotesEdit")));
    QCOMPARE(shownPicture(box), QStringLiteral("quelvoImage"));

    // Beside the clown is background: it toggles the quotes, not the view.
    clickCentre(box, QStringLiteral("titleImage"));
    // The quotes were switched on at the start and stayed on through both view changes, so this
    // one background click turns them off.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 200));
    QVERIFY(clownView(box));
    QVERIFY(!shown(box, QStringLiteral("quotesEdit")));
}

void TestAboutDialog::enterClosesEscDoesNot()
{
    AboutDialog box;
    bool openAfterEsc = false;
    bool timerWhileOpen = false;
    QWidget *focused = nullptr;
    // exec() blocks, so the steps are queued to run once its event loop has started. Results go
    // into variables and are checked afterwards, because a failed check inside the lambda would
    // leave only the lambda and not the test.
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowActive(&box)) {
            focused = QApplication::focusWidget();
            timerWhileOpen = box.isTimerActive();
            // QDialog normally closes on Esc; this dialog has to stay open, and only the Return
            // key sent next may close it.
            QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
            openAfterEsc = box.isVisible();
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        }
        // Keeps the test from hanging in exec() when a step failed. -1 is neither Accepted nor
        // Rejected, so the result check then fails.
        if (box.isVisible())
            box.done(-1);
    });
    const int result = box.exec();
    QCOMPARE(focused, box.okButton());
    QVERIFY(timerWhileOpen);
    QVERIFY(openAfterEsc);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
    QVERIFY(!box.isTimerActive());
}

void TestAboutDialog::closeBoxClosesAndStopsTimer()
{
    AboutDialog box;
    bool closed = false;
    QTimer::singleShot(0, &box, [&] {
        // close() takes the same path as the window's close box. Unlike Esc it must work, and it
        // ends exec() with Rejected.
        closed = box.close();
        if (box.isVisible())
            box.done(-1);
    });
    const int result = box.exec();
    QVERIFY(closed);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!box.isTimerActive());
}

void TestAboutDialog::stateKeptAcrossOpenings()
{
    AboutDialog box;
    // The picture is stepped before the clown appears, because the clown hides it. The last click
    // shows that the button still works in the clown view.
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box)) {
            clickCentre(box, QStringLiteral("quelvoImage"));
            clickCentre(box, QStringLiteral("titleImage"));
            clickCentre(box, QStringLiteral("okButton"));
        }
        if (box.isVisible())
            box.done(-1);
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(!box.isTimerActive());

    bool clownAtOpening = false;
    bool timerAtOpening = false;
    bool panelsAfterClick = false;
    QString pictureAfterClick;
    // Opens the same dialog object again: the clown must still be there and the timer must be
    // running again before anything is clicked.
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box)) {
            clownAtOpening = clownView(box);
            timerAtOpening = box.isTimerActive();
            clickCentre(box, QStringLiteral("clownImage"));
            panelsAfterClick = panelsView(box);
            pictureAfterClick = shownPicture(box);
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        }
        if (box.isVisible())
            box.done(-1);
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QVERIFY(clownAtOpening);
    QVERIFY(timerAtOpening);
    QVERIFY(panelsAfterClick);
    // One click in the first opening moved quelvoImage to zumbelImage. The timer's normal 3500 ms
    // interval is kept, so no tick is expected to add a step.
    QCOMPARE(pictureAfterClick, QStringLiteral("zumbelImage"));
    QVERIFY(!box.isTimerActive());
}

void TestAboutDialog::splashHidesButtonAndTimer()
{
    AboutDialog box;
    const int fullHeight = box.height();
    box.beginSplash();
    QVERIFY(box.isVisible());
    QVERIFY(box.okButton()->isHidden());
    // The space of the hidden button is cut off, so 385 becomes 357.
    QCOMPARE(box.height(), fullHeight - 28);
    // Showing the dialog normally starts the timer; the splash must not.
    QVERIFY(!box.isTimerActive());
    // The dialog answers clicks during the splash.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    clickCentre(box, QStringLiteral("quelvoImage"));
    QCOMPARE(shownPicture(box), QStringLiteral("zumbelImage"));

    box.endSplash();
    QVERIFY(!box.isVisible());
    QCOMPARE(box.height(), fullHeight);
    // The dialog is closed at this point, so only the button's own flag can be tested; isVisible()
    // would be false whatever endSplash() did.
    QVERIFY(!box.okButton()->isHidden());
    QVERIFY(!box.isTimerActive());

    // Opened afterwards: full height, button, timer running.
    bool timerRuns = false;
    QSize size;
    bool buttonVisible = false;
    // Reads the state while the dialog is open and only then accepts it, since closing stops the
    // timer and hides the button.
    QTimer::singleShot(0, &box, [&] {
        timerRuns = box.isTimerActive();
        size = box.size();
        buttonVisible = box.okButton()->isVisible();
        box.accept();
    });
    box.exec();
    QVERIFY(timerRuns);
    QCOMPARE(size, QSize(305, 385));
    QVERIFY(buttonVisible);
}

void TestAboutDialog::workingWindowShowsAConversion()
{
    ProgressWindow form;
    QCOMPARE(form.objectName(), QStringLiteral("ProgressWindow"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Veltrano -  Treballant"));
    QVERIFY(!form.isVisible());
    // begin() both sets the name and shows the window; no separate show() is needed.
    form.begin(QStringLiteral("llibre"));
    QVERIFY(form.isVisible());
    // The piece index counts from 0 and the label from 1, so (2, 7) reads as 3 of 7.
    form.setPiece(2, 7);
    form.setCharacters(25000, 100000);
    // The labels show only file names, so the folders given here and in the waiting list must not
    // appear in the text.
    form.setFile(QStringLiteral("/tmp/llibre/llibre0003.mp3"));
    form.setWaiting({QStringLiteral("/a/conte.veltrano"), QStringLiteral("/b/poema.veltrano")});
    auto label = [&form](const char *name) {
        return form.findChild<QLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(label("nameLabel"), QString::fromUtf8("Convertint «llibre»"));
    QCOMPARE(label("pieceLabel"), QString::fromUtf8("Peça 3 de 7"));
    QCOMPARE(label("fileLabel"), QString::fromUtf8("S'està escrivint: llibre0003.mp3"));
    QCOMPARE(label("waitingLabel"), QString::fromUtf8("En espera: conte.veltrano, poema.veltrano"));
    auto *bar = form.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    // 25000 of 100000 characters is a quarter. Comparing four times the value with the maximum
    // tests that share without fixing the bar's scale.
    QCOMPARE(bar->value() * 4, bar->maximum());
    QCOMPARE(bar->accessibleName(), QString::fromUtf8("Progrés de la conversió"));
    auto *cancel = form.findChild<QPushButton *>(QStringLiteral("cancelButton"));
    QCOMPARE(cancel->text(), QString::fromUtf8("Cancel·la"));

    // Esc asks once; the window stays until the conversion has stopped.
    QSignalSpy asked(&form, &ProgressWindow::cancelRequested);
    QTest::keyClick(&form, Qt::Key_Escape);
    // A second request by another route: Esc and the button together must give one cancelRequested
    // signal.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QVERIFY(form.isVisible());
    // Only finish() hides the window; the label keeps its closing text and can still be read
    // afterwards.
    form.finish();
    QVERIFY(!form.isVisible());
    QCOMPARE(label("pieceLabel"), QString::fromUtf8("La conversió ha acabat."));
}

// Creates the application object, runs the test class and returns the result. The moc include
// below is needed because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestAboutDialog)
#include "tst_aboutdialog.moc"
