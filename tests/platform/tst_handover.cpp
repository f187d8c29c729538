// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/coretranslator.h"
#include "platform/handover.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

using veltrano::HandOver;
using veltrano::installCoreTranslator;

// Checks that a second copy of the program can hand a file path to the running one, or is refused
// with a reason. Each row creates a file, FIFO, folder or nothing, starts a listening HandOver,
// and calls send() from another thread while the test's own event loop answers. Both ends are then
// compared: the result and message of the sender, and the received signal of the listener.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void handOver_data();
    void handOver();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TestHandOver::initTestCase()
{
    // The core's messages as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
}

void TestHandOver::init()
{
    // A new XDG_RUNTIME_DIR for each row keeps anything placed there apart from the tester's own
    // session and from earlier rows.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir(m_tmp->path()).mkdir(QStringLiteral("runtime")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_tmp->filePath(QStringLiteral("runtime"))));
}

void TestHandOver::handOver_data()
{
    QTest::addColumn<QString>("name");
    // "file", "fifo", "folder" or "missing".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a book") << "llibre.veltrano"
                            << "file" << true << "";
    QTest::newRow("blanks and accents") << "el meu llibre d'Ànnia.veltrano"
                                        << "file" << true << "";
    // Sent as a line, the name would arrive as "llibre" and then be taken
    // for another file.
    QTest::newRow("line break") << "llibre\n.veltrano"
                                << "file" << true << "";
    QTest::newRow("line break, then another file") << "a\nb.veltrano"
                                                   << "missing" << true << "";
    // Nothing there yet: the window says so when it reads it.
    QTest::newRow("missing") << "enlloc.veltrano"
                             << "missing" << true << "";
    QTest::newRow("FIFO") << "llibre.veltrano"
                          << "fifo" << false << "no és un fitxer normal";
    QTest::newRow("folder") << "llibre.veltrano"
                            << "folder" << false << "és una carpeta";
}

void TestHandOver::handOver()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    QFETCH(QString, reason);
    const QString path = m_tmp->filePath(name);
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("fifo")) {
        // Nothing opens the writing end, so a plain open for reading would block. The path has to
        // be refused by its kind.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }

    HandOver running;
    QVERIFY(running.listen());
    // Connected before the sender starts, so that no signal can be missed.
    QSignalSpy received(&running, &HandOver::received);
    // The second copy waits for the answer; this thread's loop gives it.
    std::atomic<bool> done = false;
    // Plain variables are enough: the thread writes them before setting done, and they are read
    // after join().
    bool sent = false;
    QString why;
    std::thread secondCopy([&] {
        sent = HandOver::send(path, 10000, &why);
        done = true;
    });
    // Keeps the event loop running while it waits. The limit is twice the sender's 10 seconds, so
    // send() gives up first and can report why.
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    secondCopy.join();

    QCOMPARE(sent, taken);
    // A refusal must give the reason and also name the path; a path that was taken need not appear
    // in the message.
    QVERIFY2(why.contains(reason) && (taken || why.contains(path)), qPrintable(why));
    // A refused path must not reach the running copy at all.
    QCOMPARE(received.size(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(received.first().first().toString(), path);
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
