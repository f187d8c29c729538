// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audiotags.h"
#include "i18n/coretranslator.h"
#include "support/covers.h"

#include <attachedpictureframe.h>
#include <chapterframe.h>
#include <commentsframe.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mpegfile.h>
#include <tableofcontentsframe.h>
#include <wavfile.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

// Qt Test keeps the values of data rows as QVariants, so this type has to be registered before
// mp3Tags_data() can declare an AudioTags column and mp3Tags() can fetch from it.
Q_DECLARE_METATYPE(veltrano::AudioTags)

namespace {

// Turns TagLib text into a QString without loss. The tests compare titles with a ligature and with
// a character outside the Basic Multilingual Plane, which a Latin-1 conversion would destroy.
QString fromTag(const TagLib::String &text)
{
    // The argument true asks TagLib for UTF-8, which is what fromStdString() expects. With the
    // default, Latin-1, even "í" would arrive as a broken sequence.
    return QString::fromStdString(text.to8Bit(true));
}

// Every ID3v2 text frame of a file as "ID=text", and the tag's version.
struct Id3
{
    // Stays 0 when TagLib hands back no ID3v2 tag at all; otherwise the major version, 4 for
    // ID3v2.4.
    int version = 0;
    // Sorted by readId3(), so an expected list is written in alphabetical order, whatever order
    // the frames have in the file.
    QStringList frames;
    // The bytes of the attached picture are kept out of the frames list, where a failed comparison
    // would print them. With several pictures the last one read wins; the list still shows one
    // APIC entry for each.
    QByteArray picture;
    QString pictureMimeType;
    // The comment's own language code. It is a separate field because the text of a COMM frame
    // does not include it.
    QString commentLanguage;
    bool hasId3v1 = false;
};

// Reads a file back through TagLib, not through the code under test, so a mistake made in writing
// is not repeated in reading. All that is returned is copied, since the frames belong to the file
// object and go with it.
Id3 readId3(const QString &path)
{
    Id3 id3;
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    id3.hasId3v1 = file.hasID3v1Tag();
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    if (!tag)
        return id3;
    id3.version = tag->header()->majorVersion();
    for (TagLib::ID3v2::Frame *frame : tag->frameList()) {
        // A frame ID is exactly four bytes, and the length is given because the data need not end
        // in a NUL.
        const QString id = QString::fromLatin1(frame->frameID().data(), 4);
        if (auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)) {
            id3.picture = QByteArray(picture->picture().data(), picture->picture().size());
            id3.pictureMimeType = fromTag(picture->mimeType());
            // The comparison becomes "1" or "0", so a front cover reads "APIC=front cover:1" and a
            // picture of another type "APIC=front cover:0".
            id3.frames.append(id + QStringLiteral("=front cover:") +
                              QString::number(picture->type() ==
                                              TagLib::ID3v2::AttachedPictureFrame::FrontCover));
            // Without this the general append below would add a second entry for the same picture
            // frame.
            continue;
        }
        if (auto *comment = dynamic_cast<TagLib::ID3v2::CommentsFrame *>(frame))
            id3.commentLanguage = QString::fromLatin1(comment->language().data(), 3);
        id3.frames.append(id + u'=' + fromTag(frame->toString()));
    }
    id3.frames.sort();
    return id3;
}

// True only for a program that started, ended by itself within 60 seconds and returned 0. A
// program that is not installed gives false, like one that crashed, so the tests using it fail
// instead of being skipped.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A file that cannot be opened reads as empty, just like an empty one. Where the difference
// matters, as in refuses(), the test asks for the file's existence separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG of noise, which does not compress: about width × height × 3 or 4 bytes.
QByteArray noisePng(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The seed comes from the size alone, so the same dimensions give the same noise in every run:
    // 64 × 64 always starts from 64 × 7 + 64 = 512.
    QRandomGenerator random(width * 7 + height);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | (alpha ? 0 : 0xff000000u);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

// A BMP header for a 20000 × 20000 picture (1.6 GB decoded) and 3 MB of it.
QByteArray hugeBmp()
{
    QByteArray bytes(54, '\0');
    // BMP numbers are little-endian: the lowest byte goes first, so 54 is stored as 36 00 00 00 in
    // hexadecimal.
    const auto put32 = [&bytes](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The header promises 54 + 1,200,000,000 bytes, which still fits in 32 bits. The array itself
    // holds only the header and 3 MB, so the test stays small while the declared picture is
    // enormous.
    put32(2, 54 + 20000u * 20000u * 3u);
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    bytes[26] = 1;  // planes
    bytes[28] = 24; // bits per pixel
    return bytes + QByteArray(3 * 1024 * 1024, '\x7f');
}

// A real picture of some 12 KB, which goes in as it is.
QByteArray smallCover()
{
    // Made once and then shared by all callers. The tests compare the picture they read back, and
    // its size in bytes, with this same value.
    static const QByteArray cover = noisePng(64, 64, false);
    return cover;
}

// Gives a null image when the bytes are no picture Qt can read, which callers can test with
// isNull().
QImage decoded(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

// An ID3v2.4 tag's frames as their bytes say, or what is wrong with them:
// the tag's declared size must be its frames and zero padding exactly, and
// the sound must start right after it.
struct RawFrame
{
    QByteArray id;
    // The frame's content without its ten-byte header.
    QByteArray body;
};

// Walks the tag by its own size fields, without TagLib, which might tolerate or hide a wrong size.
// An empty result means the tag is sound; otherwise the text names the first problem found, and
// the frames read up to there remain in the list.
QString rawId3Frames(const QByteArray &file, QList<RawFrame> *frames)
{
    if (file.size() < 10 || !file.startsWith("ID3\x04"))
        return QStringLiteral("no ID3v2.4 tag");
    // ID3v2 sizes use seven bits of each of four bytes, highest first: 00 00 02 01 is 2 × 128 + 1
    // = 257. The eighth bit is masked off here, so a byte that has it set is not reported as such.
    const auto syncSafe = [&file](qsizetype at) {
        quint32 value = 0;
        for (qsizetype i = at; i < at + 4; ++i)
            value = value << 7 | (uchar(file.at(i)) & 0x7f);
        return qsizetype(value);
    };
    // The declared size leaves out the ten bytes of the tag header, so this is the offset of the
    // first byte after the tag.
    const qsizetype end = 10 + syncSafe(6);
    // The two bytes more are those of the sound's first frame header, which the last check reads.
    if (end + 2 > file.size())
        return QStringLiteral("the tag's size runs past the file");
    qsizetype at = 10;
    // Stops when no whole frame header fits any more, or at a zero byte, which cannot begin a
    // frame ID and so marks the start of the padding.
    while (at + 10 <= end && file.at(at) != 0) {
        // In ID3v2.4 the frame sizes are sync-safe too. In version 2.3 they are plain 32-bit
        // numbers, so this walk suits only the version checked at the top.
        const qsizetype size = syncSafe(at + 4);
        if (at + 10 + size > end)
            return QStringLiteral("frame %1 runs past the tag")
                .arg(QString::fromLatin1(file.mid(at, 4)));
        frames->append({file.mid(at, 4), file.mid(at + 10, size)});
        at += 10 + size;
    }
    // Whatever is left up to the declared end has to be zero. This also catches a few leftover
    // bytes too short to be a frame header, which the loop above does not look at.
    for (; at < end; ++at) {
        if (file.at(at) != 0)
            return QStringLiteral("%1 stray bytes after the frames").arg(end - at);
    }
    // An MPEG audio frame starts with eleven set bits: a full 0xff and the top three bits of the
    // next byte. If the tag's size were off by a little, other bytes would most likely stand here.
    if (uchar(file.at(end)) != 0xff || (uchar(file.at(end + 1)) & 0xe0) != 0xe0)
        return QStringLiteral("the sound does not start right after the tag");
    return QString();
}

// A CTOC frame's entries, or what is wrong with it: after its element ID, its
// flags and its entry count come exactly that many IDs, and nothing else
// (no frames are embedded in ours).
QString ctocEntries(const QByteArray &body, QByteArray *elementId, QList<QByteArray> *entries)
{
    // The element ID ends at the first NUL; the flags and the count follow. For an ID of three
    // bytes the NUL is at 3, the flags at 4, the count at 5 and the first entry at 6.
    qsizetype at = body.indexOf('\0');
    if (at < 0 || at + 3 > body.size())
        return QStringLiteral("a CTOC without its header");
    *elementId = body.left(at);
    // Without the unsigned cast a full table of 255 entries would read as -1 where char is signed,
    // and the loop would take none of them.
    const int count = uchar(body.at(at + 2));
    at += 3;
    for (int i = 0; i < count; ++i) {
        const qsizetype zero = body.indexOf('\0', at);
        if (zero < 0)
            return QStringLiteral("CTOC %1 holds fewer than its %2 entries")
                .arg(QString::fromLatin1(*elementId))
                .arg(count);
        entries->append(body.mid(at, zero - at));
        at = zero + 1;
    }
    // Bytes left over mean that the count is too small for the entries written, as when a number
    // above 255 is cut to its lowest byte: 256 would be stored as 0.
    if (at != body.size())
        return QStringLiteral("CTOC %1 has %2 bytes after its %3 entries")
            .arg(QString::fromLatin1(*elementId))
            .arg(body.size() - at)
            .arg(count);
    return QString();
}

} // namespace

// Tests the writing, fitting and checking of tags on real speech. initTestCase() makes one WAV and
// one MP3 file; the tests that tag sound work on a copy of one of them and read the result back
// through TagLib, through the raw bytes or with an outside player. Each slot ending in _data fills
// the rows for the slot of the same name, and Qt Test runs that slot once per row.
class TestAudioTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mp3Tags_data();
    void mp3Tags();
    void replacesOldTags();
    void wavTags();
    void controlCharacters_data();
    void controlCharacters();
    void fitCover_data();
    void fitCover();
    void mp3Cover_data();
    void mp3Cover();
    void mp3Chapters_data();
    void mp3Chapters();
    void coverInEveryPiece_data();
    void coverInEveryPiece();
    void checkFindsBrokenTags_data();
    void checkFindsBrokenTags();
    void refuses_data();
    void refuses();
    void id3Language_data();
    void id3Language();
    void lengths();

private:
    // Gives a test its own file to change, and returns its full path.
    QString copy(const QString &from, const QString &name);
    QTemporaryDir m_dir;
    // The two originals are only read after initTestCase(), because tests compare the sound of
    // tagged copies with them byte for byte.
    QString m_wav;
    QString m_mp3;
};

// Qt Test calls this before the other slots and runs none of them if it fails. The Catalan
// translation has to be in place first, because the expected comments ("Veu: …") and error
// messages are in that language. The programs espeak-ng and lame must be installed.
void TestAudioTags::initTestCase()
{
    // The core's messages as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
    // Real speech, encoded by the real lame.
    m_wav = m_dir.filePath(QStringLiteral("veu.wav"));
    m_mp3 = m_dir.filePath(QStringLiteral("veu.mp3"));
    QVERIFY(run(QStringLiteral("espeak-ng"),
                {QStringLiteral("-v"), QStringLiteral("ca"), QStringLiteral("-w"), m_wav,
                 QStringLiteral("Capítol primer. La plaça del Diamant.")}));
    // lame reads the file espeak-ng has just written, so the order of the two calls matters.
    QVERIFY(run(QStringLiteral("lame"), {QStringLiteral("--quiet"), m_wav, m_mp3}));
}

QString TestAudioTags::copy(const QString &from, const QString &name)
{
    const QString path = m_dir.filePath(name);
    // QFile::copy() refuses to overwrite, and the rows of one test use the same name again and
    // again.
    QFile::remove(path);
    // A function that returns a path cannot use QVERIFY, which leaves with a bare return. A failed
    // copy ends the whole program instead.
    if (!QFile::copy(from, path))
        qFatal("cannot copy the audio file");
    // A copy takes over the permissions of its source; the owner's right to write is set
    // explicitly because the tags go into this file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TestAudioTags::mp3Tags_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<AudioTags>("tags");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("commentLanguage");

    // Sets every field that the expected list below names. The artist comes out twice, as TPE1 and
    // TPE2; track 3 of 12 becomes "3/12"; and "ca-ES" becomes "cat", both in TLAN and as the
    // language of the comment.
    AudioTags full;
    full.title = QStringLiteral("Capítol 1: «La ﬁra»");
    full.album = QStringLiteral("La plaça del Diamant");
    full.artist = QStringLiteral("Mercè Rodoreda");
    full.track = 3;
    full.trackCount = 12;
    full.language = QStringLiteral("ca-ES");
    full.comment = voiceComment(QStringLiteral("roa/ca"), -2);
    full.cover = smallCover();
    full.coverMimeType = QStringLiteral("image/png");
    QTest::newRow("everything") << "llibre0003.mp3" << full
                                << QStringList{u"APIC=front cover:1"_s,
                                               u"COMM=Veu: roa/ca. Velocitat: -2."_s,
                                               u"TALB=La plaça del Diamant"_s,
                                               u"TCON=Audiobook"_s,
                                               u"TIT2=Capítol 1: «La ﬁra»"_s,
                                               u"TLAN=cat"_s,
                                               u"TPE1=Mercè Rodoreda"_s,
                                               u"TPE2=Mercè Rodoreda"_s,
                                               u"TRCK=3/12"_s}
                                << "cat";

    // What is not set must leave no frame behind, and a track without a total is "1", not "1/0".
    // The comment frame still needs some language and gets "XXX". The title holds a character that
    // takes two UTF-16 units.
    AudioTags bare;
    bare.title = QStringLiteral("llibre 1 \U0001F4D6");
    bare.album = QStringLiteral("llibre");
    bare.track = 1;
    bare.comment = QStringLiteral("Veu: x.");
    QTest::newRow("no author, cover, language or total")
        << "llibre0001.mp3" << bare
        << QStringList{u"COMM=Veu: x."_s, u"TALB=llibre"_s, u"TCON=Audiobook"_s,
                       u"TIT2=llibre 1 \U0001F4D6"_s, u"TRCK=1"_s}
        << "XXX";
    // The same tags under a hidden name ending in .part: the writer must not depend on the file's
    // extension.
    QTest::newRow("temporary name") << ".llibre0003.mp3.part" << full
                                    << QStringList{u"APIC=front cover:1"_s,
                                                   u"COMM=Veu: roa/ca. Velocitat: -2."_s,
                                                   u"TALB=La plaça del Diamant"_s,
                                                   u"TCON=Audiobook"_s,
                                                   u"TIT2=Capítol 1: «La ﬁra»"_s,
                                                   u"TLAN=cat"_s,
                                                   u"TPE1=Mercè Rodoreda"_s,
                                                   u"TPE2=Mercè Rodoreda"_s,
                                                   u"TRCK=3/12"_s}
                                    << "cat";
}

void TestAudioTags::mp3Tags()
{
    QFETCH(QString, fileName);
    QFETCH(AudioTags, tags);
    const QString path = copy(m_mp3, fileName);
    // An empty error text means success, here and in the other tests that write tags.
    QCOMPARE(writeMp3Tags(path, tags).error(), QString());

    const Id3 id3 = readId3(path);
    QCOMPARE(id3.version, 4);
    QTEST(id3.frames, "frames");
    QTEST(id3.commentLanguage, "commentLanguage");
    // The cover is small enough to go in as it is, so the bytes must be identical. In the row
    // without a cover both sides are empty.
    QCOMPARE(id3.picture, tags.cover);
    QCOMPARE(id3.pictureMimeType, tags.coverMimeType);
    // The sound is untouched: the tag only goes in front of it.
    const QByteArray before = readAll(m_mp3);
    const QByteArray after = readAll(path);
    QVERIFY(after.startsWith("ID3\x04"));
    // Since the untagged file has to be the exact end of the tagged one, nothing in the sound was
    // changed, and nothing was added after it either.
    QVERIFY(after.endsWith(before));
    QVERIFY(run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-t"), path}));
}

void TestAudioTags::replacesOldTags()
{
    // A file that already carries ID3v1 and ID3v2.3 tags with an artist and
    // a picture: after tagging without them, none of it is left.
    const QString path = copy(m_mp3, QStringLiteral("vell.mp3"));
    {
        // The block closes this file object before writeMp3Tags() opens the same path.
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        file.ID3v2Tag(true)->setArtist("Vell");
        file.ID3v1Tag(true)->setTitle("Vell");
        // Not deleted here: addFrame() hands the frame over to the tag, which frees it.
        auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setPicture(TagLib::ByteVector("old", 3));
        file.ID3v2Tag()->addFrame(picture);
        // StripNone keeps both kinds of tag in the file, and v3 makes the ID3v2 one older than the
        // version expected afterwards.
        QVERIFY(file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3));
    }
    AudioTags tags;
    tags.title = QStringLiteral("Nou");
    tags.album = QStringLiteral("Llibre");
    QCOMPARE(writeMp3Tags(path, tags).error(), QString());
    const Id3 id3 = readId3(path);
    QCOMPARE(id3.version, 4);
    // The exact list proves that the old artist and picture are gone. The genre is there although
    // the test never set it, and an unset track gives no TRCK.
    QCOMPARE(id3.frames, (QStringList{u"TALB=Llibre"_s, u"TCON=Audiobook"_s, u"TIT2=Nou"_s}));
    QVERIFY(!id3.hasId3v1);
}

void TestAudioTags::wavTags()
{
    const QString path = copy(m_wav, QStringLiteral(".llibre0002.wav.part"));
    AudioTags tags;
    tags.title = QStringLiteral("Capítol dos: «Núria»");
    tags.album = QStringLiteral("Solitud");
    tags.artist = QStringLiteral("Víctor Català");
    tags.track = 2;
    tags.trackCount = 7;
    tags.language = QStringLiteral("ca");
    tags.comment = voiceComment(QStringLiteral("roa/ca"), 3);
    tags.cover = smallCover();
    tags.coverMimeType = QStringLiteral("image/png");
    QCOMPARE(writeWavTags(path, tags).error(), QString());

    // Has to come before the file is opened, since TagLib decodes the INFO texts while its
    // constructor reads the file.
    readRiffInfoAsUtf8();
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
    QVERIFY(file.isValid());
    QStringList fields;
    const TagLib::RIFF::Info::FieldListMap map = file.InfoTag()->fieldListMap();
    for (const auto &[id, text] : map)
        fields.append(QString::fromLatin1(id.data(), 4) + u'=' + fromTag(text));
    fields.sort();
    // Unlike ID3, INFO keeps the language as given, "ca", and carries the track twice: alone in
    // IPRT and with the total in ITRK. The cover that was set leaves no field in this list.
    QCOMPARE(fields, (QStringList{u"IART=Víctor Català"_s, u"ICMT=Veu: roa/ca. Velocitat: 3."_s,
                                  u"IGNR=Audiobook"_s, u"ILNG=ca"_s, u"INAM=Capítol dos: «Núria»"_s,
                                  u"IPRD=Solitud"_s, u"IPRT=2"_s, u"ITRK=2/7"_s}));
    // The samples are the same, byte for byte.
    const QByteArray before = readAll(m_wav);
    const QByteArray after = readAll(path);
    const qsizetype data = before.indexOf("data");
    QVERIFY(data > 0);
    // Compares from the chunk's name on, so its size field is covered as well as the samples. It
    // asks only that the piece is contained, because the place of the tags in the file is left
    // open.
    QVERIFY(after.contains(before.mid(data)));
    QCOMPARE(file.audioProperties()->sampleRate(), 22050);
    QVERIFY(run(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")}));
}

// Both formats get the same texts and must clean them the same way; only the field names, the
// language code and the additional IPRT differ.
void TestAudioTags::controlCharacters_data()
{
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ID3") << true << QStringList{"COMM=Veu: x.",   "TALB=Llibre[31m",
                                                "TCON=Audiobook", "TIT2=Capítol 1 La fira",
                                                "TLAN=cat",       "TRCK=1/2"};
    QTest::newRow("RIFF INFO") << false << QStringList{"ICMT=Veu: x.",    "IGNR=Audiobook",
                                                       "ILNG=ca",         "INAM=Capítol 1 La fira",
                                                       "IPRD=Llibre[31m", "IPRT=1",
                                                       "ITRK=1/2"};
}

void TestAudioTags::controlCharacters()
{
    QFETCH(bool, mp3);
    QFETCH(QStringList, expected);
    // Texts from a book as they may come: a NUL, an escape, a bell, line
    // breaks, a tab, C1 controls; an author that is nothing but a NUL.
    AudioTags tags;
    // The NUL before " 1" must leave a single space, CR and LF together become one space, the tab
    // becomes one, and the bell vanishes: "Capítol 1 La fira".
    tags.title = QStringLiteral("Capítol") + QChar(0) + QStringLiteral(" 1\r\nLa\tfira\u0007");
    // Only the escape character itself goes. The "[31m" after it is ordinary text and stays.
    tags.album = QStringLiteral("Llibre\u001B[31m");
    // Nothing is left of this after cleaning, so neither expected list has an artist, not even an
    // empty one.
    tags.artist = QString(QChar(0));
    tags.track = 1;
    tags.trackCount = 2;
    tags.language = QStringLiteral("ca") + QChar(0);
    // U+0085 is a line break and turns into a space, while U+009F is dropped: "Veu: x."
    tags.comment = QStringLiteral("Veu:\u0085x\u009F.");
    QStringList fields;
    if (mp3) {
        const QString path = copy(m_mp3, QStringLiteral("control.mp3"));
        QCOMPARE(writeMp3Tags(path, tags).error(), QString());
        fields = readId3(path).frames;
    } else {
        const QString path = copy(m_wav, QStringLiteral("control.wav"));
        QCOMPARE(writeWavTags(path, tags).error(), QString());
        readRiffInfoAsUtf8();
        TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
        QVERIFY(file.isValid());
        for (const auto &[id, text] : file.InfoTag()->fieldListMap())
            fields.append(QString::fromLatin1(id.data(), 4) + u'=' + fromTag(text));
        fields.sort();
    }
    QCOMPARE(fields, expected);
}

void TestAudioTags::fitCover_data()
{
    // The shared rows also serve mp3Cover(), so a cover is judged alike whether it is fitted alone
    // or written into a file. The rows added here must follow the same order of columns.
    test::addCoverRows();
    // Opaque noise may become a JPEG, but the row below, with transparency, must stay a PNG,
    // because JPEG has no alpha channel.
    QTest::newRow("large noise") << noisePng(2400, 1500, false) << u"image/jpeg"_s << QSize()
                                 << false;
    QTest::newRow("large noise with transparency")
        << noisePng(1000, 1000, true) << u"image/png"_s << QSize() << false;
    // This row and the next stand on both sides of the size limit: bytes that are no picture are
    // left out even when they would be small enough to go in untouched.
    QTest::newRow("no picture at the limit")
        << QByteArray(MaxCoverBytes, 'x') << QString() << QSize() << false;
    QTest::newRow("large, no picture")
        << QByteArray(MaxCoverBytes + 1, 'x') << QString() << QSize() << false;
    QTest::newRow("BMP too large to decode") << hugeBmp() << QString() << QSize() << false;
}

void TestAudioTags::fitCover()
{
    QFETCH(QByteArray, cover);
    QFETCH(QString, mimeType);
    QFETCH(QSize, size);
    QFETCH(bool, asIs);
    // A cover left out says so; one kept says nothing.
    if (mimeType.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cover.*left out")));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral("cover")));
    // The namespace is needed: inside this slot the plain name would find the slot itself.
    const CoverPicture fitted = veltrano::fitCover(cover);
    QVERIFY2(
        test::coverProblem(fitted.data, fitted.mimeType, cover, mimeType, size, asIs).isEmpty(),
        qPrintable(test::coverProblem(fitted.data, fitted.mimeType, cover, mimeType, size, asIs)));
    // A cover that was left out has no size or extension to check.
    if (!fitted.isNull()) {
        QCOMPARE(fitted.size, decoded(fitted.data).size());
        QCOMPARE(fitted.fileExtension(),
                 mimeType == QLatin1String("image/png") ? u"png"_s : u"jpg"_s);
        // What is fitted fits as it is.
        QCOMPARE(veltrano::fitCover(fitted.data).data, fitted.data);
    }
}

void TestAudioTags::mp3Cover_data()
{
    test::addCoverRows();
}

void TestAudioTags::mp3Cover()
{
    // The APIC frame as TagLib reads it holds the cover as the rule makes it.
    QFETCH(QByteArray, cover);
    QFETCH(QString, mimeType);
    QFETCH(QSize, size);
    QFETCH(bool, asIs);
    AudioTags tags;
    tags.title = QStringLiteral("Títol");
    tags.cover = cover;
    // Given for each row, also where the picture is of another type, so the type found in the file
    // has to come from the picture itself.
    tags.coverMimeType = QStringLiteral("image/jpeg"); // whatever it claims
    const QString path = copy(m_mp3, QStringLiteral("cover.mp3"));
    QCOMPARE(writeMp3Tags(path, tags).error(), QString());
    const Id3 id3 = readId3(path);
    const QString problem =
        test::coverProblem(id3.picture, id3.pictureMimeType, cover, mimeType, size, asIs);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // A cover that is left out must leave no picture frame at all, rather than an empty one.
    QCOMPARE(id3.frames.contains(u"APIC=front cover:1"_s), !mimeType.isEmpty());
}

void TestAudioTags::mp3Chapters_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("listed");
    // A CTOC counts its entries in one byte.
    for (const int count : {1, 255, 256, 300, 1000, 10000})
        QTest::addRow("%d chapters", count) << count << count;
    // The most that two levels can hold: a top table listing as many tables as fit, each listing
    // as many chapters as fit. The row asks for one more and expects exactly that one to be
    // missing.
    const int most = Mp3TocEntries * Mp3TocEntries;
    QTest::addRow("%d chapters, more than ID3 can list", most + 1) << most + 1 << most;
}

void TestAudioTags::mp3Chapters()
{
    QFETCH(int, count);
    QFETCH(int, listed);
    AudioTags tags;
    tags.title = QStringLiteral("Llibre");
    // Each chapter lasts one second and begins where the one before ends, so its index can be
    // worked out from its times: chapter 3 runs from 2000 to 3000 ms.
    for (int i = 0; i < count; ++i)
        tags.chapters.append({QStringLiteral("Capítol %1").arg(i + 1), i * 1000, i * 1000 + 1000});
    if (listed < count)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("first %1 of its %2 chapters").arg(listed).arg(count)));
    // Two checks follow on the same file: first the raw sizes and counts, then the structure as
    // TagLib sees it.
    const QString path = copy(m_mp3, QStringLiteral("capitols.mp3"));
    QCOMPARE(writeMp3Tags(path, tags).error(), QString());

    // The bytes: the tag's size is its frames', each CTOC's count its entries'.
    QList<RawFrame> raw;
    const QString problem = rawId3Frames(readAll(path), &raw);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QHash<QByteArray, QList<QByteArray>> tocs;
    int chapFrames = 0;
    for (const RawFrame &frame : std::as_const(raw)) {
        chapFrames += frame.id == "CHAP";
        if (frame.id != "CTOC")
            continue;
        QByteArray id;
        QList<QByteArray> entries;
        const QString wrong = ctocEntries(frame.body, &id, &entries);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Element IDs must be unique, because tables refer to each other and to chapters by ID.
        // Inserting a repeated one into the hash would silently replace the first.
        QVERIFY(!tocs.contains(id));
        tocs.insert(id, entries);
    }
    QCOMPARE(chapFrames, listed);
    // One table is enough while the chapters fit in it. Beyond that there is a top table plus the
    // number of groups, rounded up: if a table held 255 entries, 256 chapters would need 1 + 2
    // tables and 1000 would need 1 + 4.
    QCOMPARE(tocs.size(),
             listed <= Mp3TocEntries ? 1 : 1 + (listed + Mp3TocEntries - 1) / Mp3TocEntries);

    // TagLib: from the one top-level CTOC, through the CTOCs it lists, to
    // every chapter in order, each with its title and times.
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    // The frames collected below are only borrowed from this tag, so the file object has to stay
    // alive until the end of the test.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag();
    QVERIFY(tag);
    QHash<QByteArray, const TagLib::ID3v2::TableOfContentsFrame *> contents;
    const TagLib::ID3v2::TableOfContentsFrame *top = nullptr;
    for (TagLib::ID3v2::Frame *frame : tag->frameList("CTOC")) {
        const auto *toc = dynamic_cast<const TagLib::ID3v2::TableOfContentsFrame *>(frame);
        QVERIFY(toc);
        QVERIFY(toc->isOrdered());
        QVERIFY(toc->entryCount() <= unsigned(Mp3TocEntries));
        QVERIFY(toc->embeddedFrameList().isEmpty());
        contents.insert(QByteArray(toc->elementID().data(), int(toc->elementID().size())), toc);
        if (toc->isTopLevel()) {
            // A second top-level table would leave a player to choose where to start.
            QVERIFY(!top);
            top = toc;
        }
    }
    QVERIFY(top);
    QHash<QByteArray, const TagLib::ID3v2::ChapterFrame *> chapters;
    for (TagLib::ID3v2::Frame *frame : tag->frameList("CHAP")) {
        const auto *chapter = dynamic_cast<const TagLib::ID3v2::ChapterFrame *>(frame);
        QVERIFY(chapter);
        // The ID is copied with its explicit length, in the same form as the child IDs looked up
        // later, or the lookups would fail.
        chapters.insert(QByteArray(chapter->elementID().data(), int(chapter->elementID().size())),
                        chapter);
    }
    QList<const TagLib::ID3v2::ChapterFrame *> inOrder;
    // Starts at one for the top table itself.
    int tocsReached = 1;
    for (const TagLib::ByteVector &child : top->childElements()) {
        const QByteArray id(child.data(), int(child.size()));
        // value() gives null for an unknown ID, so the lookup also decides the case: the child is
        // either a table, whose own children are followed, or a chapter listed directly, as in a
        // short book.
        if (const auto *group = contents.value(id)) {
            QVERIFY(!group->isTopLevel());
            ++tocsReached;
            for (const TagLib::ByteVector &grandChild : group->childElements()) {
                const auto *chapter =
                    chapters.value(QByteArray(grandChild.data(), int(grandChild.size())));
                QVERIFY(chapter);
                inOrder.append(chapter);
            }
        } else {
            const auto *chapter = chapters.value(id);
            QVERIFY(chapter);
            inOrder.append(chapter);
        }
    }
    // A table that the top one does not list would be counted among the contents but never
    // reached.
    QCOMPARE(tocsReached, int(contents.size()));
    QCOMPARE(inOrder.size(), listed);
    for (int i = 0; i < listed; ++i) {
        const TagLib::ID3v2::ChapterFrame *chapter = inOrder[i];
        QCOMPARE(chapter->startTime(), unsigned(i * 1000));
        QCOMPARE(chapter->endTime(), unsigned(i * 1000 + 1000));
        // The title is a frame inside the chapter's frame, separate from the TIT2 that names the
        // whole book.
        const TagLib::ID3v2::FrameList titles = chapter->embeddedFrameList("TIT2");
        QCOMPARE(titles.size(), 1u);
        QCOMPARE(fromTag(titles.front()->toString()), QStringLiteral("Capítol %1").arg(i + 1));
    }
}

void TestAudioTags::coverInEveryPiece_data()
{
    QTest::addColumn<QByteArray>("cover");
    QTest::addColumn<bool>("scaled"); // otherwise left out
    QTest::newRow("large picture") << noisePng(2000, 1200, false) << true;
    // Past what an ID3v2 size can say.
    QTest::newRow("256 MB, no picture")
        << (QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(256 * 1024 * 1024, '\x42')) << false;
}

// Tags three pieces of a book with the same cover, as a conversion does. The picture that is no
// picture holds 256 MB, or 2^28 bytes, besides its signature, while four sync-safe bytes can say
// at most 2^28 - 1.
void TestAudioTags::coverInEveryPiece()
{
    QFETCH(QByteArray, cover);
    QFETCH(bool, scaled);
    // Covers a single warning, which must come with the first piece; from the second on, any
    // warning about the cover fails the test.
    if (!scaled)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cover.*left out")));
    AudioTags tags;
    tags.album = QStringLiteral("Llibre");
    tags.cover = cover;
    tags.coverMimeType = QStringLiteral("image/png");
    QByteArray first;
    for (int piece = 1; piece <= 3; ++piece) {
        // Decided once for the book: the same picture, and no word more.
        if (piece == 2)
            QTest::failOnWarning(QRegularExpression(QStringLiteral("cover")));
        tags.title = QStringLiteral("Part %1").arg(piece);
        tags.track = piece;
        const QString path = copy(m_mp3, QStringLiteral("llibre%1.mp3").arg(piece));
        QCOMPARE(writeMp3Tags(path, tags).error(), QString());
        const Id3 id3 = readId3(path);
        QVERIFY(id3.frames.contains(QStringLiteral("TIT2=Part %1").arg(piece)));
        if (scaled) {
            // The tags claim PNG, but the scaled picture is a JPEG, and the frame has to say what
            // it really holds.
            QCOMPARE(id3.pictureMimeType, QStringLiteral("image/jpeg"));
            QVERIFY(id3.picture.size() <= MaxCoverBytes);
            QVERIFY(!decoded(id3.picture).isNull());
        } else {
            QVERIFY(!id3.frames.contains(QStringLiteral("APIC=front cover:1")));
        }
        // Kept as the measure for the later pieces, which must carry exactly the same bytes.
        if (piece == 1)
            first = id3.picture;
        QCOMPARE(id3.picture, first);
        QVERIFY(readAll(path).endsWith(readAll(m_mp3)));
        QVERIFY(run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-t"), path}));
    }
}

void TestAudioTags::checkFindsBrokenTags_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("coverBytes");
    QTest::addColumn<bool>("sound");
    // The number of picture bytes the check is told to expect. The rows that damage the tag keep
    // it right, so only the damage can make them fail.
    const int cover = int(smallCover().size());
    QTest::newRow("as written") << "" << cover << true;
    QTest::newRow("another cover") << "" << 10 << false;
    QTest::newRow("no cover expected") << "" << 0 << false;
    QTest::newRow("tag size not sync-safe") << "size byte" << cover << false;
    QTest::newRow("tag size wrapped") << "smaller tag" << cover << false;
    QTest::newRow("tag past the end") << "larger tag" << cover << false;
    QTest::newRow("picture frame's size wrapped") << "smaller picture" << cover << false;
    QTest::newRow("no tag") << "untagged" << 0 << false;
}

void TestAudioTags::checkFindsBrokenTags()
{
    QFETCH(QString, change);
    QFETCH(int, coverBytes);
    QFETCH(bool, sound);
    const QString path = copy(m_mp3, QStringLiteral("check.mp3"));
    AudioTags tags;
    tags.title = QStringLiteral("Títol");
    tags.cover = smallCover();
    tags.coverMimeType = QStringLiteral("image/png");
    // The untagged row leaves the file as lame made it, so the check has to fail for want of a tag
    // even though no cover is expected.
    if (change != QLatin1String("untagged"))
        QCOMPARE(writeMp3Tags(path, tags).error(), QString());
    QByteArray bytes = readAll(path);
    // The inverse of the reader below: 300 = 2 × 128 + 44 becomes 00 00 02 2C in hexadecimal.
    const auto syncSafe = [](quint32 value) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char((value >> (7 * (3 - i))) & 0x7f);
        return out;
    };
    const auto readSyncSafe = [&bytes](qsizetype at) {
        quint32 value = 0;
        for (qsizetype i = at; i < at + 4; ++i)
            value = value << 7 | uchar(bytes.at(i));
        return value;
    };
    // Each change touches only a size field and leaves the file's length alone. The first sets a
    // bit that is never set in a sync-safe byte. Taking away 4096 cannot go below zero, since the
    // picture alone has some 12 KB, and 0x0fffffff is the largest size that can be written.
    if (change == QLatin1String("size byte"))
        bytes[6] = char(0x80);
    else if (change == QLatin1String("smaller tag"))
        bytes.replace(6, 4, syncSafe(readSyncSafe(6) - 4096));
    else if (change == QLatin1String("larger tag"))
        bytes.replace(6, 4, syncSafe(0x0fffffff));
    else if (change == QLatin1String("smaller picture")) {
        // The size follows directly after the four letters of the ID. The picture's bytes stay, so
        // a reader that trusts the smaller size comes out in the middle of them.
        const qsizetype apic = bytes.indexOf("APIC");
        QVERIFY(apic > 0);
        bytes.replace(apic + 4, 4, syncSafe(readSyncSafe(apic + 4) - 4096));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what is still buffered; the check opens the file anew by its path.
    file.close();
    if (!sound)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("read back wrong")));
    // The user's message names only the file, without its folder, and is the same for each kind of
    // damage. The detail goes to the warning expected above.
    const QString error = checkMp3Tags(path, coverBytes).error();
    QCOMPARE(error, sound ? QString()
                          : QStringLiteral("No s'han pogut escriure les etiquetes del fitxer %1.")
                                .arg(QStringLiteral("check.mp3")));
}

void TestAudioTags::refuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asWav");

    QTest::newRow("text named .mp3") << "text.mp3" << QByteArray("No sóc cap MP3.\n") << false;
    // Empty bytes mean that no file is made under this name.
    QTest::newRow("missing mp3") << "cap.mp3" << QByteArray() << false;
    // These three letters are not the content but a sign for refuses() to copy the real MP3 file
    // under a .wav name.
    QTest::newRow("mp3 as wav") << "so.wav" << QByteArray("mp3") << true;
    QTest::newRow("text named .wav") << "text.wav" << QByteArray("RIFF but no WAVE") << true;
}

void TestAudioTags::refuses()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asWav);
    QString path = m_dir.filePath(fileName);
    if (bytes == "mp3") {
        path = copy(m_mp3, fileName);
    } else if (!bytes.isEmpty()) {
        // The file is local to this block, so it is closed and its bytes are on disk before they
        // are read again below.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QByteArray before = readAll(path);
    AudioTags tags;
    tags.title = QStringLiteral("Títol");
    const QString error =
        asWav ? writeWavTags(path, tags).error() : writeMp3Tags(path, tags).error();
    QCOMPARE(error,
             QStringLiteral("No s'han pogut escriure les etiquetes del fitxer %1.").arg(fileName));
    // A refused file must be left exactly as it was. For the missing one both reads are empty, so
    // the next line checks that it was not created either.
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFile::exists(path), !bytes.isEmpty());
}

// The three-letter codes expected are the bibliographic ones where a language has two: "ger" and
// "fre", not "deu" and "fra". An unknown language gives an empty text, not a guess.
void TestAudioTags::id3Language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two letters") << "ca"
                                 << "cat";
    QTest::newRow("with a region") << "es-ES"
                                   << "spa";
    QTest::newRow("underscore") << "en_GB"
                                << "eng";
    QTest::newRow("bibliographic code") << "de"
                                        << "ger";
    QTest::newRow("three letters already") << "cat"
                                           << "cat";
    QTest::newRow("upper case") << "FR"
                                << "fre";
    QTest::newRow("unknown") << "xx"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAudioTags::id3Language()
{
    QFETCH(QString, language);
    // Qualified for the same reason as fitCover(): the slot has the same name as the function it
    // tests.
    QTEST(veltrano::id3Language(language), "expected");
}

void TestAudioTags::lengths()
{
    // About 2.5 s of speech: both files say the same length, tags or not.
    const qint64 wav = audioLengthMs(m_wav);
    // Wide limits, since the exact length depends on the installed voice. They only make sure that
    // the value is in milliseconds and plausible.
    QVERIFY2(wav > 1500 && wav < 5000, qPrintable(QString::number(wav)));
    const QString tagged = copy(m_mp3, QStringLiteral("amb etiquetes.mp3"));
    AudioTags tags;
    tags.cover = smallCover();
    tags.coverMimeType = QStringLiteral("image/png");
    QCOMPARE(writeMp3Tags(tagged, tags).error(), QString());
    // The tagged copy carries a cover of some 12 KB. Counting the tag as sound would make it
    // longer than the plain file.
    for (const QString &mp3 : {m_mp3, tagged}) {
        const qint64 length = audioLengthMs(mp3);
        // lame pads the end by less than a frame or two (26 ms each).
        QVERIFY2(qAbs(length - wav) < 100,
                 qPrintable(QStringLiteral("%1 %2").arg(length).arg(wav)));
    }
    // A file that does not exist gives -1, which cannot be mistaken for a length.
    QCOMPARE(audioLengthMs(m_dir.filePath(QStringLiteral("cap.wav"))), -1);
}

// Runs the tests with a plain QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestAudioTags)
#include "tst_audiotags.moc"
