// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profilestrings.h"
#include "support/readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using veltrano::ProfileStrings;

namespace {

// Junk of every kind: binary bytes with NULs, lines without "=", half section
// headers, CR without LF. Always ends with a line end.
QByteArray junk(qsizetype size, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated and the
    // junk cannot by chance hold a different section next time.
    QRandomGenerator rng(seed);
    QByteArray out;
    // The last piece can carry the text a little past the size asked for, and the margin saves a
    // new allocation of a large buffer.
    out.reserve(size + 64);
    static const QByteArray pieces[] = {
        "no equals sign here", "[half header", "=", "\r", "\0\0", "]", "x=y=z",
        "\xff\xfe\x80\x81",    "    "};
    while (out.size() < size) {
        // About one step in four adds a ready piece that looks like broken settings syntax; the
        // others add one random byte, which can also be NUL or a line end.
        if (rng.bounded(4) == 0)
            out.append(pieces[rng.bounded(int(std::size(pieces)))]);
        else
            out.append(char(rng.bounded(256)));
        if (rng.bounded(40) == 0)
            out.append('\n');
    }
    // Callers append a section header directly after the junk, and it has to begin on a line of
    // its own to be recognised.
    out.append('\n');
    return out;
}

// The rows rely on its details: CR LF line ends, a comment before the first section, a line
// without "=" at the end of [Fitxers], a blank line between sections, and Idioma as the name of
// both a section and a key.
const QByteArray Sample = "; settings\r\n"
                          "[SINTETITZADOR]\r\n"
                          "Sintetitzador=Catalan (ca)\r\n"
                          "\r\n"
                          "[Fitxers]\r\n"
                          "Un unic Fitxer=NO\r\n"
                          "  junk line without sign\r\n"
                          "\r\n"
                          "[Idioma]\r\n"
                          "Idioma=Catala\r\n";

} // namespace

// Covers ProfileStrings in two ways. A table of rows runs single reads and writes and compares the
// value and the file's bytes, and two further tests let threads and then processes write one file
// at the same time and look for lost keys. Each row has its own configuration folder, given
// through XDG_CONFIG_HOME.
class TestProfileStrings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readAndWrite_data();
    void readAndWrite();
    void concurrentWritesKeepEveryKey();
    void concurrentProcessesKeepEveryKey_data();
    void concurrentProcessesKeepEveryKey();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Only the path is set in init(). The folder itself is not created, so rows can check that a
    // write makes it and a read does not.
    QString m_config;
};

void TestProfileStrings::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_config = m_tmp->filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
}

void TestProfileStrings::cleanup()
{
    m_tmp.reset();
}

void TestProfileStrings::readAndWrite_data()
{
    QTest::addColumn<QString>("diskName"); // empty: no file (nor folder) beforehand
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");    // the default of a read, the value of a write
    QTest::addColumn<QString>("expected"); // what a read gives (after the write)
    QTest::addColumn<bool>("writeOk");
    QTest::addColumn<QByteArray>("after"); // the file's bytes afterwards

    const QString ini = QStringLiteral("veltrano.ini");
    // The rows' texts are UTF-8 literals or QStrings.
    using Text = QAnyStringView;
    // A read row passes the same bytes as before and after, because reading must leave the file as
    // it was.
    const auto read = [&](const char *name, Text disk, const QByteArray &bytes, Text file,
                          Text section, Text key, Text def, Text expected) {
        QTest::newRow(name) << disk.toString() << bytes << false << false << file.toString()
                            << section.toString() << key.toString() << def.toString()
                            << expected.toString() << true << bytes;
    };
    // A write row is also read back, so "expected" can differ from "value" where reading shortens
    // the text.
    const auto write = [&](const char *name, Text disk, const QByteArray &bytes, Text file,
                           Text section, Text key, Text value, Text expected,
                           const QByteArray &after) {
        QTest::newRow(name) << disk.toString() << bytes << true << false << file.toString()
                            << section.toString() << key.toString() << value.toString()
                            << expected.toString() << true << after;
    };

    // Fifty characters, one more than a read returns, so left(49) is the expected result of the
    // cut.
    const QString fifty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    const QString si = QString::fromUtf8("S\u00cd");

    // Reads.
    read("missing file", QString(), QByteArray(), "Veltrano.ini", "Idioma", "Idioma", "Catala",
         "Catala");
    read("missing section", ini, Sample, "veltrano.ini", "Velocitat", "velocitat", "0", "0");
    read("missing key", ini, Sample, "veltrano.ini", "Fitxers", "Idioma", "NO", "NO");
    read("key of another section", ini, Sample, "veltrano.ini", "Idioma", "Un unic Fitxer", "d",
         "d");
    read("letter case of names", ini, Sample, "VELTRANO.INI", "fitxers", "UN UNIC FITXER", "d",
         "NO");
    // The file on disk has a capital letter and is asked for in small letters. It must be found on
    // a file system where these are two different names.
    read("file brought over with capitals", "Veltrano.ini", Sample, "veltrano.ini", "Idioma",
         "Idioma", "d", "Catala");
    // A lone 0xCD is not valid UTF-8, so it is read as Windows-1252, where it is the accented
    // capital I.
    read("byte 0xCD", ini, "[Fitxers]\nUn unic Fitxer=S\xcd\n", "Veltrano.ini", "Fitxers",
         "Un unic Fitxer", "NO", si);
    // 0x80, 0x93 and 0x94 differ between Windows-1252 and Latin-1. 0x81 has no character in
    // Windows-1252 and comes through as U+0081.
    read("Windows-1252 bytes", ini, "[A]\nk=\x80 \x93quoted\x94 \x81\n", ini, "A", "k", "",
         QString::fromUtf8("\u20ac \u201cquoted\u201d \u0081"));
    // Bytes that form valid UTF-8 are read as such, not as pairs of Windows-1252 characters.
    read("UTF-8 value", ini, "[A]\nk=\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1\n", ini, "A",
         "k", "", QString::fromUtf8("Ελλάδα"));
    read("cut at 49 characters", ini, "[A]\nk=" + fifty.toLatin1() + "XYZ\n", ini, "A", "k", "",
         fifty.left(49));
    read("49 characters whole", ini, "[A]\nk=" + fifty.left(49).toLatin1() + "\n", ini, "A", "k",
         "", fifty.left(49));
    // The limit applies to what a read returns, so a default given by the caller is shortened as
    // well.
    read("long default cut too", QString(), QByteArray(), ini, "A", "k", fifty, fifty.left(49));
    // The 48 letters and the emoji make 50 UTF-16 units. A cut after 49 units would leave half of
    // a surrogate pair, so the emoji is kept whole and "tail" is dropped.
    read("no pair split at the cut", ini,
         "[A]\nk=" + fifty.left(48).toLatin1() + "\xf0\x9f\x94\x8a" + "tail\n", ini, "A", "k", "",
         fifty.left(48) + QString::fromUtf8("\U0001F50A"));
    read("blanks around names and value", ini, "  [ Fitxers ]  \r\n\t Un unic Fitxer \t=  NO  \r\n",
         ini, "Fitxers", "Un unic Fitxer", "d", "NO");
    // One pair of quotes around the value is removed and the blanks inside it are kept, unlike the
    // blanks of an unquoted value.
    read("quotes around value", ini, "[A]\nk=\"  quoted \"\nj='x\n", ini, "A", "k", "",
         "  quoted ");
    read("single quote kept", ini, "[A]\nk='x\n", ini, "A", "k", "", "'x");
    // The key exists, so its empty value is returned and the default "d" is not used.
    read("empty value is not missing", ini, "[A]\nk=\n", ini, "A", "k", "d", "");
    read("first of duplicate sections", ini, "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nj=4\n", ini, "A", "k",
         "", "1");
    // [a] is the same section name as [A], but the search ends with the first of them. Its key j
    // is not seen and the default comes back.
    read("second duplicate section unseen", ini, "[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nj=4\n", ini, "A",
         "j", "d", "d");
    read("first of duplicate keys", ini, "[A]\nk=1\nK=2\n", ini, "A", "k", "", "1");
    read("value holds equals signs", ini, "[A]\nk=a=b\n", ini, "A", "k", "", "a=b");
    read("line without equals is no key", ini, "[A]\njunk\nk=v\n", ini, "A", "junk", "d", "d");
    // A key above the first header belongs to no section, so k=0 must not be found.
    read("key before any section", ini, "k=0\n[A]\nk=1\n", ini, "A", "k", "", "1");
    read("no trailing line end", ini, "[A]\nk=last", ini, "A", "k", "", "last");
    read("byte-order mark", ini, "\xef\xbb\xbf[A]\nk=v\n", ini, "A", "k", "", "v");
    // The length is given because the text holds a NUL, where the plain constructor would stop: 8
    // bytes up to "ab", the NUL, "cd" and the line end make 12.
    read("value ends at NUL byte", ini, QByteArray("[A]\nk=ab\0cd\n", 12), ini, "A", "k", "", "ab");
    read("binary junk before the section", ini, junk(4096, 1) + "[A]\nk=v\n", ini, "A", "k", "",
         "v");
    read("binary junk inside the section", ini, "[A]\n" + junk(4096, 2) + "\n[B]\nk=v\n", ini, "B",
         "k", "", "v");
    // Lines of this length must neither stop the search for the key after them nor be returned in
    // full: 100,000 letters come back as 49.
    read("very long line", ini,
         "[A]\n" + QByteArray(2'000'000, 'x') + "\nk=" + QByteArray(100'000, 'y') + "\n", ini, "A",
         "k", "", QString(49, QLatin1Char('y')));
    read("10 MB junk file", ini, junk(10'000'000, 3) + "[Idioma]\nIdioma=Castella\n", ini, "Idioma",
         "Idioma", "Catala", "Castella");
    read("status file", "projectequelvo.ini", "[SAPI 5.1 MIRSOLA]\nSTATUS=0\n",
         "projectequelvo.ini", "SAPI 5.1 MIRSOLA", "STATUS", "1", "0");

    // Writes.
    write("creates folder, file, section, key", QString(), QByteArray(), "Veltrano.ini", "TEMPS",
          "Grandaria", "1234", "1234", "[TEMPS]\nGrandaria=1234\n");
    // Just the bytes of the value change, and the accented letter is stored as the single byte
    // 0xCD. Sample is copied first because replace() works in place.
    write("replaces one value only", ini, Sample, "veltrano.ini", "Fitxers", "Un unic Fitxer", si,
          si, QByteArray(Sample).replace("Fitxer=NO", "Fitxer=S\xcd"));
    // Everything up to and including "=" is kept as it stood, with its indent and capitals. What
    // follows is replaced, so the blanks around the old value go.
    write("keeps the file's spelling of the key", ini, "[A]\n  KEY = old value \n", ini, "a", "key",
          "new", "new", "[A]\n  KEY =new\n");
    // The key goes after the last line that is not blank, so the blank line before [Idioma] still
    // separates the sections. The new line takes the CR LF of the file.
    write("new key at the end of its section", ini, Sample, ini, "fitxers", "Extra", "1", "1",
          QByteArray(Sample).replace("without sign\r\n", "without sign\r\nExtra=1\r\n"));
    write("new section at the end", ini, Sample, "Veltrano.ini", "TEMPS", "WAV", "fet", "fet",
          Sample + "\r\n[TEMPS]\r\nWAV=fet\r\n");
    // The open last line is ended first, then a blank line and the section follow. Without that
    // first line end the header would become part of the value of k.
    write("new section after a last line without end", ini, "[A]\nk=v", ini, "B", "k", "w", "w",
          "[A]\nk=v\n\n[B]\nk=w\n");
    write("new key after a last line without end", ini, "[A]\nk=v", ini, "A", "j", "w", "w",
          "[A]\nk=v\nj=w\n");
    // The write goes to the same section that a read uses, the first one; otherwise the new value
    // could not be read back.
    write("writes into the first duplicate section", ini, "[A]\nk=1\n[a]\nk=2\n", ini, "A", "k",
          "9", "9", "[A]\nk=9\n[a]\nk=2\n");
    write("file brought over with capitals", "Veltrano.ini", "[A]\nk=1\n", "veltrano.ini", "A", "k",
          "2", "2", "[A]\nk=2\n");
    // Greek letters have no place in Windows-1252, so the whole value is stored as UTF-8 and
    // recognised as such by the read.
    write("characters Windows-1252 lacks go as UTF-8", QString(), QByteArray(), ini, "A", "k",
          QString::fromUtf8("Ελληνικά (el)"), QString::fromUtf8("Ελληνικά (el)"),
          "[A]\nk=\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac (el)\n");
    write("Windows-1252 beyond Latin-1", QString(), QByteArray(), ini, "A", "k",
          QString::fromUtf8("10 \u20ac"), QString::fromUtf8("10 \u20ac"), "[A]\nk=10 \x80\n");
    // Each CR and each LF becomes one blank, so the CR LF after [B] leaves two. The text stays on
    // one line and cannot start a section or key of its own.
    write("line break cannot plant a key", ini, "[A]\nk=1\n", ini, "A", "k", "x\n[B]\r\nk=2",
          "x [B]  k=2", "[A]\nk=x [B]  k=2\n");
    // The limit of 49 belongs to reading. All 100 characters are on disk, and the read returns the
    // first 49.
    write("long value kept whole on disk", QString(), QByteArray(), ini, "A", "k", fifty + fifty,
          fifty.left(49), "[A]\nk=" + (fifty + fifty).toLatin1() + "\n");
    {
        QByteArray big = junk(10'000'000, 4) + "[Idioma]\nIdioma=Catala\n";
        QByteArray after = big;
        // The file ends in "Catala" and a line end, 7 bytes in all. Starting 7 from the end and
        // replacing 6 changes the name and keeps the line end.
        after.replace(after.size() - 7, 6, "Castella");
        write("10 MB junk file kept byte for byte", ini, big, ini, "Idioma", "Idioma", "Castella",
              "Castella", after);
    }
    // The one row with a locked folder, so it is written out in full. The write must report
    // failure, and the read must still give the old value.
    QTest::newRow("read-only folder keeps the old file")
        << ini << Sample << true << true << ini << QStringLiteral("Idioma")
        << QStringLiteral("Idioma") << QStringLiteral("Castella") << QStringLiteral("Catala")
        << false << Sample;
}

void TestProfileStrings::readAndWrite()
{
    QFETCH(QString, diskName);
    QFETCH(QByteArray, before);
    QFETCH(bool, write);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, fileName);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(bool, writeOk);
    QFETCH(QByteArray, after);

    // Name the file should have in the end. An existing file keeps its spelling, while a new one
    // is created in small letters: "Veltrano.ini" becomes "veltrano.ini".
    const QString onDisk = diskName.isEmpty() ? fileName.toLower() : diskName;
    if (!diskName.isEmpty()) {
        QVERIFY(QDir().mkpath(m_config));
        // The block closes the file before the code under test runs, so that the buffered bytes
        // are on disk by then.
        QFile file(QDir(m_config).filePath(diskName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }

    if (write) {
        // Declared outside the condition so that the lock lasts through the write and both checks
        // after it.
        std::unique_ptr<ReadOnlyFolder> lock;
        if (readOnlyFolder) {
            lock = std::make_unique<ReadOnlyFolder>(m_config);
            if (!lock->ok())
                QSKIP("this file system lets the test user write into any folder");
        }
        QCOMPARE(ProfileStrings::write(fileName, section, key, value), writeOk);
        // Exactly one file may be there. This catches a temporary file left behind as well as a
        // second file whose name differs in letter case.
        QCOMPARE(QDir(m_config).entryList(QDir::Files | QDir::Hidden), QStringList{onDisk});
        // The default is a text that no row expects, so a key that was not stored cannot pass as a
        // correct value.
        QCOMPARE(ProfileStrings::read(fileName, section, key, QStringLiteral("<missing>")),
                 expected);
    } else {
        QCOMPARE(ProfileStrings::read(fileName, section, key, value), expected);
    }

    QFile file(QDir(m_config).filePath(onDisk));
    // These rows began with no file, and reading a default must not create one.
    if (after.isEmpty() && !write) {
        QVERIFY(!file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // For big files a short message is enough; QCOMPARE would have to prepare the differing
        // contents for display.
        if (bytes.size() > 100'000)
            QVERIFY2(bytes == after, "large file differs");
        else
            QCOMPARE(bytes, after);
    }
}

// The speech thread writes the status file while the interface writes
// settings; no write may undo another.
void TestProfileStrings::concurrentWritesKeepEveryKey()
{
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop changes and ends its own variable
        // while the threads are still running.
        threads.append(QThread::create([t] {
            for (int i = 0; i < 25; ++i)
                ProfileStrings::write(QStringLiteral("Veltrano.ini"), QStringLiteral("S"),
                                      QStringLiteral("k%1_%2").arg(t).arg(i), QString::number(i));
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        // A QThread must have finished before it is deleted, so the wait comes first.
        QVERIFY(thread->wait(60000));
        delete thread;
    }
    // Reads back all 100 keys, 25 from each of the 4 threads. File, section and key are spelt in
    // another letter case than in the writes, which must not matter.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            QCOMPARE(ProfileStrings::read(QStringLiteral("veltrano.ini"), QStringLiteral("s"),
                                          QStringLiteral("K%1_%2").arg(t).arg(i), QString()),
                     QString::number(i));
}

void TestProfileStrings::concurrentProcessesKeepEveryKey_data()
{
    // One file name per process (letter case differs, the file does not).
    QTest::addColumn<QStringList>("fileNames");
    // Number of keys for each process, so the rows expect 160, 200 and 150 keys in total.
    QTest::addColumn<int>("keys");
    QTest::newRow("two processes") << QStringList{"Veltrano.ini", "Veltrano.ini"} << 80;
    QTest::newRow("five processes") << QStringList{"Veltrano.ini", "Veltrano.ini", "Veltrano.ini",
                                                   "Veltrano.ini", "Veltrano.ini"}
                                    << 40;
    QTest::newRow("names in other letter case")
        << QStringList{"Veltrano.ini", "veltrano.ini", "VELTRANO.INI"} << 50;
}

// The window, veltrano-convert and the desktop's second copies are separate
// processes writing one settings file.
void TestProfileStrings::concurrentProcessesKeepEveryKey()
{
    QFETCH(QStringList, fileNames);
    QFETCH(int, keys);
    QVERIFY(QDir().mkpath(m_config));
    // An entry in another section, written before the processes start, which has to survive all of
    // their writes.
    QVERIFY(ProfileStrings::write(QStringLiteral("Veltrano.ini"), QStringLiteral("Fitxers"),
                                  QStringLiteral("Un unic Fitxer"), QStringLiteral("NO")));
    const QString helper = QDir(qEnvironmentVariable("VELTRANO_BIN_DIR"))
                               .filePath(QStringLiteral("tst_profilestrings_helper"));
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> writers;
    // All helpers are started before the first wait, so that their writes overlap. The number in
    // the key prefix keeps the processes from sharing keys.
    for (qsizetype p = 0; p < fileNames.size(); ++p) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->start(helper, {fileNames[p], QStringLiteral("Proves"),
                                       QStringLiteral("p%1_").arg(p), QString::number(keys)});
    }
    for (const auto &writer : writers) {
        QVERIFY2(writer->waitForFinished(120000), qPrintable(writer->errorString()));
        // Checked before the exit code, which means nothing if the process crashed.
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer->exitCode(), 0);
    }
    // Lost keys are collected and compared once, so a failure shows all of them and not just the
    // first.
    QStringList missing;
    for (qsizetype p = 0; p < fileNames.size(); ++p) {
        for (int i = 0; i < keys; ++i) {
            const QString key = QStringLiteral("p%1_%2").arg(p).arg(i);
            if (ProfileStrings::read(QStringLiteral("veltrano.ini"), QStringLiteral("Proves"), key,
                                     QString()) != QString::number(i))
                missing.append(key);
        }
    }
    QCOMPARE(missing, QStringList());
    QCOMPARE(ProfileStrings::read(QStringLiteral("veltrano.ini"), QStringLiteral("Fitxers"),
                                  QStringLiteral("Un unic Fitxer"), QString()),
             QStringLiteral("NO"));
    // Nothing but the settings file stays behind.
    QCOMPARE(QDir(m_config).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("veltrano.ini")});
}

QTEST_GUILESS_MAIN(TestProfileStrings)
#include "tst_profilestrings.moc"
