// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert --library: the folders and sidecar files an audiobook
// server reads, made by the real program with the real eSpeak NG and lame.
#include "documentfixtures.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind. The code starts at -1, and run() keeps -1 for a process
// that crashed, so a test expecting 0 or 1 fails on a crash instead of taking it for a refusal.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

QByteArray redPng()
{
    // The sides differ, so a swapped width and height would show in the size check of
    // seriesAndStandaloneBooks(). Alpha 128 of 255 makes the red about half transparent, which a
    // JPEG cannot hold.
    QImage image(40, 60, QImage::Format_ARGB32);
    image.fill(QColor(200, 20, 20, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An EPUB 3 of one short chapter; `metadata` goes into the package's
// <metadata> beside its title and author (left out when empty).
QByteArray epub(const QByteArray &title, const QByteArray &author, const QByteArray &metadata,
                const QByteArray &sentence, bool cover)
{
    // The arguments are pasted into the XML as they are, so callers pass them already escaped:
    // "L&apos;hivern" is read back as "L'hivern". An empty title or author leaves its element out
    // altogether, which the rows of documentWithoutMetadata_data() rely on.
    QByteArray head;
    if (!title.isEmpty())
        head += "<dc:title>" + title + "</dc:title>";
    if (!author.isEmpty())
        head += "<dc:creator>" + author + "</dc:creator>";
    // The EPUB container format wants `mimetype` as the first entry, so it leads the list. A cover
    // needs both the manifest item marked cover-image and the picture itself, which is why `cover`
    // is tested twice.
    Entries entries = {
        {u"mimetype"_s, "application/epub+zip"},
        {u"META-INF/container.xml"_s, container("c.opf")},
        {u"c.opf"_s,
         R"(<package xmlns="http://www.idpf.org/2007/opf" version="3.0"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:language>ca</dc:language>)" +
             head + metadata +
             R"(</metadata><manifest><item id="c" href="c.xhtml" media-type="application/xhtml+xml"/>)" +
             (cover
                  ? QByteArray(
                        R"(<item id="img" href="cover.png" media-type="image/png" properties="cover-image"/>)")
                  : QByteArray()) +
             R"(</manifest><spine><itemref idref="c"/></spine></package>)"},
        {u"c.xhtml"_s,
         R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><body><p>)" +
             sentence + "</p></body></html>"}};
    if (cover)
        entries.append({u"cover.png"_s, redPng()});
    return zipOf(entries);
}

QByteArray seriesMetadata(const QByteArray &part)
{
    // Both `refines="#s"` entries attach to the collection whose id is s: one says it is a series,
    // the other gives the book's place in it. The description is HTML escaped inside XML; its two
    // paragraphs are expected back as two plain lines.
    return R"(<meta property="belongs-to-collection" id="s">Les estacions</meta>)"
           R"(<meta refines="#s" property="collection-type">series</meta>)"
           R"(<meta refines="#s" property="group-position">)" +
           part +
           R"(</meta><dc:publisher>Edicions del Mar</dc:publisher><dc:date>2019-05-01</dc:date>)"
           R"(<dc:description>&lt;p&gt;Un any al molí.&lt;/p&gt;&lt;p&gt;Quatre estacions.&lt;/p&gt;</dc:description>)"
           R"(<dc:identifier>978-0-306-40615-7</dc:identifier><dc:subject>Novel·la</dc:subject>)";
}

// What a metadata.opf says, as a server reads it.
struct Opf
{
    // A field stays empty when its element is absent, and the last one wins when an element is
    // repeated; only subjects are gathered into a list.
    QString title, author, narrator, publisher, date, description, language, isbn, series,
        seriesIndex;
    QStringList subjects;
};

// Gives an empty Opf when the file cannot be opened or is not well-formed, so a comparison with a
// non-empty value then fails. A test that wants a field empty must also check one that is filled,
// or an unreadable file would pass it.
Opf readOpf(const QString &path)
{
    Opf opf;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return opf;
    QXmlStreamReader xml(&file);
    const QString dc = u"http://purl.org/dc/elements/1.1/"_s;
    const QString opfNs = u"http://www.idpf.org/2007/opf"_s;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // Copied because name() returns a view into the reader, and readElementText() below moves
        // the reader on before the name is compared.
        const QString name = xml.name().toString();
        // The series stands in the name and content attributes of `meta`, not in the element's
        // text, so it is taken here and the text is never read.
        if (xml.namespaceUri() == opfNs && name == u"meta"_s) {
            if (attributes.value(u"name"_s) == u"calibre:series"_s)
                opf.series = attributes.value(u"content"_s).toString();
            if (attributes.value(u"name"_s) == u"calibre:series_index"_s)
                opf.seriesIndex = attributes.value(u"content"_s).toString();
            continue;
        }
        if (xml.namespaceUri() != dc)
            continue;
        // These attributes carry the package's namespace, as in opf:role="aut", so they are looked
        // up by namespace and name. Author and narrator are both dc:creator and differ only in
        // this role.
        const QString role = attributes.value(opfNs, u"role"_s).toString();
        const QString scheme = attributes.value(opfNs, u"scheme"_s).toString();
        // Reads up to the element's end tag. A child element inside raises a reader error, which
        // empties the whole result at the end.
        const QString text = xml.readElementText();
        if (name == u"title"_s)
            opf.title = text;
        else if (name == u"creator"_s && role == u"aut"_s)
            opf.author = text;
        else if (name == u"creator"_s && role == u"nrt"_s)
            opf.narrator = text;
        else if (name == u"publisher"_s)
            opf.publisher = text;
        else if (name == u"date"_s)
            opf.date = text;
        else if (name == u"description"_s)
            opf.description = text;
        else if (name == u"language"_s)
            opf.language = text;
        else if (name == u"identifier"_s && scheme == u"ISBN"_s)
            opf.isbn = text;
        else if (name == u"subject"_s)
            opf.subjects.append(text);
    }
    // An error discards the fields already read, so a file cut off halfway does not pass for a
    // complete one.
    return xml.hasError() ? Opf() : opf;
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Each test writes small books into a work folder, converts them through run() and inspects the
// folders that appear. The work folder is new for each test and data row, but the configuration
// and data folders live as long as the class, so what one test leaves there the next one sees.
class TestLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void seriesAndStandaloneBooks();
    void sameBookSameFolder();
    void documentWithoutMetadata_data();
    void documentWithoutMetadata();
    void foreignSidecarStays();
    void severalBooksInOneRun();
    void notWithOutputDir();

private:
    Run run(const QStringList &arguments);
    QString write(const QString &name, const QByteArray &bytes);
    QString m_program;
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_library;
};

void TestLibrary::initTestCase()
{
    const QString binDir =
        qEnvironmentVariable("VELTRANO_BIN_DIR", QCoreApplication::applicationDirPath());
    m_program = QDir(binDir).filePath(u"veltrano-convert"_s);
    // When initTestCase() fails, Qt Test runs none of the tests, so a missing program gives this
    // one message instead of an abort inside run().
    QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
    // The child process inherits these variables, so the user's own settings and trash stay out of
    // the tests; foreignSidecarStays() looks for the trash below m_data.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
}

void TestLibrary::init()
{
    // Assigning the new folder deletes the previous one with its books. The library is only named
    // here, not created: notWithOutputDir() checks that it still does not exist.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_library = m_work->filePath(u"Biblioteca"_s);
}

// The fixed voice goes before the test's own arguments, and the narrator "Catalan (eSpeak NG)"
// expected in the sidecars belongs to it. Tests that pass no --format look for mp3 files.
Run TestLibrary::run(const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(m_work->path());
    process.start(m_program, QStringList{u"--voice=roa/ca"_s, u"--no-header"_s} + arguments);
    // QVERIFY returns without a value, so it cannot be used in a function that returns a Run;
    // qFatal ends the whole test program instead.
    if (!process.waitForStarted())
        qFatal("cannot start veltrano-convert");
    // Closing the channel gives the child an end of file on standard input, so it cannot wait
    // there for more. The limit below is five minutes, in milliseconds.
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        qFatal("veltrano-convert did not end");
    Run result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString TestLibrary::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the document");
    return path;
}

void TestLibrary::seriesAndStandaloneBooks()
{
    // Two books of one series, each with its number, and one of none, by
    // another author: one run each, the second in another format.
    const QString first = write(u"u.epub"_s, epub("L&apos;hivern", "Anna Serra",
                                                  seriesMetadata("1"), "Feia fred al molí.", true));
    const QString second = write(u"dos.epub"_s, epub("La primavera", "Anna Serra",
                                                     seriesMetadata("2"), "Tot floria.", false));
    const QString alone =
        write(u"tres.epub"_s, epub("Sol", "Pere Roig", QByteArray(), "Una sola història.", false));
    for (const auto &[path, format] :
         {std::pair{first, u"mp3"_s}, std::pair{second, u"m4b"_s}, std::pair{alone, u"opus"_s}}) {
        const Run done = run({u"--library"_s, m_library, u"--format"_s, format, path});
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
    }

    // Books of a series go into author/series/title, a book of none into author/title. The exact
    // lists also show that no further folder was made.
    const QDir library(m_library);
    QCOMPARE(library.entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{u"Anna Serra"_s, u"Pere Roig"_s}));
    QCOMPARE(QDir(library.filePath(u"Anna Serra"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{u"Les estacions"_s});
    const QString series = library.filePath(u"Anna Serra/Les estacions"_s);
    QCOMPARE(QDir(series).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{u"L'hivern"_s, u"La primavera"_s}));

    const QDir winter(series + u"/L'hivern"_s);
    // Sorting by QDir::Name alone respects case, so capitals come before small letters, and '.'
    // comes before '0': L'hivern.m3u8, L'hivern0001.mp3, then cover.jpg.
    QCOMPARE(winter.entryList(QDir::Files, QDir::Name),
             (QStringList{u"L'hivern.m3u8"_s, u"L'hivern0001.mp3"_s, u"cover.jpg"_s, u"desc.txt"_s,
                          u"metadata.opf"_s, u"reader.txt"_s}));
    const Opf opf = readOpf(winter.filePath(u"metadata.opf"_s));
    QCOMPARE(opf.title, u"L'hivern"_s);
    QCOMPARE(opf.author, u"Anna Serra"_s);
    QCOMPARE(opf.narrator, u"Catalan (eSpeak NG)"_s);
    QCOMPARE(opf.publisher, u"Edicions del Mar"_s);
    QCOMPARE(opf.date, u"2019-05-01"_s);
    QCOMPARE(opf.description, u"Un any al molí.\nQuatre estacions."_s);
    QCOMPARE(opf.language, u"ca"_s);
    // The book gives 978-0-306-40615-7; the sidecar has the same digits without the hyphens.
    QCOMPARE(opf.isbn, u"9780306406157"_s);
    QCOMPARE(opf.series, u"Les estacions"_s);
    QCOMPARE(opf.seriesIndex, u"1"_s);
    QCOMPARE(opf.subjects, QStringList{u"Novel·la"_s});
    // The text sidecars end with a newline that the same description in metadata.opf does not
    // have.
    QCOMPARE(readText(winter.filePath(u"desc.txt"_s)), u"Un any al molí.\nQuatre estacions.\n"_s);
    QCOMPARE(readText(winter.filePath(u"reader.txt"_s)), u"Catalan (eSpeak NG)\n"_s);
    // The PNG cover, laid on white, as a JPEG of its size.
    QImage cover;
    QVERIFY(cover.load(winter.filePath(u"cover.jpg"_s), "JPEG"));
    QCOMPARE(cover.size(), QSize(40, 60));
    QVERIFY(!cover.hasAlphaChannel());

    const QDir spring(series + u"/La primavera"_s);
    QCOMPARE(
        spring.entryList(QDir::Files, QDir::Name),
        (QStringList{u"La primavera.m4b"_s, u"desc.txt"_s, u"metadata.opf"_s, u"reader.txt"_s}));
    QCOMPARE(readOpf(spring.filePath(u"metadata.opf"_s)).seriesIndex, u"2"_s);

    const QDir sun(library.filePath(u"Pere Roig/Sol"_s));
    // This book has no description and no cover, so neither desc.txt nor cover.jpg may appear.
    QCOMPARE(sun.entryList(QDir::Files, QDir::Name),
             (QStringList{u"Sol.opus"_s, u"metadata.opf"_s, u"reader.txt"_s}));
    const Opf plain = readOpf(sun.filePath(u"metadata.opf"_s));
    // The title is checked first: with an unreadable file the two empty series fields below would
    // prove nothing.
    QCOMPARE(plain.title, u"Sol"_s);
    QVERIFY(plain.series.isEmpty());
    QVERIFY(plain.seriesIndex.isEmpty());
    // No temporary file left anywhere.
    QDirIterator all(m_library, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString name = QFileInfo(all.next()).fileName();
        QVERIFY2(!name.startsWith(u'.') || name == u".veltrano-manifest"_s ||
                     name == u".veltrano-lock"_s || name == u".veltrano-library"_s,
                 qPrintable(name));
    }
}

void TestLibrary::sameBookSameFolder()
{
    // The same book again goes where it went; another book of the same
    // author and title gets a folder of its own, and keeps it.
    const QString book =
        write(u"a.epub"_s, epub("Sol", "Pere Roig", QByteArray(), "La primera història.", false));
    const QString other = write(
        u"b.epub"_s, epub("Sol", "Pere Roig", QByteArray(), "Una altra de ben diferent.", false));
    const QString author = m_library + u"/Pere Roig"_s;
    // The first two runs must leave only "Sol". The third, with the other book, adds "Sol (2)";
    // from then on both folders are expected, even when the first book is converted once more.
    for (const QString &path : {book, book, other, book, other}) {
        const Run done = run({u"--library"_s, m_library, path});
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        QCOMPARE(QDir(author).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 path == book && !QFileInfo::exists(author + u"/Sol (2)"_s)
                     ? QStringList{u"Sol"_s}
                     : (QStringList{u"Sol"_s, u"Sol (2)"_s}));
    }
    // The audio file is named after the numbered folder, while the title in metadata.opf stays
    // plain "Sol". A single file after two runs of this book means that the second added none.
    QCOMPARE(QDir(author + u"/Sol (2)"_s).entryList({u"*.mp3"_s}, QDir::Files),
             QStringList{u"Sol (2)0001.mp3"_s});
    QCOMPARE(readOpf(author + u"/Sol (2)/metadata.opf"_s).title, u"Sol"_s);
}

void TestLibrary::documentWithoutMetadata_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title"); // as metadata.opf gives it
    // Without a title the file's base name serves as one, so apunts.txt becomes "apunts" under
    // "Unknown author".
    QTest::newRow("plain text") << u"apunts.txt"_s << QByteArray("Unes notes soltes.")
                                << u"Unknown author/apunts"_s << u"apunts"_s;
    QTest::newRow("epub without title or author")
        << u"sense.epub"_s << epub(QByteArray(), QByteArray(), QByteArray(), "Res més.", false)
        << u"Unknown author/sense"_s << u"sense"_s;
    // The folder's name and the title part here: the colon becomes " -" and the question mark
    // goes, while metadata.opf keeps "Títol: sol?" whole.
    QTest::newRow("epub with a title only")
        << u"t.epub"_s << epub("Títol: sol?", QByteArray(), QByteArray(), "Res més.", false)
        << u"Unknown author/Títol - sol"_s << u"Títol: sol?"_s;
    // "Untitled" counts as no title, so p.epub is called "p".
    QTest::newRow("placeholder title")
        << u"p.epub"_s << epub("Untitled", QByteArray(), QByteArray(), "Res més.", false)
        << u"Unknown author/p"_s << u"p"_s;
}

void TestLibrary::documentWithoutMetadata()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    const Run done = run({u"--library"_s, m_library, write(fileName, bytes)});
    QVERIFY2(done.exitCode == 0, qPrintable(done.err));
    const QDir dir(m_library + u'/' + folder);
    // On failure the message lists what does lie under "Unknown author", which shows the name the
    // book was given.
    QVERIFY2(dir.exists(),
             qPrintable(QDir(m_library + u"/Unknown author"_s).entryList().join(u", "_s)));
    QCOMPARE(dir.entryList({u"*.mp3"_s}, QDir::Files).size(), 1);
    const Opf opf = readOpf(dir.filePath(u"metadata.opf"_s));
    QTEST(opf.title, "title");
    // "Unknown author" is a folder name only; the metadata must not present it as a person.
    QVERIFY(opf.author.isEmpty());
    QCOMPARE(opf.narrator, u"Catalan (eSpeak NG)"_s);
}

void TestLibrary::foreignSidecarStays()
{
    // A desc.txt of the user's own in the book's folder: the run stops
    // before it writes anything; with --replace it goes to the trash.
    const QString book = write(
        u"a.epub"_s, epub("Sol", "Pere Roig", seriesMetadata("3"), "La primera història.", false));
    // This must be exactly the folder the program will choose, author/series/title, or the user's
    // file would not be in its way. The series metadata also brings the description that makes the
    // program want to write a desc.txt.
    const QString folder = m_library + u"/Pere Roig/Les estacions/Sol"_s;
    QVERIFY(QDir().mkpath(folder));
    QFile own(folder + u"/desc.txt"_s);
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("La meva pròpia descripció.\n");
    own.close();

    const Run refused = run({u"--library"_s, m_library, book});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(u"desc.txt"_s), qPrintable(refused.err));
    // Hidden files are listed too, so even a lock or manifest left in the folder by the refused
    // run would fail the test.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"desc.txt"_s});
    QCOMPARE(readText(folder + u"/desc.txt"_s), u"La meva pròpia descripció.\n"_s);

    const Run replaced = run({u"--library"_s, m_library, u"--replace"_s, book});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QCOMPARE(readText(folder + u"/desc.txt"_s), u"Un any al molí.\nQuatre estacions.\n"_s);
    const QStringList trashed =
        QDir(m_data.filePath(u"Trash/files"_s)).entryList(QDir::Files | QDir::Hidden);
    // The data folder is shared by the whole class, so this count also needs the tests before it
    // to have put nothing in the trash.
    QCOMPARE(trashed.size(), 1);
    QCOMPARE(readText(m_data.filePath(u"Trash/files/"_s) + trashed.first()),
             u"La meva pròpia descripció.\n"_s);
    // Its own sidecars the next run rewrites without asking.
    const Run again = run({u"--library"_s, m_library, book});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
}

void TestLibrary::severalBooksInOneRun()
{
    // Books of one author and title converted at once still get a folder
    // each, in the order given; a run of the same books again keeps them.
    const QString first =
        write(u"a.epub"_s, epub("Sol", "Pere Roig", QByteArray(), "La primera història.", false));
    const QString second = write(
        u"b.epub"_s, epub("Sol", "Pere Roig", QByteArray(), "Una altra ben diferent.", false));
    const QString third =
        write(u"c.epub"_s, epub("Lluna", "Pere Roig", seriesMetadata("4"), "La tercera.", false));
    // The second round starts from the folders the first one left, so the same lists must hold for
    // a new library and for a filled one.
    for (int round = 0; round < 2; ++round) {
        const Run done = run({u"--jobs=3"_s, u"--library"_s, m_library, first, second, third});
        QVERIFY2(done.exitCode == 0, qPrintable(done.err));
        const QString author = m_library + u"/Pere Roig"_s;
        QCOMPARE(QDir(author).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{u"Les estacions"_s, u"Sol"_s, u"Sol (2)"_s}));
        // The lines are looked up by file name, because three jobs may finish in another order
        // than the one given.
        QVERIFY2(done.out.contains(u"b.epub: converted into "_s + author + u"/Sol (2)"_s),
                 qPrintable(done.out));
        QVERIFY2(
            done.out.contains(u"c.epub: converted into "_s + author + u"/Les estacions/Lluna"_s),
            qPrintable(done.out));
        QCOMPARE(QDir(author + u"/Sol (2)"_s).entryList({u"*.mp3"_s}, QDir::Files),
                 QStringList{u"Sol (2)0001.mp3"_s});
        QCOMPARE(readOpf(author + u"/Les estacions/Lluna/metadata.opf"_s).seriesIndex, u"4"_s);
    }
}

void TestLibrary::notWithOutputDir()
{
    const QString book = write(u"a.txt"_s, "Text.");
    const Run done = run({u"--library"_s, m_library, u"--output-dir"_s, m_work->path(), book});
    // Both options say where the output goes, so the pair is refused, and before the library
    // folder is created.
    QCOMPARE(done.exitCode, 1);
    QVERIFY(!QFileInfo::exists(m_library));
}

// Qt Test's main with a QCoreApplication, which applicationDirPath() needs; QImage works without a
// GUI application. The .moc include that follows is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
