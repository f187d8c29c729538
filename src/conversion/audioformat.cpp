// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audioformat.h"

#include "conversion/epubformat.h"
#include "conversion/m4bformat.h"
#include "conversion/manifest.h"
#include "conversion/mp3format.h"
#include "conversion/opusformat.h"
#include "conversion/wavformat.h"

#include <QDir>

#include <functional>

namespace veltrano {

namespace {

// Holds the table of output formats and answers questions about it by making an object of each
// class in turn and asking it, so ids, names and extensions are stated only in the classes. The
// remaining methods are the base class's defaults, built on the virtual calls that a format
// overrides.
template <typename Format> std::unique_ptr<AudioFormat> make()
{
    return std::make_unique<Format>();
}

// Every format, once: a new one is its class and a line here.
using Maker = std::unique_ptr<AudioFormat> (*)();
const Maker Registry[] = {
    make<Mp3Format>, make<WavFormat>, make<M4bFormat>, make<OpusFormat>, make<EpubFormat>,
};

} // namespace

AudioFormat::~AudioFormat() = default;

QList<OutputFormat> AudioFormat::registered()
{
    QList<OutputFormat> formats;
    for (const Maker maker : Registry)
        formats.append(maker()->id());
    return formats;
}

std::unique_ptr<AudioFormat> AudioFormat::create(OutputFormat format)
{
    for (const Maker maker : Registry) {
        std::unique_ptr<AudioFormat> made = maker();
        if (made->id() == format)
            return made;
    }
    // An id missing from the table gives WAV, so callers never get a null pointer.
    return std::make_unique<WavFormat>();
}

std::optional<OutputFormat> AudioFormat::named(const QString &name)
{
    for (const Maker maker : Registry) {
        const std::unique_ptr<AudioFormat> format = maker();
        if (name.compare(format->name(), Qt::CaseInsensitive) == 0)
            return format->id();
    }
    return std::nullopt;
}

QStringList AudioFormat::names()
{
    QStringList names;
    for (const Maker maker : Registry)
        names.append(maker()->name());
    return names;
}

QStringList AudioFormat::knownExtensions()
{
    QStringList extensions;
    for (const Maker maker : Registry) {
        const QString extension = maker()->extension();
        // Formats may share an extension; it is listed once, at the place of the first.
        if (!extensions.contains(extension))
            extensions.append(extension);
    }
    return extensions;
}

QString AudioFormat::manifestKind(bool singleFile) const
{
    // For a format that holds the whole book, `singleFile` makes no difference and is passed on as
    // false.
    return Manifest::kindOf(extension(), singleFile && !holdsWholeBook());
}

QString AudioFormat::bookFileName(const QString &name) const
{
    return holdsWholeBook() ? name + u'.' + extension() : QString();
}

QString AudioFormat::piecesFolder(const QString &folder, const QString &name) const
{
    // Asks for the file name rather than holdsWholeBook(), so a format that only overrides
    // bookFileName() gets a folder too.
    if (bookFileName(name).isEmpty())
        return QString();
    // The parameter hides the method, hence this->. A book "conte" in a format named "x" gives
    // ".conte.x.pieces", so two formats of one book do not share pieces.
    return QDir(folder).filePath(u'.' + name + u'.' + this->name() + QStringLiteral(".pieces"));
}

qint64 AudioFormat::lengthMs(const QString &path) const
{
    return audioLengthMs(path);
}

} // namespace veltrano
