// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festival/festivalprotocol.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace veltrano::festival {

namespace {

// Loops over short writes until everything is out. After false, part of the data may already have
// been sent, so the peer's stream can end inside a frame.
bool writeAll(int fd, const void *data, std::size_t size)
{
    const char *p = static_cast<const char *>(data);
    bool socket = true;
    while (size > 0) {
        // send() on the socket, so a vanished peer is an error and not a
        // SIGPIPE; write() when someone runs the worker on plain pipes.
        ssize_t n = socket ? ::send(fd, p, size, MSG_NOSIGNAL) : ::write(fd, p, size);
        // Nothing was sent in this case, so the same bytes are tried again with write(), which
        // then serves the rest of this call.
        if (n < 0 && socket && errno == ENOTSOCK) {
            socket = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

bool readAll(int fd, void *data, std::size_t size)
{
    char *p = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of stream, which counts as failure even when some of the bytes have arrived.
        if (n <= 0)
            return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

bool writeFrame(int fd, FrameType type, uint32_t id, const void *payload, std::size_t size,
                const void *payload2, std::size_t size2)
{
    // Checked before the first byte goes out, so a refused frame leaves the stream at a frame
    // boundary.
    if (size + size2 > MaxFrameSize)
        return false;
    FrameHeader header;
    header.type = uint8_t(type);
    header.id = id;
    header.size = uint32_t(size + size2);
    // Up to three separate writes with no lock: callers sharing `fd` must take turns, or their
    // frames mix.
    return writeAll(fd, &header, sizeof header) && (size == 0 || writeAll(fd, payload, size)) &&
           (size2 == 0 || writeAll(fd, payload2, size2));
}

bool readFrame(int fd, Frame &frame)
{
    FrameHeader header;
    // The size is checked before the resize below, so a corrupt header cannot demand a huge
    // allocation.
    if (!readAll(fd, &header, sizeof header) || header.size > MaxFrameSize)
        return false;
    frame.type = FrameType(header.type);
    frame.id = header.id;
    frame.payload.resize(header.size);
    return header.size == 0 || readAll(fd, frame.payload.data(), header.size);
}

void FrameParser::append(const char *data, std::size_t size)
{
    // Drop what was consumed before growing, so the buffer stays small.
    if (m_start > 0 && m_start * 2 >= m_buffer.size()) {
        // Waiting until half is consumed means an erase never moves more bytes than it drops: with
        // 1000 buffered, 300 consumed stay, 500 go.
        m_buffer.erase(0, m_start);
        m_start = 0;
    }
    m_buffer.append(data, size);
}

// Changes nothing: an oversized header just gives false here, and broken() turns true only once
// next() meets it.
bool FrameParser::hasFrame() const
{
    if (m_broken || m_buffer.size() - m_start < sizeof(FrameHeader))
        return false;
    FrameHeader header;
    // Copied out because a frame may start at an offset not aligned for the header's uint32_t
    // fields.
    std::memcpy(&header, m_buffer.data() + m_start, sizeof header);
    return header.size <= MaxFrameSize && m_buffer.size() - m_start >= sizeof header + header.size;
}

bool FrameParser::next(Frame &frame)
{
    if (m_broken || m_buffer.size() - m_start < sizeof(FrameHeader))
        return false;
    FrameHeader header;
    std::memcpy(&header, m_buffer.data() + m_start, sizeof header);
    if (header.size > MaxFrameSize) {
        // Permanent, since without a believable size the next frame's start cannot be found.
        m_broken = true;
        return false;
    }
    // m_start has not moved, so the same header is read again after more data is appended.
    if (m_buffer.size() - m_start < sizeof header + header.size)
        return false;
    frame.type = FrameType(header.type);
    frame.id = header.id;
    frame.payload.assign(m_buffer, m_start + sizeof header, header.size);
    // A frame with an 8-byte payload advances this by 12 + 8 = 20.
    m_start += sizeof header + header.size;
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
    return true;
}

} // namespace veltrano::festival
