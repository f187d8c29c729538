// SPDX-License-Identifier: GPL-3.0-or-later
// The words to check: listed from a text, heard, and given a rule in the
// pronunciation dialog, after which they are no longer listed.
#include "ui/interfacelanguages.h"
#include "ui/pronunciationdialog.h"
#include "ui/wordstocheckdialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// Mirtània stands twice and the other words to check once, so the expected order and counts can be
// told apart.
const QString Text = u"En Xurrandel va trobar la Mirtània a la porta de l'ONU.\r\n"
                     "La Mirtània li va donar un MP3 i se'n va anar.\r\n"_s;

// Reads one column from top to bottom as the cells show it. Each row must have an item in that
// column, as the pointer is used without a check.
QStringList column(const QTableWidget &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts.append(table.item(row, column)->text());
    return texts;
}

} // namespace

// The tests share one rules file below a temporary configuration folder. Each test starts without
// that file, because cleanup() removes it after every test function.
class TestWordsToCheckDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listsAndHears();
    void aRuleTakesAWordOffTheList();
    void ruleFilledInForTheWord();

private:
    QTemporaryDir m_config;
};

void TestWordsToCheckDialog::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Has to come before the tests touch the rules file, so that they write below the temporary
    // folder and not into the user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // The dialog as the Catalan window shows it.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
}

void TestWordsToCheckDialog::cleanup()
{
    // A test that saved no rules leaves no file; remove() then just returns false, which is
    // ignored.
    QFile::remove(PronunciationRules::userFile());
}

void TestWordsToCheckDialog::listsAndHears()
{
    QStringList heard;
    WordsToCheckDialog dialog([&](const QString &text) { heard.append(text); }, nullptr);
    dialog.check(Text, u"ca"_s);
    auto *table = dialog.findChild<QTableWidget *>(u"wordsTable"_s);
    QVERIFY(table);
    // Mirtània comes first with its two occurrences, although Xurrandel stands earlier in the
    // text. The words found once follow in text order.
    QCOMPARE(column(*table, 0), (QStringList{u"Mirtània"_s, u"Xurrandel"_s, u"ONU"_s, u"MP3"_s}));
    QCOMPARE(column(*table, 1), (QStringList{u"2"_s, u"1"_s, u"1"_s, u"1"_s}));
    QCOMPARE(column(*table, 2),
             (QStringList{u"desconeguda"_s, u"desconeguda"_s, u"sigla"_s, u"lletres i xifres"_s}));
    QVERIFY(table->item(3, 3)->text().contains(u"un MP3 i"_s));
    // Without an editor of rules, that button cannot be used.
    QVERIFY(!dialog.findChild<QPushButton *>(u"ruleButton"_s)->isEnabled());

    auto *hear = dialog.findChild<QPushButton *>(u"hearButton"_s);
    // Expected before the test selects a row, so check() itself has to leave one chosen.
    QVERIFY(hear->isEnabled());
    table->selectRow(2);
    QTest::mouseClick(hear, Qt::LeftButton);
    QCOMPARE(heard, QStringList{u"ONU"_s});
    // Nothing chosen, nothing to hear.
    table->clearSelection();
    QVERIFY(!hear->isEnabled());

    // A text with nothing to check says so.
    dialog.check(u"La porta era oberta.\r\n"_s, u"ca"_s);
    // The second check() on the same dialog replaces the four earlier rows instead of adding to
    // them.
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!hear->isEnabled());
    QCOMPARE(dialog.findChild<QLabel *>(u"summaryLabel"_s)->text(),
             u"No hi ha cap paraula que la veu pugui dir malament."_s);
}

void TestWordsToCheckDialog::aRuleTakesAWordOffTheList()
{
    QStringList asked;
    // The editor keeps a rule for the word, as the pronunciation dialog
    // would when accepted.
    const auto editor = [&](const QString &word, const QString &language) {
        asked.append(word + u'/' + language);
        PronunciationDialog rules(nullptr);
        rules.load();
        rules.addRuleFor(word, language);
        // On failure QVERIFY returns from this lambda only, not from the test function; the
        // comparisons after the click still run.
        QVERIFY(rules.save().ok());
    };
    WordsToCheckDialog dialog(nullptr, editor);
    dialog.check(Text, u"ca-ES"_s);
    auto *table = dialog.findChild<QTableWidget *>(u"wordsTable"_s);
    // With no function for hearing passed in, this button stays disabled even though words are
    // listed.
    QVERIFY(!dialog.findChild<QPushButton *>(u"hearButton"_s)->isEnabled());
    table->selectRow(1);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"ruleButton"_s), Qt::LeftButton);
    // The text was checked as "ca-ES", but the editor is handed "ca": the region is dropped.
    QCOMPARE(asked, QStringList{u"Xurrandel/ca"_s});
    // The test doesn't call check() again: the click alone has to run the editor and then refresh
    // the list, taking out row 1.
    QCOMPARE(column(*table, 0), (QStringList{u"Mirtània"_s, u"ONU"_s, u"MP3"_s}));
    QCOMPARE(dialog.words().size(), 3);
}

void TestWordsToCheckDialog::ruleFilledInForTheWord()
{
    // Opening a file for writing doesn't create its folder, which may not exist yet in the fresh
    // configuration.
    QDir().mkpath(QFileInfo(PronunciationRules::userFile()).absolutePath());
    QFile file(PronunciationRules::userFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ONU\toh ena u\n");
    // Closing flushes the buffered line, so that load() finds it on disk.
    file.close();

    PronunciationDialog dialog(nullptr);
    dialog.load();
    auto *table = dialog.findChild<QTableWidget *>(u"rulesTable"_s);
    dialog.addRuleFor(u"Xurrandel"_s, u"ca"_s);
    QCOMPARE(table->rowCount(), 2);
    // Its replacement is being written.
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(table->currentColumn(), 1);
    PronunciationRule rule = dialog.rules().at(1);
    QCOMPARE(rule.match, u"Xurrandel"_s);
    // The replacement starts out as the word itself, ready to be edited.
    QCOMPARE(rule.replacement, u"Xurrandel"_s);
    QVERIFY(rule.wholeWord);
    QVERIFY(rule.matchCase);
    QCOMPARE(rule.language, u"ca"_s);
    // A word with a rule already gets that rule's row.
    dialog.addRuleFor(u"ONU"_s, u"ca"_s);
    // Still two rows: the rule from the file is reused for "ca", though its line names no
    // language, and its replacement stays as written.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(dialog.rules().at(0).replacement, u"oh ena u"_s);
}

QTEST_MAIN(TestWordsToCheckDialog)
#include "tst_wordstocheckdialog.moc"
