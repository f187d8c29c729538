// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversiondriver.h"
#include "documents/documenterrors.h"
#include "i18n/coretranslator.h"
#include "platform/systemerror.h"
#include "speech/wavfilesink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cerrno>

using namespace veltrano;
using namespace Qt::StringLiterals;

// Checks the translations from two sides. The first test reads the .ts catalogues from the source
// tree, as XML and without Qt's translator, and holds every message to the same rules: finished,
// not empty, with the placeholders of its source text. The second installs one language over
// another in the running process and asks several layers for a text, which must come in the
// language installed last. QTest calls each _data slot first and then runs the slot of the same
// name once for each row. VELTRANO_SOURCE_DIR must name the root of the source tree.
class TestCoreTranslator : public QObject
{
    Q_OBJECT
private slots:
    void everyMessageTranslated_data();
    void everyMessageTranslated();
    void oneLanguageAtATime_data();
    void oneLanguageAtATime();
};

namespace {

// One <message> element. readCatalogue() fills it piece by piece as the reader reaches the parts,
// and appends it when the translation has been read.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // The type attribute of <translation>, empty when there is none; the test takes empty as
    // finished.
    QString type;
    // A plural message: its translation is one form per number.
    bool numerus = false;
};

// Reads the catalogue in one pass. Both pointers are written when the <TS> element is met, so
// neither may be null. A file that cannot be opened or parsed ends the whole run through qFatal,
// so a returned list comes from a file read to its end.
QList<Message> readCatalogue(const QString &path, QString *language, QString *sourceLanguage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"TS") {
            *language = xml.attributes().value(u"language"_s).toString();
            *sourceLanguage = xml.attributes().value(u"sourcelanguage"_s).toString();
        } else if (name == u"name") {
            // The context is named once, ahead of its messages, and is kept until the next <name>.
            context = xml.readElementText();
        } else if (name == u"message") {
            // A whole new Message, so that no text or type of the one before stays in it.
            message =
                Message{context, {}, {}, {}, xml.attributes().value(u"numerus"_s) == u"yes"_s};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            // The attributes belong to the current start tag: they must be taken before
            // readElementText() moves the reader to the end tag.
            message.type = xml.attributes().value(u"type"_s).toString();
            // Plural messages hold one <numerusform> per form.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // The message counts as complete here, so <source> has to come before <translation> in
            // the file.
            messages.append(message);
        }
    }
    // atEnd() is also true after a parse error, so without this question a broken file would pass
    // as a short one.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// The numbered placeholders as a set, so order and repetition do not count: "%1 of %2" and "%2:
// %1" both give {%1, %2}. The %n of plural messages is not matched, and a form may do without it.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(u"%\\d+"_s);
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

} // namespace

void TestCoreTranslator::everyMessageTranslated_data()
{
    // Every catalogue of both programs, in every language: the core's, the
    // window's and veltrano-convert's own.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("language");
    // The few words a language writes as English does, a name above all.
    QTest::addColumn<QStringList>("sameWords");
    const QStringList catalogues{u"src/i18n/translations/veltrano-core"_s,
                                 u"src/ui/translations/veltrano"_s,
                                 u"src/cli/translations/veltrano-convert"_s};
    // Whole source texts, with their "&" and dots, because the test looks for an exact match:
    // "Pauses" would not cover "P&auses...".
    const QStringList windowCatalan{u"Veltrano"_s, u"Text"_s, u"&Documents"_s, u"P&auses..."_s,
                                    u"Pauses"_s};
    for (const QString &catalogue : catalogues) {
        // The slash and the end of the string pick src/ui/translations/veltrano alone;
        // veltrano-core and veltrano-convert do not end this way.
        const bool window = catalogue.endsWith(u"/veltrano"_s);
        const QString name = catalogue.section(u'/', -1);
        QTest::addRow("%s Catalan", qPrintable(name))
            << catalogue << u"ca"_s << (window ? windowCatalan : QStringList());
        QTest::addRow("%s Spanish", qPrintable(name))
            << catalogue << u"es"_s << (window ? QStringList{u"Veltrano"_s} : QStringList());
        // English is the source language; only the core has a file for it,
        // for its plural forms.
        if (!window && !catalogue.endsWith(u"/veltrano-convert"_s))
            QTest::addRow("%s English", qPrintable(name)) << catalogue << u"en"_s << QStringList();
    }
}

void TestCoreTranslator::everyMessageTranslated()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, language);
    QFETCH(QStringList, sameWords);
    // For the core in Catalan this gives src/i18n/translations/veltrano-core_ca.ts below the
    // source folder.
    const QString path = QDir(qEnvironmentVariable("VELTRANO_SOURCE_DIR"))
                             .filePath(u"%1_%2.ts"_s.arg(catalogue, language));
    QString declared;
    QString sourceLanguage;
    const QList<Message> messages = readCatalogue(path, &declared, &sourceLanguage);
    // The language in the file's header must agree with the one in its name, which catches a
    // catalogue copied and not relabelled.
    QCOMPARE(declared, language);
    QCOMPARE(sourceLanguage, u"en"_s);
    // A file read as (nearly) empty is a broken one, not a finished one.
    QVERIFY(messages.size() > 40);
    for (const Message &message : messages) {
        const QString where = message.context + u": "_s + message.source;
        // An unfinished translation is left out of the program: the user
        // would get the English source text.
        QVERIFY2(message.type.isEmpty(), qPrintable(message.type + u" "_s + where));
        QVERIFY2(!message.translation.isEmpty(), qPrintable(where));
        // Equal sets refuse both a placeholder lost in translation and one the source does not
        // have.
        QVERIFY2(placeholders(message.translation) == placeholders(message.source),
                 qPrintable(where + u" -> "_s + message.translation));
        // The forms stand on lines of their own, so their joined text still has a line break
        // inside after trimming when there are two or more. Plural messages are not compared with
        // the source text.
        if (message.numerus)
            QVERIFY2(message.translation.trimmed().contains(u'\n'), qPrintable(where));
        else if (language == u"en"_s)
            QCOMPARE(message.translation, message.source);
        else if (!sameWords.contains(message.source))
            QVERIFY2(message.translation != message.source, qPrintable(where));
    }
}

// In each row the language before differs from the one asked for, so a text left over from the
// first installation shows up as a wrong one.
void TestCoreTranslator::oneLanguageAtATime_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("found");
    // One message of each layer: platform, documents, conversion, and the
    // speech with the platform's reason in it.
    QTest::addColumn<QString>("diskFull");
    QTest::addColumn<QString>("interrupted");
    QTest::addColumn<QString>("unnamed");
    // Its %1 is filled in by the test, since the folder's path is not known until it runs.
    QTest::addColumn<QString>("soundFile");
    QTest::newRow("Catalan after Spanish")
        << "es"
        << "ca" << true << "el disc és ple"
        << "La lectura del document «llibre.epub» s'ha interromput."
        << "Escriu un nom per als fitxers de veu abans de convertir. No s'ha escrit cap fitxer."
        << "No es pot crear el fitxer de so \"%1\": hi ha una carpeta amb aquest nom";
    QTest::newRow("Spanish after Catalan")
        << "ca"
        << "es" << true << "el disco está lleno"
        << "La lectura del documento «llibre.epub» se ha interrumpido."
        << "Escriba un nombre para los ficheros de voz antes de convertir. No se ha escrito "
           "ningún fichero."
        << "No se puede crear el fichero de sonido \"%1\": hay una carpeta con este nombre";
    QTest::newRow("English after Spanish")
        << "es"
        << "en" << true << "the disk is full"
        << "Reading the document “llibre.epub” was interrupted."
        << "Give the voice files a name before converting. No file has been written."
        << "Cannot create the sound file \"%1\": a folder of that name is there";
    // No catalogue: the English source texts, not the language before.
    QTest::newRow("French after Catalan")
        << "ca"
        << "fr" << false << "the disk is full"
        << "Reading the document “llibre.epub” was interrupted."
        << "Give the voice files a name before converting. No file has been written."
        << "Cannot create the sound file \"%1\": a folder of that name is there";
}

void TestCoreTranslator::oneLanguageAtATime()
{
    QFETCH(QString, before);
    QFETCH(QString, language);
    QFETCH(bool, found);
    QFETCH(QString, soundFile);
    // The first language must really be in place, or the row would not test a change of language.
    QVERIFY(installCoreTranslator(before));
    // False is the right answer for French, which has no catalogue; the checks below then expect
    // English and not Catalan.
    QCOMPARE(installCoreTranslator(language), found);
    QTEST(systemErrorText(ENOSPC), "diskFull");
    QTEST(DocumentErrors::interrupted(u"/llibres/llibre.epub"_s).message, "interrupted");
    QTEST(ConversionDriver::nameProblem(QString()), "unnamed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // An existing folder is given as the file to create, which makes the creation fail with a
    // reason of the platform inside the speech layer's message.
    const Result<std::shared_ptr<WavFileSink>> sink = WavFileSink::create(folder.path(), 22050);
    QVERIFY2(!sink, "a folder taken for a sound file");
    QCOMPARE(sink.error(), soundFile.arg(folder.path()));
}

QTEST_GUILESS_MAIN(TestCoreTranslator)
#include "tst_coretranslator.moc"
