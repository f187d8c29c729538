// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/manifest.h"

#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "support/audiofiles.h"
#include "support/readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace veltrano;

namespace {

// Everything but name, format and mode is a fixed value, so rows and tests differ only in what
// they are about. Neither a kind nor an engine is written: oldEntriesGetTheirKinds needs both to
// be absent.
QJsonObject fileObject(const QString &name, const QString &format, bool single = false)
{
    return QJsonObject{{u"name"_s, name},     {u"sha256"_s, u"ab12"_s}, {u"voice"_s, u"ca"_s},
                       {u"rate"_s, 0},        {u"pauses"_s, u"p1"_s},   {u"format"_s, format},
                       {u"single"_s, single}, {u"size"_s, 10},          {u"ms"_s, 1000},
                       {u"tags"_s, u"cd34"_s}};
}

// Writes the JSON by hand instead of through save, so that a test can give load any version number
// and any names. toJson indents by default and puts a space after each colon; the "version as
// text" row searches for exactly that spacing.
QByteArray manifestBytes(int version, const QJsonArray &files)
{
    return QJsonDocument(QJsonObject{{u"version"_s, version}, {u"files"_s, files}}).toJson();
}

// Text, hashes and numbers are all filled in, so a field lost in saving or loading shows up in a
// comparison. The mode keeps its default. Engine and rules must not be empty here, because
// sameMaking does not compare them when one side has none.
Manifest::Entry entry(const QString &name, const QString &kind = u"mp3"_s)
{
    Manifest::Entry e;
    e.name = name;
    e.hash = Manifest::hashText(name);
    e.voice = u"espeak-ng/ca"_s;
    e.rate = 2;
    e.pauses = u"s500"_s;
    e.format = u"mp3"_s;
    e.kind = kind;
    e.size = 1234;
    e.playingMs = 5678;
    e.tagsHash = "feed";
    e.engine = u"eSpeak NG 1.51"_s;
    e.rulesHash = "beef";
    return e;
}

// Keeps the order of entries(), and the tests compare whole lists, so a change of that order fails
// them as much as a missing name does.
QStringList names(const Manifest &manifest)
{
    QStringList list;
    for (const Manifest::Entry &e : manifest.entries())
        list.append(e.name);
    return list;
}

// What the folder holds besides the lock file that saving takes.
QStringList folderFiles(const QString &folder)
{
    // Hidden and System matter: without them a leftover whose name starts with a dot, or one that
    // is no regular file, would go unseen and the checks for leftovers would prove nothing.
    QStringList list =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    list.removeAll(QString::fromLatin1(FolderLock::FileName));
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot of the same name ending
// in _data. Most tests follow one path: prepare the folder by hand or through save, load a
// Manifest from it, and compare that with what went in. The folder is the only state shared
// between the helpers and the tests, and each row starts with a new one.
class TestManifest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this by its name before every test and every data row, so no row sees files
    // left by another.
    void init();

    void kindOf_data();
    void kindOf();
    void unusableFileIsAnEmptyManifest_data();
    void unusableFileIsAnEmptyManifest();
    void namesOutsideTheFolderAreNotOurs_data();
    void namesOutsideTheFolderAreNotOurs();
    void oldEntriesGetTheirKinds();
    void savedAndLoadedBack();
    void savedOverALinkReplacesTheLinkOnly();
    void runsSharingTheFolderKeepEachOthersEntries();
    void clearDropsWhatOtherRunsSaved();
    void refusalWritesNothingAndKeepsTheChanges();
    void failedSaveKeepsTheOldManifest();
    void sameMaking_data();
    void sameMaking();
    void fileIsWhole();

private:
    // Worked out anew at each call, since init puts another folder behind m_dir for each row.
    QString manifestPath() const
    {
        return m_dir->filePath(QString::fromLatin1(Manifest::FileName));
    }
    void writeManifest(const QByteArray &bytes);

    // Held by pointer because a QTemporaryDir cannot be assigned. Replacing it destroys the old
    // object, which removes its folder with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestManifest::init()
{
    // The new folder is made before the assignment destroys the old one, so the two can never have
    // the same path.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestManifest::writeManifest(const QByteArray &bytes)
{
    // The file is closed when this helper returns, which flushes the bytes to disk before the
    // caller loads them. A failed check below marks the test as failed but returns from this
    // helper only.
    QFile file(manifestPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestManifest::kindOf_data()
{
    // The values streamed into each row must follow the order and the types of these columns.
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("kind");
    QTest::newRow("numbered MP3") << u"mp3"_s << false << u"mp3"_s;
    QTest::newRow("numbered WAV") << u"wav"_s << false << u"wav"_s;
    // For MP3 and WAV the mode makes a kind of its own: format "mp3" with single true gives
    // "mp3-single", with single false plain "mp3".
    QTest::newRow("one MP3") << u"mp3"_s << true << u"mp3-single"_s;
    QTest::newRow("one WAV") << u"wav"_s << true << u"wav-single"_s;
    // A book of one file is one file by its nature: no second kind of it.
    QTest::newRow("M4B") << u"m4b"_s << true << u"m4b"_s;
    QTest::newRow("Opus") << u"opus"_s << true << u"opus"_s;
    QTest::newRow("read-along EPUB") << u"epub"_s << true << u"epub"_s;
}

void TestManifest::kindOf()
{
    QFETCH(QString, format);
    QFETCH(bool, single);
    QFETCH(QString, kind);
    QCOMPARE(Manifest::kindOf(format, single), kind);
}

void TestManifest::unusableFileIsAnEmptyManifest_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("bytes");
    // A manifest that does load, with one entry. The rows below each spoil one thing about it, so
    // an empty result can be put down to that one thing.
    const QByteArray good = manifestBytes(2, {fileObject(u"bk0001.mp3"_s, u"mp3"_s)});
    QTest::newRow("absent") << u"absent"_s << QByteArray();
    QTest::newRow("empty") << u"file"_s << QByteArray();
    QTest::newRow("not JSON") << u"file"_s << QByteArray("bk0001.mp3\nbk0002.mp3\n");
    // Half of the bytes end before the outer object is closed, so this is no longer valid JSON.
    QTest::newRow("cut short") << u"file"_s << good.left(good.size() / 2);
    // Valid JSON, unlike the rows above, but the outermost value is an array, so there is no
    // object to take a version from.
    QTest::newRow("a list, not an object") << u"file"_s << QByteArray("[{\"version\": 2}]");
    QTest::newRow("no version")
        << u"file"_s
        << QJsonDocument(
               QJsonObject{{u"files"_s, QJsonArray{fileObject(u"bk0001.mp3"_s, u"mp3"_s)}}})
               .toJson();
    // Versions 1 and 2 are loaded in other tests; this row and the one with 3 stand just outside
    // that range on either side.
    QTest::newRow("version 0") << u"file"_s
                               << manifestBytes(0, {fileObject(u"bk0001.mp3"_s, u"mp3"_s)});
    // Written by a newer program: its entries may mean something else.
    QTest::newRow("version from the future")
        << u"file"_s << manifestBytes(3, {fileObject(u"bk0001.mp3"_s, u"mp3"_s)});
    // The copy is needed because replace changes the array in place and good is const. If the text
    // searched for were not found, the row would hold a good manifest and fail with one entry
    // instead of none.
    QTest::newRow("version as text")
        << u"file"_s << QByteArray(good).replace("\"version\": 2", "\"version\": \"2\"");
    // Read through, a link would make another file's names ours.
    QTest::newRow("link to a good manifest") << u"link"_s << good;
    // Opened, a FIFO without a writer would keep the load waiting for ever:
    // that the row comes back at all shows it was not.
    QTest::newRow("FIFO") << u"fifo"_s << QByteArray();
    // Something with the right name is there, but it has no bytes to read as a file.
    QTest::newRow("folder") << u"folder"_s << QByteArray();
}

void TestManifest::unusableFileIsAnEmptyManifest()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, bytes);
    const QByteArray native = QFile::encodeName(manifestPath());
    // The link's target lives as long as the row, so the link leads somewhere.
    QTemporaryDir elsewhere;
    // The value "absent" matches no branch, so for that row nothing is created and load finds an
    // empty folder.
    if (what == "file"_L1) {
        writeManifest(bytes);
    } else if (what == "link"_L1) {
        // The target carries the manifest's own file name so that the other folder can itself be
        // loaded as a check on the bytes.
        const QString target = elsewhere.filePath(QString::fromLatin1(Manifest::FileName));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes the bytes; without it the load below could find an empty file.
        file.close();
        // The same bytes under the manifest's own name do make a manifest.
        QCOMPARE(Manifest::load(elsewhere.path()).size(), 1);
        QVERIFY(QFile::link(target, manifestPath()));
    } else if (what == "fifo"_L1) {
        // mkfifo is a system call and takes the path in the file system's own encoding, hence the
        // encoded name. It returns 0 on success.
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (what == "folder"_L1) {
        QVERIFY(QDir().mkdir(manifestPath()));
    }
    // load reports no error: each of these cases comes back as a manifest without entries and
    // without a book.
    const Manifest manifest = Manifest::load(m_dir->path());
    QCOMPARE(manifest.size(), 0);
    QVERIFY(manifest.book().isEmpty());
    // Even an empty manifest must know its folder, since save is given no path. A first conversion
    // starts from just such a manifest.
    QCOMPARE(manifest.folder(), m_dir->path());
}

void TestManifest::namesOutsideTheFolderAreNotOurs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept");
    QTest::newRow("plain") << u"bk0002.mp3"_s << true;
    QTest::newRow("a book called with a dot") << u".notes0001.mp3"_s << true;
    // The one shape with a slash that is kept here: a single folder named with a leading dot, a
    // name and ".pieces", then a plain file name. The pieces rows further down each break one part
    // of it.
    QTest::newRow("a piece of a book of one file") << u".bk.pieces/bk0001.wav"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dot") << u"."_s << false;
    QTest::newRow("dot dot") << u".."_s << false;
    QTest::newRow("up and out") << u"../other/bk0001.mp3"_s << false;
    QTest::newRow("absolute") << u"/etc/passwd"_s << false;
    QTest::newRow("into a folder") << u"sub/bk0001.mp3"_s << false;
    // These two names lie inside the folder and look harmless as paths, yet an entry for either
    // would let a conversion replace or remove the folder's own bookkeeping.
    QTest::newRow("the manifest itself") << QString::fromLatin1(Manifest::FileName) << false;
    QTest::newRow("the lock file") << QString::fromLatin1(FolderLock::FileName) << false;
    QTest::newRow("a temporary file") << u".bk0001.mp3.a1B2c3.part"_s << false;
    QTest::newRow("a pieces folder not hidden") << u"bk.pieces/bk0001.wav"_s << false;
    QTest::newRow("a pieces folder without a name") << u".pieces/bk0001.wav"_s << false;
    QTest::newRow("a hidden file in a pieces folder") << u".bk.pieces/.x"_s << false;
    QTest::newRow("two levels down") << u".bk.pieces/a/bk0001.wav"_s << false;
    QTest::newRow("out of a pieces folder") << u".bk.pieces/.."_s << false;
}

// The names a manifest lists are the files a conversion may replace or
// remove: none may lead out of the folder or to its own hidden files.
void TestManifest::namesOutsideTheFolderAreNotOurs()
{
    QFETCH(QString, name);
    QFETCH(bool, kept);
    // The good entry beside the doubtful one shows that a refused name costs only its own entry
    // and not the whole manifest.
    writeManifest(
        manifestBytes(2, {fileObject(u"bk0001.mp3"_s, u"mp3"_s), fileObject(name, u"wav"_s)}));
    const Manifest manifest = Manifest::load(m_dir->path());
    QVERIFY(manifest.find(u"bk0001.mp3"_s));
    QCOMPARE(manifest.find(name) != nullptr, kept);
    // The count catches what find cannot: a refused name that was kept in some altered form would
    // not be found under name, but would still make two entries.
    QCOMPARE(manifest.size(), kept ? 2 : 1);
}

// A manifest of version 1 knew neither the book nor the kind of its files:
// each file's kind follows from its format and mode, a file of another
// format from the audio file of its name.
void TestManifest::oldEntriesGetTheirKinds()
{
    // The recorded kind contradicts the format on purpose. Format "mp3" alone would give "mp3", so
    // "opus" coming back shows that a recorded kind wins over a derived one.
    QJsonObject withKind = fileObject(u"other.mp3"_s, u"mp3"_s);
    withKind.insert(u"kind"_s, u"opus"_s);
    // The two subtitle files test the lookup by name: bk0001.srt takes "mp3" from bk0001.mp3, and
    // bk.srt takes "wav-single" from bk.wav, whose mode is single. stray.txt has neither a format
    // nor an audio file of its name and ends up as "mp3".
    writeManifest(manifestBytes(
        1, {fileObject(u"bk0001.mp3"_s, u"mp3"_s), fileObject(u"bk0001.srt"_s, u"srt"_s),
            fileObject(u"bk.wav"_s, u"wav"_s, true), fileObject(u"bk.srt"_s, u"srt"_s),
            fileObject(u"llibre.m4b"_s, u"m4b"_s, true), fileObject(u"stray.txt"_s, QString()),
            fileObject(u".bk.pieces/bk0001.wav"_s, u"wav"_s), withKind}));
    const Manifest manifest = Manifest::load(m_dir->path());
    QCOMPARE(manifest.size(), 8);
    QVERIFY(manifest.book().isEmpty());
    const QMap<QString, QString> expected = {{u"bk0001.mp3"_s, u"mp3"_s},
                                             {u"bk0001.srt"_s, u"mp3"_s},
                                             {u"bk.wav"_s, u"wav-single"_s},
                                             {u"bk.srt"_s, u"wav-single"_s},
                                             {u"llibre.m4b"_s, u"m4b"_s},
                                             {u"stray.txt"_s, u"mp3"_s},
                                             {u".bk.pieces/bk0001.wav"_s, u"wav"_s},
                                             {u"other.mp3"_s, u"opus"_s}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const Manifest::Entry *e = manifest.find(it.key());
        QVERIFY2(e, qPrintable(it.key()));
        // The message names the file and the kind it got, which a plain comparison inside the loop
        // would not tell.
        QVERIFY2(e->kind == it.value(), qPrintable(it.key() + u": "_s + e->kind));
    }
    // Older entries have no engine and no rules recorded.
    QVERIFY(manifest.find(u"bk0001.mp3"_s)->engine.isEmpty());
    QCOMPARE(manifest.find(u"bk0001.mp3"_s)->size, 10);
}

void TestManifest::savedAndLoadedBack()
{
    Manifest manifest = Manifest::load(m_dir->path());
    const Manifest::Entry first = entry(u"bk0001.mp3"_s);
    // A WAV piece of an M4B book. Its format and mode alone would give "wav-single", so "m4b" can
    // only come back if the kind itself is saved.
    Manifest::Entry second = entry(u".bk.pieces/bk0001.wav"_s, u"m4b"_s);
    second.format = u"wav"_s;
    second.singleFile = true;
    // The low 32 bits of this number are all zero, so a size cut to 32 bits anywhere on the way
    // would come back as 0.
    second.size = qint64(5) << 32; // past 4 GiB
    manifest.put(first);
    manifest.put(second);
    // An owner ties a file name to a kind without making an entry: bk.m3u is not among the names
    // expected below.
    manifest.setOwner(u"bk.m3u"_s, u"mp3"_s);
    Manifest::Book book;
    book.source = m_dir->filePath(u"llibre.epub"_s);
    // The quotation marks have to be escaped in JSON and must come back unchanged.
    book.title = u"L'illa \"del\" tresor"_s;
    book.author = u"R. L. Stevenson"_s;
    book.sketch = TextSketch::of(u"Primera frase. Segona frase.\nTercera línia."_s);
    // Two empty sketches would compare equal, so without this check the comparison after loading
    // could pass with nothing saved.
    QVERIFY(!book.sketch.isEmpty());
    manifest.setBook(book);
    const Result<void> saved = manifest.save();
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    // Only the manifest itself: no temporary file is left beside it.
    QCOMPARE(folderFiles(m_dir->path()), QStringList{QString::fromLatin1(Manifest::FileName)});

    const Manifest back = Manifest::load(m_dir->path());
    // The entries were put in the other order; they come back sorted by name, and a dot sorts
    // before a letter.
    QCOMPARE(names(back), (QStringList{u".bk.pieces/bk0001.wav"_s, u"bk0001.mp3"_s}));
    for (const Manifest::Entry &want : {first, second}) {
        const Manifest::Entry *got = back.find(want.name);
        QVERIFY(got);
        // sameMaking leaves out size, playing time and tags, and passes over an engine or rules
        // that one side lacks. The comparisons below cover those fields one by one.
        QVERIFY(got->sameMaking(want));
        QCOMPARE(got->hash, want.hash);
        QCOMPARE(got->size, want.size);
        QCOMPARE(got->playingMs, want.playingMs);
        QCOMPARE(got->tagsHash, want.tagsHash);
        QCOMPARE(got->engine, want.engine);
        QCOMPARE(got->rulesHash, want.rulesHash);
        QCOMPARE(got->kind, want.kind);
    }
    QCOMPARE(back.ownerOf(u"bk.m3u"_s), u"mp3"_s);
    QCOMPARE(back.book().source, book.source);
    QCOMPARE(back.book().title, book.title);
    QCOMPARE(back.book().author, book.author);
    QCOMPARE(back.book().sketch, book.sketch);
    QVERIFY(back.book().sameBook(book));
    QCOMPARE(back.book().displayName(), book.title);
}

// Saving never writes through a link planted under the manifest's name.
void TestManifest::savedOverALinkReplacesTheLinkOnly()
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"precious.txt"_s);
    {
        // The inner block closes the file, so its bytes are on disk before the link is made and
        // the save runs.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QVERIFY(QFile::link(target, manifestPath()));
    // The link is not read through, so this starts as an empty manifest, and the entry put next is
    // all there is to save.
    Manifest manifest = Manifest::load(m_dir->path());
    manifest.put(entry(u"bk0001.mp3"_s));
    QVERIFY(manifest.save().ok());
    QCOMPARE(audiofiles::readAll(target), QByteArray("keep me"));
    // isSymLink looks at the name itself and not at what it leads to. The load below would also
    // come back empty if a link were still there.
    QVERIFY(!QFileInfo(manifestPath()).isSymLink());
    QVERIFY(Manifest::load(m_dir->path()).find(u"bk0001.mp3"_s));
}

// Runs that each make their own pieces of one book save in turn; each save
// merges what that run changed into what is on disk.
void TestManifest::runsSharingTheFolderKeepEachOthersEntries()
{
    {
        // The common starting point: two entries, one owner and a book, saved before either run
        // loads.
        Manifest before = Manifest::load(m_dir->path());
        before.put(entry(u"bk0001.mp3"_s));
        before.put(entry(u"bk0009.mp3"_s));
        before.setOwner(u"bk.m3u"_s, u"mp3"_s);
        Manifest::Book book;
        book.title = u"Llibre"_s;
        book.sketch = TextSketch::of(u"Una frase. Una altra."_s);
        before.setBook(book);
        QVERIFY(before.save().ok());
    }
    // Both load before either saves, so b never sees a's changes in memory. If save wrote out b's
    // copy as it stands, bk0002 and the new rate would be lost.
    Manifest a = Manifest::load(m_dir->path());
    Manifest b = Manifest::load(m_dir->path());
    a.put(entry(u"bk0002.mp3"_s));
    b.put(entry(u"bk0003.mp3"_s));
    // a still holds bk0009 when it saves, so the entry is on disk until b's save, which has to
    // carry the removal and not merely lack the name.
    b.remove(u"bk0009.mp3"_s);
    b.setOwner(u"bk.m3u"_s, QString());
    // b holds this entry too, with rate 2, but has not touched it. b's later save must therefore
    // leave the 5 alone and not bring back the 2.
    Manifest::Entry changed = entry(u"bk0001.mp3"_s);
    changed.rate = 5;
    a.put(changed);
    QVERIFY(a.save().ok());
    QVERIFY(b.save().ok());
    // b now holds the merged manifest, as does the disk.
    const QStringList expected = {u"bk0001.mp3"_s, u"bk0002.mp3"_s, u"bk0003.mp3"_s};
    QCOMPARE(names(b), expected);
    const Manifest disk = Manifest::load(m_dir->path());
    QCOMPARE(names(disk), expected);
    QCOMPARE(disk.find(u"bk0001.mp3"_s)->rate, 5);
    QCOMPARE(disk.ownerOf(u"bk.m3u"_s), QString());
    // Neither run set the book: the one on disk stays.
    QCOMPARE(disk.book().title, u"Llibre"_s);
    // a saves again with nothing new: it takes b's changes and undoes none.
    QVERIFY(a.save().ok());
    // a had loaded bk0009 at the start. Since it changed nothing about that entry, its save must
    // not put it back; it takes over the removal instead.
    QCOMPARE(names(a), expected);
    QCOMPARE(names(Manifest::load(m_dir->path())), expected);
}

void TestManifest::clearDropsWhatOtherRunsSaved()
{
    // a is loaded while the folder is still empty and so knows nothing of old0001. Its clear has
    // to reach what is on disk at the time of saving, not just the entries a holds.
    Manifest a = Manifest::load(m_dir->path());
    Manifest b = Manifest::load(m_dir->path());
    b.put(entry(u"old0001.mp3"_s));
    b.setOwner(u"old.m3u"_s, u"mp3"_s);
    QVERIFY(b.save().ok());
    // The order counts: an entry put after the clear belongs to the new content and is kept.
    a.clear();
    a.put(entry(u"bk0001.mp3"_s));
    QVERIFY(a.save().ok());
    const Manifest disk = Manifest::load(m_dir->path());
    QCOMPARE(names(disk), QStringList{u"bk0001.mp3"_s});
    QCOMPARE(disk.ownerOf(u"old.m3u"_s), QString());
}

// The claim of a folder another run has just taken: nothing is written, and
// this run's changes are still there for a save that may write.
void TestManifest::refusalWritesNothingAndKeepsTheChanges()
{
    {
        Manifest other = Manifest::load(m_dir->path());
        Manifest::Book book;
        book.title = u"Un altre llibre"_s;
        other.setBook(book);
        other.put(entry(u"altre0001.mp3"_s));
        QVERIFY(other.save().ok());
    }
    const QByteArray before = audiofiles::readAll(manifestPath());
    Manifest mine = Manifest::load(m_dir->path());
    mine.clear();
    mine.put(entry(u"bk0001.mp3"_s));
    QString seenTitle;
    // The callback is handed the manifest found on disk. A text that is not empty refuses the save
    // and becomes its error; an empty one lets the save go on.
    const Result<void> refused = mine.save([&seenTitle](const Manifest &onDisk) {
        seenTitle = onDisk.book().title;
        return u"Ja és d'un altre llibre."_s;
    });
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error(), u"Ja és d'un altre llibre."_s);
    QCOMPARE(seenTitle, u"Un altre llibre"_s);
    // Compared byte for byte, so even a rewrite with the same entries but another layout would be
    // noticed.
    QCOMPARE(audiofiles::readAll(manifestPath()), before);
    QCOMPARE(folderFiles(m_dir->path()), QStringList{QString::fromLatin1(Manifest::FileName)});

    // Neither clear nor put is repeated here. The result below, with altre0001 gone and bk0001
    // present, is only possible if the refused save left both changes pending.
    const Result<void> allowed = mine.save([](const Manifest &) { return QString(); });
    QVERIFY2(allowed.ok(), qPrintable(allowed.error()));
    QCOMPARE(names(Manifest::load(m_dir->path())), QStringList{u"bk0001.mp3"_s});
}

// A manifest that cannot be written says why, and the one on disk stays
// whole: no half-written file under its name, no temporary file beside it.
void TestManifest::failedSaveKeepsTheOldManifest()
{
    Manifest first = Manifest::load(m_dir->path());
    first.put(entry(u"bk0001.mp3"_s));
    QVERIFY(first.save().ok());
    const QByteArray before = audiofiles::readAll(manifestPath());
    QVERIFY(!before.isEmpty());

    Manifest second = Manifest::load(m_dir->path());
    second.put(entry(u"bk0002.mp3"_s));
    // Declared outside the block so that the result outlives the read-only guard, and the checks
    // run after the guard is gone.
    Result<void> saved;
    {
        // A user such as root may write whatever the permission bits say. The save would then
        // succeed, so the test is skipped instead of failing.
        ReadOnlyFolder readOnly(m_dir->path());
        if (!readOnly.ok())
            QSKIP("this file system lets every user write into a read-only folder");
        saved = second.save();
    }
    QVERIFY(!saved.ok());
    QVERIFY2(!saved.error().trimmed().isEmpty(), "no reason given");
    QCOMPARE(audiofiles::readAll(manifestPath()), before);
    QCOMPARE(folderFiles(m_dir->path()), QStringList{QString::fromLatin1(Manifest::FileName)});
    QCOMPARE(names(Manifest::load(m_dir->path())), QStringList{u"bk0001.mp3"_s});
}

void TestManifest::sameMaking_data()
{
    // The text is the key that sameMaking looks up in its chain of comparisons. One that matches
    // no branch would leave the two entries equal, so a row expecting true needs its key spelled
    // exactly.
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("same");
    // What the listener would hear differently, or another kind of file.
    QTest::newRow("nothing differs") << QString() << true;
    QTest::newRow("name") << u"name"_s << false;
    QTest::newRow("spoken text") << u"hash"_s << false;
    QTest::newRow("voice") << u"voice"_s << false;
    QTest::newRow("rate") << u"rate"_s << false;
    QTest::newRow("pauses") << u"pauses"_s << false;
    QTest::newRow("format") << u"format"_s << false;
    QTest::newRow("kind") << u"kind"_s << false;
    QTest::newRow("one file") << u"single"_s << false;
    QTest::newRow("engine") << u"engine"_s << false;
    QTest::newRow("rules") << u"rules"_s << false;
    // Not recorded by an older program: not compared.
    QTest::newRow("engine unknown") << u"no engine"_s << true;
    QTest::newRow("rules unknown") << u"no rules"_s << true;
    // What the file is, not how it was made: tags are rewritten, sizes
    // checked against the disk.
    QTest::newRow("tags") << u"tags"_s << true;
    QTest::newRow("size") << u"size"_s << true;
    QTest::newRow("playing time") << u"ms"_s << true;
}

void TestManifest::sameMaking()
{
    QFETCH(QString, field);
    QFETCH(bool, same);
    const Manifest::Entry a = entry(u"bk0001.mp3"_s);
    // b starts as a full copy and then has one field changed, so the answer depends on that field
    // alone. Even in the "name" row the hash stays that of the old name.
    Manifest::Entry b = a;
    if (field == "name"_L1)
        b.name = u"bk0002.mp3"_s;
    else if (field == "hash"_L1)
        b.hash = Manifest::hashText(u"other"_s);
    else if (field == "voice"_L1)
        b.voice = u"festival/upc_ca_ona_hts"_s;
    else if (field == "rate"_L1)
        b.rate = 3;
    else if (field == "pauses"_L1)
        b.pauses = u"s700"_s;
    else if (field == "format"_L1)
        b.format = u"wav"_s;
    else if (field == "kind"_L1)
        b.kind = u"mp3-single"_s;
    else if (field == "single"_L1)
        b.singleFile = true;
    else if (field == "engine"_L1)
        b.engine = u"eSpeak NG 1.52"_s;
    else if (field == "rules"_L1)
        b.rulesHash = "cafe";
    else if (field == "no engine"_L1)
        b.engine.clear();
    else if (field == "no rules"_L1)
        b.rulesHash.clear();
    else if (field == "tags"_L1)
        b.tagsHash = "0000";
    else if (field == "size"_L1)
        b.size = 1;
    else if (field == "ms"_L1)
        b.playingMs = 1;
    // Asked both ways because the rule must not depend on the side: in the "no engine" row the
    // engine is missing once from the argument and once from the entry asked.
    QCOMPARE(a.sameMaking(b), same);
    QCOMPARE(b.sameMaking(a), same);
}

void TestManifest::fileIsWhole()
{
    // The entries below are never put into this manifest. fileIsWhole works from the entry it is
    // given and the manifest's folder.
    Manifest manifest = Manifest::load(m_dir->path());
    // A QVERIFY in here would return from the lambda only and let the test go on without its file;
    // qFatal ends the whole run. The file is closed on return, so its full size is on disk before
    // it is checked.
    auto make = [this](const QString &name, const QByteArray &bytes) {
        QFile file(m_dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture");
    };
    Manifest::Entry e = entry(u"whole.mp3"_s);
    // The size stays 5 for all the cases below; only the name and what lies on disk change. Files
    // of 4 and of 6 bytes are both refused, so the size must match exactly and is not a minimum.
    e.size = 5;
    make(e.name, "12345");
    QVERIFY(manifest.fileIsWhole(e));
    e.name = u"short.mp3"_s;
    make(e.name, "1234");
    QVERIFY(!manifest.fileIsWhole(e));
    e.name = u"long.mp3"_s;
    make(e.name, "123456");
    QVERIFY(!manifest.fileIsWhole(e));
    e.name = u"missing.mp3"_s;
    QVERIFY(!manifest.fileIsWhole(e));
    e.name = u"folder.mp3"_s;
    // A folder under the entry's name exists on disk but must not pass for the file.
    QVERIFY(QDir(m_dir->path()).mkdir(e.name));
    QVERIFY(!manifest.fileIsWhole(e));
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included after it because
// a class with Q_OBJECT defined in a source file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestManifest)
#include "tst_manifest.moc"
