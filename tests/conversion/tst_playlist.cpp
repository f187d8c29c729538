// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/playlist.h"
#include "i18n/coretranslator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

// Lets the list travel in a QVariant, which is how the test table hands its entries to QFETCH.
Q_DECLARE_METATYPE(QList<veltrano::PlaylistEntry>)

class TestPlaylist : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void text_data();
    void text();
    void writesAndReplaces();
    void refusesWithoutFolder();
};

// Qt Test runs this before the other tests. refusesWithoutFolder compares a Catalan message and
// would fail without the translator.
void TestPlaylist::initTestCase()
{
    // The core's messages as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
}

void TestPlaylist::text_data()
{
    QTest::addColumn<QList<PlaylistEntry>>("entries");
    QTest::addColumn<QString>("expected");

    // Must be the same folder that text() passes to playlistText, or the paths below would not
    // become relative.
    const QString folder = QStringLiteral("/llibres/La plaça");
    // Lengths are given in milliseconds and written as whole seconds, rounded to the nearest:
    // 61400 gives 61, 59500 gives 60 and 499 gives 0.
    QTest::newRow("in playing order")
        << QList<PlaylistEntry>{{u"La plaça0001.mp3"_s, 61'400, u"Capítol u"_s},
                                {u"La plaça0002.mp3"_s, 59'500, u"Capítol dos"_s},
                                {u"La plaça0010.mp3"_s, 499, u"Capítol deu"_s}}
        << "#EXTM3U\n"
           "#EXTINF:61,Capítol u\nLa plaça0001.mp3\n"
           "#EXTINF:60,Capítol dos\nLa plaça0002.mp3\n"
           "#EXTINF:0,Capítol deu\nLa plaça0010.mp3\n";
    // The folder itself and a leading ./ are dropped, while a folder below it stays, as in
    // parts/dos.mp3.
    QTest::newRow("paths made relative")
        << QList<PlaylistEntry>{{folder + u"/La plaça0001.mp3"_s, 1000, u"u"_s},
                                {folder + u"/parts/dos.mp3"_s, 2000, u"dos"_s},
                                {u"./tres.mp3"_s, 3000, u"tres"_s}}
        << "#EXTM3U\n#EXTINF:1,u\nLa plaça0001.mp3\n#EXTINF:2,dos\nparts/dos.mp3\n"
           "#EXTINF:3,tres\ntres.mp3\n";
    // Players take a line starting with # for a comment or a directive, so such a path gets ./ in
    // front, after it has been made relative. parts/#5.mp3 starts with another character and needs
    // nothing.
    QTest::newRow("names starting with #")
        << QList<PlaylistEntry>{{"#1 Capítol0001.mp3", 1000, "u"},
                                {folder + "/#1 Capítol0002.mp3", 2000, "dos"},
                                {"./#1 Capítol0003.mp3", 3000, "tres"},
                                {folder + "/#parts/#4.mp3", 4000, "quatre"},
                                {"parts/#5.mp3", 5000, "cinc"}}
        << "#EXTM3U\n#EXTINF:1,u\n./#1 Capítol0001.mp3\n#EXTINF:2,dos\n./#1 Capítol0002.mp3\n"
           "#EXTINF:3,tres\n./#1 Capítol0003.mp3\n#EXTINF:4,quatre\n./#parts/#4.mp3\n"
           "#EXTINF:5,cinc\nparts/#5.mp3\n";
    // A line break inside a title would end the #EXTINF line early. Runs of blanks and control
    // characters shrink to one blank: the \r\n, the tab, and the \x01 together with the blanks
    // around it.
    QTest::newRow("titles on one line, commas kept")
        << QList<PlaylistEntry>{{u"a.mp3"_s, 5000, u"Primera\r\nlínia,\tsegona \x01 part"_s}}
        << "#EXTM3U\n#EXTINF:5,Primera línia, segona part\na.mp3\n";
    // A length of -1 is written as it is; rounded like the others it would become 0.
    QTest::newRow("unknown length")
        << QList<PlaylistEntry>{{u"a.wav"_s, -1, u"A"_s}} << "#EXTM3U\n#EXTINF:-1,A\na.wav\n";
    QTest::newRow("no files") << QList<PlaylistEntry>() << "#EXTM3U\n";
}

void TestPlaylist::text()
{
    QFETCH(QList<PlaylistEntry>, entries);
    QTEST(playlistText(QStringLiteral("/llibres/La plaça"), entries), "expected");
}

void TestPlaylist::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Mirall trencat"));
    QVERIFY(QDir().mkpath(folder));
    // The name is passed without its ending, as writePlaylist adds .m3u8. An empty error means the
    // file was written.
    QCOMPARE(writePlaylist(folder, QStringLiteral("Mirall trencat"),
                           {{folder + QStringLiteral("/Mirall trencat0001.mp3"), 12'000,
                             QStringLiteral("Primera part «Teresa»")}})
                 .error(),
             QString());
    const QString path = folder + QStringLiteral("/Mirall trencat.m3u8");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as bytes to pin the encoding: « and » are C2 AB and C2 BB in UTF-8.
    QCOMPARE(file.readAll(), QByteArray("#EXTM3U\n#EXTINF:12,Primera part \xC2\xABTeresa\xC2\xBB\n"
                                        "Mirall trencat0001.mp3\n"));
    // The same QFile is opened again below, which fails while it is still open.
    file.close();

    // A second list under the same name must take the place of the first, not be added to it. This
    // time the paths are already relative.
    QCOMPARE(
        writePlaylist(folder, QStringLiteral("Mirall trencat"),
                      {{QStringLiteral("Mirall trencat0001.mp3"), 12'000, QStringLiteral("u")},
                       {QStringLiteral("Mirall trencat0002.mp3"), 8'000, QStringLiteral("dos")}})
            .error(),
        QString());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#EXTM3U\n#EXTINF:12,u\nMirall trencat0001.mp3\n"
                                        "#EXTINF:8,dos\nMirall trencat0002.mp3\n"));
    // Replaced in one step: nothing else is left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Mirall trencat.m3u8")});
}

void TestPlaylist::refusesWithoutFolder()
{
    QTemporaryDir dir;
    // Only the name is made up here; the folder is left uncreated so that the write has to fail.
    const QString folder = dir.filePath(QStringLiteral("no hi és"));
    const QString error = writePlaylist(folder, QStringLiteral("x"),
                                        {{QStringLiteral("x0001.mp3"), 1000, QStringLiteral("u")}})
                              .error();
    // The reason in the interface's language, not the C library's.
    QCOMPARE(error, QStringLiteral("No s'ha pogut desar la llista de reproducció %1: la carpeta on "
                                   "s'havia de fer no existeix")
                        .arg(folder + QStringLiteral("/x.m3u8")));
    // The failed write must not have made the missing folder either.
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(TestPlaylist)
#include "tst_playlist.moc"
