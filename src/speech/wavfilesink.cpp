// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/wavfilesink.h"

#include "platform/partfilename.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>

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
    return systemErrorText(err);
}

Error fileError(const QString &path, int err)
{
    return Error{QCoreApplication::translate("veltrano::WavFileSink",
                                             "Cannot create the sound file \"%1\": %2")
                     .arg(path, systemReason(err))};
}

// libsndfile's RF64 header for 16-bit mono: "RF64", "ds64" (28 bytes),
// "fmt " (40 bytes, extensible), then "data" with its samples from byte 104.
// When everything fits in 32-bit sizes it becomes a plain WAV header of the
// same length: "RIFF", a "JUNK" chunk where ds64 was, a 16-byte PCM "fmt "
// and "JUNK" for the rest of the old one. Any other layout stays RF64.
bool downgradeToWav(int fd, int sampleRate)
{
    constexpr qint64 HeaderSize = 104;
    unsigned char header[HeaderSize];
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < HeaderSize || st.st_size - 8 > 0xFFFFFFFFLL ||
        ::pread(fd, header, HeaderSize, 0) != HeaderSize)
        return false;
    const auto is = [&](int at, const char *id, quint32 size) {
        return std::memcmp(header + at, id, 4) == 0 &&
               qFromLittleEndian<quint32>(header + at + 4) == size;
    };
    if (!is(0, "RF64", 0xFFFFFFFF) || std::memcmp(header + 8, "WAVE", 4) != 0 ||
        !is(12, "ds64", 28) || !is(48, "fmt ", 40) || std::memcmp(header + 96, "data", 4) != 0)
        return false;
    unsigned char wav[HeaderSize] = {};
    const auto put = [&](int at, const char *id, quint32 size) {
        std::memcpy(wav + at, id, 4);
        qToLittleEndian<quint32>(size, wav + at + 4);
    };
    put(0, "RIFF", quint32(st.st_size - 8));
    std::memcpy(wav + 8, "WAVE", 4);
    put(12, "JUNK", 28);
    put(48, "fmt ", 16);
    qToLittleEndian<quint16>(1, wav + 56);                       // PCM
    qToLittleEndian<quint16>(1, wav + 58);                       // mono
    qToLittleEndian<quint32>(quint32(sampleRate), wav + 60);     // frames per second
    qToLittleEndian<quint32>(quint32(sampleRate) * 2, wav + 64); // bytes per second
    qToLittleEndian<quint16>(2, wav + 68);                       // bytes per frame
    qToLittleEndian<quint16>(16, wav + 70);                      // bits per sample
    put(72, "JUNK", 16);
    put(96, "data", quint32(st.st_size - HeaderSize));
    return ::pwrite(fd, wav, HeaderSize, 0) == HeaderSize;
}

} // namespace

WavFileSink::WavFileSink(const QString &path, int sampleRate)
    : m_path(path), m_sampleRate(sampleRate)
{}

Result<std::shared_ptr<WavFileSink>> WavFileSink::create(const QString &path, int sampleRate)
{
    std::shared_ptr<WavFileSink> sink(new WavFileSink(path, sampleRate));
    const QByteArray target = QFile::encodeName(path);
    if (path.isEmpty())
        return fileError(path, ENOENT);
    // A folder or other non-file under the name would only fail at the very
    // end; refuse it now with the reason open(2) would give.
    struct stat st;
    if (::stat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return fileError(path, EISDIR);

    // A hidden name no longer than the final one, so a name the disk takes
    // never fails for its temporary name; written down for the folder's next
    // conversion in case this one is killed.
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = QFile::encodeName(partFilePath(path));
        fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fileError(path, errno);
    sink->m_tempPath = QFile::decodeName(temp);
    // The header is written with the first samples, at the rate of the voice
    // that speaks them.
    sink->m_fd = fd;
    sink->m_open = true;
    return sink;
}

bool WavFileSink::startWriting()
{
    if (m_file)
        return true;
    if (m_fd < 0)
        return false;
    // Written as RF64, whose sizes are 64-bit: a long book at a slow speed
    // passes 4 GiB, where a WAV header's sizes wrap and hide the rest of the
    // audio. A file that ends smaller gets a plain WAV header at close().
    SF_INFO info{};
    info.samplerate = m_sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    m_file = sf_open_fd(m_fd, SFM_WRITE, &info, SF_TRUE);
    if (!m_file) {
        m_failure = QCoreApplication::translate("veltrano::WavFileSink",
                                                "Cannot create the sound file \"%1\": %2")
                        .arg(m_path, QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    // libsndfile closes the descriptor with the file.
    m_fd = -1;
    return true;
}

void WavFileSink::begin(int sampleRate)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || sampleRate == m_sampleRate)
        return;
    if (!m_file) {
        m_sampleRate = sampleRate;
        return;
    }
    m_failure = QCoreApplication::translate(
                    "veltrano::WavFileSink",
                    "Cannot write the sound file \"%1\": voices with different sample rates "
                    "cannot speak into one file.")
                    .arg(m_path);
}

void WavFileSink::fail(const QString &message)
{
    std::lock_guard lock(m_mutex);
    if (m_open && m_failure.isEmpty())
        m_failure = message;
}

qint64 WavFileSink::plainWavLimit()
{
    // VELTRANO_WAV_LIMIT=0 makes every file RF64, as a file past 4 GiB is,
    // so tests need not write gigabytes.
    bool ok = false;
    const qint64 limit = qEnvironmentVariable("VELTRANO_WAV_LIMIT").toLongLong(&ok);
    return ok && limit >= 0 ? limit : PlainWavLimit;
}

WavFileSink::~WavFileSink()
{
    // Nothing to report to from a destructor; a file that cannot be
    // completed is removed.
    (void)close();
}

bool WavFileSink::write(const int16_t *samples, int count, const std::atomic<bool> &abort)
{
    std::lock_guard lock(m_mutex);
    if (!m_open || m_failed || !m_failure.isEmpty() || abort || !startWriting())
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

void WavFileSink::discard()
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    if (m_file) {
        sf_close(m_file);
        m_file = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    ::unlink(QFile::encodeName(m_tempPath).constData());
}

Result<void> WavFileSink::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_open)
        return {};
    m_open = false;
    // A file no stream spoke into is still a whole (empty) WAV file.
    const bool started = m_failure.isEmpty() && startWriting();
    int closeResult = 0;
    if (m_file) {
        closeResult = sf_close(m_file);
        m_file = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const QByteArray temp = QFile::encodeName(m_tempPath);
    if (!m_failure.isEmpty() || !started) {
        // The engine failed, or the file could not be written: it is not
        // kept under its name.
        ::unlink(temp.constData());
        return Error{m_failure};
    }
    if (m_failed || closeResult != 0) {
        ::unlink(temp.constData());
        return fileError(m_path, m_failed ? m_errno : EIO);
    }
    // Small enough for a plain WAV header, which every program reads.
    if (plainWavLimit() > 0) {
        const int fd = ::open(temp.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            downgradeToWav(fd, m_sampleRate);
            ::close(fd);
        }
    }
    if (::rename(temp.constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        return fileError(m_path, err);
    }
    return {};
}

bool WavFileSink::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

int WavFileSink::sampleRate() const
{
    std::lock_guard lock(m_mutex);
    return m_sampleRate;
}

} // namespace veltrano
