// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/wavfilesink.h"

#include "speech/spvoice.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

SpeechError fileError(const QString &path, int err)
{
    return SpeechError(QCoreApplication::translate("veltrano::SpFileStream",
                                                   "Cannot create the sound file \"%1\": %2")
                           .arg(path, systemReason(err))
                           .toStdString());
}

} // namespace

WavFileSink::WavFileSink(const QString &path, int sampleRate) : m_path(path)
{
    const QByteArray target = QFile::encodeName(path);
    if (path.isEmpty())
        throw fileError(path, ENOENT);
    // A folder or other non-file under the name would only fail at the very
    // end; refuse it now with the reason open(2) would give.
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        throw fileError(path, EISDIR);

    QByteArray temp = target + ".part-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw fileError(path, errno);
    // mkstemp makes the file private; give it the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    m_tempPath = QFile::decodeName(temp);

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    m_file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!m_file) {
        const QString reason = QString::fromUtf8(sf_strerror(nullptr));
        ::close(fd);
        ::unlink(temp.constData());
        throw SpeechError(QCoreApplication::translate("veltrano::SpFileStream",
                                                      "Cannot create the sound file \"%1\": %2")
                              .arg(path, reason)
                              .toStdString());
    }
}

WavFileSink::~WavFileSink()
{
    try {
        close();
    } catch (const SpeechError &) {
        // Nothing to report to from a destructor; the temporary file is gone.
    }
}

bool WavFileSink::write(const int16_t *samples, int count, const std::atomic<bool> &abort)
{
    std::lock_guard lock(m_mutex);
    if (!m_file || m_failed || abort)
        return false;
    sf_count_t done = 0;
    while (done < count) {
        const sf_count_t n = sf_write_short(m_file, samples + done, count - done);
        if (n <= 0) {
            m_failed = true;
            m_errno = errno ? errno : EIO;
            return false;
        }
        done += n;
    }
    return true;
}

void WavFileSink::finish(const std::atomic<bool> &)
{
    // The file is completed by close(); a stream only adds samples.
}

void WavFileSink::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return;
    const int closeResult = sf_close(m_file);
    m_file = nullptr;
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (m_failed || closeResult != 0) {
        ::unlink(temp.constData());
        throw fileError(m_path, m_failed ? m_errno : EIO);
    }
    if (::rename(temp.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        throw fileError(m_path, err);
    }
}

bool WavFileSink::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_file != nullptr;
}

} // namespace veltrano
