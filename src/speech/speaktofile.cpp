// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speaktofile.h"

#include "speech/mailbox.h"
#include "speech/speechthread.h"
#include "speech/statusflag.h"
#include "speech/wavfilesink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>

namespace veltrano {

namespace {

Error cancelledError()
{
    return Error{QCoreApplication::translate("veltrano::SpeakToFileJob", "Cancelled.")};
}

} // namespace

SpeakToFileJob::SpeakToFileJob(const QString &path, const QString &text, const QString &voiceId,
                               int rate, QObject *parent)
    : QObject(parent), m_path(path), m_text(text), m_voiceId(voiceId),
      m_rate(std::clamp(rate, -10, 10)), m_mailbox(std::make_shared<Mailbox>(this)),
      m_result(cancelledError())
{}

SpeakToFileJob::~SpeakToFileJob()
{
    m_mailbox->close();
    if (m_running && m_thread) {
        m_thread->cancel(m_job);
        m_thread->waitFor(m_job, -1);
    }
}

void SpeakToFileJob::setPauses(const Pauses &pauses, const QList<qsizetype> &chapterStarts,
                               qsizetype pausesFrom)
{
    m_pauses = pauses;
    m_chapterStarts = chapterStarts;
    m_pausesFrom = pausesFrom;
}

void SpeakToFileJob::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    const auto fail = [this](const QString &message) {
        // Told through the event loop, as a job that ran is.
        m_mailbox->post([this, message] { end(Error{message}); });
    };
    Result<std::shared_ptr<SpeechThread>> thread = SpeechThread::shared();
    if (!thread)
        return fail(thread.error());
    m_thread = std::move(thread).value();
    if (!m_thread->hasVoice(m_voiceId))
        return fail(QCoreApplication::translate("veltrano::SpeakToFileJob", "Unknown voice \"%1\".")
                        .arg(m_voiceId));
    for (const VoiceSpan &span : std::as_const(m_voiceSpans)) {
        if (!m_thread->hasVoice(span.voiceId))
            return fail(
                QCoreApplication::translate("veltrano::SpeakToFileJob", "Unknown voice \"%1\".")
                    .arg(span.voiceId));
    }
    Result<std::shared_ptr<WavFileSink>> file =
        WavFileSink::create(m_path, m_thread->sampleRate(m_voiceId));
    if (!file)
        return fail(file.error());
    std::shared_ptr<WavFileSink> sink = std::move(file).value();

    // Filled on the speech thread only, and read once the job has ended.
    auto audio = std::make_shared<RenderedAudio>();
    audio->path = m_path;
    SpeechThread::Job job;
    job.text = m_text;
    job.voiceId = m_voiceId;
    job.rate = m_rate;
    job.pauses = m_pauses;
    job.chapterStarts = m_chapterStarts;
    job.pausesFrom = m_pausesFrom;
    job.voiceSpans = m_voiceSpans;
    job.sink = sink;
    // Into a file a mark comes as the samples before it have been written,
    // on the speech thread.
    job.onMark = [audio](const SpeechMark &mark) {
        (mark.sentence ? audio->sentences : audio->words)
            .append({mark.position, mark.length, mark.sample});
    };
    job.onEnd = [audio, sink, mailbox = m_mailbox, this](const SpeechOutcome &outcome) {
        Result<RenderedAudio> result = cancelledError();
        if (outcome.stopped) {
            sink->discard();
        } else if (const Result<void> closed = sink->close(); !closed) {
            result = Error{closed.error()};
        } else {
            audio->samples = outcome.samples;
            audio->sampleRate = sink->sampleRate();
            result = *audio;
        }
        mailbox->post([this, result] { end(result); });
    };
    m_job = m_thread->add(std::move(job));
    if (m_cancelled)
        m_thread->cancel(m_job);
}

void SpeakToFileJob::cancel()
{
    if (!m_running || m_cancelled)
        return;
    m_cancelled = true;
    if (m_thread && m_job)
        m_thread->cancel(m_job);
}

void SpeakToFileJob::end(Result<RenderedAudio> result)
{
    m_running = false;
    // A cancel that came as the file was being completed: a cancelled job
    // leaves no file under its name all the same.
    if (m_cancelled && result.ok())
        QFile::remove(m_path);
    m_result = m_cancelled ? Result<RenderedAudio>(cancelledError()) : std::move(result);
    // Other programs watch this flag; it is written before anyone hears of
    // the end, and whether the write worked is of no concern here.
    writeEndOfStreamStatus();
    emit finished();
}

Result<RenderedAudio> SpeakToFileJob::run()
{
    QEventLoop loop;
    connect(this, &SpeakToFileJob::finished, &loop, &QEventLoop::quit);
    start();
    if (m_running)
        loop.exec();
    return m_result;
}

} // namespace veltrano
