// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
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

QTEST_GUILESS_MAIN(TestFolderLock)
#include "tst_folderlock.moc"
