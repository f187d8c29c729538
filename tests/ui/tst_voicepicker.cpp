// SPDX-License-Identifier: GPL-3.0-or-later
// The voice box on its own: a list of voices made here (named as eSpeak NG
// and Festival name theirs), the settings in a temporary folder.

#include "i18n/coretranslator.h"
#include "platform/profilestrings.h"
#include "speech/voicefinder.h"
#include "ui/interfacelanguages.h"
#include "ui/messagebox.h"
#include "ui/voicepicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

const QString settingsFile = QStringLiteral("veltrano.ini");

const QList<VoiceToken> voices = {
    {u"roa/ca"_s, u"Catalan (ca)"_s, u"ca"_s},
    {u"festival/upc_ca_ona_hts"_s, u"Català natural (Festival, ona)"_s, u"ca"_s},
    {u"roa/es"_s, u"Spanish (es)"_s, u"es"_s},
    {u"gmw/en"_s, u"English (en)"_s, u"en"_s},
    {u"gmw/en-GB-x-rp"_s, u"English RP (en-gb-x-rp)"_s, u"en"_s},
};

QString storedVoice()
{
    return ProfileStrings::read(settingsFile, u"SINTETITZADOR"_s, u"Sintetitzador"_s, u"<none>"_s);
}

void storeVoice(const QString &name)
{
    QVERIFY(ProfileStrings::write(settingsFile, u"SINTETITZADOR"_s, u"Sintetitzador"_s, name));
}

} // namespace

class TestVoicePicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void storedVoiceRestored_data();
    void storedVoiceRestored();
    void typedNameSettles_data();
    void typedNameSettles();
    void wholeNameTypedSelectsAtOnce();
    void pickedFromTheList();
    void closingStoresWhatStandsInTheBox_data();
    void closingStoresWhatStandsInTheBox();
    void noVoice();
    void documentLanguageTakesItsLastVoice_data();
    void documentLanguageTakesItsLastVoice();

private:
    QTemporaryDir m_config;
    QStringList m_errors;
};

void TestVoicePicker::initTestCase()
{
    // The window's and the conversion's texts as the Catalan window shows
    // them; the source texts are English.
    QVERIFY(veltrano::installWindowTranslator(QStringLiteral("ca")));
    QVERIFY(veltrano::installCoreTranslator(QStringLiteral("ca")));
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    MessageBox::setHook([this](QWidget *, MessageBox::Icon, const QString &, const QString &text) {
        m_errors << text;
    });
}

void TestVoicePicker::init()
{
    QDir(m_config.path()).removeRecursively();
    QDir().mkpath(m_config.path());
    m_errors.clear();
}

void TestVoicePicker::storedVoiceRestored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("language");
    QTest::newRow("nothing stored") << QString() << 0 << QString();
    QTest::newRow("third voice") << "Spanish (es)" << 2 << QString();
    QTest::newRow("Festival's voice") << "Català natural (Festival, ona)" << 1 << QString();
    // A first start speaks with the interface language's first voice.
    QTest::newRow("first start in Spanish") << QString() << 2 << u"es"_s;
    QTest::newRow("first start in English") << QString() << 3 << u"en"_s;
    QTest::newRow("first start in Catalan") << QString() << 0 << u"ca"_s;
    QTest::newRow("first start, no voice of it") << QString() << 0 << u"de"_s;
    // What the user chose stays, whatever the interface speaks.
    QTest::newRow("stored beats the interface") << "Català natural (Festival, ona)" << 1 << u"es"_s;
    QTest::newRow("stored voice gone") << "Deutsch (de)" << 3 << u"en"_s;
    // Compared exactly, as veltrano-convert compares it: another case, an id
    // or a language is no stored voice.
    QTest::newRow("other case") << "spanish (es)" << 0 << QString();
    QTest::newRow("id") << "roa/es" << 0 << QString();
    QTest::newRow("language") << "es" << 0 << QString();
    // Only 49 characters come back from the settings.
    QTest::newRow("too long to come back")
        << u"Spanish (es)"_s.leftJustified(60, u'x') << 0 << QString();
}

void TestVoicePicker::storedVoiceRestored()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    QFETCH(QString, language);
    if (!stored.isNull())
        storeVoice(stored);
    const QString before = storedVoice();

    QComboBox box;
    box.setObjectName(u"voiceCombo"_s);
    box.setEditable(true);
    VoicePicker picker(&box);
    // Until the voices come, the box shows its own name.
    QCOMPARE(box.currentText(), u"voiceCombo"_s);
    QSignalSpy chosen(&picker, &VoicePicker::voiceChosen);
    picker.setVoices(voices, language);

    QCOMPARE(box.count(), voices.size());
    QCOMPARE(box.currentIndex(), expected);
    QCOMPARE(picker.voiceInUse(), voices.at(expected));
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(chosen.last().first().value<VoiceToken>(), voices.at(expected));
    // Nothing is stored by the restoring itself.
    QCOMPARE(storedVoice(), before);
    QCOMPARE(box.toolTip(), u"Aquí es per triar el motor de veu"_s);
}

void TestVoicePicker::typedNameSettles_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("description") << "Spanish (es)" << 2;
    QTest::newRow("description, other case") << "english rp (EN-GB-X-RP)" << 4;
    QTest::newRow("blanks around") << "  Spanish (es) " << 2;
    QTest::newRow("id") << "festival/upc_ca_ona_hts" << 1;
    QTest::newRow("language") << "es" << 2;
    QTest::newRow("region") << "en-gb-x-rp" << 4;
    QTest::newRow("language of a region") << "es-MX" << 2;
    // Nothing found: the voice in use (the second, chosen first) comes back.
    QTest::newRow("unknown") << "Klingon" << 1;
    QTest::newRow("half typed") << "Span" << 1;
    QTest::newRow("empty") << "" << 1;
}

void TestVoicePicker::typedNameSettles()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);

    QComboBox box;
    box.setEditable(true);
    VoicePicker picker(&box);
    picker.setVoices(voices);
    box.setCurrentIndex(1);
    emit box.activated(1);
    QCOMPARE(picker.voiceInUse(), voices.at(1));
    QSignalSpy chosen(&picker, &VoicePicker::voiceChosen);

    box.lineEdit()->setText(typed);
    emit box.lineEdit()->editingFinished();

    QCOMPARE(box.currentIndex(), expected);
    QCOMPARE(box.currentText(), voices.at(expected).description);
    QCOMPARE(picker.voiceInUse(), voices.at(expected));
    // The box itself may pick a name equal but for letter case first.
    QVERIFY(!chosen.isEmpty());
    QCOMPARE(chosen.last().first().value<VoiceToken>(), voices.at(expected));
    QCOMPARE(storedVoice(), voices.at(expected).description);
    // The same name finds the same voice on the command line.
    if (expected != 1)
        QCOMPARE(findVoice(voices, typed.trimmed()), std::optional(voices.at(expected)));
}

void TestVoicePicker::wholeNameTypedSelectsAtOnce()
{
    QComboBox box;
    box.setEditable(true);
    VoicePicker picker(&box);
    picker.setVoices(voices);
    QSignalSpy chosen(&picker, &VoicePicker::voiceChosen);

    // Letter by letter: nothing is chosen until a whole name stands there.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), u"Spanish (es"_s);
    QVERIFY(chosen.isEmpty());
    QCOMPARE(storedVoice(), u"<none>"_s);
    QTest::keyClicks(box.lineEdit(), u")"_s);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(picker.voiceInUse(), voices.at(2));
    QCOMPARE(storedVoice(), u"Spanish (es)"_s);
}

void TestVoicePicker::pickedFromTheList()
{
    QComboBox box;
    box.setEditable(true);
    VoicePicker picker(&box);
    picker.setVoices(voices);
    QSignalSpy chosen(&picker, &VoicePicker::voiceChosen);
    box.setCurrentIndex(3);
    emit box.activated(3);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(picker.voiceInUse(), voices.at(3));
    // Stored at once, not only on closing.
    QCOMPARE(storedVoice(), u"English (en)"_s);
}

void TestVoicePicker::closingStoresWhatStandsInTheBox_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    QTest::newRow("an entry") << "English (en)" << 3 << "English (en)";
    // Only a whole name counts, letter case included.
    QTest::newRow("half typed") << "Engl" << -1 << "";
    QTest::newRow("other case") << "english (en)" << -1 << "";
}

void TestVoicePicker::closingStoresWhatStandsInTheBox()
{
    QFETCH(QString, standing);
    QFETCH(int, index);
    QFETCH(QString, stored);
    QComboBox box;
    box.setEditable(true);
    VoicePicker picker(&box);
    picker.setVoices(voices);
    box.lineEdit()->setText(standing);
    QCOMPARE(picker.selectedVoiceIndex(), index);
    picker.storeSelection();
    QCOMPARE(storedVoice(), stored);
    QCOMPARE(picker.storedVoiceName(), stored);
}

void TestVoicePicker::noVoice()
{
    QComboBox box;
    box.setObjectName(u"voiceCombo"_s);
    box.setEditable(true);
    VoicePicker picker(&box);
    QSignalSpy chosen(&picker, &VoicePicker::voiceChosen);
    picker.setNoVoice(u"no espeak-ng-data"_s);
    QCOMPARE(box.currentText(), QString());
    // Said once the window is up.
    QVERIFY(m_errors.isEmpty());
    QTRY_COMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(u"sudo apt-get install espeak-ng-data"_s));
    QVERIFY(m_errors.first().endsWith(u"\n\nno espeak-ng-data"_s));
    // Typing picks nothing, and nothing is stored.
    QTest::keyClicks(box.lineEdit(), u"es"_s);
    emit box.lineEdit()->editingFinished();
    QVERIFY(chosen.isEmpty());
    QCOMPARE(storedVoice(), u"<none>"_s);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestVoicePicker test;
    return QTest::qExec(&test, argc, argv);
}

void TestVoicePicker::documentLanguageTakesItsLastVoice_data()
{
    // The voices picked one after the other (by index), the language a
    // document then declares, and the voice it is read with.
    QTest::addColumn<QList<int>>("picked");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("expected");
    QTest::newRow("the voice in use speaks it") << QList<int>{4, 1} << u"ca"_s << 1;
    QTest::newRow("the one last picked for it") << QList<int>{4, 0} << u"en-GB"_s << 4;
    QTest::newRow("the later of two picked for it") << QList<int>{4, 3, 0} << u"en"_s << 3;
    QTest::newRow("none picked for it: its first") << QList<int>{0} << u"es"_s << 2;
    QTest::newRow("none picked for it: English's first") << QList<int>{2} << u"en"_s << 3;
}

// Picking a voice keeps it as its language's: a document in that language,
// opened while another language's voice is in use, is read with it.
void TestVoicePicker::documentLanguageTakesItsLastVoice()
{
    QFETCH(QList<int>, picked);
    QFETCH(QString, language);
    QFETCH(int, expected);
    QComboBox box;
    box.setEditable(true);
    VoicePicker picker(&box);
    picker.setVoices(voices);
    for (const int index : std::as_const(picked)) {
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
    QCOMPARE(ProfileStrings::read(settingsFile, u"Veus per idioma"_s,
                                  voices.at(picked.last()).language, QString()),
             voices.at(picked.last()).description);
    const std::optional<VoiceToken> chosen = picker.chooseForLanguage(language);
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, voices.at(expected));
    QCOMPARE(picker.voiceInUse(), voices.at(expected));
    QCOMPARE(box.currentIndex(), expected);
}

#include "tst_voicepicker.moc"
