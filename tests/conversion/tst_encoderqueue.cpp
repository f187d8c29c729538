// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/encoderqueue.h"

#include "conversion/mp3job.h"
#include "conversion/partfile.h"
#include "support/audiofiles.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

constexpr int Rate = 22050;
// Long enough for any machine, busy or not; the tests wait for states.
constexpr int Patience = 60000;

// A tone of `seconds`, distinct per file through its pitch.
bool writeTone(const QString &path, double seconds, double pitch)
{
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    QList<short> samples(qsizetype(seconds * Rate));
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = short(10000 * std::sin(2 * M_PI * pitch * double(i) / Rate));
    const bool written = sf_write_short(file, samples.data(), samples.size()) == samples.size();
    sf_close(file);
    return written;
}

// Ended, or a zombie waiting for its parent to collect it.
bool processEnded(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

} // namespace

class TestEncoderQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void encodesEveryJob();
    void runsAtMostMaxRunning_data();
    void runsAtMostMaxRunning();
    void oneFailureLeavesTheOthers_data();
    void oneFailureLeavesTheOthers();
    void stalledEncoderIsEnded();
    void cancelEndsRunningAndDropsQueued();
    void destroyedWhileEncoding();

private:
    // A job encoding a new tone file numbered `n` into out/n.mp3, with the
    // real lame unless another program is given.
    Mp3Job *job(int n, const std::optional<QString> &program = std::nullopt);
    QString source(int n) const { return m_out.filePath(u"%1.wav"_s.arg(n)); }
    QString target(int n) const { return m_out.filePath(u"%1.mp3"_s.arg(n)); }
    QString script(const QString &name, const QByteArray &body);
    // An encoder that runs the real lame once the test lets it go: it marks
    // its start as gate/started.PID and waits for gate/go.PID.
    QString gatedLame();
    bool hasStarted(qint64 pid) const { return m_gate.exists(u"started.%1"_s.arg(pid)); }
    int startedCount() const { return int(m_gate.entryList({u"started.*"_s}, QDir::Files).size()); }
    void release(qint64 pid);
    // What the folder holds that the encoders were not asked for.
    QStringList partFiles() const;
    void checkMp3(int n, double seconds);

    QString m_lame;
    std::unique_ptr<QTemporaryDir> m_work;
    QDir m_out;
    QDir m_gate;
    QList<double> m_seconds;
};

void TestEncoderQueue::initTestCase()
{
    m_lame = Mp3Job::findEncoder();
    QVERIFY2(!m_lame.isEmpty(), "lame is not installed (scripts/install-deps.sh installs it)");
}

void TestEncoderQueue::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    QVERIFY(QDir(m_work->path()).mkdir(u"out"_s));
    QVERIFY(QDir(m_work->path()).mkdir(u"gate"_s));
    m_out.setPath(m_work->filePath(u"out"_s));
    m_gate.setPath(m_work->filePath(u"gate"_s));
    m_seconds.clear();
}

Mp3Job *TestEncoderQueue::job(int n, const std::optional<QString> &program)
{
    // Lengths differ, so one MP3 cannot pass for another.
    const double seconds = 0.5 + 0.25 * n;
    if (!writeTone(source(n), seconds, 220.0 + 40.0 * n))
        qFatal("cannot write a tone file");
    while (m_seconds.size() <= n)
        m_seconds.append(0);
    m_seconds[n] = seconds;
    return new Mp3Job(program.value_or(m_lame), source(n), target(n), std::nullopt);
}

QString TestEncoderQueue::script(const QString &name, const QByteArray &body)
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        qFatal("cannot write a script");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QString TestEncoderQueue::gatedLame()
{
    const QByteArray gate = QFile::encodeName(m_gate.path());
    return script(u"gated-lame"_s, "gate='" + gate + "'\n" +
                                       ": >\"$gate/started.$$\"\n"
                                       "while [ ! -e \"$gate/go.$$\" ]; do sleep 0.01; done\n"
                                       "exec '" +
                                       QFile::encodeName(m_lame) + "' \"$@\"\n");
}

void TestEncoderQueue::release(qint64 pid)
{
    QFile go(m_gate.filePath(u"go.%1"_s.arg(pid)));
    QVERIFY(go.open(QIODevice::WriteOnly));
}

QStringList TestEncoderQueue::partFiles() const
{
    QStringList parts;
    for (const QString &name : m_out.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (PartFile::isPartName(name))
            parts.append(name);
    }
    return parts;
}

// The MP3 is the tone of its source as a player decodes it: the same rate,
// the same length within one frame.
void TestEncoderQueue::checkMp3(int n, double seconds)
{
    int rate = 0;
    const QList<float> samples = audiofiles::decoded(target(n), &rate);
    QVERIFY2(!samples.isEmpty(), qPrintable(target(n) + u" does not decode"_s));
    QCOMPARE(rate, Rate);
    const qint64 expected = qint64(seconds * Rate);
    QVERIFY2(
        std::abs(samples.size() - expected) <= 1152,
        qPrintable(
            u"%1: %2 samples, %3 in the tone"_s.arg(target(n)).arg(samples.size()).arg(expected)));
}

void TestEncoderQueue::encodesEveryJob()
{
    EncoderQueue queue;
    queue.setMaxRunning(2);
    QSignalSpy encoded(&queue, &EncoderQueue::encoded);
    QSignalSpy idle(&queue, &EncoderQueue::idle);
    for (int n = 0; n < 4; ++n)
        queue.add(job(n));
    QVERIFY(!queue.isIdle());
    queue.waitForAll();
    QVERIFY(queue.isIdle());
    QCOMPARE(idle.size(), 1);
    QVERIFY2(queue.failures().isEmpty(), qPrintable(queue.failures().value(0).reason));
    QStringList finished = queue.finishedFiles();
    QCOMPARE(finished.size(), 4);
    QStringList signalled;
    for (const QList<QVariant> &arguments : std::as_const(encoded))
        signalled.append(arguments.first().toString());
    // In the order they ended, which the signals tell as they come.
    QCOMPARE(signalled, finished);
    finished.sort();
    QCOMPARE(finished, (QStringList{target(0), target(1), target(2), target(3)}));
    for (int n = 0; n < 4; ++n) {
        checkMp3(n, m_seconds[n]);
        QVERIFY2(!QFile::exists(source(n)), "a source outlived its MP3");
    }
    QCOMPARE(partFiles(), QStringList());
    // An idle queue's wait comes back at once.
    queue.waitForAll();
}

void TestEncoderQueue::runsAtMostMaxRunning_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("jobs");
    QTest::newRow("one at a time") << 1 << 3;
    QTest::newRow("two of five") << 2 << 5;
    QTest::newRow("more room than jobs") << 4 << 3;
}

// Jobs start in the order they came, never more at once than allowed, each
// as another ends; the results come in the order the jobs end, here the
// reverse of their start, as the test lets the newest go first.
void TestEncoderQueue::runsAtMostMaxRunning()
{
    QFETCH(int, limit);
    QFETCH(int, jobs);
    const QString gated = gatedLame();
    EncoderQueue queue;
    queue.setMaxRunning(limit);
    QCOMPARE(queue.maxRunning(), limit);
    QSignalSpy encoded(&queue, &EncoderQueue::encoded);
    QList<QPointer<EncoderJob>> added;
    QList<bool> started(jobs, false);
    QList<qint64> pids(jobs, 0);
    QList<bool> ended(jobs, false);
    for (int n = 0; n < jobs; ++n) {
        added.append(job(n, gated));
        queue.add(added.last());
    }
    QStringList order;
    for (int done = 0; done < jobs; ++done) {
        // A job whose process has been made has been started by the queue;
        // one deleted has ended.
        for (int n = 0; n < jobs; ++n)
            started[n] = started[n] || !added[n] || added[n]->process();
        const int expected = qMin(jobs, limit + done);
        QCOMPARE(started.count(true), expected);
        for (int n = 0; n < jobs; ++n)
            QVERIFY2(started[n] == (n < expected), qPrintable(u"job %1 out of turn"_s.arg(n)));
        // The newest of those running goes first, once all of them really
        // run (their encoders marked their start).
        int newest = -1;
        for (int n = 0; n < expected; ++n) {
            if (ended[n])
                continue;
            QVERIFY(added[n]);
            QTRY_VERIFY_WITH_TIMEOUT(added[n]->process()->processId() > 0, Patience);
            pids[n] = added[n]->process()->processId();
            QTRY_VERIFY_WITH_TIMEOUT(hasStarted(pids[n]), Patience);
            newest = n;
        }
        QCOMPARE(startedCount(), expected);
        QVERIFY(newest >= 0);
        release(pids[newest]);
        ended[newest] = true;
        order.append(target(newest));
        QTRY_COMPARE_WITH_TIMEOUT(encoded.size(), done + 1, Patience);
        QCOMPARE(encoded.last().first().toString(), target(newest));
        QVERIFY2(queue.failures().isEmpty(), qPrintable(queue.failures().value(0).reason));
    }
    queue.waitForAll();
    QVERIFY(queue.isIdle());
    QCOMPARE(queue.finishedFiles(), order);
    for (int n = 0; n < jobs; ++n)
        checkMp3(n, m_seconds[n]);
    QCOMPARE(partFiles(), QStringList());
}

void TestEncoderQueue::oneFailureLeavesTheOthers_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: no script
    QTest::addColumn<QString>("program"); // used when there is no script
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("reasonIsPrefix");
    const QByteArray lastArgument = "for a; do last=$a; done\n";
    QTest::newRow("exit code, with the encoder's words")
        << QByteArray("cat >/dev/null\necho 'warning: first'>&2\necho 'lame: bad input' >&2\n"
                      "exit 3\n")
        << QString() << u"lame ended with exit code 3 (lame: bad input)"_s << false;
    QTest::newRow("exit code, silent")
        << QByteArray("exit 2\n") << QString() << u"lame ended with exit code 2"_s << false;
    QTest::newRow("ended well, wrote nothing") << QByteArray("cat >/dev/null\nexit 0\n")
                                               << QString() << u"lame wrote no MP3 file"_s << false;
    QTest::newRow("ended well, wrote no MP3")
        << lastArgument + "cat >/dev/null\necho 'not an MP3 at all' >\"$last\"\nexit 0\n"
        << QString() << u"what lame wrote is not an MP3 file"_s << false;
    QTest::newRow("killed") << lastArgument + "echo partial >\"$last\"\nkill -KILL $$\n"
                            << QString() << u"lame stopped before it finished"_s << false;
    QTest::newRow("not there") << QByteArray() << u"/nonexistent/lame"_s
                               << u"cannot start the lame program: "_s << true;
    QTest::newRow("none found") << QByteArray() << QString() << u"the lame program was not found"_s
                                << false;
}

// One encoder fails: its source and any older file of its target's name
// stay as they were, its reason is kept, and the jobs around it finish.
void TestEncoderQueue::oneFailureLeavesTheOthers()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, program);
    QFETCH(QString, reason);
    QFETCH(bool, reasonIsPrefix);
    const QString failing = body.isEmpty() ? program : script(u"failing"_s, body);
    // Older files of the targets' names: the good jobs' are replaced, the
    // failing one's is kept.
    for (int n = 0; n < 3; ++n) {
        QFile old(target(n));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
    }
    EncoderQueue queue;
    queue.setMaxRunning(2);
    queue.add(job(0));
    queue.add(job(1, failing));
    queue.add(job(2));
    const QByteArray failingSource = audiofiles::readAll(source(1));
    queue.waitForAll();

    QCOMPARE(queue.failures().size(), 1);
    const EncoderQueue::Failure failure = queue.failures().first();
    QCOMPARE(failure.sourcePath, source(1));
    if (reasonIsPrefix)
        QVERIFY2(failure.reason.startsWith(reason) && failure.reason.size() > reason.size(),
                 qPrintable(failure.reason));
    else
        QCOMPARE(failure.reason, reason);
    QCOMPARE(audiofiles::readAll(source(1)), failingSource);
    QCOMPARE(audiofiles::readAll(target(1)), QByteArray("an older file"));

    QStringList finished = queue.finishedFiles();
    finished.sort();
    QCOMPARE(finished, (QStringList{target(0), target(2)}));
    for (const int n : {0, 2}) {
        checkMp3(n, m_seconds[n]);
        QVERIFY(!QFile::exists(source(n)));
    }
    QCOMPARE(partFiles(), QStringList());
}

// An encoder whose output stops growing is ended and its job failed, so a
// hung encoder cannot hold the conversion for ever.
void TestEncoderQueue::stalledEncoderIsEnded()
{
    const QString hung = script(u"hung"_s, "exec sleep 100000\n");
    qputenv("VELTRANO_ENCODER_STALL_SECONDS", "1");
    EncoderQueue queue;
    qunsetenv("VELTRANO_ENCODER_STALL_SECONDS");
    QPointer<EncoderJob> stalled = job(0, hung);
    queue.add(stalled);
    QTRY_VERIFY_WITH_TIMEOUT(!stalled || stalled->process()->processId() > 0, Patience);
    QVERIFY(stalled);
    const qint64 pid = stalled->process()->processId();
    queue.waitForAll();
    QCOMPARE(queue.failures().size(), 1);
    QCOMPARE(queue.failures().first().sourcePath, source(0));
    QCOMPARE(queue.failures().first().reason,
             u"lame made no progress for 1 seconds and was stopped"_s);
    QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), Patience);
    QVERIFY(QFile::exists(source(0)));
    QVERIFY(!QFile::exists(target(0)));
    QVERIFY(queue.finishedFiles().isEmpty());
    QCOMPARE(partFiles(), QStringList());
}

// Cancelling ends the running encoders and drops the queued jobs: none of
// them leaves a target, a source or a temporary file, and none counts as a
// failure; what was already finished stays.
void TestEncoderQueue::cancelEndsRunningAndDropsQueued()
{
    const QString gated = gatedLame();
    EncoderQueue queue;
    queue.setMaxRunning(2);
    QSignalSpy encoded(&queue, &EncoderQueue::encoded);
    QSignalSpy idle(&queue, &EncoderQueue::idle);
    QList<QPointer<EncoderJob>> added;
    for (int n = 0; n < 4; ++n) {
        added.append(job(n, gated));
        queue.add(added.last());
    }
    auto pidOf = [&](int n) -> qint64 {
        if (!added[n] || !added[n]->process())
            return 0;
        return added[n]->process()->processId();
    };
    QTRY_VERIFY_WITH_TIMEOUT(pidOf(0) > 0 && hasStarted(pidOf(0)), Patience);
    release(pidOf(0));
    QTRY_COMPARE_WITH_TIMEOUT(encoded.size(), 1, Patience);
    // Jobs 1 and 2 run now, held at the gate; job 3 waits its turn.
    QTRY_VERIFY_WITH_TIMEOUT(pidOf(1) > 0 && hasStarted(pidOf(1)), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(pidOf(2) > 0 && hasStarted(pidOf(2)), Patience);
    QVERIFY(added[3] && !added[3]->process());
    const QList<qint64> running = {pidOf(1), pidOf(2)};
    QCOMPARE(idle.size(), 0);

    queue.cancelAll();
    QCOMPARE(idle.size(), 1);
    QVERIFY(queue.isIdle());
    QVERIFY(queue.failures().isEmpty());
    QCOMPARE(queue.finishedFiles(), QStringList{target(0)});
    for (const qint64 pid : running)
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), Patience);
    QCOMPARE(startedCount(), 3);
    checkMp3(0, m_seconds[0]);
    for (int n = 1; n < 4; ++n) {
        QVERIFY2(!QFile::exists(target(n)), qPrintable(target(n)));
        QVERIFY2(!QFile::exists(source(n)), qPrintable(source(n)));
    }
    QCOMPARE(partFiles(), QStringList());
    queue.waitForAll();

    // The queue takes new work afterwards.
    queue.add(job(4));
    queue.waitForAll();
    QVERIFY(queue.failures().isEmpty());
    QCOMPARE(queue.finishedFiles(), (QStringList{target(0), target(4)}));
    checkMp3(4, m_seconds[4]);
}

// A queue that goes while an encoder runs ends it; the temporary file never
// takes the final name, and the source stays.
void TestEncoderQueue::destroyedWhileEncoding()
{
    const QString gated = gatedLame();
    qint64 pid = 0;
    {
        EncoderQueue queue;
        QPointer<EncoderJob> held = job(0, gated);
        queue.add(held);
        queue.add(job(1, gated));
        QTRY_VERIFY_WITH_TIMEOUT(held && held->process()->processId() > 0, Patience);
        pid = held->process()->processId();
        QTRY_VERIFY_WITH_TIMEOUT(hasStarted(pid), Patience);
        QCOMPARE(partFiles().size(), queue.maxRunning() > 1 ? 2 : 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), Patience);
    QCOMPARE(partFiles(), QStringList());
    for (int n = 0; n < 2; ++n) {
        QVERIFY(!QFile::exists(target(n)));
        QVERIFY(QFile::exists(source(n)));
    }
}

QTEST_GUILESS_MAIN(TestEncoderQueue)
#include "tst_encoderqueue.moc"
