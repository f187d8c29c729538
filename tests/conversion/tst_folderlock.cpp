// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using veltrano::FolderLock;
using veltrano::PartFile;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList hiddenFiles(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.removeAll(QString::fromLatin1(FolderLock::FileName));
    names.removeIf([](const QString &name) { return !name.startsWith(u'.'); });
    return names;
}

} // namespace

class TestFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void lockFileMustBeAPlainFile_data();
    void lockFileMustBeAPlainFile();
    void leftoversOfAKilledRun_data();
    void leftoversOfAKilledRun();
    void leftoversOfAKilledPartRun();
    void leftoversInAHiddenFolder_data();
    void leftoversInAHiddenFolder();
    void heldByAnotherProcess();
    void namesItsHolder_data();
    void namesItsHolder();
    void lockOfADeadProcessIsTakenOver();
    void partsShareTheFolder();
};

void TestFolderLock::lockFileMustBeAPlainFile_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<int>("reason"); // errno, 0 when the lock is held
    QTest::newRow("nothing") << "" << 0;
    QTest::newRow("a plain file") << "file" << 0;
    QTest::newRow("link to a missing file") << "dangling" << int(ELOOP);
    QTest::newRow("link to a file") << "link" << int(ELOOP);
    QTest::newRow("FIFO") << "fifo" << int(EINVAL);
    QTest::newRow("folder") << "folder" << int(EISDIR);
}

void TestFolderLock::lockFileMustBeAPlainFile()
{
    QFETCH(QString, planted);
    QFETCH(int, reason);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("out")));
    const QString folder = root.filePath(QStringLiteral("out"));
    const QString lockPath = QDir(folder).filePath(QLatin1String(FolderLock::FileName));
    // Someone else's file, which a followed link would create or lock.
    const QString target = root.filePath(QStringLiteral("target"));
    if (planted == QLatin1String("file")) {
        QVERIFY(writeFile(lockPath, ""));
    } else if (planted == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, lockPath));
    } else if (planted == QLatin1String("link")) {
        QVERIFY(writeFile(target, "precious"));
        QVERIFY(QFile::link(target, lockPath));
    } else if (planted == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
    } else if (planted == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(lockPath));
    }

    FolderLock lock(folder);
    QCOMPARE(lock.isHeld(), reason == 0);
    QVERIFY(!lock.isTaken());
    QCOMPARE(lock.isRefused(), reason != 0);
    QCOMPARE(lock.error(), reason == 0 ? QString() : veltrano::systemErrorText(reason));
    if (planted == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(target));
    if (planted == QLatin1String("link")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
    // The temporary files of a conversion without the lock are not written
    // into whatever holds the lock's name.
    const auto part = PartFile::create(QDir(folder).filePath(QStringLiteral("a.wav")));
    QVERIFY(part);
    if (QFileInfo::exists(target)) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }
}

void TestFolderLock::leftoversOfAKilledRun_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one character") << QStringList{QStringLiteral("a")};
    QTest::newRow("five characters") << QStringList{QStringLiteral("a.wav")};
    QTest::newRow("short names") << QStringList{QStringLiteral("ab"), QStringLiteral("x.mp3"),
                                                QStringLiteral("abcde")};
    QTest::newRow("a piece's name") << QStringList{QStringLiteral("llibre0001.wav")};
    QTest::newRow("line break") << QStringList{QStringLiteral("a\nb.wav")};
}

void TestFolderLock::leftoversOfAKilledRun()
{
    QFETCH(QStringList, names);
    QTemporaryDir folder;
    // Hidden files of other programs, some named as ours would be.
    const QStringList foreign{QStringLiteral(".x.ABCDEF.part"), QStringLiteral("..ZZZZZZ.part"),
                              QStringLiteral(".llibre0001.wav.Qx3kP9.part")};
    for (const QString &name : foreign)
        QVERIFY(writeFile(folder.filePath(name), "not ours"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("a.wav")), "a finished file"));

    QProcess run;
    run.start(QDir(qEnvironmentVariable("VELTRANO_BIN_DIR"))
                  .filePath(QStringLiteral("folderlock_helper")),
              QStringList{folder.path()} + names);
    QVERIFY(run.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(run.canReadLine() || run.state() == QProcess::NotRunning, 60000);
    QCOMPARE(run.readLine(), QByteArray("ready\n"));
    // Each name has its part file and the sound file's own temporary file.
    QCOMPARE(hiddenFiles(folder.path()).size(), foreign.size() + 2 * names.size());
    run.kill();
    QVERIFY(run.waitForFinished());

    FolderLock next(folder.path());
    QVERIFY(next.isHeld());
    QCOMPARE(PartFile::removeLeftovers(folder.path()), 2 * names.size());
    QStringList expected = foreign;
    expected.sort();
    QCOMPARE(hiddenFiles(folder.path()), expected);
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("a.wav"))));
    // Once cleared, nothing is left to clear.
    QCOMPARE(PartFile::removeLeftovers(folder.path()), 0);
}

// Runs that each write a part of one book share the folder: a part started
// again (a requeued task) clears what its killed run left, in the folder and
// in the book's hidden pieces folder, and nothing of a part still running.
void TestFolderLock::leftoversOfAKilledPartRun()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral(".llibre.pieces")));
    const auto start = [&](QProcess &run, const QStringList &names) {
        run.start(QDir(qEnvironmentVariable("VELTRANO_BIN_DIR"))
                      .filePath(QStringLiteral("folderlock_helper")),
                  QStringList{QStringLiteral("--shared"), folder.path()} + names);
        QVERIFY(run.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(run.canReadLine() || run.state() == QProcess::NotRunning, 60000);
        QCOMPARE(run.readLine(), QByteArray("ready\n"));
    };
    QProcess killed, running;
    // Names long enough for their temporary names to start with the number.
    start(killed, {QStringLiteral("0001-capitol-primer.mp3"),
                   QStringLiteral(".llibre.pieces/0001-capitol-primer.wav")});
    start(running, {QStringLiteral("0002-capitol-segon.mp3"),
                    QStringLiteral(".llibre.pieces/0002-capitol-segon.wav")});
    // Each name has its part file and the sound file's own temporary file.
    QCOMPARE(hiddenFiles(folder.path()).size(), 4);
    QCOMPARE(hiddenFiles(folder.filePath(QStringLiteral(".llibre.pieces"))).size(), 4);
    killed.kill();
    QVERIFY(killed.waitForFinished());

    FolderLock again(folder.path(), FolderLock::Mode::Shared);
    QVERIFY(again.isHeld());
    QCOMPARE(PartFile::removeLeftovers(folder.path(), true), 4);
    // What is left is the running part's: two files in each folder.
    const QStringList top = hiddenFiles(folder.path());
    const QStringList pieces = hiddenFiles(folder.filePath(QStringLiteral(".llibre.pieces")));
    QCOMPARE(top.size(), 2);
    QCOMPARE(pieces.size(), 2);
    for (const QString &name : top + pieces)
        QVERIFY2(name.contains(QStringLiteral(".0002-")), qPrintable(name));
    QCOMPARE(PartFile::removeLeftovers(folder.path(), true), 0);
    running.kill();
    QVERIFY(running.waitForFinished());
}

void TestFolderLock::leftoversInAHiddenFolder_data()
{
    QTest::addColumn<bool>("linkedAfterwards");
    QTest::newRow("the pieces folder") << false;
    // Someone puts a link to their own folder in its place: what is there
    // under the same names is not ours.
    QTest::newRow("a link put in its place") << true;
}

void TestFolderLock::leftoversInAHiddenFolder()
{
    QFETCH(bool, linkedAfterwards);
    QTemporaryDir folder;
    const QString pieces = folder.filePath(QStringLiteral(".llibre.pieces"));
    QVERIFY(QDir().mkpath(pieces));
    QProcess run;
    run.start(QDir(qEnvironmentVariable("VELTRANO_BIN_DIR"))
                  .filePath(QStringLiteral("folderlock_helper")),
              {folder.path(), QStringLiteral(".llibre.pieces/llibre0001.wav")});
    QVERIFY(run.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(run.canReadLine() || run.state() == QProcess::NotRunning, 60000);
    QCOMPARE(run.readLine(), QByteArray("ready\n"));
    const QStringList left = hiddenFiles(pieces);
    QCOMPARE(left.size(), 2);
    run.kill();
    QVERIFY(run.waitForFinished());

    QString looked = pieces;
    if (linkedAfterwards) {
        looked = folder.filePath(QStringLiteral("theirs"));
        QVERIFY(QDir().rename(pieces, looked));
        QVERIFY(QFile::link(looked, pieces));
    }
    FolderLock next(folder.path());
    QVERIFY(next.isHeld());
    QCOMPARE(PartFile::removeLeftovers(folder.path()), linkedAfterwards ? 0 : 2);
    QCOMPARE(hiddenFiles(looked), linkedAfterwards ? left : QStringList());
}

namespace {

QString helperPath()
{
    return QDir(qEnvironmentVariable("VELTRANO_BIN_DIR"))
        .filePath(QStringLiteral("folderlock_helper"));
}

QByteArray lockFileText(const QString &folder)
{
    QFile file(QDir(folder).filePath(QLatin1String(FolderLock::FileName)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A process of this host that has ended.
qint64 deadPid()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    gone.waitForFinished();
    return gone.processId() > 0 ? gone.processId() : 999999;
}

} // namespace

// The lock is a POSIX record lock, which NFS carries to other machines (an
// flock is local to one).
void TestFolderLock::heldByAnotherProcess()
{
    QTemporaryDir folder;
    QProcess holder;
    holder.start(helperPath(), {folder.path()});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.state() == QProcess::NotRunning, 60000);
    QCOMPARE(holder.readLine(), QByteArray("ready\n"));

    const int fd = ::open(QFile::encodeName(folder.filePath(QLatin1String(FolderLock::FileName))),
                          O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    struct flock probe = {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 1;
    QCOMPARE(::fcntl(fd, F_OFD_GETLK, &probe), 0);
    ::close(fd);
    QCOMPARE(probe.l_type, short(F_WRLCK));

    for (const FolderLock::Mode mode : {FolderLock::Mode::Exclusive, FolderLock::Mode::Shared}) {
        FolderLock lock(folder.path(), mode);
        QVERIFY(!lock.isHeld());
        QVERIFY(lock.isTaken());
        QCOMPARE(lock.holderHost(), FolderLock::hostName());
        QCOMPARE(lock.holderPid(), holder.processId());
    }
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // Gone with its process.
    FolderLock after(folder.path());
    QVERIFY(after.isHeld());
    QVERIFY(!after.tookOver());
}

void TestFolderLock::namesItsHolder_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("host");
    QTest::addColumn<qint64>("pid");
    QTest::newRow("another machine") << QByteArray("owner node17 4242\n") << "node17" << 4242LL;
    QTest::newRow("another machine, a large process number")
        << QByteArray("owner c3-r12.cluster 4194301\n") << "c3-r12.cluster" << 4194301LL;
}

// A lock taken on another machine is reported with that machine's name: its
// process cannot be looked at from here, so it is never taken over.
void TestFolderLock::namesItsHolder()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, host);
    QFETCH(qint64, pid);
    QTemporaryDir folder;
    QProcess holder;
    holder.start(helperPath(), {folder.path()});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine() || holder.state() == QProcess::NotRunning, 60000);
    QCOMPARE(holder.readLine(), QByteArray("ready\n"));
    // What the holder wrote names it; a later line, as another machine's run
    // sharing the folder would write, names the other machine.
    QVERIFY(lockFileText(folder.path())
                .contains("owner " + FolderLock::hostName().toUtf8() + ' ' +
                          QByteArray::number(holder.processId()) + '\n'));
    QFile file(folder.filePath(QLatin1String(FolderLock::FileName)));
    QVERIFY(file.open(QIODevice::Append));
    file.write(line);
    file.close();

    FolderLock lock(folder.path());
    QVERIFY(lock.isTaken());
    QVERIFY(!lock.tookOver());
    QCOMPARE(lock.holderHost(), host);
    QCOMPARE(lock.holderPid(), pid);
    holder.kill();
    QVERIFY(holder.waitForFinished());
}

// Held, but for a process of this machine that has ended (as an NFS server
// may keep the lock of a client that died): recognised and taken over.
void TestFolderLock::lockOfADeadProcessIsTakenOver()
{
    QTemporaryDir folder;
    QProcess helper;
    helper.start(helperPath(), {QStringLiteral("--leave-held"), folder.path()});
    QVERIFY(helper.waitForFinished(60000));
    const QByteArray ready = helper.readAllStandardOutput().trimmed();
    QVERIFY2(ready.startsWith("ready "), ready.constData());
    const pid_t keeper = pid_t(ready.mid(6).toInt());
    QVERIFY(keeper > 0);
    const auto cleanup = qScopeGuard([keeper] { ::kill(keeper, SIGKILL); });
    // The lock file names the helper, which has ended.
    const QList<QByteArray> owner = lockFileText(folder.path()).trimmed().split(' ');
    QCOMPARE(owner.size(), 3);
    QCOMPARE(owner[1], FolderLock::hostName().toUtf8());
    QVERIFY(owner[2].toInt() != keeper);
    QVERIFY(::kill(pid_t(owner[2].toInt()), 0) != 0 && errno == ESRCH);

    {
        FolderLock lock(folder.path());
        QVERIFY(lock.isHeld());
        QVERIFY(lock.tookOver());
        // The lock file now names this process.
        QVERIFY(lockFileText(folder.path())
                    .endsWith("owner " + FolderLock::hostName().toUtf8() + ' ' +
                              QByteArray::number(::getpid()) + '\n'));
    }
    // A lock file naming a dead process of this machine, not held: simply
    // taken.
    QFile file(folder.filePath(QLatin1String(FolderLock::FileName)));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("owner " + FolderLock::hostName().toUtf8() + ' ' + QByteArray::number(deadPid()) +
               '\n');
    file.close();
    FolderLock again(folder.path());
    QVERIFY(again.isHeld());
    QVERIFY(!again.tookOver());
}

// Runs that each make a part of one book hold the folder together; a run of
// the whole book cannot take it from them, nor they from it.
void TestFolderLock::partsShareTheFolder()
{
    QTemporaryDir folder;
    {
        FolderLock first(folder.path(), FolderLock::Mode::Shared);
        FolderLock second(folder.path(), FolderLock::Mode::Shared);
        QVERIFY(first.isHeld() && !first.isExclusive());
        QVERIFY(second.isHeld());
        FolderLock whole(folder.path());
        QVERIFY(whole.isTaken());
    }
    FolderLock whole(folder.path());
    QVERIFY(whole.isExclusive());
    FolderLock part(folder.path(), FolderLock::Mode::Shared);
    QVERIFY(part.isTaken());
}

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
