// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using veltrano::SingleInstance;

// Runs copies of a helper program against one lock and checks from their first line of output,
// "first" or "second", which of them got it. start() launches a copy without waiting, firstLine()
// waits for its answer, and closing a holder's input or killing it frees the lock for the next
// copy. The tests share one runtime folder, so each has to end its holder before it returns, or
// the next test would find the lock taken.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void twentyAtOnceLeaveOneRunning();
    void lockFreesWhenTheHolderIsKilled();
    void childProcessDoesNotKeepTheLock();
    void lockFileInRuntimeFolder();
    void folderInPlaceOfTheLockFile();
    void perUserNameInTempFolder();

private:
    // Starts a helper copy and returns its first line of output.
    std::unique_ptr<QProcess> start(const QString &mode = QString());
    static QByteArray firstLine(QProcess &process);

    QTemporaryDir m_runtime;
};

void TestSingleInstance::init()
{
    QVERIFY(m_runtime.isValid());
    // Set again before each test, because perUserNameInTempFolder() leaves the variable changed.
    // The helper copies inherit it, so they and this program work out the same lock path.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

std::unique_ptr<QProcess> TestSingleInstance::start(const QString &mode)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/tst_singleinstance_helper"));
    if (!mode.isEmpty())
        process->setArguments({mode});
    process->start();
    return process;
}

QByteArray TestSingleInstance::firstLine(QProcess &process)
{
    // Data may arrive in part of a line, so one wait is not enough; the loop goes on until a whole
    // line is there. A timeout or an ended process gives an empty array, which matches neither
    // answer.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(20000))
            return QByteArray();
    }
    return process.readLine().trimmed();
}

void TestSingleInstance::twentyAtOnceLeaveOneRunning()
{
    std::vector<std::unique_ptr<QProcess>> copies;
    // All twenty are started before any answer is read, so that they overlap and compete for the
    // lock.
    for (int i = 0; i < 20; ++i)
        copies.push_back(start());
    int firsts = 0;
    QProcess *holder = nullptr;
    for (auto &copy : copies) {
        QVERIFY2(copy->waitForStarted(20000), qPrintable(copy->errorString()));
        const QByteArray line = firstLine(*copy);
        QVERIFY2(line == "first" || line == "second", line.constData());
        if (line == "first") {
            ++firsts;
            // Remembered so that the loop below can skip it: the holder is expected to keep
            // running while the others end by themselves with exit code 0.
            holder = copy.get();
        }
    }
    QCOMPARE(firsts, 1);
    for (auto &copy : copies) {
        if (copy.get() == holder)
            continue;
        QVERIFY(copy->waitForFinished(20000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
    }
    QCOMPARE(holder->state(), QProcess::Running);

    // Once the first copy ends, the next one is first again.
    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(20000));
    auto next = start();
    QCOMPARE(firstLine(*next), QByteArray("first"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(20000));
}

void TestSingleInstance::lockFreesWhenTheHolderIsKilled()
{
    auto holder = start();
    QCOMPARE(firstLine(*holder), QByteArray("first"));
    auto second = start();
    QCOMPARE(firstLine(*second), QByteArray("second"));
    // A killed process gets no chance to unlock, so the next copy can be first only if the system
    // frees the lock.
    holder->kill();
    QVERIFY(holder->waitForFinished(20000));
    auto next = start();
    QCOMPARE(firstLine(*next), QByteArray("first"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(20000));
}

// The encoder runs as our child; were the lock inherited, a copy started
// after we ended would wrongly find it held until the encoder ends.
void TestSingleInstance::childProcessDoesNotKeepTheLock()
{
    // In this mode the helper prints two lines: its own answer, then the process number of the
    // child it started.
    auto spawner = start(QStringLiteral("spawn"));
    QCOMPARE(firstLine(*spawner), QByteArray("first"));
    bool ok = false;
    const pid_t child = firstLine(*spawner).toInt(&ok);
    // An empty or garbled line leaves ok false. The number must also be above zero, since kill()
    // with 0 would signal this test's whole process group.
    QVERIFY(ok && child > 0);
    QVERIFY(spawner->waitForFinished(20000));
    QCOMPARE(spawner->exitCode(), 0);

    auto next = start();
    // Read before the child is killed, so the child is still alive when the new copy asks for the
    // lock. The comparison comes after the kill, so a failure does not leave the child running.
    const QByteArray line = firstLine(*next);
    ::kill(child, SIGKILL);
    QCOMPARE(line, QByteArray("first"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(20000));
}

void TestSingleInstance::lockFileInRuntimeFolder()
{
    QCOMPARE(SingleInstance::lockFilePath(), QDir(m_runtime.path()).filePath(u"veltrano.lock"_s));
    auto holder = start();
    QCOMPARE(firstLine(*holder), QByteArray("first"));
    QVERIFY(QFile::exists(QDir(m_runtime.path()).filePath(u"veltrano.lock"_s)));
    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(20000));
}

// A folder under the lock file's name cannot be locked; it must not let
// every copy run.
void TestSingleInstance::folderInPlaceOfTheLockFile()
{
    // Earlier tests leave the lock file behind, and mkpath() cannot make a folder where a file of
    // that name exists.
    QFile::remove(SingleInstance::lockFilePath());
    QVERIFY(QDir().mkpath(SingleInstance::lockFilePath()));
    auto holder = start();
    QCOMPARE(firstLine(*holder), QByteArray("first"));
    auto second = start();
    QCOMPARE(firstLine(*second), QByteArray("second"));
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 0);
    // Freed by the system when the holder dies, as the file lock is.
    holder->kill();
    QVERIFY(holder->waitForFinished(20000));
    auto next = start();
    QCOMPARE(firstLine(*next), QByteArray("first"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(20000));
}

void TestSingleInstance::perUserNameInTempFolder()
{
    qunsetenv("XDG_RUNTIME_DIR");
    const QString path = SingleInstance::lockFilePath();
    // The user number keeps users of a shared temporary folder apart: user 1000 gets
    // veltrano-1000.lock.
    QCOMPARE(
        path,
        QDir(QDir::tempPath()).filePath(QStringLiteral("veltrano-%1.lock").arg(uint(::getuid()))));
    // A relative runtime folder counts as none, so the path has to be the same as with the
    // variable unset.
    qputenv("XDG_RUNTIME_DIR", "relative/folder");
    QCOMPARE(SingleInstance::lockFilePath(), path);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
