// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversionplan.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace veltrano;

Q_DECLARE_METATYPE(OutputFormat)

// Where each chapter starts, worked out once by the plan for every piece:
// the pauses before chapters, a single file's chapter marks and a book's
// chapters all read it.
class TestConversionPlan : public QObject
{
    Q_OBJECT
private slots:
    void chapterStarts_data();
    void chapterStarts();
};

namespace {

// A chapter of `sentences` sentences under its own heading line.
QString chapterText(int chapter, int sentences)
{
    QString text = u"Capitol %1 de la prova.\r\n"_s.arg(QChar(char16_t(u'A' + chapter)));
    for (int s = 0; s < sentences; ++s)
        text += u"La senyora Anna escriu una carta llarga a la seva germana petita. "_s;
    return text + u"\r\n"_s;
}

} // namespace

void TestConversionPlan::chapterStarts_data()
{
    QTest::addColumn<QList<int>>("sentences");
    QTest::addColumn<bool>("splitChapters");
    QTest::addColumn<bool>("singleFile");
    QTest::addColumn<bool>("spokenHeaders");
    QTest::addColumn<OutputFormat>("format");
    // A rule that lengthens the text before the later chapters: their
    // starts move in the spoken text.
    QTest::addColumn<QString>("rules");
    // The pieces the plan cuts.
    QTest::addColumn<int>("pieces");

    QTest::newRow("three short chapters, one piece")
        << QList<int>{5, 5, 5} << false << false << true << OutputFormat::Mp3 << QString() << 1;
    QTest::newRow("a chapter per piece")
        << QList<int>{5, 5, 5} << true << false << true << OutputFormat::Mp3 << QString() << 3;
    QTest::newRow("a chapter inside the second piece")
        << QList<int>{200, 20, 20} << false << false << true << OutputFormat::Mp3 << QString() << 2;
    QTest::newRow("long chapters cut, split")
        << QList<int>{200, 200} << true << false << true << OutputFormat::Wav << QString() << 4;
    QTest::newRow("one file") << QList<int>{200, 20, 200} << false << true << true
                              << OutputFormat::Mp3 << QString() << 1;
    QTest::newRow("a rule before the chapters")
        << QList<int>{5, 5, 5} << false << false << true << OutputFormat::Mp3
        << u"senyora\tla senyora de casa"_s << 1;
    QTest::newRow("a rule, pieces split")
        << QList<int>{150, 150, 5} << false << false << true << OutputFormat::Mp3
        << u"senyora\tla senyora de casa"_s << 3;
    QTest::newRow("read-along book: by chapter")
        << QList<int>{5, 5, 5} << false << true << true << OutputFormat::Epub << QString() << 3;
    QTest::newRow("book of one file: no headers")
        << QList<int>{200, 20} << false << false << true << OutputFormat::M4b << QString() << 2;
}

void TestConversionPlan::chapterStarts()
{
    QFETCH(QList<int>, sentences);
    QFETCH(bool, splitChapters);
    QFETCH(bool, singleFile);
    QFETCH(bool, spokenHeaders);
    QFETCH(OutputFormat, format);
    QFETCH(QString, rules);
    QFETCH(int, pieces);

    ConversionRequest request;
    request.voiceFileName = u"llibre"_s;
    request.format = format;
    request.splitChapters = splitChapters;
    request.singleFile = singleFile;
    request.spokenHeaders = spokenHeaders;
    request.rulesLanguage = u"ca"_s;
    for (qsizetype c = 0; c < sentences.size(); ++c) {
        request.book.chapters.append(
            {u"Capitol %1"_s.arg(QChar(char16_t(u'A' + c))), request.text.size()});
        request.text += chapterText(int(c), sentences[c]);
    }
    if (!rules.isEmpty())
        request.rules.addText(rules, u"regles.tsv"_s);

    const ConversionPlan plan(request);
    QCOMPARE(plan.size(), qsizetype(pieces));
    QCOMPARE(plan.chapterStarts().size(), request.book.chapters.size());
    const QString spoken = plan.spoken().toString();
    QList<int> seen(request.book.chapters.size(), 0);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const PlannedFile &file = plan.file(i);
        const QString text = plan.spokenText(i);
        QVERIFY(text.startsWith(file.header));
        qsizetype before = -1;
        for (const PieceChapter &start : plan.chaptersIn(i)) {
            ++seen[start.chapter];
            QVERIFY(start.at > before);
            before = start.at;
            QVERIFY(start.at >= 0 && start.at < file.spokenLength);
            // The piece's text at the place says the chapter's heading, as
            // the whole spoken text does at the chapter's start.
            const QString heading =
                u"Capitol %1 de la prova."_s.arg(QChar(char16_t(u'A' + start.chapter)));
            QVERIFY2(QStringView(text).sliced(file.header.size() + start.at).startsWith(heading),
                     qPrintable(u"piece %1, chapter %2"_s.arg(i).arg(start.chapter)));
            QCOMPARE(file.spokenOffset + start.at, plan.chapterStarts().at(start.chapter));
            QVERIFY(QStringView(spoken)
                        .sliced(plan.chapterStarts().at(start.chapter))
                        .startsWith(heading));
        }
    }
    // Every chapter starts in exactly one piece.
    QCOMPARE(seen, QList<int>(request.book.chapters.size(), 1));
    // With a rule in force the chapters after it start later in the spoken
    // text than in the text shown.
    if (!rules.isEmpty()) {
        QCOMPARE(plan.chapterStarts().first(), 0);
        QVERIFY(plan.chapterStarts().last() > request.book.chapters.last().offset);
    } else {
        for (qsizetype c = 0; c < request.book.chapters.size(); ++c)
            QCOMPARE(plan.chapterStarts().at(c), request.book.chapters.at(c).offset);
    }
}

QTEST_GUILESS_MAIN(TestConversionPlan)
#include "tst_conversionplan.moc"
