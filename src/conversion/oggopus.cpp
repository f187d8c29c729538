// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/oggopus.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include <ogg/ogg.h>
#include <opus/opus.h>

#include <cstring>

namespace veltrano::oggopus {

namespace {

// Builds the two Ogg Opus header packets in memory and wraps packets into Ogg pages written to a
// file. What headPacket and tagsPacket return goes to Writer::writeHeaders once, before
// writePacket is called for each audio packet in playing order. One Writer serves one stream,
// since its libogg state, packet number and granule position carry over from call to call.
void appendLe16(QByteArray &bytes, quint16 value)
{
    char data[2];
    qToLittleEndian(value, data);
    bytes.append(data, 2);
}

void appendLe32(QByteArray &bytes, quint32 value)
{
    char data[4];
    qToLittleEndian(value, data);
    bytes.append(data, 4);
}

// Big-endian, as FLAC's picture block wants it; the Opus headers take the little-endian helpers.
void appendBe32(QByteArray &bytes, quint32 value)
{
    char data[4];
    qToBigEndian(value, data);
    bytes.append(data, 4);
}

} // namespace

// The fields come to 19 bytes in a fixed order. The pre-skip lands at byte 10, after 8 of name,
// the version and the channel count, and writeHeaders reads it back from there.
QByteArray headPacket(int preSkip, int inputRate)
{
    QByteArray head("OpusHead");
    head.append(char(1)); // version
    head.append(char(1)); // channels
    appendLe16(head, quint16(preSkip));
    appendLe32(head, quint32(inputRate));
    appendLe16(head, 0);  // output gain: players that read R128_TRACK_GAIN apply it
    head.append(char(0)); // mapping family: mono or stereo, no table
    return head;
}

QByteArray pictureComment(const QByteArray &data, const QString &mimeType)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    QByteArray block;
    appendBe32(block, 3); // front cover
    const QByteArray mime = mimeType.toLatin1();
    appendBe32(block, quint32(mime.size()));
    block.append(mime);
    appendBe32(block, 0); // no description
    // An unreadable picture has a size of -1 by -1, which would turn into 4294967295 as unsigned;
    // 0 is written instead.
    appendBe32(block, quint32(qMax(0, size.width())));
    appendBe32(block, quint32(qMax(0, size.height())));
    appendBe32(block, quint32(qMax(0, depth)));
    appendBe32(block, 0); // not an indexed picture
    appendBe32(block, quint32(data.size()));
    block.append(data);
    return block.toBase64();
}

// Each length counts UTF-8 bytes and comes before its text, so values need no escaping:
// "TITLE=Emma" is stored as 10, then its 10 bytes.
QByteArray tagsPacket(const QList<QByteArray> &comments)
{
    QByteArray tags("OpusTags");
    const QByteArray vendor(opus_get_version_string());
    appendLe32(tags, quint32(vendor.size()));
    tags.append(vendor);
    appendLe32(tags, quint32(comments.size()));
    for (const QByteArray &comment : comments) {
        appendLe32(tags, quint32(comment.size()));
        tags.append(comment);
    }
    return tags;
}

struct Writer::State
{
    ogg_stream_state stream{};
    ogg_int64_t packetNumber = 0;
    ogg_int64_t granule = 0;
    qint64 preSkip = 0;
};

Writer::Writer() : m_state(std::make_unique<State>())
{
    // A random serial number tells this stream from others; the mask keeps it from being negative.
    ogg_stream_init(&m_state->stream, int(QRandomGenerator::global()->generate() & 0x7fffffff));
}

Writer::~Writer()
{
    ogg_stream_clear(&m_state->stream);
}

// With `flush`, even a part-filled page goes out; without it, only pages libogg holds to be full,
// and the rest waits in the stream.
bool Writer::writePages(QFile &file, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&m_state->stream, &page) != 0
                 : ogg_stream_pageout(&m_state->stream, &page) != 0) {
        if (file.write(reinterpret_cast<const char *>(page.header), page.header_len) !=
                page.header_len ||
            file.write(reinterpret_cast<const char *>(page.body), page.body_len) != page.body_len)
            return false;
    }
    return true;
}

bool Writer::writeHeaders(QFile &file, const QByteArray &head, const QByteArray &tags)
{
    const auto put = [this](const QByteArray &bytes, bool first) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
        packet.bytes = long(bytes.size());
        packet.b_o_s = first ? 1 : 0;
        packet.granulepos = 0;
        packet.packetno = m_state->packetNumber++;
        // libogg copies the bytes here, so `bytes` need not outlive the call.
        ogg_stream_packetin(&m_state->stream, &packet);
    };
    if (head.size() >= 12)
        m_state->preSkip = qFromLittleEndian<quint16>(head.constData() + 10);
    m_state->granule = m_state->preSkip;
    put(head, true);
    // Flushed before the tags go in, or both headers could share a page.
    if (!writePages(file, true))
        return false;
    put(tags, false);
    return writePages(file, true);
}

bool Writer::writePacket(QFile &file, const QByteArray &bytes, bool last, qint64 endGranule)
{
    m_state->granule += FrameSamples48k;
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
    packet.bytes = long(bytes.size());
    packet.e_o_s = last ? 1 : 0;
    // With 2880 counted and an `endGranule` of 2500, the last packet gets 2500.
    packet.granulepos = last ? qMin<qint64>(endGranule, m_state->granule) : m_state->granule;
    packet.packetno = m_state->packetNumber++;
    ogg_stream_packetin(&m_state->stream, &packet);
    // True may mean the packet is still waiting in memory; the call with `last` set writes out
    // what remains.
    return writePages(file, last);
}

} // namespace veltrano::oggopus
