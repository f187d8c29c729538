// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profilestrings.h"
#include "platform/settings.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace veltrano;

namespace {

// One declared setting, reached by its name from a table row.
struct Declared
{
    // Place of the setting as its declaration gives it, kept so that declarations() can compare it
    // with the place a row expects.
    QString file;
    QString section;
    QString key;
    // The value read, as stored text; "!" and the message for an error.
    std::function<QString()> read;
    // Writes the value a stored text stands for, through the typed accessor.
    std::function<bool(const QString &)> write;
};

// Both lambdas hold a reference to the setting, not a copy, so the object passed in has to outlive
// the returned entry. Text in and text out hide the type T, which lets settings of different types
// share one table.
template <typename T> Declared declared(const Setting<T> &setting)
{
    return {QString::fromLatin1(setting.file), QString::fromLatin1(setting.section),
            QString::fromLatin1(setting.key),
            [&setting] {
                // An error becomes "!" plus its message, so one text column of a row can expect
                // either a value or an error.
                const Result<T> value = Settings::read(setting);
                return value ? Settings::toText(*value) : u'!' + value.error();
            },
            [&setting](const QString &text) {
                // Text that does not parse returns false here, before anything is written.
                const Result<T> value = Settings::fromText(setting, text);
                return value && bool(Settings::write(setting, *value));
            }};
}

const QHash<QString, Declared> &allSettings()
{
    // Built on the first call and kept until the program ends. The name on the left is what a row
    // gives in its "setting" column, so the two have to match letter for letter.
    static const QHash<QString, Declared> all{
        {QStringLiteral("Voice"), declared(settings::Voice)},
        {QStringLiteral("Language"), declared(settings::Language)},
        {QStringLiteral("Speed"), declared(settings::Speed)},
        {QStringLiteral("SingleFile"), declared(settings::SingleFile)},
        {QStringLiteral("ChapterFiles"), declared(settings::ChapterFiles)},
        {QStringLiteral("SrtSubtitles"), declared(settings::SrtSubtitles)},
        {QStringLiteral("VttSubtitles"), declared(settings::VttSubtitles)},
        {QStringLiteral("LrcSubtitles"), declared(settings::LrcSubtitles)},
        {QStringLiteral("SentencePause"), declared(settings::SentencePause)},
        {QStringLiteral("ParagraphPause"), declared(settings::ParagraphPause)},
        {QStringLiteral("ChapterPause"), declared(settings::ChapterPause)},
        {QStringLiteral("HeadingPause"), declared(settings::HeadingPause)},
        {QStringLiteral("ConvertedLength"), declared(settings::ConvertedLength)},
        {QStringLiteral("WavReport"), declared(settings::WavReport)},
        {QStringLiteral("Mp3Report"), declared(settings::Mp3Report)},
        {QStringLiteral("StreamStatus"), declared(settings::StreamStatus)},
    };
    return all;
}

} // namespace

// Checks, with one setting and one stored text per row, where the setting lives and what it reads
// as, then that the value read can be written back unchanged. init() gives the row a fresh
// configuration folder, declarations() puts the raw text there through ProfileStrings, and the
// entry from allSettings() reads and writes it through the typed accessors. Since the two sides
// use different calls, a changed file, section, key or default shows as a failed comparison.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void declarations_data();
    void declarations();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TestSettings::init()
{
    // Qt Test runs init() and cleanup() around each data row, so a "missing" row cannot find a key
    // that the row before it wrote.
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp->filePath(QStringLiteral("config"))));
}

void TestSettings::cleanup()
{
    m_tmp.reset();
}

void TestSettings::declarations_data()
{
    QTest::addColumn<QString>("setting");
    // Where the files have always kept it.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // The text in the file; a null string leaves the key out.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    const QString missing;
    // Error text with the "!" that a failed read puts in front: notInt.arg("1.5") gives "!'1.5' is
    // not a valid integer value".
    const QString notInt = QStringLiteral("!'%1' is not a valid integer value");
    auto rows = [&](const char *setting, const char *file, const char *section, const char *key,
                    const QList<std::pair<QString, QString>> &cases) {
        // One row per pair, named after the setting and its stored text, such as Speed "25".
        // isNull() decides what counts as missing, so an empty text is still written to the file.
        for (const auto &[stored, expected] : cases)
            QTest::addRow("%s %s", setting,
                          stored.isNull() ? "missing" : qPrintable(u'"' + stored + u'"'))
                << QString::fromLatin1(setting) << QString::fromLatin1(file)
                << QString::fromLatin1(section) << QString::fromLatin1(key) << stored << expected;
    };
    rows("Voice", "Veltrano.ini", "SINTETITZADOR", "Sintetitzador",
         {{missing, QString()}, {"Catalan (ca)", "Catalan (ca)"}, {"", ""}});
    // The match is exact: "angles" with a small letter and the unlisted "Francès" both fall back
    // to "Catala".
    rows("Language", "Veltrano.ini", "Idioma", "Idioma",
         {{missing, "Catala"},
          {"Catala", "Catala"},
          {"Castella", "Castella"},
          {"Angles", "Angles"},
          {"angles", "Catala"},
          {"Francès", "Catala"}});
    // Whole numbers are clamped to -10..10, so "25" reads as 10 and "-25" as -10. Text that is no
    // integer, or one too long for it, is an error and does not fall back to the default.
    rows("Speed", "Veltrano.ini", "Velocitat", "velocitat",
         {{missing, "0"},
          {"-10", "-10"},
          {"7", "7"},
          {"10", "10"},
          {"007", "7"},
          {"25", "10"},
          {"-25", "-10"},
          {"99999999999", notInt.arg("99999999999")},
          {"1.5", notInt.arg("1.5")},
          {"ràpid", notInt.arg(QStringLiteral("ràpid"))}});
    rows("SingleFile", "Veltrano.ini", "Fitxers", "Un unic Fitxer",
         {{missing, "NO"}, {"S\u00CD", "S\u00CD"}, {"NO", "NO"}, {"SI", "NO"}, {"sí", "NO"}});
    rows("ChapterFiles", "Veltrano.ini", "Fitxers", "Un fitxer per capitol",
         {{missing, "NO"}, {"S\u00CD", "S\u00CD"}, {"NO", "NO"}, {"1", "NO"}});
    rows("SrtSubtitles", "Veltrano.ini", "Fitxers", "Subtitols SRT",
         {{missing, "NO"}, {"S\u00CD", "S\u00CD"}, {"NO", "NO"}, {"SI", "NO"}});
    rows("VttSubtitles", "Veltrano.ini", "Fitxers", "Subtitols WebVTT",
         {{missing, "NO"}, {"S\u00CD", "S\u00CD"}, {"sí", "NO"}});
    rows("LrcSubtitles", "Veltrano.ini", "Fitxers", "Subtitols LRC",
         {{missing, "NO"}, {"S\u00CD", "S\u00CD"}, {"1", "NO"}});
    // Unlike Speed, bad text gives the default and no error: "llarga" reads as 0. Numbers are
    // clamped to 0..10000, so "20000" reads as 10000 and "-5" as 0.
    rows("SentencePause", "Veltrano.ini", "Pauses", "Frase",
         {{missing, "0"},
          {"250", "250"},
          {"10000", "10000"},
          {"20000", "10000"},
          {"-5", "0"},
          {"llarga", "0"}});
    // "1.5" falls back to 600 and is not cut to 1, while a stored "0" stays 0 and does not count
    // as missing.
    rows("ParagraphPause", "Veltrano.ini", "Pauses", "Paragraf",
         {{missing, "600"}, {"0", "0"}, {"900", "900"}, {"1.5", "600"}});
    rows("ChapterPause", "Veltrano.ini", "Pauses", "Capitol",
         {{missing, "1500"}, {"3000", "3000"}, {"99999", "10000"}});
    rows("HeadingPause", "Veltrano.ini", "Pauses", "Titol",
         {{missing, "800"}, {"0", "0"}, {"x", "800"}});
    // "123456789012" is past the 32-bit range and has to survive whole; the twenty nines are past
    // the 64-bit range and read as 0.
    rows("ConvertedLength", "Veltrano.ini", "TEMPS", "Grandaria",
         {{missing, "0"},
          {"123456789012", "123456789012"},
          {"-5", "0"},
          {"molts", "0"},
          {"99999999999999999999", "0"}});
    rows("WavReport", "Veltrano.ini", "TEMPS", "WAV",
         {{missing, QString()}, {"Fet: 3 fitxers", "Fet: 3 fitxers"}});
    rows("Mp3Report", "Veltrano.ini", "TEMPS", "MP3",
         {{missing, QString()}, {"Fet: 3 fitxers", "Fet: 3 fitxers"}});
    // Lives in another file than the other settings, and reads as 0 whatever these rows store.
    rows("StreamStatus", "projectequelvo.ini", "SAPI 5.1 MIRSOLA", "STATUS",
         {{missing, "0"}, {"0", "0"}, {"3", "0"}, {"-1", "0"}, {"x", "0"}});
}

void TestSettings::declarations()
{
    QFETCH(QString, setting);
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // On a const QHash, [] gives a default entry for an unknown name; its read function is empty,
    // which the next check catches before anything calls it.
    const Declared &declared = allSettings()[setting];
    QVERIFY(declared.read);
    // Letter case is ignored for the file name only; section and key have to match exactly.
    QCOMPARE(declared.file.toLower(), file.toLower());
    QCOMPARE(declared.section, section);
    QCOMPARE(declared.key, key);

    // Another key of the same section must not stand in for this one.
    QVERIFY(
        ProfileStrings::write(file, section, QStringLiteral("altra clau"), QStringLiteral("123")));
    if (!stored.isNull())
        QVERIFY(ProfileStrings::write(file, section, key, stored));
    QCOMPARE(declared.read(), expected);

    // A value that reads back writes back to the same text, in the same place.
    if (!expected.startsWith(u'!')) {
        // Writes the value read, not the stored text: for Speed "25" the value is 10, so the file
        // has to hold "10" afterwards. Error rows are left out, as they have no value to write.
        QVERIFY(declared.write(expected));
        // The "<missing>" default tells a key that was not written from one that holds the wrong
        // text.
        QCOMPARE(ProfileStrings::read(file, section, key, QStringLiteral("<missing>")), expected);
        QCOMPARE(declared.read(), expected);
    }
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
