// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/mp3check.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

// Checks which files Mp3Check::startsAsMp3 accepts by writing bytes to disk and handing it the
// path. The table test feeds it hand-made headers, good and bad, while the last test runs the lame
// program, which must be on the PATH, and checks what that writes. Both put their files in one
// temporary folder shared by the whole class.
class TestMp3Check : public QObject
{
    Q_OBJECT
private slots:
    void startsAsMp3_data();
    void startsAsMp3();
    void realEncoderOutput();

private:
    QTemporaryDir m_work;
};

void TestMp3Check::startsAsMp3_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mp3");
    // FF FB 90 64: MPEG-1 layer III, 128 kbit/s, 44.1 kHz, no emphasis.
    const QByteArray frame = QByteArray::fromHex("fffb9064") + QByteArray(413, '\0');
    // ID3v2.4 tag of 5 bytes of content.
    const QByteArray tag = QByteArray("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "TIT2x";
    // The four header bytes and 413 zeros make 417 bytes, the length of an unpadded frame: 144 *
    // 128000 / 44100, rounded down.
    QTest::newRow("frame") << frame << true;
    QTest::newRow("MPEG-2 frame") << QByteArray::fromHex("fff39064") << true;
    QTest::newRow("ID3 tag, then a frame") << tag + frame << true;
    // Flag 0x10 announces a ten-byte footer that the tag's size of 1 leaves out, so the frame
    // starts at 10 + 1 + 10 = 21, not at 11.
    QTest::newRow("ID3 tag with a footer, then a frame")
        << QByteArray("ID3\x04\x00\x10\x00\x00\x00\x01", 10) + "x" +
               QByteArray("3DI\x04\x00\x10\x00\x00\x00\x01", 10) + frame
        << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("text") << QByteArray("not an mp3") << false;
    QTest::newRow("WAV") << QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << false;
    QTest::newRow("ID3 tag alone") << tag << false;
    QTest::newRow("ID3 tag, then text") << tag + "not an mp3" << false;
    // Syncsafe size bytes carry seven bits each, so 0x85, with its top bit set, cannot be one.
    QTest::newRow("ID3 size not syncsafe")
        << QByteArray("ID3\x04\x00\x00\x00\x00\x00\x85", 10) + frame << false;
    QTest::newRow("three letters ID3") << QByteArray("ID3") << false;
    // From here on one field of the good header fffb9064 is spoiled at a time; EB turns the
    // version bits into 01.
    QTest::newRow("reserved version") << QByteArray::fromHex("ffeb9064") << false;
    QTest::newRow("reserved layer") << QByteArray::fromHex("fff99064") << false;
    QTest::newRow("forbidden bitrate") << QByteArray::fromHex("fffbf064") << false;
    QTest::newRow("reserved sample rate") << QByteArray::fromHex("fffb9c64") << false;
    QTest::newRow("reserved emphasis") << QByteArray::fromHex("fffb9066") << false;
    QTest::newRow("sync cut short") << QByteArray::fromHex("ffdb9064") << false;
}

void TestMp3Check::startsAsMp3()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mp3);
    const QString path = m_work.filePath(QStringLiteral("file.mp3"));
    QFile file(path);
    // Rows share one file name, so a longer earlier row must not leave its tail behind.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(Mp3Check::startsAsMp3(path), mp3);
}

// What lame writes (a LAME info frame first) passes, with and without an ID3 tag.
void TestMp3Check::realEncoderOutput()
{
    for (const bool tagged : {false, true}) {
        const QString path = m_work.filePath(QStringLiteral("lame.mp3"));
        QStringList arguments = {u"--quiet"_s,    u"-r"_s, u"-s"_s,       u"22.05"_s,
                                 u"--bitwidth"_s, u"16"_s, u"--signed"_s, u"--little-endian"_s,
                                 u"-m"_s,         u"m"_s};
        if (tagged)
            arguments << u"--tt"_s << u"Títol"_s << u"--id3v2-only"_s;
        arguments << u"-"_s << path;
        QProcess lame;
        lame.start(QStringLiteral("lame"), arguments);
        QVERIFY(lame.waitForStarted());
        lame.write(QByteArray(22050 * 2, '\0'));
        // lame reads until its input ends; with the channel left open, waitForFinished would time
        // out.
        lame.closeWriteChannel();
        QVERIFY(lame.waitForFinished());
        QCOMPARE(lame.exitCode(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(3) == "ID3", tagged);
        QVERIFY(Mp3Check::startsAsMp3(path));
    }
}

QTEST_GUILESS_MAIN(TestMp3Check)
#include "tst_mp3check.moc"
