// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audiotags.h"

#include <attachedpictureframe.h>
#include <commentsframe.h>
#include <id3v2tag.h>
#include <infotag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>
#include <tfilestream.h>
#include <wavfile.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace veltrano {

namespace {

const TagLib::String::Type Utf8 = TagLib::String::UTF8;

TagLib::String toTag(const QString &text)
{
    return TagLib::String(text.toStdString(), Utf8);
}

TagLib::ByteVector bytes(const QByteArray &data)
{
    return TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size()));
}

QString trackText(const AudioTags &tags)
{
    if (tags.track <= 0)
        return QString();
    return tags.trackCount > 0 ? QStringLiteral("%1/%2").arg(tags.track).arg(tags.trackCount)
                               : QString::number(tags.track);
}

Error cannotTag(const QString &path)
{
    return Error{QCoreApplication::translate("AudioTags",
                                             "No s'han pogut escriure les etiquetes del fitxer %1.")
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
    tag->removeFrames(id);
    if (text.isEmpty())
        return;
    auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, Utf8);
    frame->setText(toTag(text));
    tag->addFrame(frame);
}

} // namespace

QString voiceComment(const QString &voice, int rate)
{
    return QCoreApplication::translate("AudioTags", "Veu: %1. Velocitat: %2.").arg(voice).arg(rate);
}

QString id3Language(const QString &language)
{
    const QString primary = language.section(u'-', 0, 0).section(u'_', 0, 0).trimmed();
    if (primary.isEmpty())
        return QString();
    const QLocale::Language found = QLocale::codeToLanguage(primary, QLocale::ISO639);
    if (found == QLocale::AnyLanguage || found == QLocale::C)
        return QString();
    return QLocale::languageToCode(found, QLocale::ISO639Part2B);
}

Result<void> writeMp3Tags(const QString &path, const AudioTags &tags)
{
    TagLib::FileStream stream(QFile::encodeName(path).constData());
    if (!stream.isOpen() || stream.readOnly())
        return cannotTag(path);
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || file.firstFrameOffset() < 0)
        return cannotTag(path);
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    setText(tag, "TIT2", tags.title);
    setText(tag, "TALB", tags.album);
    setText(tag, "TPE1", tags.artist);
    setText(tag, "TRCK", trackText(tags));
    setText(tag, "TCON", QStringLiteral("Audiobook"));
    const QString language = id3Language(tags.language);
    setText(tag, "TLAN", language);

    tag->removeFrames("COMM");
    if (!tags.comment.isEmpty()) {
        auto *comment = new TagLib::ID3v2::CommentsFrame(Utf8);
        comment->setLanguage(
            language.isEmpty() ? "XXX" : TagLib::ByteVector(language.toLatin1().constData(), 3));
        comment->setText(toTag(tags.comment));
        tag->addFrame(comment);
    }
    tag->removeFrames("APIC");
    if (!tags.cover.isEmpty()) {
        auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
        picture->setTextEncoding(Utf8);
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setMimeType(toTag(tags.coverMimeType));
        picture->setPicture(bytes(tags.cover));
        tag->addFrame(picture);
    }
    if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4,
                   TagLib::File::DoNotDuplicate))
        return cannotTag(path);
    return {};
}

Result<void> writeWavTags(const QString &path, const AudioTags &tags)
{
    // TagLib takes any file for a RIFF one and would add a chunk to it.
    if (!isWav(path))
        return cannotTag(path);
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
    const auto set = [info](const char *id, const QString &text) {
        if (text.isEmpty())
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
    if (!file.save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripOthers))
        return cannotTag(path);
    return {};
}

void readRiffInfoAsUtf8()
{
    static const Utf8InfoStrings handler;
    TagLib::RIFF::Info::Tag::setStringHandler(&handler);
}

qint64 audioLengthMs(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return -1;
    const QByteArray name = QFile::encodeName(path);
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

} // namespace veltrano
