// SPDX-License-Identifier: GPL-3.0-or-later
// Headings as a document's text gives them to the voice.

#include "documents/textbuilder.h"

#include <QTest>

using namespace veltrano;

// Replays small documents into TextBuilder and checks both results it hands out: the built text
// and the list of headings with their offsets into it. Qt Test runs the test slot once for each
// row that the slot of the same name ending in _data has added.
class TestTextBuilder : public QObject
{
    Q_OBJECT
private slots:
    void headingUnderAChapterNumber_data();
    void headingUnderAChapterNumber();
};

// Two headings share a line when the first is a chapter number, the second lies deeper and nothing
// stands between them. The rows break one of these conditions at a time.
void TestTextBuilder::headingUnderAChapterNumber_data()
{
    // Each heading as "level:text", "p:text" a paragraph; the text as built.
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("headings"); // "level:title@offset"

    // The builder supplies the full stops, which the titles in the list lack. Joined headings both
    // point at the start of their common line, hence offset 0 twice.
    QTest::newRow("a chapter's number and its name: one line")
        << QStringList{QStringLiteral("1:Capítol I"), QStringLiteral("2:L'arribada"),
                       QStringLiteral("p:Era una nit fosca.")}
        << QStringLiteral("Capítol I. L'arribada.\r\nEra una nit fosca.")
        << QStringList{QStringLiteral("1:Capítol I@0"), QStringLiteral("2:L'arribada@0")};
    QTest::newRow("a Roman numeral alone, then the name")
        << QStringList{QStringLiteral("2:II"), QStringLiteral("3:La partida"),
                       QStringLiteral("p:Fi.")}
        << QStringLiteral("II. La partida.\r\nFi.")
        << QStringList{QStringLiteral("2:II@0"), QStringLiteral("3:La partida@0")};
    // A book's title over its first chapter is no chapter number: two lines.
    QTest::newRow("a title over a chapter")
        << QStringList{QStringLiteral("1:Don Quijote"), QStringLiteral("2:Capítulo primero"),
                       QStringLiteral("p:En un lugar.")}
        << QStringLiteral("Don Quijote.\r\nCapítulo primero.\r\nEn un lugar.")
        << QStringList{QStringLiteral("1:Don Quijote@0"), QStringLiteral("2:Capítulo primero@14")};
    // "Capítol I." and its line break take 12 characters, "Un lema." and its own take 10, so the
    // second heading starts at 22.
    QTest::newRow("text between them")
        << QStringList{QStringLiteral("1:Capítol I"), QStringLiteral("p:Un lema."),
                       QStringLiteral("2:L'arribada")}
        << QStringLiteral("Capítol I.\r\nUn lema.\r\nL'arribada.")
        << QStringList{QStringLiteral("1:Capítol I@0"), QStringLiteral("2:L'arribada@22")};
    QTest::newRow("a heading of the same level is a heading of its own")
        << QStringList{QStringLiteral("1:Capítol I"), QStringLiteral("1:Capítol II")}
        << QStringLiteral("Capítol I.\r\nCapítol II.")
        << QStringList{QStringLiteral("1:Capítol I@0"), QStringLiteral("1:Capítol II@12")};
}

void TestTextBuilder::headingUnderAChapterNumber()
{
    QFETCH(QStringList, parts);
    TextBuilder builder;
    for (const QString &part : std::as_const(parts)) {
        // The first colon ends the kind, so a text may hold colons itself.
        const qsizetype colon = part.indexOf(u':');
        const QString kind = part.left(colon);
        if (kind == u"p") {
            builder.addText(part.mid(colon + 1));
            builder.endLine();
        } else {
            builder.beginHeading(kind.toInt());
            builder.addText(part.mid(colon + 1));
            builder.endHeading();
        }
    }
    // Although a paragraph is closed with endLine(), the expected texts end without a line break.
    // The headings are read afterwards, so they have to outlive takeText().
    QTEST(builder.takeText(), "text");
    QStringList headings;
    for (const TextBuilder::Heading &heading : builder.headings())
        headings
            << QStringLiteral("%1:%2@%3").arg(heading.level).arg(heading.title).arg(heading.offset);
    QTEST(headings, "headings");
}

QTEST_APPLESS_MAIN(TestTextBuilder)
#include "tst_textbuilder.moc"
