// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert --watch: books that appear in a folder converted into a
// library. Each step waits for a state the test sees (the watcher's state
// file, a file appearing, the process ending), never for a time.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Long enough to wait for its end; the real test waits for states.
constexpr int Failsafe = 300000;

QString catalanText(qsizetype length)
{
    const QString sentences =
        QStringLiteral("La plaça era plena de gent que esperava el tren de les set. "
                       "Ningú no sabia per què s'havia aturat al mig del pont. "
                       "L'àvia deia que ja havia passat abans, l'any de la gran nevada.\n");
    QString text;
    while (text.size() < length)
        text += sentences;
    text.truncate(length);
    return text;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestWatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void growingFileWaits();
    void failedBookGoesToFailed();
    void stopKeepsWholeFilesAndResumes();
    void usageErrors_data();
    void usageErrors();

private:
    void startWatcher(const QStringList &more = {});
    // The state the watcher gives a file of the inbox, "" when it lists none.
    QString stateOf(const QString &name, qint64 *size = nullptr) const;
    QString m_program;
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QProcess> m_watcher;
    QString m_inbox;
    QString m_library;
};

void TestWatch::initTestCase()
{
    const QString binDir =
        qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath());
    m_program = QDir(binDir).filePath(u"veltrano-convert"_s);
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

void TestWatch::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_inbox = m_work->filePath(u"entrada"_s);
    m_library = m_work->filePath(u"biblioteca"_s);
    QVERIFY(QDir().mkpath(m_inbox));
}

void TestWatch::cleanup()
{
    if (m_watcher && m_watcher->state() != QProcess::NotRunning) {
        m_watcher->terminate();
        m_watcher->waitForFinished(Failsafe);
    }
    m_watcher.reset();
}

void TestWatch::startWatcher(const QStringList &more)
{
    m_watcher = std::make_unique<QProcess>();
    m_watcher->setProcessChannelMode(QProcess::ForwardedChannels);
    m_watcher->start(m_program, QStringList{u"--watch"_s, m_inbox, u"--library"_s, m_library,
                                            u"--voice=roa/ca"_s, u"--no-header"_s} +
                                    more);
    QVERIFY(m_watcher->waitForStarted());
    // Watching once its state file is there (or it has ended: then it failed).
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/.veltrano-watch"_s) ||
                                 m_watcher->state() == QProcess::NotRunning,
                             Failsafe);
    QCOMPARE(m_watcher->state(), QProcess::Running);
}

QString TestWatch::stateOf(const QString &name, qint64 *size) const
{
    QFile file(m_inbox + u"/.veltrano-watch"_s);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QJsonArray files =
        QJsonDocument::fromJson(file.readAll()).object().value(u"files"_s).toArray();
    for (const QJsonValue &value : files) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"name"_s).toString() != name)
            continue;
        if (size)
            *size = entry.value(u"size"_s).toInteger();
        return entry.value(u"state"_s).toString();
    }
    return QString();
}

void TestWatch::growingFileWaits()
{
    // A file still being written (held open by this test) is left alone,
    // however many times the watcher looks; once closed it is converted
    // whole and goes to done/ with its log.
    startWatcher();
    QFile book(m_inbox + u"/conte.txt"_s);
    QVERIFY(book.open(QIODevice::WriteOnly));
    const QByteArray half = "La plaça era plena de gent. ";
    QCOMPARE(book.write(half), half.size());
    QVERIFY(book.flush());
    qint64 size = -1;
    QTRY_VERIFY_WITH_TIMEOUT(stateOf(u"conte.txt"_s, &size) == u"growing"_s && size == half.size(),
                             Failsafe);
    const QByteArray rest = "Ningú no sabia per què.";
    QCOMPARE(book.write(rest), rest.size());
    QVERIFY(book.flush());
    // Seen again at its new size, still growing: nothing made of it yet.
    QTRY_VERIFY_WITH_TIMEOUT(stateOf(u"conte.txt"_s, &size) == u"growing"_s &&
                                 size == half.size() + rest.size(),
                             Failsafe);
    QVERIFY(!QFileInfo::exists(m_library));
    QVERIFY(QFileInfo::exists(m_inbox + u"/conte.txt"_s));
    book.close();

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/done/conte.txt.log"_s), Failsafe);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/done/conte.txt"_s), Failsafe);
    QVERIFY(!QFileInfo::exists(m_inbox + u"/conte.txt"_s));
    QCOMPARE(readText(m_inbox + u"/done/conte.txt"_s), QString::fromUtf8(half + rest));
    const QDir folder(m_library + u"/Unknown author/conte"_s);
    QCOMPARE(folder.entryList({u"*.mp3"_s}, QDir::Files), QStringList{u"conte0001.mp3"_s});
    QVERIFY(folder.exists(u"metadata.opf"_s));
    QVERIFY2(readText(m_inbox + u"/done/conte.txt.log"_s).contains(u"Files converted"_s),
             qPrintable(readText(m_inbox + u"/done/conte.txt.log"_s)));
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(u"conte.txt"_s), QString(), Failsafe);

    // A second book of the same name later goes to done/ beside the first.
    QFile again(m_inbox + u"/conte.txt"_s);
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.write("Una altra cosa ben diferent.");
    again.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/done/conte (2).txt"_s), Failsafe);
    QVERIFY(QFileInfo::exists(m_inbox + u"/done/conte (2).txt.log"_s));
    QVERIFY(QDir(m_library + u"/Unknown author/conte (2)"_s).exists());
}

void TestWatch::failedBookGoesToFailed()
{
    // Hidden files and files on their way are not books.
    QFile hidden(m_inbox + u"/.amagat.txt"_s);
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    hidden.write("Res.");
    hidden.close();
    QFile part(m_inbox + u"/llibre.epub.part"_s);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write("Res.");
    part.close();
    QFile empty(m_inbox + u"/buit.txt"_s);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.write(" \n ");
    empty.close();
    startWatcher();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/failed/buit.txt"_s), Failsafe);
    const QString log = readText(m_inbox + u"/failed/buit.txt.log"_s);
    QVERIFY2(log.contains(u"the text is empty"_s) && log.contains(u"exit code 1"_s),
             qPrintable(log));
    QVERIFY(QFileInfo::exists(m_inbox + u"/.amagat.txt"_s));
    QVERIFY(QFileInfo::exists(m_inbox + u"/llibre.epub.part"_s));
    QCOMPARE(stateOf(u"llibre.epub.part"_s), QString());
    QVERIFY(QDir(m_inbox + u"/done"_s).isEmpty());
}

void TestWatch::stopKeepsWholeFilesAndResumes()
{
    // SIGTERM while a book of several pieces is being converted: the run
    // ends after its current piece, leaving whole files, and the book stays
    // in the inbox; a new watcher takes it up first and finishes it.
    QFile book(m_inbox + u"/llarg.txt"_s);
    QVERIFY(book.open(QIODevice::WriteOnly));
    // Pieces enough that the stop comes long before the last one.
    book.write(catalanText(200000).toUtf8());
    book.close();
    startWatcher();
    const QString folder = m_library + u"/Unknown author/llarg"_s;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + u"/llarg0001.mp3"_s), Failsafe);
    QCOMPARE(stateOf(u"llarg.txt"_s), u"converting"_s);
    ::kill(pid_t(m_watcher->processId()), SIGTERM);
    QVERIFY(m_watcher->waitForFinished(Failsafe));
    QCOMPARE(m_watcher->exitCode(), 128 + SIGTERM);
    QVERIFY(QFileInfo::exists(m_inbox + u"/.veltrano-working/llarg.txt"_s));
    QVERIFY(QDir(m_inbox + u"/done"_s).isEmpty());
    QCOMPARE(stateOf(u"llarg.txt"_s), u"converting"_s);
    QDirIterator files(folder, QDir::Files | QDir::Hidden);
    QStringList kept;
    while (files.hasNext()) {
        const QString name = QFileInfo(files.next()).fileName();
        QVERIFY2(!name.endsWith(u".part"_s), qPrintable(name));
        if (name.endsWith(u".mp3"_s))
            kept.append(name);
    }
    // How many files the whole book makes, as the program plans it.
    QProcess plan;
    plan.start(m_program, {u"--plan"_s, u"--no-header"_s, u"--voice=roa/ca"_s, u"--name=llarg"_s,
                           m_inbox + u"/.veltrano-working/llarg.txt"_s});
    QVERIFY(plan.waitForFinished(Failsafe));
    QCOMPARE(plan.exitCode(), 0);
    const qsizetype planned = plan.readAllStandardOutput().trimmed().split('\n').size();
    QVERIFY(planned > 2);
    QVERIFY(!kept.isEmpty());
    QVERIFY(kept.size() < planned);
    QHash<QString, QDateTime> written;
    for (const QString &name : std::as_const(kept))
        written.insert(name, QFileInfo(folder + u'/' + name).lastModified());

    startWatcher();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_inbox + u"/done/llarg.txt"_s), Failsafe);
    QCOMPARE(QDir(folder).entryList({u"*.mp3"_s}, QDir::Files).size(), planned);
    QVERIFY(QDir(m_inbox + u"/.veltrano-working"_s).isEmpty());
    // The pieces of the first watcher were kept, not spoken again.
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        QCOMPARE(QFileInfo(folder + u'/' + it.key()).lastModified(), it.value());
    const QString log = readText(m_inbox + u"/done/llarg.txt.log"_s);
    QVERIFY2(log.contains(u"Files converted"_s), qPrintable(log));
}

void TestWatch::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no library") << QStringList{u"--watch"_s, u"INBOX"_s};
    QTest::newRow("a book as well")
        << QStringList{u"--watch"_s, u"INBOX"_s, u"--library"_s, u"LIB"_s, u"a.txt"_s};
    QTest::newRow("a name") << QStringList{u"--watch"_s, u"INBOX"_s,  u"--library"_s,
                                           u"LIB"_s,     u"--name"_s, u"x"_s};
    QTest::newRow("no such inbox")
        << QStringList{u"--watch"_s, u"no-such"_s, u"--library"_s, u"LIB"_s};
}

void TestWatch::usageErrors()
{
    QFETCH(QStringList, arguments);
    arguments.replaceInStrings(u"INBOX"_s, m_inbox);
    arguments.replaceInStrings(u"LIB"_s, m_library);
    QProcess process;
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, arguments);
    QVERIFY(process.waitForFinished(Failsafe));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(m_library));
    QVERIFY(!QFileInfo::exists(m_inbox + u"/.veltrano-watch"_s));
}

QTEST_GUILESS_MAIN(TestWatch)
#include "tst_watch.moc"
