/*
 * Drives the about dialog with mouse clicks, keys and timer ticks, then works out its state from
 * which child widgets are hidden. The helpers turn those flags into a few answers: clown or
 * panels, which lower picture, which icon. Each test builds its own dialog, so no view state
 * passes from one to the next; the hook for opening addresses is shared by all dialogs and records
 * into m_opened, which is emptied around each test. The last test looks at a separate working
 * window, which is built but not shown.
 */
#include "ui/aboutbox.h"
#include "ui/forminformacio.h"
#include "ui/projectinfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using veltrano::TAboutBox;
using veltrano::TFormInformacio;

namespace {

// The order is that of the click cycle: fourClicksReturnToFirstPicture() uses the index as the
// number of steps from the first picture.
const QStringList lowerPictures = {QStringLiteral("ImageQuelvo"), QStringLiteral("ImageZumbel"),
                                   QStringLiteral("ImageInteligencia"),
                                   QStringLiteral("ImageLirena")};

// A control's own "shown" flag, independent of its panel or the dialog.
bool shown(const TAboutBox &box, const QString &name)
{
    auto *widget = box.findChild<QWidget *>(name);
    // isVisible() would be false for every control while the dialog is closed, so the tests could
    // not read its state then. A control that does not exist counts as not shown.
    return widget && !widget->isHidden();
}

// Ends the whole test program when the name is unknown, so callers can use the result without a
// null check.
QWidget *control(const TAboutBox &box, const QString &name)
{
    auto *widget = box.findChild<QWidget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// The one lower picture that is shown, or a list of them when the rule of
// exactly one is broken.
QString shownPicture(const TAboutBox &box)
{
    QStringList names;
    for (const QString &name : lowerPictures)
        if (shown(box, name))
            names << name;
    // Two shown pictures give "ImageQuelvo,ImageZumbel" and none gives an empty string, so
    // comparing with a single name fails in both cases.
    return names.join(u',');
}

QString shownIcon(const TAboutBox &box)
{
    QStringList names;
    for (const QString &name : {QStringLiteral("ImageOrella"), QStringLiteral("ImageOrdinador")})
        if (shown(box, name))
            names << name;
    return names.join(u',');
}

// A half-switched dialog, such as the clown with one panel still shown, makes both this and
// panelsView() false. That is why a test that expects no clown checks panelsView() as well.
bool clownView(const TAboutBox &box)
{
    return shown(box, QStringLiteral("ImagePallassoTrovi")) &&
           !shown(box, QStringLiteral("Panel1")) && !shown(box, QStringLiteral("Panel2"));
}

bool panelsView(const TAboutBox &box)
{
    return !shown(box, QStringLiteral("ImagePallassoTrovi")) &&
           shown(box, QStringLiteral("Panel1")) && shown(box, QStringLiteral("Panel2"));
}

// Clicks the dialog's window at a point given in a control's own coordinates,
// so Qt has to find the receiver under the mouse as it does for a user.
void clickAt(TAboutBox &box, const QString &name, QPoint local)
{
    const QPoint point = control(box, name)->mapTo(&box, local);
    // The dialog must have been shown before this, because windowHandle() is null until the native
    // window exists.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

void clickCentre(TAboutBox &box, const QString &name)
{
    clickAt(box, name, control(box, name)->rect().center());
}

} // namespace

// Qt Test runs the private slots in the order declared here, with init() and cleanup() around each
// test and around each row of a test that has a _data slot.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsHiddenWithQuelvoAndEar();
    void artworkIsDrawn();
    void memoHoldsSixBlocks();
    void clickRouting_data();
    void clickRouting();
    void memoCoversLowerPanel();
    void inteligenciaCoversLowerPanel();
    void fourClicksReturnToFirstPicture_data();
    void fourClicksReturnToFirstPicture();
    void doubleClickStepsTwice();
    void timerStepsPictureAndBlinksIcon();
    void timerStepsUnderClownAndMemo();
    void clownReturnsPanelsAsTimerLeftThem();
    void enterClosesEscDoesNot();
    void closeBoxClosesAndStopsTimer();
    void stateKeptAcrossOpenings();
    void splashHidesButtonAndTimer();
    void workingWindowIsNeverShown();

private:
    // Holds the configuration and data folders for the run and is deleted with the test object.
    QTemporaryDir m_home;
    // The addresses the dialog asked to open since the last init().
    QList<QUrl> m_opened;
};

void TestAboutBox::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before the first dialog is built, so that lookups of these folders lead into the
    // temporary one and not to the user's own.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
    // Replaces the opening of an address by a note of it, so a click on a link can be counted. The
    // lambda keeps `this`, which is valid for as long as the tests run.
    TAboutBox::openUrl = [this](const QUrl &url) { m_opened << url; };
}

void TestAboutBox::init()
{
    m_opened.clear();
}

void TestAboutBox::cleanup()
{
    m_opened.clear();
}

void TestAboutBox::startsHiddenWithQuelvoAndEar()
{
    TAboutBox box;
    QVERIFY(!box.isVisible());
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Crèdits de Veltrano"));
    QCOMPARE(box.size(), QSize(305, 385));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!box.isTimerActive());
    QCOMPARE(box.timer1()->interval(), 3500);
    QCOMPARE(shownPicture(box), QStringLiteral("ImageQuelvo"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrella"));
    QVERIFY(panelsView(box));
    QVERIFY(!shown(box, QStringLiteral("Memo1")));
    QVERIFY(box.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->isReadOnly());
    QVERIFY(box.okButton()->isDefault());
    QCOMPARE(box.okButton()->text(), QStringLiteral("D'acord"));
    QVERIFY(!box.okButton()->icon().isNull());
}

void TestAboutBox::artworkIsDrawn()
{
    // Each picture must come out of the resources at its own size and with
    // something painted on it.
    TAboutBox box;
    const QList<std::pair<QString, QSize>> pictures = {
        {QStringLiteral("ImageTitol"), {200, 50}},
        {QStringLiteral("ImageOrella"), {39, 33}},
        {QStringLiteral("ImageOrdinador"), {32, 32}},
        {QStringLiteral("ImageQuelvo"), {226, 131}},
        {QStringLiteral("ImageZumbel"), {226, 131}},
        {QStringLiteral("ImageLirena"), {150, 125}},
        {QStringLiteral("ImageInteligencia"), {242, 131}},
        {QStringLiteral("ImagePallassoTrovi"), {172, 338}}};
    for (const auto &[name, size] : pictures) {
        const QPixmap pixmap = box.findChild<QLabel *>(name)->pixmap();
        QVERIFY2(!pixmap.isNull(), qPrintable(name));
        // The size is taken without the device pixel ratio: a pixmap of 400x100 pixels at ratio 2
        // still counts as 200x50.
        QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
        const QImage image = pixmap.toImage();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // A picture can load and yet be fully transparent. At ratio 1 the 200x50 title has 10000
        // pixels, of which more than 1000 must have some opacity.
        QVERIFY2(painted > image.width() * image.height() / 10, qPrintable(name));
    }
}

void TestAboutBox::memoHoldsSixBlocks()
{
    TAboutBox box;
    const QStringList lines =
        box.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 59);
    // Blocks are parted by: blank, two rules of 31 dashes, blank.
    const QString rule(31, u'-');
    QStringList blocks;
    QString current;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i] == rule) {
            // If the next line is a rule too, this is the first of a pair and the line before it
            // must be blank; otherwise it is the second and the line after it must be. value()
            // gives an empty string outside the list, so the ends need no check of their own.
            QCOMPARE(lines.value(i + 1) == rule ? lines.value(i - 1) : lines.value(i + 1),
                     QString());
            continue;
        }
        if (lines[i].isEmpty()) {
            // The blank lines before and after a pair of rules come in succession; without this
            // test the second would add an empty block.
            if (!current.isEmpty())
                blocks << current;
            current.clear();
            continue;
        }
        current += lines[i] + u'\n';
    }
    // The last block has no blank line after it to close it inside the loop.
    blocks << current;
    QCOMPARE(blocks.size(), 6);
    // Six blocks have five gaps, with two rules in each.
    QCOMPARE(lines.count(rule), 10);
    QVERIFY(blocks[4].contains(QStringLiteral("Zumbel")));
    QVERIFY(blocks[5].contains(QStringLiteral("Anónimo")));
}

void TestAboutBox::clickRouting_data()
{
    // The column names and types must match the QFETCH lines in clickRouting(), and each row gives
    // its values in this order.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("clown");
    QTest::addColumn<bool>("memo");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("picture");

    // The picture expected wherever the click must not step the lower pictures on.
    const QString quelvo = QStringLiteral("ImageQuelvo");
    // Points are in the named control's coordinates.
    QTest::newRow("title picture")
        << "ImageTitol" << QPoint(100, 25) << true << false << 0 << quelvo;
    QTest::newRow("title over product name")
        << "Panel1" << QPoint(150, 30) << true << false << 0 << quelvo;
    // The product name and the title overlap, and these rows fix where one gives way to the other:
    // at x = 150 a click at y = 2 opens the address, while one at y = 5 brings the clown.
    QTest::newRow("product name top row")
        << "Panel1" << QPoint(150, 2) << false << false << 1 << quelvo;
    QTest::newRow("product name third row")
        << "Panel1" << QPoint(264, 4) << false << false << 1 << quelvo;
    QTest::newRow("first row of title")
        << "Panel1" << QPoint(150, 5) << true << false << 0 << quelvo;
    // At y = 3 the title still gets the click here, since the product name does not reach this far
    // left.
    QTest::newRow("title left of product name")
        << "Panel1" << QPoint(70, 3) << true << false << 0 << quelvo;
    QTest::newRow("version") << "Version" << QPoint(130, 8) << true << false << 0 << quelvo;
    // One point near each end shows that the link covers the label's width and not just its
    // middle.
    QTest::newRow("copyright left end")
        << "Copyright" << QPoint(1, 8) << false << false << 1 << quelvo;
    QTest::newRow("copyright right end")
        << "Copyright" << QPoint(211, 15) << false << false << 1 << quelvo;
    // This row and the next two hit controls that take the click and do nothing: no clown, no
    // memo, no address, no new picture.
    QTest::newRow("motto") << "Comments" << QPoint(20, 10) << false << false << 0 << quelvo;
    QTest::newRow("bevel") << "Bevel2" << QPoint(1, 1) << false << false << 0 << quelvo;
    QTest::newRow("ear icon") << "ImageOrella" << QPoint(16, 16) << false << false << 0 << quelvo;
    QTest::newRow("bare upper panel left")
        << "Panel1" << QPoint(5, 100) << true << false << 0 << quelvo;
    QTest::newRow("bare upper panel right")
        << "Panel1" << QPoint(268, 140) << true << false << 0 << quelvo;
    QTest::newRow("background corner")
        << "AboutBox" << QPoint(4, 4) << false << true << 0 << quelvo;
    // The hidden clown must not catch the click; it goes to the background, which opens the memo.
    QTest::newRow("background where hidden clown lies")
        << "AboutBox" << QPoint(150, 172) << false << true << 0 << quelvo;
    QTest::newRow("background beside button")
        << "AboutBox" << QPoint(20, 365) << false << true << 0 << quelvo;
    QTest::newRow("bare lower panel") << "Panel2" << QPoint(5, 5) << false << true << 0 << quelvo;
    QTest::newRow("bare lower panel bottom")
        << "Panel2" << QPoint(260, 155) << false << true << 0 << quelvo;
    QTest::newRow("project logo") << "ImageQuelvo" << QPoint(113, 65) << false << false << 0
                                  << "ImageZumbel";
    // Given in the panel's coordinates, but the point falls on the corner of the picture, so the
    // picture steps on and the memo stays closed.
    QTest::newRow("project logo corner")
        << "Panel2" << QPoint(24, 16) << false << false << 0 << "ImageZumbel";
}

void TestAboutBox::clickRouting()
{
    QFETCH(QString, control);
    QFETCH(QPoint, point);
    QFETCH(bool, clown);
    QFETCH(bool, memo);
    QFETCH(int, opened);
    QFETCH(QString, picture);

    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The dialog is not its own child, so control() would not find "AboutBox" and would end the
    // program; the point is already in window coordinates.
    if (control == u"AboutBox")
        QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    else
        clickAt(box, control, point);

    QCOMPARE(clownView(box), clown);
    // The absence of the clown view alone would also let a half-switched dialog through.
    if (!clown)
        QVERIFY(panelsView(box));
    QCOMPARE(shown(box, QStringLiteral("Memo1")), memo);
    QCOMPARE(m_opened.size(), opened);
    // first() must not be called on an empty list, so rows without a link stop at the count.
    if (opened)
        QCOMPARE(m_opened.first(), QUrl(QString::fromUtf8(veltrano::projectinfo::webAddress)));
    QCOMPARE(shownPicture(box), picture);
    // A tick of the timer would have changed the icon along with the picture, so an unchanged ear
    // ties the result above to the click.
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrella"));
    QVERIFY(box.isVisible());
}

void TestAboutBox::memoCoversLowerPanel()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(shown(box, QStringLiteral("Memo1")));

    // Neither the picture beneath nor the bare panel can be reached.
    clickCentre(box, QStringLiteral("ImageQuelvo"));
    clickAt(box, QStringLiteral("Panel2"), QPoint(5, 5));
    // Had a click got through, the picture would have stepped to ImageZumbel or the bare panel
    // would have toggled the memo away.
    QVERIFY(shown(box, QStringLiteral("Memo1")));
    QCOMPARE(shownPicture(box), QStringLiteral("ImageQuelvo"));

    // The corner lies outside the memo, so the same click that opened it can close it again.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(!shown(box, QStringLiteral("Memo1")));
}

void TestAboutBox::inteligenciaCoversLowerPanel()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Two steps, through ImageZumbel, lead to the widest of the lower pictures.
    clickCentre(box, QStringLiteral("ImageQuelvo"));
    clickCentre(box, QStringLiteral("ImageZumbel"));
    QCOMPARE(shownPicture(box), QStringLiteral("ImageInteligencia"));

    // A corner of the panel, outside the other pictures' place, still steps on.
    clickAt(box, QStringLiteral("Panel2"), QPoint(3, 3));
    QCOMPARE(shownPicture(box), QStringLiteral("ImageLirena"));
    // An open memo would mean that the click fell through to the bare panel, as it does near this
    // corner while ImageQuelvo is shown.
    QVERIFY(!shown(box, QStringLiteral("Memo1")));
}

void TestAboutBox::fourClicksReturnToFirstPicture_data()
{
    QTest::addColumn<int>("startClicks");
    // The number of clicks made before the measured round, which is also the index in
    // lowerPictures of the picture it starts from.
    QTest::newRow("from project logo") << 0;
    QTest::newRow("from partner logo") << 1;
    QTest::newRow("from quotation") << 2;
    QTest::newRow("from dedication") << 3;
}

void TestAboutBox::fourClicksReturnToFirstPicture()
{
    QFETCH(int, startClicks);
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The one point lies on all four pictures, so each click lands on whichever is shown at the
    // time.
    for (int i = 0; i < startClicks; ++i)
        clickAt(box, QStringLiteral("Panel2"), QPoint(136, 80));
    const QString before = shownPicture(box);
    QCOMPARE(before, lowerPictures.at(startClicks));

    // Cycle order: Quelvo, Zumbel, Inteligencia, Lirena, back to Quelvo.
    for (int i = 1; i <= 4; ++i) {
        clickAt(box, QStringLiteral("Panel2"), QPoint(136, 80));
        // From startClicks = 2 the expected indexes are 3, 0, 1, 2: the remainder takes the cycle
        // past its end.
        QCOMPARE(shownPicture(box), lowerPictures.at((startClicks + i) % 4));
    }
    QCOMPARE(shownPicture(box), before);
}

void TestAboutBox::doubleClickStepsTwice()
{
    // A quick second click is a click too, not lost to the panel beneath.
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint point = control(box, QStringLiteral("ImageQuelvo"))->mapTo(&box, QPoint(100, 60));
    // The second press arrives as a double-click event and not as a plain press, so it must be
    // handled as well: the first click leads to ImageZumbel, the second to ImageInteligencia.
    QTest::mouseDClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(shownPicture(box), QStringLiteral("ImageInteligencia"));
    QVERIFY(!shown(box, QStringLiteral("Memo1")));
}

void TestAboutBox::timerStepsPictureAndBlinksIcon()
{
    TAboutBox box;
    // Shortens each step from 3500 ms to 30 ms. Setting the interval must not start the timer,
    // which runs only once the dialog is shown.
    box.setTimerInterval(30);
    QVERIFY(!box.isTimerActive());
    box.show();
    QVERIFY(box.isTimerActive());
    QCOMPARE(shownPicture(box), QStringLiteral("ImageQuelvo"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrella"));

    QSignalSpy ticks(box.timer1(), &QTimer::timeout);
    // wait() returns after the tick has been handled, so the dialog has already stepped when the
    // picture and icon are read.
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("ImageZumbel"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrdinador"));
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("ImageInteligencia"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrella"));
    QVERIFY(ticks.wait());
    QCOMPARE(shownPicture(box), QStringLiteral("ImageLirena"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrdinador"));
    QVERIFY(ticks.wait());
    // Four ticks make one round of the four pictures and two of the two icons, so both are back
    // where they began.
    QCOMPARE(shownPicture(box), QStringLiteral("ImageQuelvo"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrella"));
    box.close();
}

void TestAboutBox::timerStepsUnderClownAndMemo()
{
    TAboutBox box;
    box.setTimerInterval(30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Opens the memo first and then the clown, to have both states on when the tick comes.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    clickCentre(box, QStringLiteral("ImageTitol"));
    QVERIFY(clownView(box));
    QVERIFY(shown(box, QStringLiteral("Memo1")));

    QSignalSpy ticks(box.timer1(), &QTimer::timeout);
    QVERIFY(ticks.wait());
    // The picture and icon keep stepping although the clown view hides the panels, so the flags of
    // the hidden controls are what is read here.
    QCOMPARE(shownPicture(box), QStringLiteral("ImageZumbel"));
    QCOMPARE(shownIcon(box), QStringLiteral("ImageOrdinador"));
    box.close();
}

void TestAboutBox::clownReturnsPanelsAsTimerLeftThem()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    // The version label is another of the places that bring the clown, and it does so with the
    // memo open.
    clickCentre(box, QStringLiteral("Version"));
    QVERIFY(clownView(box));
    // The clown stands where the panels were; a click on it brings them back.
    clickAt(box, QStringLiteral("ImagePallassoTrovi"), QPoint(86, 100));
    QVERIFY(panelsView(box));
    // The memo was open before the clown came and must still be open after it goes.
    QVERIFY(shown(box, QStringLiteral("Memo1")));
    QCOMPARE(shownPicture(box), QStringLiteral("ImageQuelvo"));

    // Beside the clown is background: it toggles the memo, not the view.
    clickCentre(box, QStringLiteral("ImageTitol"));
    // The memo has been open since the first click of this test, so this one hides it, while the
    // clown stays.
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 200));
    QVERIFY(clownView(box));
    QVERIFY(!shown(box, QStringLiteral("Memo1")));
}

void TestAboutBox::enterClosesEscDoesNot()
{
    TAboutBox box;
    bool openAfterEsc = false;
    bool timerWhileOpen = false;
    QWidget *focused = nullptr;
    // exec() blocks until the dialog ends, so the steps are queued beforehand to run inside its
    // event loop. They store what they see in locals, checked afterwards, because a failing
    // QVERIFY in the lambda would leave only the lambda.
    QTimer::singleShot(0, &box, [&] {
        // Key focus exists only in an active window; without one, no keys are sent and the checks
        // after exec() fail.
        if (QTest::qWaitForWindowActive(&box)) {
            focused = QApplication::focusWidget();
            timerWhileOpen = box.isTimerActive();
            QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
            openAfterEsc = box.isVisible();
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        }
        // Ends exec() if the keys did not, so that the test fails and does not hang. -1 is neither
        // Accepted (1) nor Rejected (0), so it cannot pass for a normal ending.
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

void TestAboutBox::closeBoxClosesAndStopsTimer()
{
    TAboutBox box;
    bool closed = false;
    QTimer::singleShot(0, &box, [&] {
        // close() returns true when the dialog accepts the closing, which ends exec() as a
        // rejection.
        closed = box.close();
        if (box.isVisible())
            box.done(-1);
    });
    const int result = box.exec();
    QVERIFY(closed);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!box.isTimerActive());
}

void TestAboutBox::stateKeptAcrossOpenings()
{
    // One dialog serves both openings, since the view is kept in the object itself.
    TAboutBox box;
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box)) {
            // Leaves two traces for the second opening: one step to ImageZumbel, then the clown
            // view. The OK button must still be within reach there, as it closes the dialog.
            clickCentre(box, QStringLiteral("ImageQuelvo"));
            clickCentre(box, QStringLiteral("ImageTitol"));
            clickCentre(box, QStringLiteral("OKButton"));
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
    QTimer::singleShot(0, &box, [&] {
        if (QTest::qWaitForWindowExposed(&box)) {
            // Read before any click of the second opening, so these values show what the first one
            // left behind.
            clownAtOpening = clownView(box);
            timerAtOpening = box.isTimerActive();
            clickCentre(box, QStringLiteral("ImagePallassoTrovi"));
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
    // The single step made in the first opening; neither the reopening nor the click on the clown
    // adds another.
    QCOMPARE(pictureAfterClick, QStringLiteral("ImageZumbel"));
    QVERIFY(!box.isTimerActive());
}

void TestAboutBox::splashHidesButtonAndTimer()
{
    TAboutBox box;
    const int fullHeight = box.height();
    // Shows the dialog without blocking, unlike exec(), so the test can go on in line.
    box.beginSplash();
    QVERIFY(box.isVisible());
    QVERIFY(box.okButton()->isHidden());
    // With the button gone the dialog is 28 lower: 385 becomes 357.
    QCOMPARE(box.height(), fullHeight - 28);
    QVERIFY(!box.isTimerActive());
    // The dialog answers clicks during the splash.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    clickCentre(box, QStringLiteral("ImageQuelvo"));
    QCOMPARE(shownPicture(box), QStringLiteral("ImageZumbel"));

    box.endSplash();
    QVERIFY(!box.isVisible());
    QCOMPARE(box.height(), fullHeight);
    // The dialog is closed at this point, so only the button's own flag can tell that it has been
    // restored.
    QVERIFY(!box.okButton()->isHidden());
    QVERIFY(!box.isTimerActive());

    // Opened afterwards: full height, button, timer running.
    bool timerRuns = false;
    QSize size;
    bool buttonVisible = false;
    QTimer::singleShot(0, &box, [&] {
        timerRuns = box.isTimerActive();
        size = box.size();
        // With the dialog open, isVisible() also requires its parents to be shown, so it tells
        // whether the button is really on view.
        buttonVisible = box.okButton()->isVisible();
        box.accept();
    });
    box.exec();
    QVERIFY(timerRuns);
    QCOMPARE(size, QSize(305, 385));
    QVERIFY(buttonVisible);
}

void TestAboutBox::workingWindowIsNeverShown()
{
    // Only built, never shown: its properties can be read without a native window.
    TFormInformacio form;
    QCOMPARE(form.objectName(), QStringLiteral("FormInformacio"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Veltrano -  Treballant"));
    QCOMPARE(form.size(), QSize(215, 151));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!form.isVisible());
    auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    // Stops the test here if the memo is missing, before the pointer is used.
    QVERIFY(memo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("Memo"));
    // In the form's coordinates: 8 + 193 leaves 14 free at the right of 215, and 8 + 129 leaves 14
    // at the bottom of 151.
    QCOMPARE(memo->geometry(), QRect(8, 8, 193, 129));
}

// Provides main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
