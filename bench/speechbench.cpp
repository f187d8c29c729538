// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the speech binding: synthesis time of a text into a WAV file,
// and the time from Speak to the first sound heard at the speakers.
//
//   speech_bench text CHARS            prints a Catalan text of CHARS characters
//   speech_bench repeat FILE CHARS     prints FILE (UTF-8) repeated up to CHARS characters
//   speech_bench file IN.txt OUT.wav   speaks IN into OUT, prints the time taken
//   speech_bench latency RUNS [VOICE [WAIT_MS]]
//                                      Speak -> first sound at the sink's monitor,
//                                      with a voice by id or description; the
//                                      first Speak comes WAIT_MS after the voice
//                                      was chosen (as when a user reads soon
//                                      after the program starts with it)
#include "speech/readaloud.h"
#include "speech/speaktofile.h"
#include "speech/voices.h"
#include "support/silentserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace veltrano;
using Clock = std::chrono::steady_clock;

namespace {

const char *const Sentences[] = {
    "El tren de la tarda arribava sempre amb deu minuts de retard, i ningú al poble no se'n "
    "queixava.",
    "La mestra obria les finestres de l'escola abans que arribessin els nens, perquè deia que "
    "l'aire fresc ajuda a pensar.",
    "Al mercat de dissabte s'hi venien préssecs, cireres, formatge de cabra i pa de pagès acabat "
    "de fer.",
    "En Jordi havia escrit una carta llarguíssima a la seva germana, que vivia a l'altra banda del "
    "mar.",
    "Quan va començar a ploure, els pescadors van estirar les barques a la sorra i es van refugiar "
    "a la taverna.",
    "Cada hivern la muntanya es cobria de neu i els camins quedaven tancats durant setmanes.",
    "L'àvia explicava contes antics mentre pelava castanyes al costat del foc.",
    "La biblioteca municipal tenia més de vint mil llibres, però només un bibliotecari.",
    "Van decidir sortir d'hora per veure com el sol s'aixecava darrere les illes.",
    "Ningú no sabia qui havia plantat aquell ametller enmig de la plaça, però tothom l'estimava.",
};

QString catalanText(int chars)
{
    QString text;
    for (int i = 0; text.size() < chars; ++i) {
        if (!text.isEmpty())
            text += (i % 5 == 0) ? QStringLiteral("\n") : QStringLiteral(" ");
        text += QString::fromUtf8(Sentences[i % std::size(Sentences)]);
    }
    text.truncate(chars);
    return text;
}

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int speakFile(const QString &in, const QString &out)
{
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(in));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QElapsedTimer timer;
    timer.start();
    SpeakToFileJob job(out, text, installedVoices().valueOr({}).value(0).id, 0);
    const Result<RenderedAudio> audio = job.run();
    if (!audio) {
        std::fprintf(stderr, "%s\n", qPrintable(audio.error()));
        return 1;
    }
    std::printf("binding_ms %lld\nmax_rss_kb %ld\n", qint64(timer.elapsed()), maxRssKb());
    return 0;
}

// Reads the null sink's monitor in small fragments and notes when the first
// loud sample arrives.
class MonitorWatch
{
public:
    bool open(const char *monitor)
    {
        pa_sample_spec spec{PA_SAMPLE_S16NE, 22050, 1};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = 2 * 22050 * 5 / 1000; // 5 ms
        int error = 0;
        m_pa = pa_simple_new(nullptr, "speech_bench", PA_STREAM_RECORD, monitor, "monitor", &spec,
                             nullptr, &attr, &error);
        if (!m_pa)
            std::fprintf(stderr, "cannot record %s: %s\n", monitor, pa_strerror(error));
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
            std::vector<int16_t> buffer(2 * 22050 * 5 / 1000 / 2);
            while (!m_stop) {
                if (pa_simple_read(m_pa, buffer.data(), buffer.size() * 2, nullptr) < 0)
                    return;
                const auto now = Clock::now();
                ++m_fragments;
                const bool loud = std::any_of(buffer.begin(), buffer.end(),
                                              [](int16_t s) { return std::abs(int(s)) > 300; });
                if (loud && !m_heard.exchange(true))
                    m_heardAt = now;
            }
        });
    }
    void arm() { m_heard = false; }
    bool heard() const { return m_heard; }
    int fragments() const { return m_fragments; }
    Clock::time_point heardAt() const { return m_heardAt; }

private:
    pa_simple *m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_heard{false};
    std::atomic<int> m_fragments{0};
    Clock::time_point m_heardAt;
};

int latency(int runs, const QString &voiceName, int waitMs)
{
    const QByteArray sink = qgetenv("VELTRANO_TEST_SINK").isEmpty() ? QByteArray("veltrano_null")
                                                                    : qgetenv("VELTRANO_TEST_SINK");
    MonitorWatch watch;
    if (!watch.open((sink + ".monitor").constData()))
        return 1;
    watch.start();
    // The monitor takes a while to deliver its first data; start timing only
    // once it flows, or the recorder's start-up would be counted.
    const auto waitStart = Clock::now();
    while (watch.fragments() < 20 && Clock::now() - waitStart < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The first run includes starting the engine and connecting to the server
    // (and for Festival, loading it unless the voice was chosen long enough
    // before, as the window does at start).
    const auto programStart = Clock::now();
    ReadAloud voice;
    const QList<VoiceToken> voices = installedVoices().valueOr({});
    VoiceToken chosen = voices.value(0);
    if (!voiceName.isEmpty()) {
        const auto it = std::find_if(voices.begin(), voices.end(), [&](const VoiceToken &token) {
            return token.id == voiceName || token.description == voiceName;
        });
        if (it == voices.end()) {
            std::fprintf(stderr, "no voice %s\n", qPrintable(voiceName));
            return 1;
        }
        chosen = *it;
        voice.setVoice(chosen);
    }
    const QString text = QString::fromUtf8(Sentences[0]);
    std::vector<double> results;
    // From stop() to the reading's end, while it speaks (goal: under 1 s).
    std::vector<double> stops;
    std::this_thread::sleep_until(programStart + std::chrono::milliseconds(waitMs));
    for (int i = 0; i < runs; ++i) {
        watch.arm();
        const auto start = Clock::now();
        if (i == 0)
            std::printf("first Speak %.0f ms after the voice was made and chosen\n",
                        std::chrono::duration<double, std::milli>(start - programStart).count());
        voice.start(text, chosen, 0);
        const double speakMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        while (!watch.heard() && Clock::now() - start < std::chrono::seconds(3))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double ms =
            watch.heard()
                ? std::chrono::duration<double, std::milli>(watch.heardAt() - start).count()
                : -1;
        const auto stopAsked = Clock::now();
        voice.stop();
        while (voice.isReading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        stops.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - stopAsked).count());
        // Let the sink fall silent before the next run.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::printf("first_sound_ms run %d: %.1f (Speak returned after %.1f)\n", i + 1, ms,
                    speakMs);
        results.push_back(ms);
    }
    if (results.size() > 1)
        std::printf("first_sound_ms first run %.1f\n", results.front());
    // Later runs: the engine running, as when the user reads again.
    std::vector<double> later(results.size() > 1 ? results.begin() + 1 : results.begin(),
                              results.end());
    std::sort(later.begin(), later.end());
    std::printf("first_sound_ms median %.1f max %.1f\n", later[later.size() / 2], later.back());
    std::sort(stops.begin(), stops.end());
    if (!stops.empty())
        std::printf("stop_ms median %.1f max %.1f (goal: under 1000)\n", stops[stops.size() / 2],
                    stops.back());
    return 0;
}

// Reading aloud against a sound server that takes the connection and never
// answers: the time start() takes to give up and tell why (goal: under 3 s).
int silentServer(int runs, const QString &folder)
{
    std::vector<double> results;
    for (int i = 0; i < runs; ++i) {
        SilentServer server(folder + QStringLiteral("/silent%1").arg(i));
        if (!server.ok()) {
            std::fprintf(stderr, "cannot make the silent server's socket in %s\n",
                         qPrintable(folder));
            return 1;
        }
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + server.path()));
        ReadAloud voice;
        QString message;
        QObject::connect(&voice, &ReadAloud::failed,
                         [&message](const QString &text) { message = text; });
        const VoiceToken chosen = installedVoices().valueOr({}).value(0);
        const auto start = Clock::now();
        voice.start(QString::fromUtf8(Sentences[0]), chosen, 0);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (message.isEmpty() || !server.wasConnected()) {
            std::fprintf(stderr, "run %d: no failure told, or the server was never reached\n",
                         i + 1);
            return 1;
        }
        results.push_back(ms);
        std::printf("silent_server_ms run %d: %.1f (%s)\n", i + 1, ms, qPrintable(message));
    }
    qunsetenv("PULSE_SERVER");
    std::sort(results.begin(), results.end());
    std::printf("silent_server_ms median %.1f max %.1f (goal: under 3000)\n",
                results[results.size() / 2], results.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    {
        if (args.size() == 3 && args[1] == QLatin1String("text")) {
            QTextStream(stdout) << catalanText(args[2].toInt());
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("repeat")) {
            QFile file(args[2]);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(args[2]));
                return 1;
            }
            const QString unit = QString::fromUtf8(file.readAll());
            const int chars = args[3].toInt();
            QString text;
            while (!unit.isEmpty() && text.size() < chars)
                text += unit;
            text.truncate(chars);
            if (text.size() > 0 && text.back().isHighSurrogate())
                text.chop(1);
            QTextStream(stdout) << text;
            return 0;
        }
        if (args.size() == 4 && args[1] == QLatin1String("file"))
            return speakFile(args[2], args[3]);
        if (args.size() >= 3 && args.size() <= 5 && args[1] == QLatin1String("latency"))
            return latency(args[2].toInt(), args.value(3), args.value(4).toInt());
        if (args.size() == 4 && args[1] == QLatin1String("silent") && args[2].toInt() > 0)
            return silentServer(args[2].toInt(), args[3]);
    }
    std::fprintf(stderr, "usage: speech_bench text CHARS | repeat FILE CHARS | file IN OUT | "
                         "latency RUNS [VOICE [WAIT_MS]] | silent RUNS FOLDER\n");
    return 2;
}
