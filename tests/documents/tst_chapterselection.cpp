// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/chapterselection.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace veltrano;

using Ranges = QList<ChapterRange>;
// Lets a list of ranges be a cell of the parseList table and be fetched back from it.
Q_DECLARE_METATYPE(Ranges)

namespace {

// The chapters of a text of lines "<kind>:<title>", each a chapter but the
// lines before the first kind.
QList<Chapter> chaptersOf(const QString &text)
{
    QList<Chapter> chapters;
    qsizetype start = 0;
    // Splitting takes the line ends away, so each step adds 2 to put them back into the offset:
    // "Portada" has 7 characters, and the next line starts at 9.
    for (const QString &line : text.split(u"\r\n"_s)) {
        // The first colon parts kind from title, and any later one stays in the title. A line
        // without a colon only moves the offset on, so the plain text in Book must not contain
        // one.
        if (line.contains(u':'))
            chapters.append({line.section(u':', 1), start, line.section(u':', 0, 0)});
        start += line.size() + 2;
    }
    return chapters;
}

const QString Book = u"Portada\r\ntitlepage:El far\r\ncopyright-page:Drets\r\nchapter:U\r\n"
                     "Text u.\r\nchapter:Dos\r\nText dos.\r\nprologue:Tres\r\nepilogue:Quatre\r\n"
                     "index:Índex\r\n"_s;

} // namespace

// Follows a choice of chapters through its three steps. parseList turns the user's list into
// ranges, kept turns ranges and the matter switch into one yes or no per chapter, and apply cuts
// the text and moves the chapters to fit. The last two work on Book, whose form lets chaptersOf
// work out the right chapters again after a cut.
class TestChapterSelection : public QObject
{
    Q_OBJECT

private slots:
    void parseList_data();
    void parseList();
    void kept_data();
    void kept();
    void apply();
};

void TestChapterSelection::parseList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<QString>("error"); // a part of the message, empty when none

    QTest::newRow("one") << u"3"_s << Ranges{{3, 3}} << QString();
    QTest::newRow("ranges and numbers") << u"3-12,15"_s << Ranges{{3, 12}, {15, 15}} << QString();
    QTest::newRow("blanks") << u" 1 - 2 , 4 "_s << Ranges{{1, 2}, {4, 4}} << QString();
    // An end of 0 means "to the last chapter". No real range can end there, since chapters count
    // from 1 and a zero is refused.
    QTest::newRow("to the end") << u"5-"_s << Ranges{{5, 0}} << QString();
    QTest::newRow("a range of one") << u"7-7"_s << Ranges{{7, 7}} << QString();
    QTest::newRow("leading zeros") << u"007"_s << Ranges{{7, 7}} << QString();
    QTest::newRow("empty") << QString() << Ranges() << u"needs a list"_s;
    QTest::newRow("blank") << u"  "_s << Ranges() << u"needs a list"_s;
    // The message quotes the whole item as typed, not just the number at fault.
    QTest::newRow("zero") << u"0-3"_s << Ranges() << u"\"0-3\" is not one"_s;
    QTest::newRow("negative") << u"-3"_s << Ranges() << u"\"-3\" is not one"_s;
    QTest::newRow("backwards") << u"12-3"_s << Ranges() << u"\"12-3\" runs backwards"_s;
    QTest::newRow("empty item") << u"1,,2"_s << Ranges() << u"\"\" is not one"_s;
    // The empty item after the comma is an error like one in the middle; it is not dropped.
    QTest::newRow("trailing comma") << u"1,"_s << Ranges() << u"\"\" is not one"_s;
    QTest::newRow("word") << u"tres"_s << Ranges() << u"\"tres\" is not one"_s;
    QTest::newRow("two dashes") << u"1-2-3"_s << Ranges() << u"\"1-2-3\" is not one"_s;
    // Qt's own number parsing would take the sign, so the digits have to be checked before it.
    QTest::newRow("plus sign") << u"+2"_s << Ranges() << u"\"+2\" is not one"_s;
    // A digit to QChar::isDigit, but only 0 to 9 are accepted.
    QTest::newRow("Arabic-Indic digits") << u"\u0663"_s << Ranges() << u"is not one"_s;
    // Does not fit in 32 bits; it must be refused and not wrap round to some other chapter.
    QTest::newRow("too large") << u"99999999999"_s << Ranges() << u"is not one"_s;
}

void TestChapterSelection::parseList()
{
    QFETCH(QString, list);
    QFETCH(Ranges, ranges);
    QFETCH(QString, error);
    const Result<Ranges> parsed = ChapterSelection::parseList(list, u"--chapters"_s);
    // The error column decides which outcome the row expects. It holds a part of the message,
    // hence contains() below.
    if (error.isEmpty()) {
        QVERIFY2(parsed.ok(), qPrintable(parsed.error()));
        QCOMPARE(*parsed, ranges);
    } else {
        QVERIFY(!parsed.ok());
        QVERIFY2(parsed.error().contains(error), qPrintable(parsed.error()));
        // The message must open with the option's name, as the same parser serves both --chapters
        // and --skip-chapters.
        QVERIFY2(parsed.error().startsWith(u"--chapters"_s), qPrintable(parsed.error()));
    }
}

void TestChapterSelection::kept_data()
{
    QTest::addColumn<QString>("chosen"); // empty: no choice
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<bool>("skipMatter");
    QTest::addColumn<QString>("kept"); // a letter per chapter, or the error's start

    QTest::newRow("nothing asked") << QString() << QString() << false << u"1111111"_s;
    QTest::newRow("chosen") << u"2-3"_s << QString() << false << u"0110000"_s;
    QTest::newRow("chosen to the end") << u"5-"_s << QString() << false << u"0000111"_s;
    QTest::newRow("skipped") << QString() << u"1,7"_s << false << u"0111110"_s;
    // Skipping is taken away from the choice: 3 to 6 without 4 leaves 3, 5 and 6.
    QTest::newRow("chosen less skipped") << u"3-6"_s << u"4"_s << false << u"0010110"_s;
    // The prologue and the epilogue are the author's: they stay.
    QTest::newRow("matter") << QString() << QString() << true << u"0011110"_s;
    QTest::newRow("matter of the chosen") << u"2-4"_s << QString() << true << u"0011000"_s;
    QTest::newRow("the last one") << u"7"_s << QString() << false << u"0000001"_s;
    // The range begins inside the book, yet it is refused and not cut short at 7.
    QTest::newRow("past the last")
        << u"3-8"_s << QString() << false << u"There is no chapter 8: the book has 7 chapters."_s;
    QTest::newRow("skipped past the last")
        << QString() << u"9"_s << false << u"There is no chapter 9: the book has 7 chapters."_s;
    QTest::newRow("open range past the last")
        << u"8-"_s << QString() << false << u"There is no chapter 8"_s;
    // Chapters 1 and 2 are both matter, so the switch removes the whole choice. That is an error,
    // not an empty book.
    QTest::newRow("nothing left") << u"1-2"_s << QString() << true
                                  << u"The chapters chosen leave nothing to convert."_s;
}

void TestChapterSelection::kept()
{
    QFETCH(QString, chosen);
    QFETCH(QString, skipped);
    QFETCH(bool, skipMatter);
    QFETCH(QString, kept);
    ChapterSelection selection;
    // An empty cell leaves the default, no choice, since parseList refuses an empty list. Its
    // result is used unchecked, so a row must hold a list that parses.
    if (!chosen.isEmpty())
        selection.chosen = *ChapterSelection::parseList(chosen, u"--chapters"_s);
    if (!skipped.isEmpty())
        selection.skipped = *ChapterSelection::parseList(skipped, u"--skip-chapters"_s);
    selection.skipMatter = skipMatter;
    const QList<Chapter> chapters = chaptersOf(Book);
    // The rows spell out seven letters and name chapter 7 as the last, so a change to Book has to
    // show here first.
    QCOMPARE(chapters.size(), 7);
    const Result<QList<bool>> result = selection.kept(chapters);
    // An error is compared with the same column. A row that expects letters fails here too, as no
    // message starts with them.
    if (!result) {
        QVERIFY2(result.error().startsWith(kept), qPrintable(result.error()));
        return;
    }
    QString letters;
    for (const bool k : *result)
        letters += k ? u'1' : u'0';
    QCOMPARE(letters, kept);
}

// apply changes the text and the chapters in place, so both are set anew from Book before each
// case that follows a cut.
void TestChapterSelection::apply()
{
    ChapterSelection selection;
    QString text = Book;
    QList<Chapter> chapters = chaptersOf(text);
    // Nothing asked for: nothing changes, even for a text without chapters.
    QVERIFY(selection.apply(text, chapters).ok());
    QCOMPARE(text, Book);
    QString plain = u"Sense capítols.\r\n"_s;
    QList<Chapter> none;
    ChapterSelection matter;
    matter.skipMatter = true;
    QVERIFY(matter.apply(plain, none).ok());
    QCOMPARE(plain, u"Sense capítols.\r\n"_s);
    // Choosing from a text without chapters is a slip.
    selection.chosen = Ranges{{1, 1}};
    const Result<void> refused = selection.apply(plain, none);
    QVERIFY(!refused.ok());
    QCOMPARE(refused.error(), u"This text has no chapters to choose from."_s);

    // The matter skipped: the text before the first chapter stays, the
    // chapters kept follow one another, each where its text now starts.
    selection = ChapterSelection{};
    selection.skipMatter = true;
    QVERIFY(selection.apply(text, chapters).ok());
    QCOMPARE(text, u"Portada\r\nchapter:U\r\nText u.\r\nchapter:Dos\r\nText dos.\r\n"
                   "prologue:Tres\r\nepilogue:Quatre\r\n"_s);
    // The expected chapters are worked out again from the cut text. U, for one, moves from 49 to
    // 9, right after "Portada" and its line end.
    QCOMPARE(chapters, chaptersOf(text));

    // Chosen by number: only those, the text before them left out too.
    text = Book;
    chapters = chaptersOf(text);
    selection = ChapterSelection{};
    selection.chosen = Ranges{{4, 4}, {7, 7}};
    QVERIFY(selection.apply(text, chapters).ok());
    // Dos now starts at 0 and the index at 24, after the 13 and 11 characters of the two lines
    // before it.
    QCOMPARE(text, u"chapter:Dos\r\nText dos.\r\nindex:Índex\r\n"_s);
    QCOMPARE(chapters, chaptersOf(text));

    // A refused choice leaves the text as it was.
    text = Book;
    chapters = chaptersOf(text);
    // One past the last of the seven chapters. The choice has to be checked before anything is
    // cut, or the two comparisons below would fail.
    selection.chosen = Ranges{{8, 8}};
    QVERIFY(!selection.apply(text, chapters).ok());
    QCOMPARE(text, Book);
    QCOMPARE(chapters, chaptersOf(Book));
}

QTEST_GUILESS_MAIN(TestChapterSelection)
#include "tst_chapterselection.moc"
