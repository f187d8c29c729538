// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/foldername.h"

#include <QTest>

using namespace veltrano;

class TestFolderName : public QObject
{
    Q_OBJECT
private slots:
    void fromTitle_data();
    void fromTitle();
};

void TestFolderName::fromTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");

    const QString emoji = QStringLiteral("\U0001F4DA");
    QTest::newRow("kept as it is") << "La plaça del Diamant"
                                   << "La plaça del Diamant";
    QTest::newRow("other scripts") << "Война и мир · 紅樓夢"
                                   << "Война и мир · 紅樓夢";
    QTest::newRow("slash and subtitle") << "AC/DC: la història"
                                        << "AC-DC - la història";
    QTest::newRow("colon inside a word") << "A les 10:30"
                                         << "A les 10-30";
    QTest::newRow("refused by FAT") << "Què \"diu\"? <res> *ara* | sí"
                                    << "Què 'diu' res ara - sí";
    QTest::newRow("backslash") << "Dins\\fora"
                               << "Dins-fora";
    QTest::newRow("control characters and line breaks") << "Títol\r\n\tamb\x01salts\x7f"
                                                        << "Títol amb salts";
    QTest::newRow("blanks of every kind") << "  Molts\u00a0\u00a0espais\u2003 "
                                          << "Molts espais";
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
    QTest::newRow("too long: cut at a word") << QStringLiteral("paraula ").repeated(20)
                                             << QStringLiteral("paraula ").repeated(12).chopped(1);
    QTest::newRow("too many bytes")
        << QStringLiteral("à").repeated(90) << QStringLiteral("à").repeated(75);
    QTest::newRow("surrogate pair never split") << emoji.repeated(60) << emoji.repeated(37);
}

void TestFolderName::fromTitle()
{
    QFETCH(QString, title);
    const QString name = folderNameFromTitle(title);
    QTEST(name, "expected");
    QVERIFY(name.size() <= FolderNameMaxCharacters);
    QVERIFY(name.toUtf8().size() <= FolderNameMaxBytes);
}

QTEST_GUILESS_MAIN(TestFolderName)
#include "tst_foldername.moc"
