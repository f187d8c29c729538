// veltrano-convert: the conversion of the "A MP3" button, for scripts and
// servers. No window and no display needed.

#include "consolehost.h"
#include "conversiondriver.h"
#include "piececutting.h"
#include "profilestrings.h"
#include "progressline.h"
#include "spvoice.h"
#include "textcleanup.h"
#include "textfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

using namespace veltrano;

namespace {

enum ExitCode {
    ExitDone = 0,
    ExitUsage = 1,
    ExitInput = 2,
    ExitMissingMp3 = 3,
    ExitSpeechOrOutput = 4,
};

const char ExitCodeHelp[] = "Exit codes:\n"
                            "  0  all files written\n"
                            "  1  usage error (unknown option, bad value, bad name)\n"
                            "  2  the input could not be read\n"
                            "  3  all files written, but some pieces have no MP3 (their WAV kept)\n"
                            "  4  speech or output error (files finished before it are kept)\n";

int fail(int code, const QString &message)
{
    std::fprintf(stderr, "veltrano-convert: %s\n", message.toLocal8Bit().constData());
    return code;
}

void print(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
}

std::optional<VoiceToken> findVoice(const QList<VoiceToken> &voices, const QString &name)
{
    for (const VoiceToken &voice : voices) {
        if (voice.description.compare(name, Qt::CaseInsensitive) == 0 ||
            voice.id.compare(name, Qt::CaseInsensitive) == 0)
            return voice;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts a text file to spoken MP3 (or WAV) files of about 10,000 "
                       "characters each, in a folder named after the book.\n\n") +
        QString::fromLatin1(ExitCodeHelp));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption nameOption(
        QStringLiteral("name"),
        QStringLiteral("Name of the output folder and files (default: the file's name without "
                       "extension; \"sensenom\" for standard input)."),
        QStringLiteral("NAME"));
    const QCommandLineOption wavOption(QStringLiteral("wav"),
                                       QStringLiteral("Write WAV files instead of MP3."));
    const QCommandLineOption singleOption(
        QStringLiteral("single"), QStringLiteral("One file for the whole text, without numbers."));
    const QCommandLineOption outputOption(
        QStringLiteral("output-dir"),
        QStringLiteral("Folder in which the output folder is made (default: the file's folder; "
                       "the current folder for standard input)."),
        QStringLiteral("DIR"));
    const QCommandLineOption voiceOption(
        QStringLiteral("voice"),
        QStringLiteral("Voice, by description or id as --list-voices shows them."),
        QStringLiteral("VOICE"));
    const QCommandLineOption rateOption(QStringLiteral("rate"),
                                        QStringLiteral("Speed from -10 to 10 (0 is normal)."),
                                        QStringLiteral("N"));
    const QCommandLineOption listOption(QStringLiteral("list-voices"),
                                        QStringLiteral("List the voices (id, language, "
                                                       "description; tab-separated) and exit."));
    const QCommandLineOption planOption(
        QStringLiteral("plan"),
        QStringLiteral("Speak nothing; print one line per output file: its path, the offset of "
                       "its first character in the cleaned text and its length in characters "
                       "(tab-separated)."));
    parser.addOptions({nameOption, wavOption, singleOption, outputOption, voiceOption, rateOption,
                       listOption, planOption});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Text file to convert, or - for standard input."));

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(ExitUsage, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(parser.helpText());
        return ExitDone;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(QStringLiteral("veltrano-convert ") + QCoreApplication::applicationVersion());
        return ExitDone;
    }

    std::optional<int> rate;
    if (parser.isSet(rateOption)) {
        bool ok = false;
        const int value = parser.value(rateOption).toInt(&ok);
        if (!ok || value < -10 || value > 10)
            return fail(ExitUsage, QStringLiteral("--rate takes a whole number from -10 to 10, "
                                                  "not \"%1\".")
                                       .arg(parser.value(rateOption)));
        rate = value;
    }

    std::unique_ptr<SpVoice> voice;
    auto connectVoice = [&voice]() -> bool {
        try {
            voice = std::make_unique<SpVoice>();
            return true;
        } catch (const std::exception &error) {
            fail(ExitSpeechOrOutput, QString::fromUtf8(error.what()));
            return false;
        }
    };

    if (parser.isSet(listOption)) {
        if (!connectVoice())
            return ExitSpeechOrOutput;
        for (const VoiceToken &token : voice->GetVoices())
            print(token.id + u'\t' + token.language + u'\t' + token.description);
        return ExitDone;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(ExitUsage, positional.isEmpty()
                                   ? QStringLiteral("no input file given (see --help).")
                                   : QStringLiteral("one input file at a time (see --help)."));
    const QString input = positional.first();
    const bool fromStdin = input == QLatin1String("-");

    QString text;
    if (fromStdin) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return fail(ExitInput, QStringLiteral("Cannot open file -"));
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return fail(ExitInput, QStringLiteral("Cannot open file -"));
        text = decodeText(bytes);
    } else {
        try {
            text = loadTextFile(input);
        } catch (const TextFileError &error) {
            return fail(ExitInput, QString::fromUtf8(error.what()));
        }
    }
    text = JoinHyphenatedLines(text);

    const QFileInfo inputInfo(input);
    const QString name = parser.isSet(nameOption) ? parser.value(nameOption)
                         : fromStdin              ? QStringLiteral("sensenom")
                                                  : inputInfo.completeBaseName();
    const QString baseFolder = parser.isSet(outputOption)
                                   ? QFileInfo(parser.value(outputOption)).absoluteFilePath()
                                   : (fromStdin ? QDir::currentPath() : inputInfo.absolutePath());
    const bool toMp3 = !parser.isSet(wavOption);
    const bool singleFile = parser.isSet(singleOption);

    if (parser.isSet(planOption)) {
        const QString problem = ConversionDriver::nameProblem(name);
        if (!problem.isEmpty())
            return fail(ExitUsage, problem);
        const QDir folder(QDir(baseFolder).filePath(name));
        const QString extension = toMp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
        for (const PlannedFile &file : planConversion(text, name, singleFile))
            print(folder.filePath(file.baseName + extension) + u'\t' +
                  QString::number(file.offset) + u'\t' + QString::number(file.length));
        return ExitDone;
    }

    if (!connectVoice())
        return ExitSpeechOrOutput;
    try {
        const QList<VoiceToken> voices = voice->GetVoices();
        if (parser.isSet(voiceOption)) {
            const std::optional<VoiceToken> token = findVoice(voices, parser.value(voiceOption));
            if (!token)
                return fail(ExitUsage, QStringLiteral("no voice \"%1\" (see --list-voices).")
                                           .arg(parser.value(voiceOption)));
            voice->setVoice(*token);
        }
        if (rate)
            voice->setRate(*rate);
        if (!parser.isSet(voiceOption) && !rate) {
            // The voice and speed the main window stored last.
            const QString stored = ProfileStrings::read(QString::fromLatin1(SettingsFile),
                                                        QStringLiteral("SINTETITZADOR"),
                                                        QStringLiteral("Sintetitzador"), QString());
            for (const VoiceToken &token : voices) {
                if (token.description == stored) {
                    voice->setVoice(token);
                    break;
                }
            }
            const QString storedRate =
                ProfileStrings::read(QString::fromLatin1(SettingsFile), QStringLiteral("Velocitat"),
                                     QStringLiteral("velocitat"), QStringLiteral("0"));
            bool ok = false;
            const int value = storedRate.toInt(&ok);
            if (ok)
                voice->setRate(value);
            else
                fail(ExitDone, QStringLiteral("ignoring the stored speed \"%1\".").arg(storedRate));
        }
    } catch (const std::exception &error) {
        return fail(ExitSpeechOrOutput, QString::fromUtf8(error.what()));
    }

    ConsoleHost host;
    ConversionDriver driver(voice.get(), &host);
    std::optional<ProgressLine> progress;
    if (ProgressLine::wanted()) {
        progress.emplace(text.size());
        QObject::connect(&driver, &ConversionDriver::pieceStarted, &app,
                         [&progress](int index, int count, qsizetype offset, qsizetype) {
                             progress->pieceStarted(index, count, offset);
                         });
    }
    ConversionRequest request;
    request.text = text;
    request.voiceFileName = name;
    request.toMp3 = toMp3;
    request.singleFile = singleFile;
    request.baseFolder = baseFolder;
    const ConversionResult result = driver.ConvertToAudio(request);
    if (progress)
        progress->finish();

    switch (result.status) {
    case ConversionResult::Status::Refused:
        return ExitUsage;
    case ConversionResult::Status::Failed:
        return ExitSpeechOrOutput;
    case ConversionResult::Status::Finished:
        break;
    }
    return result.missingMp3.isEmpty() ? ExitDone : ExitMissingMp3;
}
