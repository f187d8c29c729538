// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festivalengine.h"

#include "platform/systemerror.h"
#include "speech/audiosink.h"
#include "speech/festival/sentencesplitter.h"
#include "speech/festivaltext.h"
#include "speech/festivalworker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace veltrano {

using festival::Frame;
using festival::FrameType;

namespace {

// Loading Festival takes about two seconds; far longer means it is stuck.
constexpr int StartTimeoutMs = 60000;
// A worker sends something for every sentence, which takes it well under a
// second or two; one that has sent nothing this long while its audio is
// awaited is stuck (stopped, or looping) and is ended.
// VELTRANO_FESTIVAL_STALL_SECONDS sets another limit.
constexpr int DefaultStallSeconds = 120;

int stallSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELTRANO_FESTIVAL_STALL_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : DefaultStallSeconds;
}

std::chrono::seconds idleLimit()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELTRANO_FESTIVAL_IDLE_SECONDS", &ok);
    return ok && seconds > 0 ? std::chrono::seconds(seconds) : FestivalEngine::IdleLimit;
}
// Requests in flight per worker: one speaking, one waiting, so that a worker
// never idles between them.
constexpr int InFlightPerWorker = 2;
// Workers kept for reading aloud: a stopped reading leaves its worker
// finishing the sentence it was making (a few hundred milliseconds), so a
// second one starts the next reading at once. Only the first is started
// ahead of a reading: two loading at once on a small machine take twice as
// long to have the first one ready. The second starts once a reading has
// its first sound.
constexpr int WarmWorkers = 2;
// Parallel speech hands out sentence groups that shrink towards the end of
// the text, so the workers finish together.
constexpr qsizetype MinGroupChars = 200;
constexpr qsizetype MaxGroupChars = 2000;

} // namespace

struct FestivalEngine::Group
{
    qsizetype start = 0; // in the Latin-9 text
    qsizetype end = 0;
    FestivalWorker *worker = nullptr;
    uint32_t id = 0;
    bool ended = false;
    bool heard = false;     // some of it went to the sink
    std::deque<Frame> held; // arrived before its turn
};

QString FestivalEngine::voiceName()
{
    return QStringLiteral("upc_ca_ona_hts");
}

VoiceToken FestivalEngine::voiceToken()
{
    VoiceToken token;
    token.id = QStringLiteral("festival/") + voiceName();
    token.language = QStringLiteral("ca");
    token.description = QStringLiteral("Català natural (Festival, ona)");
    return token;
}

QString FestivalEngine::defaultWorkerPath()
{
    // VELTRANO_FESTIVAL_WORKER names another worker program (tests put one
    // in front of the real worker, to hold its audio).
    if (const QString chosen = qEnvironmentVariable("VELTRANO_FESTIVAL_WORKER"); !chosen.isEmpty())
        return chosen;
    // Beside the program in the build tree; installed, in libexec.
    const QString dir = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral("/veltrano-festival-worker");
    if (QFileInfo::exists(dir + name))
        return dir + name;
    return QDir::cleanPath(dir + QStringLiteral("/" VELTRANO_WORKER_FROM_BINDIR) + name);
}

QString FestivalEngine::defaultVoiceDirectory()
{
    return QStringLiteral("/usr/share/festival/voices/catalan/") + voiceName();
}

bool FestivalEngine::isInstalled(const QString &workerPath, const QString &voiceDirectory)
{
    const QFileInfo worker(workerPath);
    return worker.isFile() && worker.isExecutable() &&
           QFileInfo(voiceDirectory + QStringLiteral("/festvox/") + voiceName() +
                     QStringLiteral(".scm"))
               .isFile();
}

double FestivalEngine::durationStretch(int rate)
{
    rate = std::clamp(rate, -10, 10);
    return rate >= 0 ? std::pow(0.45, rate / 10.0) : std::pow(2.0, -rate / 10.0);
}

FestivalEngine::FestivalEngine(const QString &workerPath)
    : m_workerPath(workerPath), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_idleLimit(idleLimit())
{}

FestivalEngine::~FestivalEngine()
{
    m_workers.clear();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

QString FestivalEngine::startWorkers(int count)
{
    // Workers that died meanwhile (killed, or gone with an earlier failure)
    // are replaced, not handed work.
    std::vector<FestivalWorker *> dead;
    for (const auto &worker : m_workers) {
        if (!worker->readAvailable())
            dead.push_back(worker.get());
    }
    for (FestivalWorker *worker : dead)
        dropWorker(worker);
    return addWorkers(count);
}

QString FestivalEngine::addWorkers(int count)
{
    while (int(m_workers.size()) < count) {
        QString reason;
        auto worker = FestivalWorker::start(m_workerPath, voiceName(), &reason);
        if (!worker)
            return QCoreApplication::translate("veltrano::FestivalEngine",
                                               "The Catalan voice (Festival) cannot be started: %1")
                .arg(reason);
        m_workers.push_back(std::move(worker));
    }
    return QString();
}

void FestivalEngine::release(int keep)
{
    while (int(m_workers.size()) > std::max(keep, 0))
        m_workers.pop_back();
}

void FestivalEngine::interrupt()
{
    if (m_wakeFd >= 0)
        ::eventfd_write(m_wakeFd, 1);
}

QList<VoiceToken> FestivalEngine::voices() const
{
    return {voiceToken()};
}

void FestivalEngine::prepare(const QString &)
{
    m_lastUse = std::chrono::steady_clock::now();
    // A failure shows when the voice speaks.
    startWorkers(1);
}

SpeechEngine::Outcome FestivalEngine::speak(const QString &text, AudioSink &sink,
                                            const std::atomic<bool> &abort, Stream &stream)
{
    // Speakers play in real time, which one worker outpaces many times over;
    // a file takes audio as fast as every processor makes it.
    Options options;
    options.quickStart = sink.isRealTime();
    options.parallel = options.quickStart ? 1 : std::max(QThread::idealThreadCount(), 1);
    const Result result = run(text, sink, abort, stream, options);
    m_lastUse = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.samples = result.samples;
    outcome.error = result.error;
    outcome.handOver = result.handOver;
    return outcome;
}

void FestivalEngine::idle()
{
    const auto due = idleDue();
    release(due && std::chrono::steady_clock::now() >= *due ? 0 : WarmWorkers);
}

std::optional<std::chrono::steady_clock::time_point> FestivalEngine::idleDue() const
{
    if (m_workers.empty())
        return std::nullopt;
    return m_lastUse + m_idleLimit;
}

QString FestivalEngine::dropWorker(FestivalWorker *worker)
{
    const QString how = worker->kill();
    std::erase_if(m_workers, [worker](const auto &known) { return known.get() == worker; });
    return how;
}

void FestivalEngine::cancelOutstanding()
{
    // Their remaining frames are dropped when they arrive.
    for (const auto &worker : m_workers) {
        for (uint32_t id : worker->outstanding())
            worker->sendCancel(id);
    }
}

FestivalEngine::Result FestivalEngine::run(const QString &text, AudioSink &sink,
                                           const std::atomic<bool> &abort, Stream &stream,
                                           const Options &options)
{
    Result result;
    const FestivalText latin9 = FestivalText::fromText(text);
    const int parallel = std::max(options.parallel, 1);
    SpeechEngine::Settings settings = stream.settings();
    if (!hasVoice(settings.voiceId)) {
        result.handOver = 0;
        return result;
    }

    // The work: one sentence a request for one worker, so that a new speed
    // or voice applies from the next sentence; for several, groups of whole
    // sentences that shrink towards the end of the text, so that the
    // workers finish together. Either way each worker cuts its text into the
    // same sentences, so the audio is the same.
    std::vector<Group> groups;
    const std::vector<festival::TextSpan> spans = festival::splitSentences(
        std::string_view(latin9.latin9.constData(), std::size_t(latin9.latin9.size())),
        options.quickStart ? festival::FirstSentenceChars : festival::SentenceChars,
        festival::SentenceChars);
    if (spans.empty()) {
        result.completed = true;
        return result;
    }
    const qsizetype textEnd = qsizetype(spans.back().offset + spans.back().length);
    std::size_t i = 0;
    while (i < spans.size()) {
        const qsizetype start = qsizetype(spans[i].offset);
        const qsizetype target = parallel == 1 ? 0
                                               : std::clamp((textEnd - start) / (4 * parallel),
                                                            MinGroupChars, MaxGroupChars);
        qsizetype end = start;
        while (i < spans.size() && (end == start || end - start < target)) {
            end = qsizetype(spans[i].offset + spans[i].length);
            ++i;
        }
        Group &group = groups.emplace_back();
        group.start = start;
        group.end = end;
    }

    const int wanted = std::min<int>(parallel, int(groups.size()));
    if (const QString error = startWorkers(wanted); !error.isEmpty()) {
        result.error = error;
        return result;
    }

    std::map<uint32_t, std::size_t> groupOfId;
    std::size_t nextToSend = 0;
    std::size_t nextToDeliver = 0;
    // Groups from here on are another engine's to speak.
    std::size_t handOverAt = groups.size();
    QDeadlineTimer startDeadline(StartTimeoutMs);
    // Time spent waiting on each worker while it owed audio and sent nothing.
    // Only time in poll() counts, not time the sink took.
    const int stallLimit = stallSeconds();
    std::map<const FestivalWorker *, qint64> silentMs;

    auto fail = [&](const QString &error) {
        cancelOutstanding();
        // A stop asked for meanwhile is no failure.
        if (!abort)
            result.error = error;
        return result;
    };
    auto stoppedUnexpectedly = [&](const QString &how) {
        return fail(
            QCoreApplication::translate("veltrano::FestivalEngine",
                                        "The Catalan voice (Festival) stopped unexpectedly (%1).")
                .arg(how));
    };

    // Reading aloud: once the first sound is out, the second warm worker
    // loads beside the one speaking.
    bool topUp = options.quickStart;
    // Passes one sentence mark or piece of audio of the group being
    // delivered on; false when the sink takes no more.
    auto deliver = [&](Group &group, const Frame &frame) {
        group.heard = true;
        if (frame.type == FrameType::Sentence &&
            frame.payload.size() >= sizeof(festival::SentenceMark)) {
            festival::SentenceMark mark;
            std::memcpy(&mark, frame.payload.data(), sizeof mark);
            const qsizetype from = latin9.sourcePosition(group.start + mark.offset);
            const qsizetype to = latin9.sourcePosition(group.start + mark.offset + mark.length);
            stream.sentence(from, to - from);
        } else if (frame.type == FrameType::Audio) {
            const int count = int(frame.payload.size() / sizeof(int16_t));
            if (count > 0) {
                if (!sink.write(reinterpret_cast<const int16_t *>(frame.payload.data()), count,
                                abort))
                    return false;
                result.samples += count;
            }
        }
        return true;
    };

    for (;;) {
        if (abort) {
            cancelOutstanding();
            return result;
        }

        // A new speed or voice: the sentences not yet heard go again with it,
        // or, for another engine's voice, are that engine's.
        if (const SpeechEngine::Settings asked = stream.settings(); !(asked == settings)) {
            settings = asked;
            std::size_t firstUnheard = nextToDeliver;
            if (firstUnheard < groups.size() && groups[firstUnheard].heard)
                ++firstUnheard;
            for (std::size_t g = firstUnheard; g < nextToSend; ++g) {
                Group &group = groups[g];
                if (group.worker && !group.ended)
                    group.worker->sendCancel(group.id);
                groupOfId.erase(group.id);
                group.worker = nullptr;
                group.ended = false;
                group.held.clear();
            }
            nextToSend = std::min(nextToSend, firstUnheard);
            handOverAt = hasVoice(settings.voiceId) ? groups.size() : firstUnheard;
        }
        const double stretch = durationStretch(settings.rate);

        // Hand out the next groups to ready workers with room, fewest
        // requests first (one may still be finishing a cancelled one).
        while (nextToSend < handOverAt) {
            FestivalWorker *best = nullptr;
            int bestLoad = 0;
            for (const auto &candidate : m_workers) {
                FestivalWorker *worker = candidate.get();
                const int load = int(worker->outstanding().size());
                if (worker->isReady() && load < InFlightPerWorker && (!best || load < bestLoad)) {
                    best = worker;
                    bestLoad = load;
                }
            }
            if (!best)
                break;
            Group &group = groups[nextToSend];
            group.worker = best;
            group.id = m_nextId++;
            const uint32_t flags =
                options.quickStart && nextToSend == 0 ? uint32_t(festival::QuickStart) : 0u;
            if (!best->sendSpeak(group.id, latin9.latin9.mid(group.start, group.end - group.start),
                                 stretch, flags))
                return stoppedUnexpectedly(dropWorker(best));
            groupOfId[group.id] = nextToSend++;
        }

        // Wait for any worker, or for interrupt(); not at all when frames
        // read earlier wait (a worker's "ready", read while looking for dead
        // workers, would otherwise hold the first sentence back).
        std::vector<pollfd> fds;
        bool waiting = false;
        for (const auto &worker : m_workers) {
            fds.push_back({worker->socket(), POLLIN, 0});
            waiting = waiting || worker->hasFrame();
        }
        fds.push_back({m_wakeFd, POLLIN, 0});
        QElapsedTimer waited;
        waited.start();
        if (::poll(fds.data(), nfds_t(fds.size()), waiting ? 0 : 250) < 0 && errno != EINTR)
            return stoppedUnexpectedly(systemErrorText(errno));
        const qint64 waitedMs = waited.elapsed();
        eventfd_t drained;
        ::eventfd_read(m_wakeFd, &drained);

        for (std::size_t w = 0; w < m_workers.size(); ++w) {
            // Frames read earlier (while looking for dead workers) are
            // handled too, not only those that arrived now.
            FestivalWorker *worker = m_workers[w].get();
            const bool alive =
                !(fds[w].revents & (POLLIN | POLLHUP | POLLERR)) || worker->readAvailable();
            const bool owed =
                std::any_of(worker->outstanding().begin(), worker->outstanding().end(),
                            [&groupOfId](uint32_t id) { return groupOfId.count(id) > 0; });
            if ((fds[w].revents & POLLIN) || !owed)
                silentMs[worker] = 0;
            else if ((silentMs[worker] += waitedMs) >= stallLimit * qint64(1000)) {
                dropWorker(worker);
                return fail(QCoreApplication::translate(
                                "veltrano::FestivalEngine",
                                "The Catalan voice (Festival) did not respond for %1 seconds "
                                "and has been stopped.")
                                .arg(stallLimit));
            }
            Frame frame;
            while (worker->nextFrame(frame)) {
                switch (frame.type) {
                case FrameType::Ready:
                    worker->setReady();
                    break;
                case FrameType::Fatal: {
                    const QString message = QString::fromUtf8(frame.payload);
                    dropWorker(worker);
                    return fail(QCoreApplication::translate(
                                    "veltrano::FestivalEngine",
                                    "The Catalan voice (Festival) cannot be started: %1")
                                    .arg(message));
                }
                case FrameType::Sentence:
                case FrameType::Audio:
                case FrameType::End: {
                    if (frame.type == FrameType::End)
                        worker->outstanding().erase(frame.id);
                    const auto found = groupOfId.find(frame.id);
                    if (found == groupOfId.end())
                        break; // of a request stopped or sent again
                    Group &group = groups[found->second];
                    if (frame.type == FrameType::End) {
                        const auto status = frame.payload.empty()
                                                ? festival::EndStatus::Failed
                                                : festival::EndStatus(uint8_t(frame.payload[0]));
                        if (status != festival::EndStatus::Done)
                            return fail(QCoreApplication::translate(
                                            "veltrano::FestivalEngine",
                                            "The Catalan voice (Festival) could not speak the "
                                            "text: %1")
                                            .arg(QString::fromUtf8(frame.payload.substr(1))));
                        group.ended = true;
                    } else if (found->second == nextToDeliver && group.held.empty()) {
                        if (!deliver(group, frame)) {
                            cancelOutstanding();
                            return result;
                        }
                    } else {
                        group.held.push_back(std::move(frame));
                    }
                    break;
                }
                default:
                    break;
                }
            }
            if (!alive) {
                // Whatever it was doing is lost; a later speak() starts another.
                return stoppedUnexpectedly(dropWorker(worker));
            }
        }

        if (topUp && result.samples > 0) {
            topUp = false;
            // A failure shows when that worker is needed. (Workers of this
            // reading are left as they are: a dead one is found below.)
            addWorkers(WarmWorkers);
        }

        // Pass on what is due, in the text's order.
        while (nextToDeliver < handOverAt) {
            Group &group = groups[nextToDeliver];
            while (!group.held.empty()) {
                if (abort || !deliver(group, group.held.front())) {
                    cancelOutstanding();
                    return result;
                }
                group.held.pop_front();
            }
            if (!group.ended)
                break;
            ++nextToDeliver;
        }
        if (nextToDeliver == handOverAt) {
            if (handOverAt < groups.size()) {
                cancelOutstanding();
                result.handOver = latin9.sourcePosition(groups[handOverAt].start);
            } else {
                result.completed = true;
            }
            return result;
        }

        bool anyReady = false;
        for (const auto &worker : m_workers)
            anyReady = anyReady || worker->isReady();
        if (!anyReady && startDeadline.hasExpired())
            return fail(QCoreApplication::translate(
                "veltrano::FestivalEngine", "The Catalan voice (Festival) did not start in time."));
    }
}

} // namespace veltrano
