// SPDX-License-Identifier: GPL-3.0-or-later
// The interface languages on their own: a text box and three menu items, the
// settings in a temporary folder, the real translation catalogues.

#include "platform/profilestrings.h"
#include "platform/settings.h"
#include "ui/interfacelanguages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;

// Makes the enum known to the meta-type system, so that it can be a column of the test tables. The
// macro specialises a template, so it must stand at global scope with the full type name; the one
// for Box comes after the unnamed namespace has closed for the same reason.
Q_DECLARE_METATYPE(veltrano::InterfaceLanguage)

namespace {

const QString settingsFile = QStringLiteral("veltrano.ini");

// What the box holds before a switch.
enum class Box { Empty, CatalanHelp, SpanishHelp, EnglishHelp, HelpEdited, UserText };

// Gives the text for each starting state; the tests set the box with it and compare against it
// afterwards. HelpEdited is the Catalan help with one "x" at its end, which is enough to make it
// count as the user's own text.
QString boxText(Box box)
{
    switch (box) {
    case Box::Empty:
        return QString();
    case Box::CatalanHelp:
        return InterfaceLanguages::helpText(InterfaceLanguage::Catalan);
    case Box::SpanishHelp:
        return InterfaceLanguages::helpText(InterfaceLanguage::Spanish);
    case Box::EnglishHelp:
        return InterfaceLanguages::helpText(InterfaceLanguage::English);
    case Box::HelpEdited:
        return InterfaceLanguages::helpText(InterfaceLanguage::Catalan) + QLatin1Char('x');
    case Box::UserText:
        return QStringLiteral("El meu llibre.\nSegona línia.");
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Box)

class TestInterfaceLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void helpTexts_data();
    void helpTexts();
    void switchKeepsUserText_data();
    void switchKeepsUserText();
    void switchTranslatesAndStores_data();
    void switchTranslatesAndStores();
    void systemLanguage_data();
    void systemLanguage();
    void restoreTakesStoredOverSystem();

private:
    // One folder for the whole run: XDG_CONFIG_HOME is set to its path once, so init() empties it
    // in place instead of taking a new one.
    QTemporaryDir m_config;
};

void TestInterfaceLanguages::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Set before the first InterfaceLanguages is made, so that the settings land in the temporary
    // folder and not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestInterfaceLanguages::init()
{
    // Removes the folder itself with its content, so it has to be made again at the same path. A
    // language stored by one row would otherwise still be there in the next.
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    // Both outrank LANG, so values from the caller's environment must go for a LANG set here or in
    // a test to count.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "C.UTF-8");
}

void TestInterfaceLanguages::helpTexts_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("Catalan") << InterfaceLanguage::Catalan << "Veltrano.";
    QTest::newRow("Spanish") << InterfaceLanguage::Spanish << "VELTRANO";
    QTest::newRow("English") << InterfaceLanguage::English << "VELTRANO";
}

void TestInterfaceLanguages::helpTexts()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QString, firstLine);
    const QString help = InterfaceLanguages::helpText(language);
    const QStringList lines = help.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), firstLine);
    // The three languages share one layout: 64 lines, 24 of them empty. As the empty lines stand
    // singly and not at the ends, that makes 25 blocks with 40 lines of text.
    QCOMPARE(lines.size(), 64);
    QCOMPARE(lines.count(QString()), 24);
    // Blocks are separated by single empty lines: none at the ends, none doubled.
    QVERIFY(!lines.last().isEmpty());
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY(!(lines.at(i).isEmpty() && lines.at(i - 1).isEmpty()));
    // The signature carries the project's own details, no placeholders.
    QVERIFY(lines.contains(QStringLiteral("Equip Veltrano")));
    QVERIFY(lines.contains(QStringLiteral("https://veltrano.example.org")));
    QVERIFY(!help.contains(QLatin1Char('{')));
}

void TestInterfaceLanguages::switchKeepsUserText_data()
{
    // helpGoesIn is true for an empty box and for the unedited help of another language, whichever
    // that is.
    QTest::addColumn<Box>("before");
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<bool>("helpGoesIn");
    QTest::newRow("empty box") << Box::Empty << InterfaceLanguage::Spanish << true;
    QTest::newRow("Catalan help to Spanish")
        << Box::CatalanHelp << InterfaceLanguage::Spanish << true;
    QTest::newRow("Spanish help to English")
        << Box::SpanishHelp << InterfaceLanguage::English << true;
    QTest::newRow("English help to Catalan")
        << Box::EnglishHelp << InterfaceLanguage::Catalan << true;
    // The language's own help text already there: nothing to undo afterwards.
    QTest::newRow("Catalan help, Catalan again")
        << Box::CatalanHelp << InterfaceLanguage::Catalan << false;
    QTest::newRow("help with a letter typed")
        << Box::HelpEdited << InterfaceLanguage::Spanish << false;
    QTest::newRow("user text") << Box::UserText << InterfaceLanguage::English << false;
    QTest::newRow("user text, Catalan") << Box::UserText << InterfaceLanguage::Catalan << false;
}

void TestInterfaceLanguages::switchKeepsUserText()
{
    QFETCH(Box, before);
    QFETCH(InterfaceLanguage, language);
    QFETCH(bool, helpGoesIn);

    QAction catalan, spanish, english;
    // setChecked() has no effect on an action that isn't checkable, so this comes before
    // InterfaceLanguages gets the items.
    for (QAction *action : {&catalan, &spanish, &english})
        action->setCheckable(true);
    QPlainTextEdit box;
    box.setPlainText(boxText(before));
    // The undo checks below rely on an empty history at the start, which setPlainText() gives.
    QVERIFY(!box.document()->isUndoAvailable());
    InterfaceLanguages languages(&catalan, &spanish, &english, &box);

    // The rule is asked on its own first; switchTo() must then act in line with it.
    QCOMPARE(InterfaceLanguages::helpTextGoesIn(boxText(before), language), helpGoesIn);
    languages.switchTo(language);
    if (!helpGoesIn) {
        QCOMPARE(box.toPlainText(), boxText(before));
        // In the "Catalan again" row the text alone can't tell an untouched box from one rewritten
        // with the same words; the empty undo history can.
        QVERIFY(!box.document()->isUndoAvailable());
        return;
    }
    QCOMPARE(box.toPlainText(), InterfaceLanguages::helpText(language));
    // The help is to be read from its top, so the cursor must not stay at the end of the inserted
    // text.
    QCOMPARE(box.textCursor().position(), 0);
    // One undo step brings back what the box held, and there is no other.
    box.undo();
    QCOMPARE(box.toPlainText(), boxText(before));
    QVERIFY(!box.document()->isUndoAvailable());
}

void TestInterfaceLanguages::switchTranslatesAndStores_data()
{
    // stored is the plain ASCII value in the settings file, such as "Castella". menuTitle is the
    // translated "&Language", where "&" marks the shortcut letter: "n" in "Lle&ngua".
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("menuTitle");
    QTest::newRow("Catalan") << InterfaceLanguage::Catalan << "Catala"
                             << "Lle&ngua";
    QTest::newRow("Spanish") << InterfaceLanguage::Spanish << "Castella"
                             << "Le&ngua";
    QTest::newRow("English") << InterfaceLanguage::English << "Angles"
                             << "&Language";
}

void TestInterfaceLanguages::switchTranslatesAndStores()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QString, stored);
    QFETCH(QString, menuTitle);

    QAction catalan, spanish, english;
    for (QAction *action : {&catalan, &spanish, &english})
        action->setCheckable(true);
    QPlainTextEdit box;
    InterfaceLanguages languages(&catalan, &spanish, &english, &box);
    // From another language, so that each row really switches.
    languages.switchTo(language == InterfaceLanguage::Spanish ? InterfaceLanguage::English
                                                              : InterfaceLanguage::Spanish);

    // The captions are rebuilt while the new catalogue is in place.
    QString titleSeen;
    // Made after the first switch, so that only the one from trigger() is counted.
    QSignalSpy switched(&languages, &InterfaceLanguages::languageSwitched);
    // Runs inside the emission, so titleSeen holds what the catalogue gave at that moment. The
    // context and the source text are the lookup key; without a match translate() returns
    // "&Language" unchanged.
    connect(&languages, &InterfaceLanguages::languageSwitched, this, [&titleSeen] {
        titleSeen = QCoreApplication::translate("veltrano::MainWindow", "&Language");
    });
    QAction *item = language == InterfaceLanguage::Catalan   ? &catalan
                    : language == InterfaceLanguage::Spanish ? &spanish
                                                             : &english;
    item->trigger();
    QCOMPARE(switched.size(), 1);
    QCOMPARE(titleSeen, menuTitle);
    // Exactly one item may be checked, so the mark left by the first switch must have been
    // cleared.
    QCOMPARE(catalan.isChecked(), item == &catalan);
    QCOMPARE(spanish.isChecked(), item == &spanish);
    QCOMPARE(english.isChecked(), item == &english);
    QCOMPARE(ProfileStrings::read(settingsFile, QStringLiteral("Idioma"), QStringLiteral("Idioma"),
                                  QStringLiteral("<none>")),
             stored);
    // The first switch filled the empty box with its own help; still unedited, that help makes way
    // for this one.
    QCOMPARE(box.toPlainText(), InterfaceLanguages::helpText(language));
}

void TestInterfaceLanguages::systemLanguage_data()
{
    // An empty array means that the variable is unset. Region, character set and modifier don't
    // matter: "ca_ES.UTF-8@valencia" gives Catalan. French, which has no interface here, falls
    // back to Catalan too. In the last row all three are set, and LC_ALL wins with "es_MX".
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<InterfaceLanguage>("expected");
    QTest::newRow("es_ES.UTF-8") << QByteArray() << QByteArray() << QByteArray("es_ES.UTF-8")
                                 << InterfaceLanguage::Spanish;
    QTest::newRow("en") << QByteArray() << QByteArray() << QByteArray("en")
                        << InterfaceLanguage::English;
    QTest::newRow("ca_ES.UTF-8@valencia")
        << QByteArray() << QByteArray() << QByteArray("ca_ES.UTF-8@valencia")
        << InterfaceLanguage::Catalan;
    QTest::newRow("fr_FR") << QByteArray() << QByteArray() << QByteArray("fr_FR.UTF-8")
                           << InterfaceLanguage::Catalan;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray()
                                 << InterfaceLanguage::Catalan;
    QTest::newRow("LC_MESSAGES over LANG")
        << QByteArray() << QByteArray("en_GB.UTF-8") << QByteArray("es_ES.UTF-8")
        << InterfaceLanguage::English;
    QTest::newRow("LC_ALL over both") << QByteArray("es_MX") << QByteArray("en_GB.UTF-8")
                                      << QByteArray("ca_ES.UTF-8") << InterfaceLanguage::Spanish;
}

void TestInterfaceLanguages::systemLanguage()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(InterfaceLanguage, expected);
    const std::pair<const char *, QByteArray> variables[] = {
        {"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    for (const auto &[name, value] : variables) {
        // Unset instead of set to nothing, so that the "nothing set" row runs with the variables
        // really absent.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QCOMPARE(InterfaceLanguages::systemLanguage(), expected);
}

void TestInterfaceLanguages::restoreTakesStoredOverSystem()
{
    // Replaces the value from init(). English can't be mistaken for the Catalan fallback, so the
    // result must come from the environment.
    qputenv("LANG", "en_US.UTF-8");
    QAction catalan, spanish, english;
    for (QAction *action : {&catalan, &spanish, &english})
        action->setCheckable(true);
    QPlainTextEdit box;
    InterfaceLanguages languages(&catalan, &spanish, &english, &box);

    // Nothing stored: the system's language, stored from then on.
    languages.restore();
    QVERIFY(english.isChecked());
    QCOMPARE(box.toPlainText(), InterfaceLanguages::helpText(InterfaceLanguage::English));

    // Written past the languages object while LANG still says English, so the second restore()
    // must read the settings again and let the stored value win.
    QVERIFY(Settings::write(settings::Language, InterfaceLanguage::Spanish));
    languages.restore();
    QVERIFY(spanish.isChecked());
    QVERIFY(!english.isChecked());
    QCOMPARE(box.toPlainText(), InterfaceLanguages::helpText(InterfaceLanguage::Spanish));
}

int main(int argc, char **argv)
{
    // Must exist before a test makes its text box; declared first, it also outlives the test
    // object.
    QApplication app(argc, argv);
    TestInterfaceLanguages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interfacelanguages.moc"
