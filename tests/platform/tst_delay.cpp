// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/delay.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace veltrano;

// Checks a wait that goes on handling events, along with the 32-bit millisecond arithmetic that
// tells when a wait is over. The rows try that arithmetic on plain numbers, above all where the
// counter wraps. The remaining tests use real time, so they allow for rounding and for a busy
// machine.
class TestDelay : public QObject
{
    Q_OBJECT

private slots:
    void delayOver_data();
    void delayOver();
    void tickCountFollowsTheClock();
    void waitsAtLeastTheTime();
    void zeroStillHandlesPendingEvents();
    void timersFireDuringTheWait();
};

void TestDelay::delayOver_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<bool>("over");

    QTest::newRow("just begun") << 1000u << 1000u << 2000u << false;
    QTest::newRow("one short") << 1000u << 2999u << 2000u << false;
    QTest::newRow("exactly") << 1000u << 3000u << 2000u << true;
    QTest::newRow("zero is over at once") << 5u << 5u << 0u << true;
    // The counter goes from 0xFFFFFFFF back to 0, so the time passed is now minus start in
    // unsigned 32-bit arithmetic: 0x10 - 0xFFFFFF00 is 0x110, or 272 of the 2000 ms.
    QTest::newRow("wrap, not yet") << 0xFFFFFF00u << 0x00000010u << 2000u << false;
    QTest::newRow("wrap, exactly") << 0xFFFFF830u << 0x00000000u << 2000u << true;
    QTest::newRow("wrap, done") << 0xFFFFFC18u << 0x000003E8u << 2000u << true;
    QTest::newRow("wrap, one short") << 0xFFFFFC18u << 0x000003E7u << 2000u << false;
    QTest::newRow("top of the counter") << 0xFFFFFFFFu << 0xFFFFFFFFu << 1u << false;
    QTest::newRow("top plus one") << 0xFFFFFFFFu << 0x00000000u << 1u << true;
    // 5 - 7 wraps to 0xFFFFFFFE, exactly the wait asked for, so it is over.
    QTest::newRow("longest wait") << 7u << 5u << 0xFFFFFFFEu << true;
}

void TestDelay::delayOver()
{
    QFETCH(quint32, start);
    QFETCH(quint32, now);
    QFETCH(quint32, ms);
    QFETCH(bool, over);
    QCOMPARE(veltrano::delayOver(start, now, ms), over);
}

void TestDelay::tickCountFollowsTheClock()
{
    QElapsedTimer timer;
    timer.start();
    const quint32 first = tickCount();
    QTest::qSleep(120);
    const quint32 passed = tickCount() - first;
    // The clocks are read in whole milliseconds, so the difference can be one off either way.
    QVERIFY2(passed >= 119 && passed <= quint32(timer.elapsed()) + 1,
             qPrintable(QString::number(passed)));
}

void TestDelay::waitsAtLeastTheTime()
{
    QElapsedTimer timer;
    timer.start();
    Delay(150);
    QVERIFY(timer.elapsed() >= 149);
}

void TestDelay::zeroStillHandlesPendingEvents()
{
    bool ran = false;
    // A queued call runs only when events are handled, so `ran` stays false unless Delay(0)
    // handles them before it returns.
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    Delay(0);
    QVERIFY(ran);
}

void TestDelay::timersFireDuringTheWait()
{
    int fired = 0;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&fired] { ++fired; });
    timer.start();
    Delay(300);
    // Up to 15 ticks of 20 ms fit into the 300 ms; asking for three shows that timers run during
    // the wait and leaves room for a slow machine.
    QVERIFY2(fired >= 3, qPrintable(QString::number(fired)));
}

QTEST_GUILESS_MAIN(TestDelay)
#include "tst_delay.moc"
