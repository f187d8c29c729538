// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/audioformat.h"

#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace veltrano;

Q_DECLARE_METATYPE(OutputFormat)

// The registry of output formats: what the command line, the window and the
// driver read from it must hold for every format, including the next one.
class TestAudioFormat : public QObject
{
    Q_OBJECT
private slots:
    void eachFormat_data();
    void eachFormat();
    void formatsOwnTheirFiles();
    void unknownNames_data();
    void unknownNames();
};

void TestAudioFormat::eachFormat_data()
{
    QTest::addColumn<OutputFormat>("id");
    for (const OutputFormat id : AudioFormat::registered())
        QTest::newRow(qPrintable(AudioFormat::create(id)->name())) << id;
}

void TestAudioFormat::eachFormat()
{
    QFETCH(OutputFormat, id);
    const std::unique_ptr<AudioFormat> format = AudioFormat::create(id);
    QCOMPARE(format->id(), id);
    const QString name = format->name();
    QVERIFY(!name.isEmpty());
    QCOMPARE(name, name.toLower());
    QVERIFY(AudioFormat::named(name) == id);
    QVERIFY(AudioFormat::named(name.toUpper()) == id);
    QVERIFY(!format->description().isEmpty());
    QVERIFY(!format->extension().isEmpty());
    QCOMPARE(format->extension(), format->extension().toLower());
    QVERIFY(AudioFormat::knownExtensions().contains(format->extension()));

    // A format whose pieces are no files of their own has a file for the
    // book, and makes its pieces in a hidden folder inside the book's.
    const QString book = format->bookFileName(u"llibre"_s);
    const QString pieces = format->piecesFolder(u"/f/llibre"_s, u"llibre"_s);
    QCOMPARE(book.isEmpty(), pieces.isEmpty());
    if (!pieces.isEmpty()) {
        QVERIFY2(pieces.startsWith(u"/f/llibre/."_s), qPrintable(pieces));
        QVERIFY2(book.startsWith(u"llibre."_s), qPrintable(book));
    }
    // One file for the whole book has no pieces to head; and whoever holds
    // the whole book has a file for it.
    if (format->holdsWholeBook()) {
        QVERIFY(!format->hasSpokenHeaders());
        QCOMPARE(book, u"llibre."_s + format->extension());
    }
}

// Each kind of output owns its files in the book's folder, and one never
// touches another's: their manifest kinds, hidden folders and book files
// differ.
void TestAudioFormat::formatsOwnTheirFiles()
{
    QSet<QString> names, kinds, piecesFolders, bookFiles;
    int formats = 0;
    for (const OutputFormat id : AudioFormat::registered()) {
        const std::unique_ptr<AudioFormat> format = AudioFormat::create(id);
        ++formats;
        QVERIFY2(!names.contains(format->name()), qPrintable(format->name()));
        names.insert(format->name());
        QSet<QString> own;
        for (const bool single : {false, true})
            own.insert(format->manifestKind(single));
        for (const QString &kind : std::as_const(own)) {
            QVERIFY2(!kinds.contains(kind), qPrintable(kind));
            kinds.insert(kind);
        }
        const QString pieces = format->piecesFolder(u"/f/llibre"_s, u"llibre"_s);
        if (!pieces.isEmpty()) {
            QVERIFY2(!piecesFolders.contains(pieces), qPrintable(pieces));
            piecesFolders.insert(pieces);
        }
        const QString book = format->bookFileName(u"llibre"_s);
        if (!book.isEmpty()) {
            QVERIFY2(!bookFiles.contains(book), qPrintable(book));
            bookFiles.insert(book);
        }
    }
    QCOMPARE(formats, int(AudioFormat::names().size()));
    QVERIFY(formats >= 5);
}

void TestAudioFormat::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("aac") << u"aac"_s;
    QTest::newRow("dot") << u".mp3"_s;
    QTest::newRow("blank") << u" mp3"_s;
    QTest::newRow("prefix") << u"mp"_s;
}

void TestAudioFormat::unknownNames()
{
    QFETCH(QString, name);
    QVERIFY(!AudioFormat::named(name));
}

QTEST_GUILESS_MAIN(TestAudioFormat)
#include "tst_audioformat.moc"
