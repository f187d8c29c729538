// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/foldername.h"

#include <QTest>

#include <algorithm>

using namespace veltrano;

// Checks the rules that turn a title or a file name into a folder name, one table of cases per
// function under test. Qt Test runs the slot ending in _data first, then the slot of the same name
// once for each row, where QFETCH reads the columns. Exact results are compared through the
// "expected" column, and properties such as the two length limits are asserted beside them, so a
// new row is held to both. A title is rewritten freely, a file name hardly at all, and a name
// already taken gets a number.
class TestFolderName : public QObject
{
    Q_OBJECT
private slots:
    void fromTitle_data();
    void fromTitle();
    void placeholderTitle_data();
    void placeholderTitle();
    void fromFileName_data();
    void fromFileName();
    void distinctName_data();
    void distinctName();
};

void TestFolderName::fromTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    // One character outside the Basic Multilingual Plane: two QChars in the string, four bytes in
    // UTF-8.
    const QString emoji = QStringLiteral("\U0001F4DA");
    QTest::newRow("kept as it is") << "La plaça del Diamant"
                                   << "La plaça del Diamant";
    QTest::newRow("other scripts") << "Война и мир · 紅樓夢"
                                   << "Война и мир · 紅樓夢";
    // A colon before a blank becomes a spaced dash, while the slash, like the colon inside 10:30
    // in the next row, becomes a bare one.
    QTest::newRow("slash and subtitle") << "AC/DC: la història"
                                        << "AC-DC - la història";
    QTest::newRow("colon inside a word") << "A les 10:30"
                                         << "A les 10-30";
    // Double quotes turn into apostrophes and the bar into a dash; the question mark, angle
    // brackets and asterisks vanish without leaving a gap.
    QTest::newRow("refused by FAT") << "Què \"diu\"? <res> *ara* | sí"
                                    << "Què 'diu' res ara - sí";
    QTest::newRow("backslash") << "Dins\\fora"
                               << "Dins-fora";
    // Control characters count as blanks: CR, LF and tab together leave one blank, \x01 leaves
    // one, and the DEL at the end leaves nothing.
    QTest::newRow("control characters and line breaks") << "Títol\r\n\tamb\x01salts\x7f"
                                                        << "Títol amb salts";
    QTest::newRow("blanks of every kind") << "  Molts\u00a0\u00a0espais\u2003 "
                                          << "Molts espais";
    // A leading dot would hide the folder on Unix, and Windows drops trailing dots and blanks, so
    // both ends are trimmed.
    QTest::newRow("leading dots and dashes") << "...--Amagat.  "
                                             << "Amagat";
    QTest::newRow("trailing colon") << "Capítol:"
                                    << "Capítol";
    QTest::newRow("direction marks") << "\u202eabc\u202c"
                                     << "abc";
    QTest::newRow("only dots") << ".."
                               << "";
    QTest::newRow("only refused characters") << "?*<>"
                                             << "";
    QTest::newRow("empty") << ""
                           << "";
    // Twelve words of seven letters with eleven blanks make 95 characters; a thirteenth word would
    // end at 103, past the limit, and is dropped whole.
    QTest::newRow("too long: cut at a word") << QStringLiteral("paraula ").repeated(20)
                                             << QStringLiteral("paraula ").repeated(12).chopped(1);
    // Each letter takes two bytes in UTF-8, so 75 of them fill 150 bytes: here the byte limit cuts
    // the name well before the character limit does.
    QTest::newRow("too many bytes")
        << QStringLiteral("à").repeated(90) << QStringLiteral("à").repeated(75);
    // 37 emoji take 148 bytes and one more would make 152. Cutting in the middle of a pair would
    // leave a lone surrogate, which has no valid UTF-8 form.
    QTest::newRow("surrogate pair never split") << emoji.repeated(60) << emoji.repeated(37);
}

void TestFolderName::fromTitle()
{
    QFETCH(QString, title);
    const QString name = folderNameFromTitle(title);
    QTEST(name, "expected");
    // size() counts UTF-16 units, not bytes, so neither this limit nor the next one implies the
    // other.
    QVERIFY(name.size() <= FolderNameMaxCharacters);
    QVERIFY(name.toUtf8().size() <= FolderNameMaxBytes);
}

void TestFolderName::placeholderTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("placeholder");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << " \t " << true;
    QTest::newRow("untitled") << "untitled" << true;
    QTest::newRow("Untitled Document") << "Untitled Document" << true;
    QTest::newRow("numbered") << "Untitled-3" << true;
    QTest::newRow("Document1") << "Document1" << true;
    QTest::newRow("Catalan") << "Sense títol" << true;
    QTest::newRow("Spanish") << "Sin título" << true;
    QTest::newRow("Spanish, upper case") << "SIN TÍTULO" << true;
    // The prefix alone decides here: what follows it may be a file name, or a default name as in
    // the next row.
    QTest::newRow("printed from Word") << "Microsoft Word - capitol 3.docx" << true;
    QTest::newRow("printed from Word, no extension") << "Microsoft Word - Document1" << true;
    QTest::newRow("enscript") << "Enscript Output" << true;
    QTest::newRow("file name") << "tesi_final_v2.pdf" << true;
    QTest::newRow("file name with blanks") << "el meu llibre.odt" << true;
    QTest::newRow("program") << "LibreOffice" << true;
    QTest::newRow("program's part") << "Writer" << true;
    QTest::newRow("a real title") << "La plaça del Diamant" << false;
    // These rows must stay false: a dot does not make a file name by itself, not even before a
    // short ending like "js", and a known word counts only when the title holds nothing more than
    // it.
    QTest::newRow("a title with a dot") << "Dr. No" << false;
    QTest::newRow("a title like a name") << "Node.js" << false;
    QTest::newRow("a title with a program's name") << "Writer's Block" << false;
    QTest::newRow("a title that starts like one") << "Untitled Goose Game" << false;
}

void TestFolderName::placeholderTitle()
{
    QFETCH(QString, title);
    QTEST(isPlaceholderTitle(title), "placeholder");
}

void TestFolderName::fromFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last extension only") << "/llibres/novel.la.txt"
                                         << "novel.la";
    QTest::newRow("no extension") << "conte"
                                  << "conte";
    // Whatever the user chose is theirs, blanks and colons too.
    QTest::newRow("kept as written") << "/tmp/ Diari: dia 1 .txt"
                                     << " Diari: dia 1 ";
    QTest::newRow("line feed") << "/tmp/el\nllibre.txt"
                               << "el llibre";
    QTest::newRow("a run of them") << "/tmp/el\r\n\tllibre.txt"
                                   << "el llibre";
    // The blank that stands for a control character is dropped at the end, although a blank the
    // user typed there is kept, as in "kept as written".
    QTest::newRow("at the end") << "/tmp/llibre\n.txt"
                                << "llibre";
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the "c" would become part of it.
    QTest::newRow("C1 and DEL") << "/tmp/a\u0085b\x7f"
                                   "c.txt"
                                << "a b c";
    QTest::newRow("only control characters") << "/tmp/\n\t.txt"
                                             << "";
}

void TestFolderName::fromFileName()
{
    QFETCH(QString, path);
    const QString name = folderNameFromFileName(path);
    QTEST(name, "expected");
    // Other_Control is the Unicode category Cc, which covers the C0 range, DEL and the C1 range,
    // so U+0085 is caught too.
    QVERIFY(std::none_of(name.cbegin(), name.cend(),
                         [](QChar c) { return c.category() == QChar::Other_Control; }));
}

void TestFolderName::distinctName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("expected");
    const QString longest = QStringLiteral("a").repeated(FolderNameMaxCharacters);
    // Two bytes a letter, so this name reaches the byte limit while still short in characters.
    const QString wide = QStringLiteral("à").repeated(FolderNameMaxBytes / 2);
    QTest::newRow("free") << "Title" << QStringList{"Other"} << "Title";
    QTest::newRow("nothing taken") << "Title" << QStringList() << "Title";
    QTest::newRow("taken once") << "Title" << QStringList{"Title"} << "Title (2)";
    QTest::newRow("taken twice") << "Title" << QStringList{"Title", "Title (2)"} << "Title (3)";
    // The first number free, whatever order the names were taken in.
    QTest::newRow("a gap") << "Title" << QStringList{"Title (2)", "Title", "Title (4)"}
                           << "Title (3)";
    // A book really titled "Title (2)" keeps its name when it comes first.
    QTest::newRow("a title with a number") << "Title" << QStringList{"Title (2)"} << "Title";
    QTest::newRow("letter case") << "title" << QStringList{"TITLE"} << "title (2)";
    // Needs Unicode case rules: comparing only A to Z without case would take À and à for
    // different letters and miss the clash.
    QTest::newRow("letters of other languages")
        << "Àngels i dimonis" << QStringList{"ÀNGELS I DIMONIS"} << "Àngels i dimonis (2)";
    // The suffix " (2)" takes four characters, so the name gives up its last four to stay within
    // the limit.
    QTest::newRow("longest name") << longest << QStringList{longest}
                                  << QStringLiteral("a").repeated(FolderNameMaxCharacters - 4) +
                                         " (2)";
    QTest::newRow("longest in bytes")
        << wide << QStringList{wide}
        << QStringLiteral("à").repeated((FolderNameMaxBytes - 4) / 2) + " (2)";
    // Cut where a blank would end the name before its number.
    QTest::newRow("cut at a blank") << QStringLiteral("a").repeated(95) + " bcdef"
                                    << QStringList{QStringLiteral("A").repeated(95) + " BCDEF"}
                                    << QStringLiteral("a").repeated(95) + " (2)";
    // An empty name comes back empty even when it is taken; it never gets a number.
    QTest::newRow("no name") << "" << QStringList{""} << "";
}

// Books of one title in one run, each in its folder, named predictably.
void TestFolderName::distinctName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    const QString distinct = distinctFolderName(name, taken);
    QTEST(distinct, "expected");
    // The empty name is left out because it is returned unchanged, and its row has it among the
    // taken ones.
    if (!name.isEmpty())
        QVERIFY(!taken.contains(distinct, Qt::CaseInsensitive));
    // The limits are promised only for names that came in within them; a longer name is checked
    // against the expected text alone.
    if (name.size() <= FolderNameMaxCharacters && name.toUtf8().size() <= FolderNameMaxBytes) {
        QVERIFY(distinct.size() <= FolderNameMaxCharacters);
        QVERIFY(distinct.toUtf8().size() <= FolderNameMaxBytes);
    }
}

QTEST_GUILESS_MAIN(TestFolderName)
#include "tst_foldername.moc"
