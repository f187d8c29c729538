// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud from the main window, as a user starts it:
//  - the time from a click on "Llegir" to the first sound at the null sink's
//    monitor, with the cursor in the middle of a long text;
//  - how far the highlight of EVERY sentence of a reading of some twenty
//    sentences lags behind the moment its audio starts at the monitor.
//
//   reading_bench TEXT.txt RUNS [SENTENCES]
//
// Where each sentence's audio starts is found in the recording: the engine
// speaks sentence by sentence, so each one spoken alone into a file sounds as
// it does in the reading; its start is where its first sound matches best,
// near where the sentence before it ends, less its leading quiet.
#include "speech/espeakengine.h"
#include "speech/readaloud.h"
#include "speech/speaktofile.h"
#include "ui/mainwindow.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

using namespace veltrano;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rate = 22050;
constexpr int FragmentSamples = Rate * 5 / 1000; // about 5 ms
constexpr int Loud = 300;
// How far from where it is expected a sentence's sound is looked for: the
// engine's output varies a little, and a busy machine may leave a gap.
constexpr qint64 NearSamples = Rate * 150 / 1000;
constexpr qint64 SearchSamples = Rate;
// Sound after this much quiet starts a reading.
constexpr int QuietFragmentsBeforeOnset = 40; // 200 ms

// Records the monitor in 5 ms fragments, keeping the samples and when each
// fragment arrived, and notes when sound starts after quiet.
class MonitorWatch
{
public:
    bool open(const QByteArray &monitor)
    {
        pa_sample_spec spec{PA_SAMPLE_S16NE, Rate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = FragmentSamples * 2;
        int error = 0;
        m_pa = pa_simple_new(nullptr, "reading_bench", PA_STREAM_RECORD, monitor.constData(),
                             "monitor", &spec, nullptr, &attr, &error);
        if (!m_pa)
            std::fprintf(stderr, "cannot record %s: %s\n", monitor.constData(), pa_strerror(error));
        return m_pa;
    }
    ~MonitorWatch()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_pa)
            pa_simple_free(m_pa);
    }
    void start()
    {
        m_thread = std::thread([this] {
            std::vector<int16_t> buffer(FragmentSamples);
            int quiet = QuietFragmentsBeforeOnset;
            while (!m_stop) {
                if (pa_simple_read(m_pa, buffer.data(), buffer.size() * 2, nullptr) < 0)
                    return;
                const auto now = Clock::now();
                ++m_fragments;
                const bool loud = std::any_of(buffer.begin(), buffer.end(),
                                              [](int16_t s) { return std::abs(int(s)) > Loud; });
                std::lock_guard lock(m_mutex);
                if (m_keep) {
                    m_samples.insert(m_samples.end(), buffer.begin(), buffer.end());
                    m_arrivals.push_back(now);
                }
                if (loud) {
                    if (quiet >= QuietFragmentsBeforeOnset)
                        m_onsets.push_back(now);
                    quiet = 0;
                } else {
                    ++quiet;
                }
            }
        });
    }
    int fragments() const { return m_fragments; }
    std::vector<Clock::time_point> onsets()
    {
        std::lock_guard lock(m_mutex);
        return m_onsets;
    }
    // Starts afresh; with `keep`, the samples are kept from now on.
    void clear(bool keep)
    {
        std::lock_guard lock(m_mutex);
        m_onsets.clear();
        m_samples.clear();
        m_arrivals.clear();
        m_keep = keep;
    }
    std::vector<int16_t> samples()
    {
        std::lock_guard lock(m_mutex);
        return m_samples;
    }
    // When sample `index` of the kept ones reached the monitor: its
    // fragment's arrival, less the samples after it in that fragment.
    Clock::time_point sampleTime(qint64 index)
    {
        std::lock_guard lock(m_mutex);
        const qint64 fragment =
            std::clamp<qint64>(index / FragmentSamples, 0, qint64(m_arrivals.size()) - 1);
        const qint64 after = (fragment + 1) * FragmentSamples - 1 - index;
        return m_arrivals[std::size_t(fragment)] -
               std::chrono::microseconds(after * 1000000 / Rate);
    }

private:
    pa_simple *m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_fragments{0};
    std::mutex m_mutex;
    bool m_keep = false;
    std::vector<Clock::time_point> m_onsets;
    std::vector<int16_t> m_samples;
    std::vector<Clock::time_point> m_arrivals;
};

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

qint64 firstLoud(const std::vector<int16_t> &samples, qint64 from = 0)
{
    for (qint64 i = from; i < qint64(samples.size()); ++i) {
        if (std::abs(int(samples[std::size_t(i)])) > Loud)
            return i;
    }
    return -1;
}

void waitUntilIdle(QPushButton *speak)
{
    while (!speak->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The samples of one sentence spoken alone into a file, as the window's
// voice speaks it.
std::vector<int16_t> spokenAlone(const VoiceToken &voice, int rate, const QString &sentence,
                                 const QString &path)
{
    SpeakToFileJob job(path, sentence, voice.id, rate);
    if (!job.run())
        return {};
    std::vector<int16_t> samples;
    SF_INFO info{};
    if (SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info)) {
        samples.resize(std::size_t(info.frames));
        sf_read_short(f, samples.data(), info.frames);
        sf_close(f);
    }
    return samples;
}

// Highlight lag for every sentence of one reading from the top of `text`.
// Returns false when the reading could not be measured.
bool measureLags(MainWindow &window, MonitorWatch &watch, const QString &text)
{
    auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    auto *speak = window.findChild<QPushButton *>(QStringLiteral("speakButton"));
    QTemporaryDir dir;
    const VoiceToken voice = window.readAloud()->voice();
    const int rate = window.readAloud()->rate();
    const QList<TextSpan> spans = SentenceBreaks::split(text, 2000);
    std::vector<std::vector<int16_t>> alones;
    for (const TextSpan &span : spans)
        alones.push_back(spokenAlone(voice, rate, text.mid(span.position, span.length),
                                     dir.filePath(u"s.wav"_s)));

    box->setPlainText(text);
    box->moveCursor(QTextCursor::Start);
    std::vector<std::pair<qsizetype, Clock::time_point>> highlights;
    const auto connection = QObject::connect(
        window.readAloud()->reader(), &ReadAloud::sentenceReached, &window,
        [&](qsizetype position, qsizetype) { highlights.emplace_back(position, Clock::now()); });
    QTest::qWait(300);
    watch.clear(true);
    speak->click();
    waitUntilIdle(speak);
    QTest::qWait(500);
    QObject::disconnect(connection);
    const std::vector<int16_t> recorded = watch.samples();

    const qint64 onset = firstLoud(recorded);
    if (onset < 0 || qsizetype(highlights.size()) != spans.size()) {
        std::fprintf(stderr, "lag reading: %zu highlights for %lld sentences, sound %s\n",
                     highlights.size(), qint64(spans.size()), onset < 0 ? "none" : "heard");
        return false;
    }
    // Each sentence's sound found in the recording: its first 300 ms of
    // sound, as spoken alone, where it matches best near where the sentence
    // before it ends. (eSpeak's output varies by some samples from one
    // reading to the next, so the lengths alone would drift.)
    std::vector<double> lags, absLags;
    std::printf("highlight lag per sentence (ms, event minus its audio's start at the monitor; "
                "positive: after the sound):");
    qint64 expected = onset - std::max<qint64>(firstLoud(alones[0]), 0);
    double worstMatch = 1;
    for (std::size_t k = 0; k < alones.size(); ++k) {
        if (highlights[k].first != spans[qsizetype(k)].position) {
            std::fprintf(stderr, "\nsentence %zu highlighted at %lld, expected %lld\n", k + 1,
                         qint64(highlights[k].first), qint64(spans[qsizetype(k)].position));
            return false;
        }
        const std::vector<int16_t> &own = alones[k];
        const qint64 lead = std::max<qint64>(firstLoud(own), 0);
        const qint64 length = std::min<qint64>(Rate * 3 / 10, qint64(own.size()) - lead);
        qint64 best = expected;
        double bestScore = -2;
        auto search = [&](qint64 reach) {
            for (qint64 shift = -reach; shift <= reach; ++shift) {
                const qint64 from = expected + lead + shift;
                if (from < 0 || from + length > qint64(recorded.size()))
                    continue;
                double dot = 0, energyA = 0, energyB = 0;
                for (qint64 i = 0; i < length; ++i) {
                    const double a = own[std::size_t(lead + i)];
                    const double b = recorded[std::size_t(from + i)];
                    dot += a * b;
                    energyA += a * a;
                    energyB += b * b;
                }
                const double score = dot / std::sqrt(energyA * energyB + 1);
                if (score > bestScore) {
                    bestScore = score;
                    best = expected + shift;
                }
            }
        };
        // Near where it is expected first; further only when nothing there
        // matches well.
        search(NearSamples);
        if (bestScore < 0.9)
            search(SearchSamples);
        worstMatch = std::min(worstMatch, bestScore);
        const double lag = ms(highlights[k].second - watch.sampleTime(best));
        lags.push_back(lag);
        absLags.push_back(std::abs(lag));
        std::printf(" %.0f", lag);
        expected = best + qint64(own.size());
    }
    watch.clear(false);
    std::printf("\nhighlight_lag_ms over %zu sentences: median |lag| %.1f, worst |lag| %.1f, "
                "median lag %.1f (sentences found in the recording with a correlation of at "
                "least %.2f)\n",
                lags.size(), median(absLags), *std::max_element(absLags.begin(), absLags.end()),
                median(lags), worstMatch);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VeltranoApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: reading_bench TEXT.txt RUNS [SENTENCES]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const int runs = std::max(1, atoi(argv[2]));
    const int sentenceCount = argc == 4 ? std::max(2, atoi(argv[3])) : 20;

    const QByteArray sink = qgetenv("VELTRANO_TEST_SINK").isEmpty() ? QByteArray("veltrano_null")
                                                                    : qgetenv("VELTRANO_TEST_SINK");
    MonitorWatch watch;
    if (!watch.open(sink + ".monitor"))
        return 1;
    watch.start();
    const auto waitStart = Clock::now();
    while (watch.fragments() < 20 && Clock::now() - waitStart < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    MainWindow window;
    auto *box = window.findChild<QPlainTextEdit *>(QStringLiteral("textEdit"));
    auto *speak = window.findChild<QPushButton *>(QStringLiteral("speakButton"));
    auto *stop = window.findChild<QPushButton *>(QStringLiteral("stopButton"));

    // The highlight's lag: the first sentences of the text, read whole. The
    // lines become one paragraph, as a book's sentences run on.
    const QList<TextSpan> spans = SentenceBreaks::split(text, 2000);
    QString reading;
    for (qsizetype k = 0; k < std::min<qsizetype>(sentenceCount, spans.size()); ++k)
        reading += text.mid(spans[k].position, spans[k].length).simplified() + QLatin1Char(' ');
    reading = reading.trimmed();
    const bool lagsMeasured = measureLags(window, watch, reading);

    // First sound with the cursor in the middle of the long text.
    box->setPlainText(text);
    std::printf("text: %lld characters\n", qint64(box->toPlainText().size()));
    std::vector<double> firstSound;
    for (int run = 0; run < runs; ++run) {
        // A different place in the middle each run.
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(int(box->toPlainText().size() / 2 + run * 1000));
        cursor.movePosition(QTextCursor::NextBlock);
        box->setTextCursor(cursor);
        QTest::qWait(300);
        watch.clear(false);
        const auto clicked = Clock::now();
        speak->click();
        while (watch.onsets().empty() && Clock::now() - clicked < std::chrono::seconds(3))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const auto onsets = watch.onsets();
        const double first = onsets.empty() ? -1 : ms(onsets.front() - clicked);
        firstSound.push_back(first);
        QTest::qWait(500);
        stop->click();
        waitUntilIdle(speak);
        std::printf("run %d: first sound %.1f ms after the click\n", run + 1, first);
    }
    std::printf("first_sound_ms median %.1f max %.1f (cursor in the middle of %lld characters)\n",
                median(firstSound), *std::max_element(firstSound.begin(), firstSound.end()),
                qint64(text.size()));
    return lagsMeasured ? 0 : 1;
}
