// SPDX-License-Identifier: GPL-3.0-or-later
// The fingerprint that tells an edited text from another one: for the book a
// folder holds, and the book the window's text box holds.
#include "documents/loadedbook.h"
#include "documents/textsketch.h"

#include <QTest>

using namespace veltrano;

namespace {

// `count` different sentences, from number `first` on.
QString sentences(int first, int count, const QString &what = QStringLiteral("llibre"))
{
    // The same arguments give the same text, and the number keeps the sentences of one run
    // distinct. Texts made with another noun in `what` share all their other words, yet the rows
    // below expect them to count as unrelated.
    QString text;
    for (int i = first; i < first + count; ++i)
        text +=
            QStringLiteral("La frase %1 del %2 parla de la plaça i del tren. ").arg(i).arg(what);
    return text;
}

// The text with every tenth sentence rewritten.
QString edited(int count)
{
    // Sentences 3, 13, 23 and so on are replaced, so edited(40) differs from sentences(0, 40) in
    // four places. The other sentences must stay letter for letter what sentences() writes with
    // its default noun, or more than a tenth would differ.
    QString text;
    for (int i = 0; i < count; ++i)
        text +=
            i % 10 == 3
                ? QStringLiteral("Una frase nova, la %1, escrita de cap i de nou. ").arg(i)
                : QStringLiteral("La frase %1 del llibre parla de la plaça i del tren. ").arg(i);
    return text;
}

} // namespace

// Sketches are made from generated texts whose overlap is known, then compared. Apart from
// survivesStorage(), each test takes its rows from the function of the same name ending in _data.
class TestTextSketch : public QObject
{
    Q_OBJECT

private slots:
    void sameOrNot_data();
    void sameOrNot();
    void containedIn_data();
    void containedIn();
    void survivesStorage();
    void bookHeldByTheBox_data();
    void bookHeldByTheBox();
};

void TestTextSketch::sameOrNot_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same text") << sentences(0, 50) << sentences(0, 50) << true;
    // A line break in place of a blank, capitals and an added comma leave the words as they were,
    // so the texts must still count as the same.
    QTest::newRow("lines wrapped anew, commas and case changed")
        << sentences(0, 20)
        << sentences(0, 20).replace(QStringLiteral(" parla "), QStringLiteral("\r\nPARLA, "))
        << true;
    QTest::newRow("a tenth rewritten, short") << sentences(0, 40) << edited(40) << true;
    QTest::newRow("a tenth rewritten, long") << sentences(0, 3000) << edited(3000) << true;
    QTest::newRow("a chapter added") << sentences(0, 300) << sentences(0, 360) << true;
    QTest::newRow("another text") << sentences(0, 300) << sentences(0, 300, "receptari") << false;
    QTest::newRow("a short text and a long one")
        << sentences(0, 3) << sentences(0, 3000, "receptari") << false;
    // Growth and loss are judged by how much is still shared: 300 sentences with 60 more pass as
    // the same text, 400 left of 1000 do not.
    QTest::newRow("the first half only") << sentences(0, 1000) << sentences(0, 400) << false;
    // Neither text has a letter or a digit to compare. Two such texts are not the same, although
    // nothing tells them apart.
    QTest::newRow("nothing to read")
        << QStringLiteral("... !!! ---") << QStringLiteral("...") << false;
    QTest::newRow("an empty text") << QString() << sentences(0, 5) << false;
}

void TestTextSketch::sameOrNot()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    const TextSketch a = TextSketch::of(first);
    const TextSketch b = TextSketch::of(second);
    QVERIFY(a.hashes().size() <= TextSketch::Size);
    QCOMPARE(a.sameText(b), same);
    // The verdict may not depend on which sketch is asked, unlike containedIn(), which measures
    // one text within the other.
    QCOMPARE(b.sameText(a), same);
}

void TestTextSketch::containedIn_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("most");

    // The share is the part of the book found in the text, so the 1500 sentences added do not
    // lower it.
    QTest::newRow("the book with three times as much added")
        << sentences(0, 500) << sentences(0, 500) + sentences(0, 1500, "apèndix") << 0.9 << 1.0;
    // 200 of 800 sentences are left, a true share of 0.25. A sketch of limited size can only
    // estimate it, hence the wide band.
    QTest::newRow("a quarter of the book left")
        << sentences(0, 800) << sentences(600, 200) << 0.1 << 0.4;
    QTest::newRow("another text") << sentences(0, 800) << sentences(0, 800, "receptari") << 0.0
                                  << 0.0;
}

void TestTextSketch::containedIn()
{
    QFETCH(QString, book);
    QFETCH(QString, text);
    QFETCH(double, least);
    QFETCH(double, most);
    const double share = TextSketch::of(book).containedIn(TextSketch::of(text));
    QVERIFY2(share >= least && share <= most, qPrintable(QString::number(share)));
}

void TestTextSketch::survivesStorage()
{
    // The folder's manifest keeps the hashes, in any order.
    const TextSketch sketch = TextSketch::of(sentences(0, 1000));
    // The text must be long enough to fill the sketch. The repeat appended below then makes the
    // list one longer than Size, and fromHashes() has to undo both the reversed order and the
    // repeat for the sketches to be equal.
    QCOMPARE(sketch.hashes().size(), TextSketch::Size);
    QList<quint64> shuffled = sketch.hashes();
    std::reverse(shuffled.begin(), shuffled.end());
    shuffled.append(shuffled.first());
    QCOMPARE(TextSketch::fromHashes(shuffled), sketch);
}

void TestTextSketch::bookHeldByTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("held");
    QTest::newRow("as opened") << QStringLiteral("Capítol u.\r\n") + sentences(0, 30) << true;
    QTest::newRow("a sentence added")
        << QStringLiteral("Capítol u.\r\nUna de nova. ") + sentences(0, 30) << true;
    QTest::newRow("a recipe pasted over")
        << QStringLiteral("Capítol u.\r\n") + sentences(0, 30, "receptari") << false;
    // Heading and body both count: the body is whole here but the heading is missing, and in the
    // row before the heading stays over another body. Neither text holds the book.
    QTest::newRow("its heading gone") << sentences(0, 30) << false;
}

void TestTextSketch::bookHeldByTheBox()
{
    QFETCH(QString, text);
    QFETCH(bool, held);
    Document document;
    document.text = QStringLiteral("Capítol u.\r\n") + sentences(0, 30);
    document.chapters = {{QStringLiteral("Capítol u"), 0}};
    QCOMPARE(LoadedBook(document).heldBy(text), held);
    // A text that came from no document holds no book.
    QVERIFY(!LoadedBook().heldBy(text));
}

QTEST_GUILESS_MAIN(TestTextSketch)
#include "tst_textsketch.moc"
