// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festivalengine.h"

#include "festival/sentencesplitter.h"
#include "speech/audiosink.h"
#include "speech/festivaltext.h"
#include "speech/festivalworker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>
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
// Requests in flight per worker: one speaking, one waiting, so that a worker
// never idles between them.
constexpr int InFlightPerWorker = 2;
// Parallel speech hands out sentence groups that shrink towards the end of
// the text, so the workers finish together.
constexpr qsizetype MinGroupChars = 200;
constexpr qsizetype MaxGroupChars = 2000;

QString tr(const char *text)
{
    return QCoreApplication::translate("veltrano::SpVoice", text);
}

} // namespace

struct FestivalEngine::Group
{
    qsizetype start = 0; // in the Latin-9 text
    qsizetype end = 0;
    FestivalWorker *worker = nullptr;
    uint32_t id = 0;
    bool ended = false;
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
    : m_workerPath(workerPath), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{}

FestivalEngine::~FestivalEngine()
{
    m_workers.clear();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

QString FestivalEngine::prepare(int count)
{
    return startWorkers(count);
}

QString FestivalEngine::startWorkers(int count)
{
    while (int(m_workers.size()) < count) {
        QString reason;
        auto worker = FestivalWorker::start(m_workerPath, voiceName(), &reason);
        if (!worker)
            return tr("The Catalan voice (Festival) cannot be started: %1").arg(reason);
        m_workers.push_back(std::move(worker));
    }
    return QString();
}

void FestivalEngine::release(int keep)
{
    while (int(m_workers.size()) > std::max(keep, 0))
        m_workers.pop_back();
}

QList<qint64> FestivalEngine::workerPids() const
{
    QList<qint64> pids;
    for (const auto &worker : m_workers)
        pids.append(worker->pid());
    return pids;
}

void FestivalEngine::interrupt()
{
    if (m_wakeFd >= 0)
        ::eventfd_write(m_wakeFd, 1);
}

void FestivalEngine::cancelOutstanding()
{
    // Their remaining frames are dropped when they arrive.
    for (const auto &worker : m_workers) {
        for (uint32_t id : worker->outstanding())
            worker->sendCancel(id);
    }
}

FestivalEngine::Result FestivalEngine::speak(const QString &text, int rate, AudioSink &sink,
                                             const std::atomic<bool> &abort,
                                             const SentenceHandler &onSentence, int parallel)
{
    Result result;
    const FestivalText latin9 = FestivalText::fromText(text);
    const double stretch = durationStretch(rate);
    parallel = std::max(parallel, 1);

    // The work: the whole text for one worker (which starts with a short
    // first sentence), or groups of whole sentences for several.
    std::vector<Group> groups;
    const std::vector<festival::TextSpan> spans = festival::splitSentences(
        std::string_view(latin9.latin9.constData(), std::size_t(latin9.latin9.size())),
        festival::SentenceChars, festival::SentenceChars);
    if (spans.empty()) {
        result.completed = true;
        return result;
    }
    if (parallel == 1) {
        groups.emplace_back().end = latin9.latin9.size();
    } else {
        const qsizetype textEnd = qsizetype(spans.back().offset + spans.back().length);
        std::size_t i = 0;
        while (i < spans.size()) {
            const qsizetype start = qsizetype(spans[i].offset);
            const qsizetype target =
                std::clamp((textEnd - start) / (4 * parallel), MinGroupChars, MaxGroupChars);
            qsizetype end = start;
            while (i < spans.size() && (end == start || end - start < target)) {
                end = qsizetype(spans[i].offset + spans[i].length);
                ++i;
            }
            Group &group = groups.emplace_back();
            group.start = start;
            group.end = end;
        }
    }
    const uint32_t firstSentenceChars =
        parallel == 1 ? festival::FirstSentenceChars : festival::SentenceChars;

    const int wanted = std::min<int>(parallel, int(groups.size()));
    if (const QString error = startWorkers(wanted); !error.isEmpty()) {
        result.error = error;
        return result;
    }

    std::map<uint32_t, std::size_t> groupOfId;
    std::size_t nextToSend = 0;
    std::size_t nextToDeliver = 0;
    QDeadlineTimer startDeadline(StartTimeoutMs);

    auto fail = [&](const QString &error) {
        cancelOutstanding();
        // A stop asked for meanwhile is no failure.
        if (!abort)
            result.error = error;
        return result;
    };

    // Passes one sentence mark or piece of audio of the group being
    // delivered on; false when the sink takes no more.
    auto deliver = [&](const Group &group, const Frame &frame) {
        if (frame.type == FrameType::Sentence &&
            frame.payload.size() >= sizeof(festival::SentenceMark)) {
            festival::SentenceMark mark;
            std::memcpy(&mark, frame.payload.data(), sizeof mark);
            if (onSentence) {
                const qsizetype from = latin9.sourcePosition(group.start + mark.offset);
                const qsizetype to = latin9.sourcePosition(group.start + mark.offset + mark.length);
                onSentence(from, to - from);
            }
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

        // Hand out the next groups to ready workers with room, fewest
        // requests first (one may still be finishing a cancelled one).
        while (nextToSend < groups.size()) {
            FestivalWorker *best = nullptr;
            int bestLoad = 0;
            for (int w = 0; w < wanted; ++w) {
                FestivalWorker *worker = m_workers[std::size_t(w)].get();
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
            if (!best->sendSpeak(group.id, latin9.latin9.mid(group.start, group.end - group.start),
                                 stretch, firstSentenceChars))
                return fail(tr("The Catalan voice (Festival) stopped unexpectedly (%1).")
                                .arg(best->kill()));
            groupOfId[group.id] = nextToSend++;
        }

        // Wait for any worker, or for interrupt().
        std::vector<pollfd> fds;
        for (const auto &worker : m_workers)
            fds.push_back({worker->socket(), POLLIN, 0});
        fds.push_back({m_wakeFd, POLLIN, 0});
        if (::poll(fds.data(), nfds_t(fds.size()), 250) < 0 && errno != EINTR)
            return fail(tr("The Catalan voice (Festival) stopped unexpectedly (%1).")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        eventfd_t drained;
        ::eventfd_read(m_wakeFd, &drained);

        for (std::size_t w = 0; w < m_workers.size(); ++w) {
            if (!(fds[w].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            FestivalWorker *worker = m_workers[w].get();
            const bool alive = worker->readAvailable();
            Frame frame;
            while (worker->nextFrame(frame)) {
                switch (frame.type) {
                case FrameType::Ready:
                    worker->setReady();
                    break;
                case FrameType::Fatal: {
                    const QString message = QString::fromUtf8(frame.payload);
                    m_workers.erase(m_workers.begin() + std::ptrdiff_t(w));
                    return fail(
                        tr("The Catalan voice (Festival) cannot be started: %1").arg(message));
                }
                case FrameType::Sentence:
                case FrameType::Audio:
                case FrameType::End: {
                    if (frame.type == FrameType::End)
                        worker->outstanding().erase(frame.id);
                    const auto found = groupOfId.find(frame.id);
                    if (found == groupOfId.end())
                        break; // of a request stopped earlier
                    Group &group = groups[found->second];
                    if (frame.type == FrameType::End) {
                        const auto status = frame.payload.empty()
                                                ? festival::EndStatus::Failed
                                                : festival::EndStatus(uint8_t(frame.payload[0]));
                        if (status != festival::EndStatus::Done)
                            return fail(
                                tr("The Catalan voice (Festival) could not speak the text: %1")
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
                const QString how = worker->kill();
                m_workers.erase(m_workers.begin() + std::ptrdiff_t(w));
                return fail(tr("The Catalan voice (Festival) stopped unexpectedly (%1).").arg(how));
            }
        }

        // Pass on what is due, in the text's order.
        while (nextToDeliver < groups.size()) {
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
        if (nextToDeliver == groups.size()) {
            result.completed = true;
            return result;
        }

        bool anyReady = false;
        for (int w = 0; w < wanted; ++w)
            anyReady = anyReady || m_workers[std::size_t(w)]->isReady();
        if (!anyReady && startDeadline.hasExpired())
            return fail(tr("The Catalan voice (Festival) did not start in time."));
    }
}

} // namespace veltrano
