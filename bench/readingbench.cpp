// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud from the main window, as a user starts it: the time from a
// click on "Llegir" to the first sound at the null sink's monitor, with the
// cursor in the middle of a long text, and how far the highlight of each
// sentence lags behind the start of its sound.
//
//   reading_bench TEXT.txt RUNS
#include "speech/spvoice.h"
#include "ui/mainwindow.h"
#include "ui/veltranoapplication.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <thread>
#include <vector>

using namespace veltrano;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rate = 22050;
constexpr int FragmentSamples = Rate * 5 / 1000; // 5 ms
// Sound after this much quiet starts a sentence (eSpeak pauses longer
// between sentences than between words).
constexpr int QuietFragmentsBeforeOnset = 40; // 200 ms

// Reads the monitor in 5 ms fragments and notes when sound starts after quiet.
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
                                              [](int16_t s) { return std::abs(int(s)) > 300; });
                if (loud) {
                    if (quiet >= QuietFragmentsBeforeOnset) {
                        std::lock_guard lock(m_mutex);
                        m_onsets.push_back(now);
                    }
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
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_onsets.clear();
    }

private:
    pa_simple *m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_fragments{0};
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_onsets;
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VeltranoApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: reading_bench TEXT.txt RUNS\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const int runs = std::max(1, atoi(argv[2]));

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
    box->setPlainText(text);
    std::printf("text: %lld characters\n", qint64(box->toPlainText().size()));

    std::vector<Clock::time_point> highlights;
    QObject::connect(window.voice(), &SpVoice::sentenceReached, &window,
                     [&] { highlights.push_back(Clock::now()); });

    std::vector<double> firstSound, lags;
    for (int run = 0; run < runs; ++run) {
        // A different place in the middle each run.
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(int(box->toPlainText().size() / 2 + run * 1000));
        cursor.movePosition(QTextCursor::NextBlock);
        box->setTextCursor(cursor);
        highlights.clear();
        watch.clear();
        const auto clicked = Clock::now();
        speak->click();
        while (watch.onsets().empty() && Clock::now() - clicked < std::chrono::seconds(3))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const auto onsetsAtStart = watch.onsets();
        const double first = onsetsAtStart.empty() ? -1 : ms(onsetsAtStart.front() - clicked);
        firstSound.push_back(first);
        // Several sentences, then each highlight against the nearest start of
        // sound.
        while (highlights.size() < 6 && Clock::now() - clicked < std::chrono::seconds(30))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(300);
        const auto onsets = watch.onsets();
        std::vector<double> runLags;
        for (const auto &h : highlights) {
            double best = 1e9;
            for (const auto &o : onsets) {
                if (std::abs(ms(h - o)) < std::abs(best))
                    best = ms(h - o);
            }
            if (best < 1e9)
                runLags.push_back(best);
        }
        stop->click();
        while (!speak->isEnabled())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(400);
        std::printf("run %d: first sound %.1f ms after the click; highlight lag per sentence (ms):",
                    run + 1, first);
        for (double lag : runLags)
            std::printf(" %.0f", lag);
        std::printf("\n");
        lags.insert(lags.end(), runLags.begin(), runLags.end());
    }
    std::vector<double> absLags;
    for (double lag : lags)
        absLags.push_back(std::abs(lag));
    std::printf("first_sound_ms median %.1f max %.1f\n", median(firstSound),
                *std::max_element(firstSound.begin(), firstSound.end()));
    std::printf("highlight_lag_ms median %.1f (positive: after the sound) |max| %.1f\n",
                median(lags),
                absLags.empty() ? -1 : *std::max_element(absLags.begin(), absLags.end()));
    return 0;
}
