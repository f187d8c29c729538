// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stopsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using veltrano::StopSignals;

namespace {

// What was in place for a signal before StopSignals takes it over.
enum class Earlier { Default, Ignored, OwnHandler };

// Of a type that a signal handler may write while the main code reads it.
volatile std::sig_atomic_t s_ownHandlerCalls = 0;

void ownHandler(int)
{
    s_ownHandlerCalls = s_ownHandlerCalls + 1;
}

void setAction(int number, Earlier earlier)
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = earlier == Earlier::Ignored      ? SIG_IGN
                        : earlier == Earlier::OwnHandler ? ownHandler
                                                         : SIG_DFL;
    QCOMPARE(::sigaction(number, &action, nullptr), 0);
}

void (*currentHandler(int number))(int)
{
    // With no new action given, sigaction() only reports the present one and changes nothing.
    struct sigaction action = {};
    ::sigaction(number, nullptr, &action);
    return action.sa_handler;
}

// Marks the end of what was raised: signals reach the pipe in order.
constexpr int Marker = SIGUSR2;

} // namespace

Q_DECLARE_METATYPE(Earlier)

class TestStopSignals : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void earlierActions_data();
    void earlierActions();
    void endAtOnce_data();
    void endAtOnce();
};

void TestStopSignals::cleanup()
{
    // Runs after a failed row too, so an ignored signal or a handler left by it cannot change the
    // next row.
    for (const int number : {SIGHUP, SIGINT, SIGTERM, Marker})
        ::signal(number, SIG_DFL);
}

void TestStopSignals::earlierActions_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<Earlier>("earlier");
    // False where the signal was ignored beforehand: StopSignals has to leave such a signal
    // ignored.
    QTest::addColumn<bool>("handled");
    // Started under nohup: the hang-up was ignored before we came.
    QTest::newRow("SIGHUP ignored") << int(SIGHUP) << Earlier::Ignored << false;
    QTest::newRow("SIGINT ignored") << int(SIGINT) << Earlier::Ignored << false;
    QTest::newRow("SIGHUP default") << int(SIGHUP) << Earlier::Default << true;
    QTest::newRow("SIGTERM default") << int(SIGTERM) << Earlier::Default << true;
    QTest::newRow("SIGTERM own handler") << int(SIGTERM) << Earlier::OwnHandler << true;
}

void TestStopSignals::earlierActions()
{
    QFETCH(int, number);
    QFETCH(Earlier, earlier);
    QFETCH(bool, handled);
    // Has to come before StopSignals is made, which looks at the earlier action when it takes the
    // signal.
    setAction(number, earlier);
    const auto before = currentHandler(number);
    s_ownHandlerCalls = 0;

    auto stop = std::make_unique<StopSignals>(QList<int>{number, Marker});
    QSignalSpy received(stop.get(), &StopSignals::received);
    QCOMPARE(::raise(number), 0);
    QCOMPARE(::raise(Marker), 0);
    // The marker is raised last, so once it has arrived, a signal that is still absent was not
    // passed on. This proves the ignored rows without a fixed wait.
    QTRY_VERIFY(!received.isEmpty() && received.last().first().toInt() == Marker);

    QList<int> numbers;
    for (const QList<QVariant> &args : std::as_const(received))
        numbers.append(args.first().toInt());
    const QList<int> expected = handled ? QList<int>{number, Marker} : QList<int>{Marker};
    QCOMPARE(numbers, expected);
    // With SIGHUP ignored the marker is the first signal seen; with SIGHUP at its default, SIGHUP
    // is.
    QCOMPARE(stop->firstSignal(), handled ? number : int(Marker));
    // The earlier handler must not run while StopSignals has the signal.
    QCOMPARE(int(s_ownHandlerCalls), 0);

    // On exit the actions in place before come back.
    stop.reset();
    QVERIFY(currentHandler(number) == before);
    QVERIFY(currentHandler(Marker) == SIG_DFL);
    if (earlier == Earlier::OwnHandler) {
        // Raised once more to show that the old handler is not just registered again but called.
        QCOMPARE(::raise(number), 0);
        QCOMPARE(int(s_ownHandlerCalls), 1);
    }
}

void TestStopSignals::endAtOnce_data()
{
    QTest::addColumn<int>("number");
    // Whether the signal comes before the wait begins (raised by the child
    // itself) or during it (sent once the child says it waits).
    QTest::addColumn<bool>("before");
    QTest::newRow("SIGTERM while waiting") << int(SIGTERM) << false;
    QTest::newRow("SIGINT while waiting") << int(SIGINT) << false;
    QTest::newRow("SIGHUP while waiting") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM before the wait") << int(SIGTERM) << true;
}

// A process blocked in read() of a pipe nobody writes to, under EndAtOnce,
// ends with the signal's exit code; so does one whose signal came just
// before it began to wait.
void TestStopSignals::endAtOnce()
{
    QFETCH(int, number);
    QFETCH(bool, before);
    StopSignals stop({SIGINT, SIGTERM, SIGHUP});
    int ready[2];
    int never[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(never), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Only what is safe after fork(): no Qt from here on.
        ::close(ready[0]);
        ::close(never[1]);
        if (before)
            ::raise(number);
        const StopSignals::EndAtOnce endAtOnce;
        const char byte = 'r';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
        char in;
        [[maybe_unused]] const ssize_t read = ::read(never[0], &in, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(never[0]);
    char byte = 0;
    const ssize_t got = ::read(ready[0], &byte, 1);
    if (before) {
        // It ended before it could say it waits.
        QCOMPARE(got, ssize_t(0));
    } else {
        QCOMPARE(got, ssize_t(1));
        QCOMPARE(::kill(child, number), 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(never[1]);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), StopSignals::exitCodeFor(number));
}

QTEST_GUILESS_MAIN(TestStopSignals)
#include "tst_stopsignals.moc"
