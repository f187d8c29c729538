// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The framed protocol between the program and veltrano-festival-worker, over
// the worker's stdin and stdout (one local socket). Both ends run on the same
// machine, so numbers travel in native byte order. Plain C++: the worker
// links no Qt.
namespace veltrano::festival {

enum class FrameType : uint8_t {
    // Program to worker.
    Speak = 'S',  // SpeakHeader, then the text in ISO-8859-15
    Cancel = 'C', // no payload: drop request `id`, queued or speaking
    // Worker to program.
    Ready = 'R',    // uint32 sample rate: the voice is loaded and warm
    Sentence = 'T', // SentenceMark: the audio that follows speaks this text
    Audio = 'A',    // int16 samples, mono, at the Ready rate
    End = 'E',      // EndStatus, then a message (UTF-8) when it failed
    Fatal = 'X',    // message (UTF-8); the worker exits
};

struct FrameHeader
{
    uint8_t type = 0;
    uint8_t reserved[3] = {};
    uint32_t id = 0;
    uint32_t size = 0;
};
static_assert(sizeof(FrameHeader) == 12);

struct SpeakHeader
{
    // Festival's duration stretch: 1 is the voice's own pace, 2 twice as slow.
    double durationStretch = 1.0;
    uint32_t flags = 0; // SpeakFlags
    uint32_t reserved = 0;
};

enum SpeakFlags : uint32_t {
    // For reading aloud: the first sentence piece is short, and the silence
    // Festival puts before its speech (a few hundred milliseconds) is cut.
    QuickStart = 1,
};

// A sentence as a span of the request's text (ISO-8859-15 bytes, so bytes
// and characters are the same).
struct SentenceMark
{
    uint32_t offset = 0;
    uint32_t length = 0;
};

enum class EndStatus : uint8_t { Done = 0, Cancelled = 1, Failed = 2 };

// The one sample rate of the protocol: the worker resamples to it.
constexpr int SampleRate = 16000;
// Sentence pieces the worker speaks one call each: the first of a request
// short, so reading aloud starts at once, the others short enough that a
// cancel is noticed well within a second.
constexpr uint32_t FirstSentenceChars = 80;
constexpr uint32_t SentenceChars = 200;
// Larger frames mean a broken peer.
constexpr uint32_t MaxFrameSize = 64u << 20;

struct Frame
{
    FrameType type = FrameType::Fatal;
    uint32_t id = 0;
    std::string payload;
};

// Writes one whole frame (header, then the two payload parts one after the
// other). false when the peer is gone or the frame is too large; never
// raises SIGPIPE.
bool writeFrame(int fd, FrameType type, uint32_t id, const void *payload, std::size_t size,
                const void *payload2 = nullptr, std::size_t size2 = 0);

// Blocking read of one frame; false at end of stream, on an error or on a
// malformed frame.
bool readFrame(int fd, Frame &frame);

// Frames out of a byte stream read in pieces (non-blocking reads).
class FrameParser
{
public:
    void append(const char *data, std::size_t size);
    // Takes the next complete frame; false when none is complete yet.
    bool next(Frame &frame);
    // Whether a complete frame is waiting to be taken.
    bool hasFrame() const;
    // A header announced an impossible size: the stream is broken.
    bool broken() const { return m_broken; }

private:
    std::string m_buffer;
    std::size_t m_start = 0;
    bool m_broken = false;
};

} // namespace veltrano::festival
