// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textfile.h"

#include "documents/documentreader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <linux/capability.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Takes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the calling thread's
// effective capabilities; the other threads keep theirs.
bool dropFilePermissionOverride()
{
    // Version 3 of the interface spreads the capability sets over two 32-bit words, hence the
    // array. The 0 is the thread id and stands for the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    // capset writes whole sets, so the present ones are fetched first. Starting from the zeroed
    // array would clear the thread's other capabilities too.
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    // Both have to go, because either one alone still lets root read a file without read
    // permission. The macros pick the word and the bit: capability 1 is mask 0x2 in word 0.
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    // Lowering the effective set needs no privilege. The permitted set is passed back as it was
    // read.
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

// Covers the path from a file on disk to text: refusing what is no regular file or is too large,
// decoding the bytes, unifying line breaks and telling binary data from prose. Fixtures are
// written by write() into one temporary directory, which goes away with the test object.
class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void missingFileGivesExactMessage_data();
    void missingFileGivesExactMessage();
    void notARegularFileRefused_data();
    void notARegularFileRefused();
    void linkToAFileIsRead();
    void largeFileLoadsQuickly();
    void tooLargeFileRefused();
    void looksBinary_data();
    void looksBinary();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Puts the bytes into a new file and returns its path. The file is closed, and so flushed, when
// the function returns, so the caller reads it complete. A failure aborts the run, since the
// QVERIFY macros return without a value and can't be used in a function that returns one.
QString TestTextFile::write(const QByteArray &bytes)
{
    // The counter gives each fixture a name of its own (text1.txt, text2.txt), so rows don't
    // overwrite one another's files.
    const QString path = m_dir.filePath(QStringLiteral("text%1.txt").arg(++m_count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

// Bytes that are valid UTF-8 are read as such. Otherwise the whole text is read as Windows-1252,
// not just the part that failed. Line breaks of any style come out as CR LF.
void TestTextFile::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("utf-8") << QByteArray("Vinc d'All\xc3\xa0, s\xc3\xad.")
                           << QStringLiteral("Vinc d'Allà, sí.");
    QTest::newRow("utf-8 bom dropped") << QByteArray("\xef\xbb\xbf\xc3\xa0") << QStringLiteral("à");
    QTest::newRow("utf-8 outside the BMP")
        << QByteArray("a\xf0\x9f\x98\x80z") << QStringLiteral("a\U0001F600z");
    // 0xCD would open a two-byte UTF-8 sequence, but a comma follows it, so the text falls back to
    // Windows-1252.
    QTest::newRow("windows-1252") << QByteArray("S\xcd, \x80 \x93hola\x94 pa\xefs")
                                  << QStringLiteral("SÍ, € “hola” païs");
    // The pair C3 A0 is a valid "à" by itself, yet the lone E0 at the end turns the text into
    // Windows-1252 and the pair into "Ã" and a no-break space.
    QTest::newRow("one bad byte makes it 1252")
        << QByteArray("\xc3\xa0 i \xe0") << QStringLiteral("Ã\u00a0 i à");
    QTest::newRow("cut utf-8 sequence at the end") << QByteArray("ab\xc3") << QStringLiteral("abÃ");
    // Windows-1252 has no character for the first five bytes. They become the code points of the
    // same number instead of being dropped or replaced.
    QTest::newRow("unassigned 1252 bytes keep their code")
        << QByteArray("\x81\x8d\x8f\x90\x9d\xff")
        << QStringLiteral("\u0081\u008d\u008f\u0090\u009dÿ");
    // CR LF is one break, but LF CR is two, which leaves an empty line between "d" and "e". CR CR
    // LF is also two: a lone CR, then a pair.
    QTest::newRow("line breaks") << QByteArray("a\r\nb\rc\nd\n\re\r\r\nf\n")
                                 << QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf\r\n");
    QTest::newRow("empty") << QByteArray() << QString();
    // The explicit length of 3 is needed because both constructors would otherwise stop at the
    // NUL.
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\u0000b", 3);
    // A file is read a mebibyte at a time: what straddles two pieces stays whole.
    const QByteArray filler((1 << 20) - 1, 'a');
    const QString fillerText(filler.size(), u'a');
    // The filler is one byte short of a mebibyte, so CR ends the first piece and LF opens the
    // second. Converting the pieces independently would make two breaks of them.
    QTest::newRow("CR LF across pieces") << filler + "\r\nb" << fillerText + u"\r\nb"_s;
    QTest::newRow("UTF-8 letter across pieces") << filler + "\xc3\xa0" << fillerText + u'à';
    // The first piece holds nothing that rules out UTF-8. The E0 comes in the second, and the C3
    // before the edge must still turn out as "Ã".
    QTest::newRow("bad byte in the second piece")
        << filler + "\xc3\xa0 \xe0" << fillerText + QStringLiteral("Ã\u00a0 à");
}

void TestTextFile::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The same bytes go through a file and straight from memory, and the two ways must agree.
    QCOMPARE(loadTextFile(write(bytes)).value(), expected);
    QCOMPARE(decodeText(bytes), expected);
}

void TestTextFile::missingFileGivesExactMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("no such file.txt"));
    // A marker rather than a path: the test replaces it with a file it writes and locks itself.
    QTest::newRow("unreadable") << QStringLiteral("unreadable");
}

void TestTextFile::missingFileGivesExactMessage()
{
    QFETCH(QString, path);
    const bool unreadable = path == QLatin1String("unreadable");
    if (unreadable) {
        path = write("secret");
        // Leaves mode 0200, so that even the owner may not read the file.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    // Root reads a file whatever its mode: the load then runs on a thread
    // of its own without the capabilities that override file permissions
    // (capabilities belong to a thread), where the owner's missing read
    // permission holds as it does for any other user.
    std::optional<Result<QString>> text;
    bool dropped = true;
    // The lambda works on this function's locals by reference. join() comes before anything reads
    // them, so there is no race and they outlive the thread.
    std::thread loader([&] {
        if (unreadable && geteuid() == 0)
            dropped = dropFilePermissionOverride();
        if (dropped)
            text = loadTextFile(path);
    });
    loader.join();
    // Checked here and not in the thread, where a failing macro would leave just the lambda. If
    // dropping failed, the load was skipped and text is still empty.
    QVERIFY2(dropped, "cannot drop the capabilities that override file permissions");
    QVERIFY(text && !text->ok());
    QCOMPARE(text->error(), QStringLiteral("Cannot open file ") + path);
    // The file is there and whole: only the permission kept it closed.
    QCOMPARE(QFileInfo(path).exists(), unreadable);
}

// The kind tells the test what to create, and the last column which of the two messages to expect.
// Devices exist already, so their rows give absolute paths.
void TestTextFile::notARegularFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("folder");
    // Opened, a FIFO without a writer would keep the read waiting for ever:
    // that these come back at all shows it was not.
    QTest::newRow("FIFO") << "fifo"
                          << "llibre.txt" << false;
    QTest::newRow("FIFO named as a book") << "fifo"
                                          << "llibre.epub" << false;
    QTest::newRow("link to a FIFO") << "link to fifo"
                                    << "enllaç.txt" << false;
    QTest::newRow("folder") << "folder"
                            << "carpeta.txt" << true;
    // Reading /dev/zero never reaches an end, so a loader that opened it would not return.
    QTest::newRow("device") << "device"
                            << "/dev/zero" << false;
    // /dev/null reads as an empty file, which is otherwise accepted; it must be refused for its
    // kind, not its content.
    QTest::newRow("empty device") << "device"
                                  << "/dev/null" << false;
    QTest::newRow("socket") << "socket"
                            << "sòcol.txt" << false;
}

// A folder, a FIFO, a device or a socket is refused before it is opened, by
// the text loader and by the reader of every kind of document (the window's
// Open and veltrano-convert), with the message that says so.
void TestTextFile::notARegularFileRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, fileName);
    QFETCH(bool, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = QDir::isAbsolutePath(fileName) ? fileName : dir.filePath(fileName);
    const QByteArray native = QFile::encodeName(path);
    int socketFd = -1;
    // A failing check returns early from the test, and the guard closes the socket on that way out
    // as well. The -1 marks the rows that open none.
    const auto closeSocket = qScopeGuard([&socketFd] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == QLatin1String("link to fifo")) {
        // The FIFO gets another name than the link, so the expected message shows that the path as
        // given is reported, not the target.
        const QString target = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("socket")) {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // Strictly smaller, so that at least one zero byte of the cleared array remains after the
        // copied path as its terminator.
        QVERIFY(size_t(native.size()) < sizeof address.sun_path);
        std::copy(native.cbegin(), native.cend(), address.sun_path);
        // Binding is what creates the socket's entry in the file system; nobody has to listen on
        // it.
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
    // The core's source texts: what an English interface shows.
    const QString expected =
        folder ? QStringLiteral("%1 is a folder, not a file; it was not opened.").arg(path)
               : QStringLiteral("%1 is not a regular file (it is a FIFO, a socket or a device); it "
                                "was not opened.")
                     .arg(path);
    const Result<void> check = checkRegularFile(path);
    QVERIFY(!check);
    QCOMPARE(check.error(), expected);
    const Result<QString> text = loadTextFile(path);
    QVERIFY(!text);
    QCOMPARE(text.error(), expected);
    const Result<Document> document = readDocument(path);
    QVERIFY(!document);
    QCOMPARE(document.error(), expected);
}

// A link counts as what it points to: a link to a text is that text.
void TestTextFile::linkToAFileIsRead()
{
    const QString target = write("Bon dia.");
    const QString link = m_dir.filePath(QStringLiteral("enllaç.txt"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(checkRegularFile(link));
    QCOMPARE(loadTextFile(link).value(), QStringLiteral("Bon dia."));
    QCOMPARE(readDocument(link).value().text, QStringLiteral("Bon dia."));
}

void TestTextFile::largeFileLoadsQuickly()
{
    // The lone LF makes the loader insert a CR in each line, and the two-byte "í" makes byte and
    // character counts differ.
    QByteArray line("Una l\xc3\xadnia de prova amb salts de l\xc3\xadnia Unix.\n");
    QByteArray bytes;
    while (bytes.size() < 8'000'000)
        bytes += line;
    const QString path = write(bytes);
    QElapsedTimer timer;
    timer.start();
    const QString text = loadTextFile(path).value();
    // The time is reported, not checked, so a slow machine doesn't fail the test.
    qInfo("loaded %lld bytes in %lld ms", static_cast<long long>(bytes.size()),
          static_cast<long long>(timer.elapsed()));
    // The division is exact because the file holds whole lines. A line is 46 bytes but 44
    // characters, and 45 once its CR is added; 173,914 lines thus give 7,826,130 characters.
    const qsizetype lines = bytes.size() / line.size();
    QCOMPARE(text.size(), lines * (QString::fromUtf8(line).size() + 1));
    QVERIFY(text.endsWith(QStringLiteral("Unix.\r\n")));
}

void TestTextFile::tooLargeFileRefused()
{
    // A sparse file: its size without its bytes on disk.
    const QString path = write(QByteArray());
    // One byte past the limit is the smallest size that has to be refused.
    QVERIFY(QFile::resize(path, MaxTextBytes + 1));
    const Result<QString> text = loadTextFile(path);
    QVERIFY(!text);
    // The core's source text: what an English interface shows.
    QCOMPARE(text.error(), QStringLiteral("The text %1 is too large: over 256 MB, more than can be "
                                          "converted at once with this computer's memory.")
                               .arg(path));
}

// A single NUL is enough to count as binary. Without one, control characters must make up more
// than half of the text: four of five do, two of four don't.
void TestTextFile::looksBinary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");
    QTest::newRow("text") << QStringLiteral("Bon dia.\r\n\tAdéu.\f") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a stray control character") << QStringLiteral("Bon\u0001 dia.") << false;
    QTest::newRow("one NUL") << QString::fromUtf16(u"Bon dia.\u0000", 9) << true;
    QTest::newRow("mostly control characters")
        << QStringLiteral("\u0001\u0002\u0003a\u001b") << true;
    QTest::newRow("half control characters") << QStringLiteral("\u0001\u0002ab") << false;
    // The range above U+007F counts too. Decoding gives such code points for bytes that
    // Windows-1252 leaves unassigned.
    QTest::newRow("C1 controls") << QStringLiteral("\u0081\u0090\u009d") << true;
}

void TestTextFile::looksBinary()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);
    // Qualified because the slot of the same name hides the function inside the class.
    QCOMPARE(veltrano::looksBinary(text), binary);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
