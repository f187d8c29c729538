// SPDX-License-Identifier: GPL-3.0-or-later

// veltrano-festival-worker: one Festival voice in a process of its own.
// Festival is not thread-safe and takes a few hundred megabytes, so the
// program never loads it: it starts workers like this one and talks to them
// over stdin/stdout (festivalprotocol.h). The worker speaks requests in
// order, sentence by sentence, so the first sentence's audio comes out while
// the rest is still being synthesised, and a cancel is noticed between
// sentences. It exits when its stdin closes and dies with its parent.
//
// Usage: veltrano-festival-worker --voice NAME [--parent PID]

#include "speech/festival/festivalprotocol.h"
#include "speech/festival/sentencesplitter.h"

#include <festival.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace veltrano::festival;

namespace {

// Festival's Lisp heap in cells, allocated whole at start. Its default
// (210,000) runs out of storage while loading the Catalan voice; 10,000,000,
// enough for whole texts, takes about 395 MB. The worker never hands Festival
// more than SentenceChars at once, and 1,000,000 cells were enough for the
// worst such pieces tried (long numbers, dates, initials, URLs): twice that
// keeps a margin at about 110-150 MB a worker.
constexpr int HeapCells = 2'000'000;

struct Request
{
    uint32_t id = 0;
    double stretch = 1.0;
    std::size_t firstSentenceChars = SentenceChars;
    bool cutLeadingSilence = false;
    std::string text;
};

std::mutex g_mutex;
std::condition_variable g_queued;
std::deque<Request> g_queue;
std::set<uint32_t> g_cancelled;
int g_out = -1;

[[noreturn]] void fatal(const std::string &message)
{
    writeFrame(g_out, FrameType::Fatal, 0, message.data(), message.size());
    std::fprintf(stderr, "veltrano-festival-worker: %s\n", message.c_str());
    _exit(2);
}

void send(FrameType type, uint32_t id, const void *data, std::size_t size,
          const void *data2 = nullptr, std::size_t size2 = 0)
{
    // The program is gone or stopped listening: nothing left to do.
    if (!writeFrame(g_out, type, id, data, size, data2, size2))
        _exit(0);
}

void sendEnd(uint32_t id, EndStatus status, const std::string &message = std::string())
{
    const uint8_t code = uint8_t(status);
    send(FrameType::End, id, &code, 1, message.data(), message.size());
}

bool isCancelled(uint32_t id)
{
    std::lock_guard lock(g_mutex);
    return g_cancelled.count(id) > 0;
}

// Reads requests while the main thread speaks; the end of stdin ends the
// worker at once, whatever it is doing.
void readRequests()
{
    Frame frame;
    while (readFrame(STDIN_FILENO, frame)) {
        if (frame.type == FrameType::Speak && frame.payload.size() >= sizeof(SpeakHeader)) {
            Request request;
            SpeakHeader header;
            std::memcpy(&header, frame.payload.data(), sizeof header);
            request.id = frame.id;
            request.stretch = header.durationStretch;
            if (header.flags & QuickStart) {
                request.firstSentenceChars = FirstSentenceChars;
                request.cutLeadingSilence = true;
            }
            request.text = frame.payload.substr(sizeof header);
            {
                std::lock_guard lock(g_mutex);
                g_queue.push_back(std::move(request));
            }
            g_queued.notify_one();
        } else if (frame.type == FrameType::Cancel) {
            std::lock_guard lock(g_mutex);
            g_cancelled.insert(frame.id);
        }
    }
    _exit(0);
}

bool isVoiceName(const std::string &name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

void setDurationStretch(double stretch)
{
    // HTS voices take their pace from the engine's speed (-r), the inverse of
    // the stretch; Duration_Stretch itself only reaches the other kinds of
    // voice, so it is left alone rather than applied twice.
    char command[160];
    std::snprintf(command, sizeof command,
                  "(set! hts_engine_params (append veltrano-hts-params "
                  "(list (list \"-r\" %.4f))))",
                  1.0 / std::clamp(stretch, 0.1, 10.0));
    festival_eval_command(command);
}

bool synthesize(const std::string &text, std::vector<int16_t> &samples)
{
    EST_Wave wave;
    if (!festival_text_to_wave(EST_String(text.c_str()), wave))
        return false;
    if (wave.num_samples() > 0 && wave.sample_rate() != SampleRate)
        wave.resample(SampleRate);
    samples.resize(std::size_t(wave.num_samples()));
    if (!samples.empty())
        wave.copy_channel(0, samples.data());
    return true;
}

// Festival starts every utterance with a few hundred milliseconds of silence;
// at the start of a reading that is only a delay. A little is kept, so the
// first sound does not start abruptly.
void cutLeadingSilence(std::vector<int16_t> &samples)
{
    constexpr int Loud = 200;
    constexpr std::ptrdiff_t Kept = SampleRate * 30 / 1000;
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [](int16_t s) { return s >= Loud || s <= -Loud; });
    if (first - samples.begin() > Kept)
        samples.erase(samples.begin(), first - Kept);
}

void speak(Request &request)
{
    setDurationStretch(request.stretch);
    // Festival reads up to a NUL.
    std::replace(request.text.begin(), request.text.end(), '\0', ' ');
    std::vector<int16_t> samples;
    const std::vector<TextSpan> spans =
        splitSentences(request.text, request.firstSentenceChars, SentenceChars);
    for (const TextSpan &span : spans) {
        if (isCancelled(request.id))
            return sendEnd(request.id, EndStatus::Cancelled);
        const std::string sentence = request.text.substr(span.offset, span.length);
        if (!synthesize(sentence, samples))
            return sendEnd(request.id, EndStatus::Failed,
                           "Festival cannot speak \"" + sentence + "\"");
        if (isCancelled(request.id))
            return sendEnd(request.id, EndStatus::Cancelled);
        if (request.cutLeadingSilence && span.offset == spans.front().offset)
            cutLeadingSilence(samples);
        const SentenceMark mark{uint32_t(span.offset), uint32_t(span.length)};
        send(FrameType::Sentence, request.id, &mark, sizeof mark);
        if (!samples.empty())
            send(FrameType::Audio, request.id, samples.data(), samples.size() * sizeof(int16_t));
    }
    sendEnd(request.id, EndStatus::Done);
}

} // namespace

int main(int argc, char **argv)
{
    std::string voice;
    long parent = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--voice") == 0)
            voice = argv[i + 1];
        else if (std::strcmp(argv[i], "--parent") == 0)
            parent = std::strtol(argv[i + 1], nullptr, 10);
    }

    // Die with the program, even when it is killed outright; it may have
    // died already, between starting us and this call.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (parent > 0 && ::getppid() != parent)
        return 1;
    ::signal(SIGPIPE, SIG_IGN);
    // Ctrl+C or a closed terminal reach the whole process group; the program
    // handles them (a cancel) and then lets us go by closing our stdin.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGQUIT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);

    // Festival may print on stdout; only frames go to the program.
    g_out = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g_out < 0)
        return 1;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    if (!isVoiceName(voice))
        fatal("no voice named (--voice NAME)");
    festival_initialize(1, HeapCells);
    const std::string select = "(voice_" + voice + ")";
    if (!festival_eval_command(select.c_str()))
        fatal("the voice " + voice + " cannot be loaded");
    festival_eval_command("(defvar veltrano-hts-params hts_engine_params)");

    // The first synthesis of a process is much slower than the next ones;
    // pay for it before saying ready.
    std::vector<int16_t> samples;
    setDurationStretch(1.0);
    synthesize("Hola.", samples);

    const uint32_t rate = SampleRate;
    send(FrameType::Ready, 0, &rate, sizeof rate);
    std::thread(readRequests).detach();

    for (;;) {
        Request request;
        {
            std::unique_lock lock(g_mutex);
            g_queued.wait(lock, [] { return !g_queue.empty(); });
            request = std::move(g_queue.front());
            g_queue.pop_front();
        }
        if (isCancelled(request.id))
            sendEnd(request.id, EndStatus::Cancelled);
        else
            speak(request);
        // Requests are numbered upwards: cancels up to this one are spent.
        std::lock_guard lock(g_mutex);
        g_cancelled.erase(g_cancelled.begin(), g_cancelled.upper_bound(request.id));
    }
}
