// SPDX-License-Identifier: GPL-3.0-or-later
// The voice each language of a book's passages is read with, chosen from a
// list of voices made here (named as eSpeak NG and Festival name theirs).

#include "conversion/languagevoices.h"

#include <QTest>

using namespace veltrano;
using namespace Qt::StringLiterals;

namespace {

// The order carries the test. Rows pick the book's voice by index, 0 and 6 being the two Catalan
// ones, and Festival's English and Spanish stand ahead of eSpeak NG's, so taking the first voice
// of a language whatever its engine would fail the rows that expect gmw/en or roa/es.
const QList<VoiceToken> installed = {
    {u"roa/ca"_s, u"Catalan (ca)"_s, u"ca"_s},
    {u"festival/kal_diphone"_s, u"American English (Festival, kal)"_s, u"en"_s},
    {u"gmw/en"_s, u"English (en)"_s, u"en"_s},
    {u"gmw/en-US"_s, u"English (America) (en-us)"_s, u"en"_s},
    {u"festival/el_diphone"_s, u"Español (Festival, el)"_s, u"es"_s},
    {u"roa/es"_s, u"Spanish (es)"_s, u"es"_s},
    {u"festival/upc_ca_ona_hts"_s, u"Català natural (Festival, ona)"_s, u"ca"_s},
};

using VoiceOf = QMap<QString, QString>;

} // namespace

// Each row hands choosePassageVoices() a book voice, some passages and a memory of earlier
// choices, and compares the voices and the missing languages it returns. Results are keyed by bare
// language and hold voice ids, while the memory holds voice names.
class TestLanguageVoices : public QObject
{
    Q_OBJECT

private slots:
    void voiceForEachLanguage_data();
    void voiceForEachLanguage();
};

void TestLanguageVoices::voiceForEachLanguage_data()
{
    // The book's voice (an index of `installed`), the passages' languages,
    // the voices last chosen by language, and what they get.
    QTest::addColumn<int>("bookVoice");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<VoiceOf>("remembered");
    QTest::addColumn<VoiceOf>("voiceOf");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("the first of the book voice's engine")
        << 0 << QStringList{u"en"_s} << VoiceOf() << VoiceOf{{u"en"_s, u"gmw/en"_s}}
        << QStringList();
    QTest::newRow("a Festival book takes Festival's")
        << 6 << QStringList{u"en-GB"_s, u"es"_s} << VoiceOf()
        << VoiceOf{{u"en"_s, u"festival/kal_diphone"_s}, {u"es"_s, u"festival/el_diphone"_s}}
        << QStringList();
    QTest::newRow("the one last chosen for it")
        << 0 << QStringList{u"en"_s} << VoiceOf{{u"en"_s, u"English (America) (en-us)"_s}}
        << VoiceOf{{u"en"_s, u"gmw/en-US"_s}} << QStringList();
    QTest::newRow("the one last chosen, of the other engine")
        << 0 << QStringList{u"en"_s} << VoiceOf{{u"en"_s, u"American English (Festival, kal)"_s}}
        << VoiceOf{{u"en"_s, u"festival/kal_diphone"_s}} << QStringList();
    // The remembered name matches no entry of the list, so the result is the same as with an empty
    // memory.
    QTest::newRow("the one last chosen is gone")
        << 0 << QStringList{u"en"_s} << VoiceOf{{u"en"_s, u"English (Scotland) (en-gb-scotland)"_s}}
        << VoiceOf{{u"en"_s, u"gmw/en"_s}} << QStringList();
    // Here the name is in the list, but its language is es: a match by name alone would read
    // English with a Spanish voice.
    QTest::newRow("a voice of another language kept under it")
        << 0 << QStringList{u"en"_s} << VoiceOf{{u"en"_s, u"Spanish (es)"_s}}
        << VoiceOf{{u"en"_s, u"gmw/en"_s}} << QStringList();
    // ca-ES counts as the ca of the book's voice, so it appears neither among the voices nor among
    // the missing, even with a voice remembered for it.
    QTest::newRow("the book's own language gets none")
        << 0 << QStringList{u"ca-ES"_s, u"es"_s}
        << VoiceOf{{u"ca"_s, u"Català natural (Festival, ona)"_s}}
        << VoiceOf{{u"es"_s, u"roa/es"_s}} << QStringList();
    // de and de-AT come down to one de, listed once although another language stands between them.
    QTest::newRow("no voice: missing, once")
        << 0 << QStringList{u"de"_s, u"en"_s, u"de-AT"_s} << VoiceOf()
        << VoiceOf{{u"en"_s, u"gmw/en"_s}} << QStringList{u"de"_s};
}

void TestLanguageVoices::voiceForEachLanguage()
{
    QFETCH(int, bookVoice);
    QFETCH(QStringList, languages);
    QFETCH(VoiceOf, remembered);
    QList<LanguagePassage> passages;
    for (qsizetype i = 0; i < languages.size(); ++i)
        passages.append(LanguagePassage{i * 100, 50, languages.at(i)});
    const PassageVoices voices =
        choosePassageVoices(passages, installed.at(bookVoice), installed, remembered);
    // QTEST compares with the current row's column of that name.
    QTEST(voices.voiceOf, "voiceOf");
    QTEST(voices.missing, "missing");
}

QTEST_GUILESS_MAIN(TestLanguageVoices)
#include "tst_languagevoices.moc"
