#include "profilestrings.h"
#include "spvoice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

using namespace veltrano;

namespace {

const QString CatalanSentence =
    QStringLiteral("Bon dia. Avui llegirem un capítol del llibre, a poc a poc i amb calma.");

struct WavInfo
{
    bool ok = false;
    int rate = 0;
    int channels = 0;
    sf_count_t frames = 0;
    int format = 0;
    double seconds() const { return rate ? double(frames) / rate : 0; }
};

WavInfo readWav(const QString &path)
{
    SF_INFO info{};
    WavInfo result;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return result;
    result.ok = true;
    result.rate = info.samplerate;
    result.channels = info.channels;
    result.frames = info.frames;
    result.format = info.format;
    sf_close(f);
    return result;
}

} // namespace

class TestSpVoice : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Speaks text into a new WAV file and returns its path.
    QString speakToFile(SpVoice &voice, const QString &name, const QString &text)
    {
        const QString path = m_dir.filePath(name);
        SpFileStream stream;
        stream.Open(path, SSFMCreateForWrite, false);
        voice.setAllowAudioOutputFormatChangesOnNextSet(false);
        voice.setAudioOutputStream(&stream);
        voice.Speak(text, SVSFlagsAsync);
        if (!voice.WaitUntilDone(-1))
            return QString();
        stream.Close();
        voice.setAudioOutputStream(nullptr);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }

    void speaksCatalanIntoWav()
    {
        SpVoice voice;
        const QString shortPath = speakToFile(voice, QStringLiteral("short.wav"), CatalanSentence);
        const QString longPath = speakToFile(voice, QStringLiteral("long.wav"),
                                             CatalanSentence + QLatin1Char(' ') + CatalanSentence);
        const WavInfo shortWav = readWav(shortPath);
        const WavInfo longWav = readWav(longPath);
        QVERIFY(shortWav.ok);
        QVERIFY(longWav.ok);
        QCOMPARE(shortWav.channels, 1);
        QCOMPARE(shortWav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        QVERIFY2(shortWav.seconds() > 2.0, qPrintable(QString::number(shortWav.seconds())));
        QVERIFY(longWav.seconds() > shortWav.seconds() * 1.6);
    }
};

QTEST_GUILESS_MAIN(TestSpVoice)
#include "tst_spvoice.moc"
