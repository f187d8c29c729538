// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audiotags.h"

#include <attachedpictureframe.h>
#include <chapterframe.h>
#include <commentsframe.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <tableofcontentsframe.h>
#include <textidentificationframe.h>
#include <tfilestream.h>
#include <wavfile.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace veltrano {

namespace {

// Writes an audiobook's details into finished MP3, WAV, MP4 and Ogg Opus files through TagLib, and
// measures the playing time of MP3 and WAV files. An AudioTags value, part of it filled by
// setBookDetails(), goes to the writer for the file's format, where texts pass through tagText()
// and an empty one removes or skips its field. A writer that fails returns the error built by
// cannotTag(). The MP3 writer goes one step further: it closes the file and lets checkMp3Tags()
// parse the stored bytes again. WAV text depends on a process-wide string handler, which has to be
// installed before TagLib opens the file.
const TagLib::String::Type Utf8 = TagLib::String::UTF8;

// Cleaning happens here, so a caller that builds a frame from this result need not call tagText()
// itself, except to find out whether anything is left to write.
TagLib::String toTag(const QString &text)
{
    return TagLib::String(tagText(text).toStdString(), Utf8);
}

TagLib::ByteVector bytes(const QByteArray &data)
{
    return TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size()));
}

// Track 3 of 12 gives "3/12", track 3 with no known count gives "3", and track 0 gives an empty
// text, which makes the writers drop the field.
QString trackText(const AudioTags &tags)
{
    if (tags.track <= 0)
        return QString();
    return tags.trackCount > 0 ? QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount)
                               : QString::number(tags.track);
}

// The message names the file without its folder; the Error converts to the Result<void> that the
// writers return.
Error cannotTag(const QString &path)
{
    return Error{
        QCoreApplication::translate("AudioTags", "Could not write the tags of the file %1.")
            .arg(QFileInfo(path).fileName())};
}

// TagLib reads and writes RIFF INFO as Latin-1 unless told otherwise, which
// would turn every letter outside it into "?".
// TagLib's handler interface has no virtual destructor; the one handler is a
// static object, never deleted through it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Utf8InfoStrings : public TagLib::RIFF::Info::StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return TagLib::String(data, Utf8);
    }
    TagLib::ByteVector render(const TagLib::String &text) const override { return text.data(Utf8); }
};
#pragma GCC diagnostic pop

// Goes by content: "RIFF", four bytes of size, then "WAVE" at offset 8. A file shorter than 12
// bytes fails the comparison, and one that cannot be opened counts as no WAV.
bool isWav(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    return header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

void setText(TagLib::ID3v2::Tag *tag, const char *id, const QString &text)
{
    // Removing comes before the test for an empty text, so tagging a file again with an empty
    // value clears the old frame instead of keeping it.
    tag->removeFrames(id);
    if (tagText(text).isEmpty())
        return;
    auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, Utf8);
    frame->setText(toTag(text));
    // The tag owns the frame from here on and deletes it.
    tag->addFrame(frame);
}

// Reads a four-byte ID3v2 size, seven bits to a byte with the highest first: 00 00 02 01 is 2 ×
// 128 + 1 = 257. A byte with its top bit set clears *ok, which is never set to true here, so the
// caller must start it as true. The caller also makes sure that four bytes exist at `at`.
quint32 syncSafe(const QByteArray &bytes, qsizetype at, bool *ok)
{
    quint32 value = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const auto byte = uchar(bytes.at(i));
        *ok = *ok && byte < 0x80;
        value = value << 7 | (byte & 0x7f);
    }
    return value;
}

// The chapters as CHAP frames under the top-level CTOC, in groups of
// Mp3TocEntries under CTOCs of their own when there are more than it can count.
void addChapters(TagLib::ID3v2::Tag *tag, const QList<TagChapter> &chapters)
{
    if (chapters.isEmpty())
        return;
    // 255 groups of 255 chapters, 65025 in all, so that neither a group nor the top-level list
    // outgrows its one-byte count.
    constexpr qsizetype most = qsizetype(Mp3TocEntries) * Mp3TocEntries;
    const qsizetype count = qMin(chapters.size(), most);
    if (count < chapters.size())
        qWarning("the MP3 lists the first %lld of its %lld chapters: ID3 cannot list more",
                 qlonglong(count), qlonglong(chapters.size()));
    const auto contents = [tag](const QByteArray &id, const TagLib::ByteVectorList &children,
                                bool topLevel) {
        auto *frame = new TagLib::ID3v2::TableOfContentsFrame(id.constData(), children);
        frame->setIsTopLevel(topLevel);
        frame->setIsOrdered(true);
        tag->addFrame(frame);
    };
    // With 300 chapters, chp1 to chp255 go under toc1, chp256 to chp300 under toc2, and "toc"
    // lists those two. With 255 or fewer, "toc" lists the chapters directly.
    const bool grouped = count > Mp3TocEntries;
    TagLib::ByteVectorList top, group;
    for (qsizetype i = 0; i < count; ++i) {
        const TagChapter &chapter = chapters[i];
        // Element IDs tie the frames together: a CTOC refers to its children by these names, so
        // each must be unique within the tag.
        const QByteArray id = "chp" + QByteArray::number(i + 1);
        auto *title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", Utf8);
        title->setText(toTag(chapter.title));
        TagLib::ID3v2::FrameList embedded;
        embedded.append(title);
        // No byte offsets: players go by the times.
        tag->addFrame(new TagLib::ID3v2::ChapterFrame(id.constData(), unsigned(chapter.startMs),
                                                      unsigned(chapter.endMs), 0xFFFFFFFF,
                                                      0xFFFFFFFF, embedded));
        (grouped ? group : top).append(id.constData());
        // The second condition closes the last group when it is not full; without it the chapters
        // left over would have frames but appear in no list.
        if (grouped && (group.size() == Mp3TocEntries || i + 1 == count)) {
            const QByteArray groupId = "toc" + QByteArray::number(top.size() + 1);
            contents(groupId, group, false);
            top.append(groupId.constData());
            group.clear();
        }
    }
    contents("toc", top, true);
}

} // namespace

QString tagText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t code = c.unicode();
        // Only the CR of a pair is skipped; the LF that follows adds the blank. A CR on its own
        // becomes a blank below.
        if (code == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF is one line break
        // This test has to come before the one for control characters: tab, the line breaks and
        // U+0085 are controls themselves and would vanish, joining two words. U+2028 and U+2029
        // are not controls and would otherwise pass through unchanged.
        const bool blank = code == u'\t' || code == u'\n' || code == u'\v' || code == u'\f' ||
                           code == u'\r' || code == 0x85 || code == 0x2028 || code == 0x2029;
        if (blank)
            out += u' ';
        else if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

QString voiceComment(const QString &voice, int rate)
{
    return QCoreApplication::translate("AudioTags", "Voice: %1. Speed: %2.").arg(voice).arg(rate);
}

// Overwrites these seven fields even when the details are empty, and leaves title, album, artist,
// track, language, comment, cover, chapters and level as they were. A null voice gives an empty
// narrator.
void setBookDetails(AudioTags &tags, const BookDetails &details, const VoiceToken &voice)
{
    tags.narrator = voice.isNull() ? QString() : narratorName(voice);
    tags.series = details.series;
    tags.seriesPart = details.seriesPart;
    tags.publisher = details.publisher;
    tags.date = details.date;
    tags.description = details.description;
    tags.isbn = details.isbn;
}

QString narratorName(const VoiceToken &voice)
{
    // A voice's description is "name (details)", the name itself may hold
    // brackets ("English (Great Britain)"); Festival's details name its
    // engine first.
    const QString description = voice.description.trimmed();
    // The last " (" is taken, so "English (Great Britain) (en-gb)" yields "English (Great
    // Britain)". A description that does not end in a bracket is the name as a whole.
    const qsizetype open =
        description.endsWith(u')') ? description.lastIndexOf(QLatin1String(" (")) : -1;
    const QString name = open < 0 ? description : description.left(open).trimmed();
    if (!voice.id.startsWith(QLatin1String("festival/")))
        return QStringLiteral("%1 (eSpeak NG)").arg(name);
    QStringList details;
    if (open >= 0 && description.endsWith(u')')) {
        // Cuts out what stands between the brackets: for "Català natural (Festival, ona)", open is
        // 14 and the length 30, so 13 characters from 16 on give "Festival, ona". The engine's
        // name is dropped below and the result is "Català natural, ona (Festival)".
        const QString inside = description.mid(open + 2, description.size() - open - 3);
        for (const QString &detail : inside.split(u',')) {
            if (detail.trimmed() != QLatin1String("Festival") && !detail.trimmed().isEmpty())
                details.append(detail.trimmed());
        }
    }
    details.prepend(name);
    return QStringLiteral("%1 (Festival)").arg(details.join(QLatin1String(", ")));
}

QString id3Language(const QString &language)
{
    // Keeps only what precedes the first hyphen or underscore, so "pt-BR" and "pt_BR" both give
    // "pt".
    const QString primary = tagText(language).section(u'-', 0, 0).section(u'_', 0, 0).trimmed();
    if (primary.isEmpty())
        return QString();
    const QLocale::Language found = QLocale::codeToLanguage(primary, QLocale::ISO639);
    if (found == QLocale::AnyLanguage || found == QLocale::C)
        return QString();
    // Part 2B is the bibliographic set, where it differs from the terminological one: "de-AT"
    // gives "ger", not "deu".
    return QLocale::languageToCode(found, QLocale::ISO639Part2B);
}

namespace {

// A file tagged again keeps its level's frames unless a new level comes.
void setReplayGain(TagLib::ID3v2::Tag *tag, const loudness::Measure &level)
{
    const std::pair<const char *, QString> values[] = {
        {"REPLAYGAIN_TRACK_GAIN", loudness::replayGainText(level)},
        {"REPLAYGAIN_TRACK_PEAK", loudness::replayPeakText(level)},
    };
    for (const auto &[key, value] : values) {
        // find() returns one frame at a time, so the loop goes on until no frame with this
        // description is left, including duplicates.
        while (TagLib::ID3v2::UserTextIdentificationFrame *old =
                   TagLib::ID3v2::UserTextIdentificationFrame::find(tag, key))
            tag->removeFrame(old);
        auto *frame = new TagLib::ID3v2::UserTextIdentificationFrame(Utf8);
        frame->setDescription(key);
        frame->setText(toTag(value));
        tag->addFrame(frame);
    }
}

} // namespace

Result<void> writeMp3Tags(const QString &path, const AudioTags &tags)
{
    // Fitted before the file is opened; the size of this fitted picture, not of tags.cover, is
    // what checkMp3Tags() must find at the end.
    const CoverPicture cover = fitCover(tags.cover);
    {
        TagLib::FileStream stream(QFile::encodeName(path).constData());
        // TagLib can fall back to opening a file for reading only, so an open stream alone does
        // not mean that it can be saved.
        if (!stream.isOpen() || stream.readOnly())
            return cannotTag(path);
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        // A negative offset means that no MPEG frame was found, so a file without MP3 sound is
        // refused before anything is written.
        if (!file.isValid() || file.firstFrameOffset() < 0)
            return cannotTag(path);
        // Passing true creates the tag when the file has none, so the pointer can be used without
        // a test.
        TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
        setText(tag, "TIT2", tags.title);
        setText(tag, "TALB", tags.album);
        setText(tag, "TPE1", tags.artist);
        setText(tag, "TPE2", tags.artist);
        setText(tag, "TCOM", tags.narrator);
        setText(tag, "TRCK", trackText(tags));
        setText(tag, "TPUB", tags.publisher);
        setText(tag, "TDRC", tags.date);
        setText(tag, "MVNM", tags.series);
        setText(tag, "MVIN", tags.series.isEmpty() ? QString() : tags.seriesPart);
        // TXXX frames share one frame ID and differ by description. setText() would remove all of
        // them by ID, the gain frames among them, so each is looked up by its description here.
        for (const auto &[name, value] :
             {std::pair{"SERIES", tags.series},
              std::pair{"SERIES-PART", tags.series.isEmpty() ? QString() : tags.seriesPart},
              std::pair{"DESCRIPTION", tags.description}, std::pair{"ISBN", tags.isbn}}) {
            TagLib::ID3v2::UserTextIdentificationFrame *old =
                TagLib::ID3v2::UserTextIdentificationFrame::find(tag, name);
            if (old)
                tag->removeFrame(old);
            if (tagText(value).isEmpty())
                continue;
            auto *frame = new TagLib::ID3v2::UserTextIdentificationFrame(Utf8);
            frame->setDescription(name);
            frame->setText(toTag(value));
            tag->addFrame(frame);
        }
        setText(tag, "TCON", QStringLiteral("Audiobook"));
        const QString language = id3Language(tags.language);
        setText(tag, "TLAN", language);

        tag->removeFrames("COMM");
        if (!tagText(tags.comment).isEmpty()) {
            auto *comment = new TagLib::ID3v2::CommentsFrame(Utf8);
            // A COMM frame's language field is exactly three bytes long; "XXX" is ID3's code for
            // an unknown language.
            comment->setLanguage(language.isEmpty()
                                     ? "XXX"
                                     : TagLib::ByteVector(language.toLatin1().constData(), 3));
            comment->setText(toTag(tags.comment));
            tag->addFrame(comment);
        }
        // Cleared here because addChapters() returns at once for an empty list, and a file tagged
        // again would keep its old chapters.
        tag->removeFrames("CHAP");
        tag->removeFrames("CTOC");
        addChapters(tag, tags.chapters);
        if (tags.level)
            setReplayGain(tag, *tags.level);
        tag->removeFrames("APIC");
        if (!cover.data.isEmpty()) {
            auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
            picture->setTextEncoding(Utf8);
            picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
            picture->setMimeType(toTag(cover.mimeType));
            picture->setPicture(bytes(cover.data));
            tag->addFrame(picture);
        }
        // StripOthers drops the ID3v1 and APE tags, and DoNotDuplicate keeps TagLib from copying
        // the new texts into an ID3v1 tag. The version must stay v4, as checkMp3Tags() refuses any
        // other.
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4,
                       TagLib::File::DoNotDuplicate))
            return cannotTag(path);
    }
    // The block above has ended, so the TagLib file and then its stream are closed before the same
    // path is opened for the check.
    return checkMp3Tags(path, cover.data.size());
}

Result<void> writeMp4ReplayGain(const QString &path, const loudness::Measure &level)
{
    {
        TagLib::FileStream stream(QFile::encodeName(path).constData());
        if (!stream.isOpen() || stream.readOnly())
            return cannotTag(path);
        TagLib::MP4::File file(&stream, false);
        TagLib::MP4::Tag *tag = file.isValid() ? file.tag() : nullptr;
        if (!tag)
            return cannotTag(path);
        // setItem() replaces an item of the same name, so levelling a file again leaves one gain
        // and one peak.
        tag->setItem("----:com.apple.iTunes:replaygain_track_gain",
                     TagLib::StringList(toTag(loudness::replayGainText(level))));
        tag->setItem("----:com.apple.iTunes:replaygain_track_peak",
                     TagLib::StringList(toTag(loudness::replayPeakText(level))));
        if (!file.save())
            return cannotTag(path);
    }
    return {};
}

Result<void> writeOpusTrackGain(const QString &path, int gain)
{
    {
        TagLib::FileStream stream(QFile::encodeName(path).constData());
        if (!stream.isOpen() || stream.readOnly())
            return cannotTag(path);
        TagLib::Ogg::Opus::File file(&stream, false);
        TagLib::Ogg::XiphComment *tag = file.isValid() ? file.tag() : nullptr;
        if (!tag)
            return cannotTag(path);
        // The last argument replaces the fields of that name instead of adding another. The number
        // is written as plain text in 1/256 dB: -512 stands for -2 dB.
        tag->addField("R128_TRACK_GAIN", TagLib::String::number(gain), true);
        if (!file.save())
            return cannotTag(path);
    }
    return {};
}

// Checks twice: first the raw bytes, walking from frame to frame by their sizes, then the cover
// through TagLib. The reason for a failure goes to the log, while the caller gets the general
// error.
Result<void> checkMp3Tags(const QString &path, qsizetype coverBytes)
{
    const auto broken = [&path](const char *why) {
        qWarning("%s: the tags written read back wrong: %s", qPrintable(path), why);
        return Result<void>(cannotTag(path));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cannotTag(path);
    const QByteArray header = file.read(10);
    if (header.size() < 10 || !header.startsWith("ID3") || header.at(3) != 4)
        return broken("no ID3v2.4 header");
    bool ok = true;
    const quint32 size = syncSafe(header, 6, &ok);
    const bool footer = uchar(header.at(5)) & 0x10;
    // The stored size leaves out the 10-byte header and the footer, if there is one: 2000 bytes
    // without a footer end at 2010. The test below also asks for four more bytes, the length of an
    // MPEG frame header.
    const qint64 end = 10 + qint64(size) + (footer ? 10 : 0);
    if (!ok || end + 4 > file.size())
        return broken("the tag's size is out of range");
    const QByteArray body = file.read(size);
    if (body.size() != qsizetype(size))
        return broken("the tag is cut short");
    qsizetype at = 0;
    // This flag marks an extended header, which has to be skipped to reach the first frame. A body
    // too short to hold its size gets a position past the end, so that the range test below fails.
    if (uchar(header.at(5)) & 0x40) {
        // An extended header counts its own size.
        at = body.size() >= 4 ? syncSafe(body, 0, &ok) : body.size() + 1;
        if (!ok || at > body.size())
            return broken("the extended header's size is out of range");
    }
    // A zero byte where a name should begin marks the start of the padding. Requiring 10 bytes, a
    // whole frame header, keeps the reads of name and size inside the body.
    while (at + 10 <= body.size() && body.at(at) != 0) {
        for (qsizetype i = at; i < at + 4; ++i) {
            const char c = body.at(i);
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                return broken("a frame has no valid name");
        }
        const quint32 frameSize = syncSafe(body, at + 4, &ok);
        if (!ok || qint64(frameSize) > body.size() - at - 10)
            return broken("a frame's size is out of range");
        // A frame's size does not count its own 10-byte header, so one of 21 bytes moves the
        // position on by 31.
        at += 10 + frameSize;
    }
    // Also catches a remainder under 10 bytes that is too short for a frame, as anything but zeros
    // there is refused.
    for (; at < body.size(); ++at) {
        if (body.at(at) != 0)
            return broken("the padding holds data");
    }
    file.seek(end);
    const QByteArray sync = file.read(2);
    // An MPEG frame starts with eleven set bits: 0xff, then a byte whose top three bits are set,
    // such as 0xfb.
    if (sync.size() < 2 || uchar(sync.at(0)) != 0xff || (uchar(sync.at(1)) & 0xe0) != 0xe0)
        return broken("the sound does not start right after the tag");
    file.close();

    TagLib::MPEG::File mpeg(QFile::encodeName(path).constData(), false);
    TagLib::ID3v2::Tag *tag = mpeg.isValid() ? mpeg.ID3v2Tag() : nullptr;
    if (!tag)
        return broken("the tag cannot be read");
    const TagLib::ID3v2::FrameList pictures = tag->frameList("APIC");
    qsizetype found = 0;
    if (!pictures.isEmpty()) {
        const auto *picture =
            dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(pictures.front());
        // A frame that TagLib did not parse as a picture gives -1, which matches no real size,
        // while no frame at all gives 0 and matches a file written without a cover.
        found = picture ? qsizetype(picture->picture().size()) : -1;
    }
    if (pictures.size() > 1 || found != coverBytes)
        return broken("the cover is not the one written");
    return {};
}

Result<void> writeWavTags(const QString &path, const AudioTags &tags)
{
    // TagLib takes any file for a RIFF one and would add a chunk to it.
    if (!isWav(path))
        return cannotTag(path);
    // Has to come before the file is constructed, since TagLib decodes the existing INFO fields
    // while reading it.
    readRiffInfoAsUtf8();
    TagLib::FileStream stream(QFile::encodeName(path).constData());
    if (!stream.isOpen() || stream.readOnly())
        return cannotTag(path);
    TagLib::RIFF::WAV::File file(&stream, true);
    // An empty text's file has no samples, and TagLib gives it no sample
    // rate: it is tagged all the same.
    if (!file.isValid() || !file.audioProperties())
        return cannotTag(path);
    TagLib::RIFF::Info::Tag *info = file.InfoTag();
    // Fields are set one by one on the tag read from the file, so INFO fields not named below
    // stay, and an empty text removes its own.
    const auto set = [info](const char *id, const QString &text) {
        if (tagText(text).isEmpty())
            info->removeField(id);
        else
            info->setFieldText(id, toTag(text));
    };
    set("INAM", tags.title);
    set("IPRD", tags.album);
    set("IART", tags.artist);
    set("IPRT", tags.track > 0 ? QString::number(tags.track) : QString());
    set("ITRK", trackText(tags));
    set("IGNR", QStringLiteral("Audiobook"));
    set("ILNG", tags.language);
    set("ICMT", tags.comment);
    set("ICRD", tags.date);
    set("ISTR", tags.narrator);
    set("ISBJ", tags.description);
    // Saves the INFO chunk alone; StripOthers drops an ID3v2 tag the file may hold, which could
    // contradict it.
    if (!file.save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripOthers))
        return cannotTag(path);
    return {};
}

Result<void> addMp4BookTags(const QString &path, const AudioTags &tags)
{
    // A part number means nothing without its series, so it is dropped when the series is empty.
    const QString part = tags.series.isEmpty() ? QString() : tags.seriesPart;
    // \251 is octal for 0xA9, the © that begins these atom names as a single byte.
    const QList<std::pair<const char *, QString>> texts{
        {"\251mvn", tags.series},
        {"----:com.apple.iTunes:SERIES", tags.series},
        {"----:com.apple.iTunes:SERIES-PART", part},
        {"\251pub", tags.publisher},
        {"----:com.apple.iTunes:PUBLISHER", tags.publisher},
        {"----:com.apple.iTunes:ISBN", tags.isbn}};
    bool any = false;
    for (const auto &text : texts)
        any = any || !tagText(text.second).trimmed().isEmpty();
    // Returning before the file is opened is what leaves it untouched. Texts made only of blanks
    // count as nothing to add.
    if (!any)
        return {};
    TagLib::MP4::File file(QFile::encodeName(path).constData(), false);
    TagLib::MP4::Tag *tag = file.isValid() ? file.tag() : nullptr;
    if (!tag)
        return cannotTag(path);
    for (const auto &[key, value] : texts) {
        // Unlike in the MP3 and WAV writers, an empty text is skipped and does not remove an item
        // already in the file.
        const QString text = tagText(value).trimmed();
        if (!text.isEmpty())
            tag->setItem(key, TagLib::StringList(toTag(text)));
    }
    // The movement's number is a 16-bit integer: a part like "2.5" has none.
    bool whole = false;
    const int number = part.toInt(&whole);
    // "2" is stored as a movement number; "0", "2.5" and "70000" are not, though the text still
    // goes into SERIES-PART.
    if (whole && number > 0 && number < 65536)
        tag->setItem("\251mvi", TagLib::MP4::Item(number));
    if (!file.save())
        return cannotTag(path);
    return {};
}

void readRiffInfoAsUtf8()
{
    // TagLib keeps only the pointer, so the handler must outlive every use. Being static, it is
    // built on the first call, and later calls set the same pointer again.
    static const Utf8InfoStrings handler;
    TagLib::RIFF::Info::Tag::setStringHandler(&handler);
}

qint64 audioLengthMs(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return -1;
    const QByteArray name = QFile::encodeName(path);
    // Anything that does not start as a WAV is read as MPEG, whatever its name says.
    if (isWav(path)) {
        TagLib::RIFF::WAV::File file(name.constData(), true, TagLib::AudioProperties::Accurate);
        return file.isValid() && file.audioProperties()
                   ? file.audioProperties()->lengthInMilliseconds()
                   : -1;
    }
    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Accurate);
    return file.isValid() && file.audioProperties() ? file.audioProperties()->lengthInMilliseconds()
                                                    : -1;
}

QByteArray tagsHash(const AudioTags &tags)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The order is part of the fingerprint: moving or adding a field changes the hash even for the
    // same tags. The line break after each text marks where it ends, so "ab", "c" and "a", "bc"
    // differ.
    for (const QString &text : {tags.title, tags.album, tags.artist, QString::number(tags.track),
                                QString::number(tags.trackCount), tags.language, tags.comment,
                                tags.coverMimeType, tags.narrator, tags.series, tags.seriesPart,
                                tags.publisher, tags.date, tags.description, tags.isbn})
        hash.addData((text + u'\n').toUtf8());
    // The picture goes in as it was given, before fitCover(), so no decoding is needed to compare
    // tags.
    hash.addData(tags.cover);
    return hash.result().toHex();
}

} // namespace veltrano
