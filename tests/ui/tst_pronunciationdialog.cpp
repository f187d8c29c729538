// SPDX-License-Identifier: GPL-3.0-or-later
// The pronunciation dialog: the user's rules file read into the table,
// edited, saved through a part file and read back.
#include "i18n/coretranslator.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"
#include "ui/pronunciationdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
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

// Edits pronunciation rules through the dialog's own widgets and compares the table, the message
// boxes and the file on disk. Each test writes a rules file with writeFile, loads it into a
// dialog, works the table and buttons, and checks the outcome, using readFile where the file
// matters. initTestCase points the settings folder at a temporary one first, since the path of the
// user's file depends on it. A file that cannot be opened reads as "(absent)", so a comparison
// shows it plainly.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(absent)");
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A test file that cannot be written ends the whole process, as later checks would mean
    // nothing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
}

// The rule lines of a rules file, comments and blank lines left out.
QStringList ruleLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

} // namespace

class TestPronunciationDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void savesAndReloads();
    void speaksTheSelectedReplacement();
    void badRuleKeepsTheFile();

private:
    QTemporaryDir m_config;
    QStringList m_boxes;
};

void TestPronunciationDialog::initTestCase()
{
    // The window's texts as the Catalan window shows them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    // The rules' problems as the Catalan window shows them.
    QVERIFY(installCoreTranslator(QStringLiteral("ca")));
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_boxes.append(text);
    });
}

// Qt Test runs this after each test function, failed ones included, so no rules or messages reach
// the next.
void TestPronunciationDialog::cleanup()
{
    m_boxes.clear();
    QFile::remove(PronunciationRules::userFile());
}

void TestPronunciationDialog::savesAndReloads()
{
    const QString path = PronunciationRules::userFile();
    QCOMPARE(path, m_config.filePath(u"veltrano/pronunciation.tsv"_s));
    writeFile(path, u"# les meves\nSra.\tsenyora\nsense tabulador\nkm\tquilòmetres\tcase\tca\n"
                    "(\\d+)h\t\\1 hores\tregex,word\tes\n"_s);

    PronunciationDialog dialog(nullptr);
    dialog.load();
    auto *table = dialog.findChild<QTableWidget *>(u"rulesTable"_s);
    auto *problems = dialog.findChild<QLabel *>(u"problemsLabel"_s);
    QVERIFY(table && problems);
    QCOMPARE(table->rowCount(), 3);
    QVERIFY(!problems->isHidden());
    QVERIFY2(problems->text().contains(path + u", línia 3:"_s), qPrintable(problems->text()));
    QCOMPARE(table->item(2, 0)->text(), u"(\\d+)h"_s);
    QCOMPARE(table->item(2, 3)->checkState(), Qt::Checked);
    QCOMPARE(qobject_cast<QComboBox *>(table->cellWidget(2, 4))->currentText(), u"es"_s);

    // Remove the first rule, add one, change a cell, then save.
    table->setCurrentCell(0, 0);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"removeButton"_s), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 2);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"addButton"_s), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 3);
    table->item(2, 0)->setText(u"pàg."_s);
    table->item(2, 1)->setText(u"pàgina"_s);
    qobject_cast<QComboBox *>(table->cellWidget(2, 4))->setCurrentIndex(1); // ca
    table->item(0, 2)->setCheckState(Qt::Checked);
    QTest::mouseClick(
        dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s)->button(QDialogButtonBox::Save),
        Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_boxes, QStringList());

    // Written whole, with nothing left beside it; "case" kept although the
    // table does not show it; the bad line is gone.
    const QStringList expected{u"km\tquilòmetres\tword,case\tca"_s,
                               u"(\\d+)h\t\\1 hores\tword,regex\tes"_s, u"pàg.\tpàgina\t\tca"_s};
    QCOMPARE(ruleLines(readFile(path)), expected);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"pronunciation.tsv"_s});

    // Read back by a new dialog, and by the conversion's loader.
    PronunciationDialog again(nullptr);
    again.load();
    QCOMPARE(again.rules(), dialog.rules());
    QVERIFY(again.findChild<QLabel *>(u"problemsLabel"_s)->isHidden());
    const PronunciationRules loaded = PronunciationRules::standard({}, false);
    QCOMPARE(loaded.problems(), QStringList());
    QCOMPARE(loaded.rules(), dialog.rules());
    // The Spanish rule is not the Catalan text's: there "10h" is said in
    // words as any figure with a unit is; in Spanish the user's rule wins.
    QCOMPARE(loaded.apply(u"10h, 3 KM, 3 km, pàg. 4", u"ca").text,
             u"deu hores, 3 KM, 3 quilòmetres, pàgina 4"_s);
    QCOMPARE(loaded.apply(u"10h", u"es").text, u"10 hores"_s);
}

void TestPronunciationDialog::speaksTheSelectedReplacement()
{
    writeFile(PronunciationRules::userFile(), u"Sr.\tsenyor\nDra.\tdoctora\n"_s);
    QStringList spoken;
    PronunciationDialog dialog([&spoken](const QString &text) { spoken.append(text); });
    dialog.load();
    auto *speak = dialog.findChild<QPushButton *>(u"speakButton"_s);
    auto *table = dialog.findChild<QTableWidget *>(u"rulesTable"_s);
    // After loading no rule is selected, so there is nothing to speak. Selecting row 1 turns the
    // button on, and the click passes on the replacement, not the written form.
    QVERIFY(!speak->isEnabled());
    table->setCurrentCell(1, 0);
    QVERIFY(speak->isEnabled());
    QTest::mouseClick(speak, Qt::LeftButton);
    QCOMPARE(spoken, QStringList{u"doctora"_s});
}

// A rule that is no rule is named, and the file stays as it was.
void TestPronunciationDialog::badRuleKeepsTheFile()
{
    const QString path = PronunciationRules::userFile();
    const QString before = u"Sr.\tsenyor\n"_s;
    writeFile(path, before);
    PronunciationDialog dialog(nullptr);
    dialog.load();
    auto *table = dialog.findChild<QTableWidget *>(u"rulesTable"_s);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"addButton"_s), Qt::LeftButton);
    table->item(1, 0)->setText(u"(sense tancar"_s);
    // The open bracket is only an error in a regular expression, so the rule is bad only once this
    // mark is set.
    table->item(1, 3)->setCheckState(Qt::Checked);
    // Shown so that isVisible() below can tell that the refused save left the dialog open.
    dialog.show();
    QTest::mouseClick(
        dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s)->button(QDialogButtonBox::Save),
        Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 1);
    // The message counts rules from one, so table row 1 is rule 2.
    QVERIFY2(m_boxes.first().startsWith(u"La regla 2 "_s), qPrintable(m_boxes.first()));
    QVERIFY(dialog.isVisible());
    QCOMPARE(readFile(path), before);
}

QTEST_MAIN(TestPronunciationDialog)
#include "tst_pronunciationdialog.moc"
