// SPDX-License-Identifier: GPL-3.0-or-later
// veltrano-convert: the conversion of the "A MP3" button, for scripts and
// servers. No window and no display needed.

#include "cli/bookbatch.h"
#include "cli/librarybook.h"
#include "cli/messagelanguage.h"
#include "cli/options.h"
#include "cli/progressline.h"
#include "cli/watchfolder.h"
#include "conversion/conversiondriver.h"
#include "conversion/conversionreport.h"
#include "conversion/piececutting.h"
#include "conversion/requestbuilder.h"
#include "documents/bookloader.h"
#include "documents/language.h"
#include "documents/pronunciation.h"
#include "documents/spellingdictionary.h"
#include "documents/textfile.h"
#include "documents/wordcheck.h"
#include "platform/settings.h"
#include "platform/stopsignals.h"
#include "platform/systemerror.h"
#include "speech/voicefinder.h"
#include "speech/voices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

using namespace veltrano;

namespace {

int fail(int code, const QString &message)
{
    std::fprintf(stderr, "veltrano-convert: %s\n", message.toLocal8Bit().constData());
    return code;
}

void print(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
}

// Whether a stop signal came: loading and planning look now and then and end
// early, and the run ends with the signal's exit code.
bool stopAsked(const StopSignals &stop)
{
    return stop.firstSignal() != 0;
}

// The input. A stop signal cuts the work short: what comes back then is
// whatever was done, and the caller looks at the signal first.
Result<LoadedText> readInput(const Options &options, const StopSignals &stop)
{
    const auto interrupted = [&stop]() { return stopAsked(stop); };
    Result<LoadedText> input = [&]() -> Result<LoadedText> {
        // Any document: EPUB, ODT, DOCX, HTML, PDF or plain text.
        if (!options.fromStdin)
            return loadBook(options.input, interrupted, options.notes);
        // Standard input is plain text, as it has always been. A terminal or
        // a pipe may keep the read waiting for ever: a stop signal then ends
        // the run where it waits, nothing having been written yet.
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return Error{QCoreApplication::translate("VeltranoConvert", "Cannot open file -")};
        const StopSignals::EndAtOnce endAtOnce;
        Result<QString> loaded = readText(in, QStringLiteral("-"));
        if (!loaded)
            return Error{loaded.error()};
        Document document;
        document.text = std::move(loaded).value();
        return prepareBook(std::move(document), interrupted);
    }();
    // The document readers give the framework's words untranslated, as the
    // window shows them; here they come in the run's language.
    const QString name = options.fromStdin ? QStringLiteral("-") : options.input;
    if (!input && input.error() == cannotOpenFile(name).message)
        return Error{
            QCoreApplication::translate("VeltranoConvert", "Cannot open file %1").arg(name)};
    if (!input || stopAsked(stop))
        return input;
    // A program or an image read as text would be spoken as hours of noise.
    if (input->binary)
        return Error{ConversionReport::notText(ConversionReport::Front::Terminal, name)};
    return input;
}

// The conversion the options ask for; --plan shows the files of this very one.
ConversionRequest requestFor(const Options &options, const QString &text, const BookInfo &book,
                             const PronunciationRules &rules)
{
    OutputChoice output;
    output.format = options.format;
    output.singleFile = options.singleFile;
    output.splitChapters = options.splitChapters;
    output.spokenHeaders = options.spokenHeaders;
    output.subtitles = options.subtitles;
    output.baseFolder = options.baseFolder;
    // The window's pauses, each replaced by the one given here.
    const PauseChoice pauses{options.sentencePause, options.paragraphPause, options.chapterPause,
                             options.headingPause};
    ConversionRequest request = buildConversionRequest(
        text, options.name, book,
        options.fromStdin ? QStringLiteral("-") : QFileInfo(options.input).absoluteFilePath(),
        output, rules, pauses);
    request.bitrateKbps = options.bitrateKbps;
    request.level = options.level;
    request.languageVoices = options.languageVoices;
    request.resume = options.resume;
    request.replace = options.replace;
    request.part = options.part;
    request.partCount = options.partCount;
    request.finishOnly = options.finish;
    return request;
}

// The rules of the run: the user's, those of --rules, then the program's own.
// A bad line is reported and skipped; a --rules file that cannot be read
// stops the run, as any file asked for and not found would.
Result<PronunciationRules> loadRules(const Options &options)
{
    for (const QString &path : options.rulesFiles) {
        // Looked at before it is opened: opening a named pipe waits for ever.
        if (Result<void> regular = checkRegularFile(path); !regular)
            return Error{regular.error()};
        // A rules file asked for that cannot be used at all (unreadable, too
        // large, not text) stops the run: its book would not sound as asked.
        PronunciationRules probe;
        if (Result<void> added = probe.addFile(path); !added)
            return Error{added.error()};
    }
    const PronunciationRules rules =
        PronunciationRules::standard(options.rulesFiles, options.defaultRules);
    for (const QString &problem : rules.problems())
        fail(ExitDone, problem);
    return rules;
}

// The language whose rules a plan applies: that of the voice a conversion
// would speak with (none when no voice can be had).
QString planLanguage(const Options &options, const QString &bookLanguage)
{
    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return QString();
    if (options.voice) {
        const std::optional<VoiceToken> token = findVoice(*voices, *options.voice);
        return token ? token->language : QString();
    }
    const QString stored = Settings::read(settings::Voice).valueOr(QString());
    if (!bookLanguage.isEmpty()) {
        if (const std::optional<VoiceToken> token = voiceForLanguage(*voices, bookLanguage, stored))
            return token->language;
    }
    if (options.useStoredVoice()) {
        for (const VoiceToken &token : *voices) {
            if (token.description == stored)
                return token.language;
        }
    }
    return voices->value(0).language;
}

int printPlan(const Options &options, const QString &text, const BookInfo &book,
              const PronunciationRules &rules, const StopSignals &stop)
{
    QString problem = ConversionDriver::nameProblem(options.name);
    if (!problem.isEmpty())
        return fail(ExitUsage, problem);
    ConversionRequest request = requestFor(options, text, book, rules);
    request.rulesLanguage = planLanguage(options, book.language);
    const QList<PlannedFile> plan = ConversionDriver::plan(request);
    if (stopAsked(stop))
        return StopSignals::exitCodeFor(stop.firstSignal());
    problem = ConversionDriver::pathProblem(options.baseFolder, options.name, plan);
    if (!problem.isEmpty())
        return fail(ExitUsage, problem);
    const QDir folder(QDir(options.baseFolder).filePath(options.name));
    for (const OutputFile &file : ConversionDriver::outputFiles(request, plan)) {
        if (stopAsked(stop))
            return StopSignals::exitCodeFor(stop.firstSignal());
        print(folder.filePath(file.name) + u'\t' + QString::number(file.offset) + u'\t' +
              QString::number(file.length));
    }
    return ExitDone;
}

// --list-chapters: a line per chapter, numbered as --chapters counts them.
int listChapters(const QString &text, const BookInfo &book)
{
    for (qsizetype i = 0; i < book.chapters.size(); ++i) {
        const Chapter &chapter = book.chapters[i];
        const qsizetype end =
            i + 1 < book.chapters.size() ? book.chapters[i + 1].offset : text.size();
        QString title = chapter.title;
        title.replace(u'\t', u' ');
        print(QString::number(i + 1) + u'\t' + chapter.kind + u'\t' +
              QString::number(end - chapter.offset) + u'\t' + title);
    }
    return ExitDone;
}

// --check: the words to check, in the language the conversion would speak.
int printWordsToCheck(const Options &options, const QString &text, const BookInfo &book,
                      const PronunciationRules &rules)
{
    QString language = planLanguage(options, book.language);
    if (language.isEmpty())
        language = book.language;
    const std::unique_ptr<SpellingDictionary> dictionary =
        SpellingDictionary::forLanguage(language);
    if (!dictionary)
        fail(ExitDone, QCoreApplication::translate(
                           "VeltranoConvert", "no dictionary of the language \"%1\" is installed: "
                                              "words it does not know are not listed.")
                           .arg(language));
    for (const WordToCheck &word : wordsToCheck(text, language, rules, dictionary.get()))
        print(word.word + u'\t' + QString::number(word.count) + u'\t' +
              WordToCheck::kindName(word.kind) + u'\t' + word.context);
    return ExitDone;
}

// The voice and speed asked for, else the ones the main window stored last;
// without --voice, a book that declares its language is read by a voice of
// that language. Returns an exit code when the run cannot go on.
std::optional<int> chooseVoice(const QList<VoiceToken> &voices, const Options &options,
                               const QString &bookLanguage, ConversionRequest &request)
{
    request.voice = voices.value(0);
    request.rate = 0;
    if (options.voice) {
        const std::optional<VoiceToken> token = findVoice(voices, *options.voice);
        if (!token)
            return fail(ExitUsage, QCoreApplication::translate(
                                       "VeltranoConvert", "no voice \"%1\" (see --list-voices).")
                                       .arg(*options.voice));
        request.voice = *token;
    }
    if (options.dialogueVoice) {
        const std::optional<VoiceToken> token = findVoice(voices, *options.dialogueVoice);
        if (!token)
            return fail(ExitUsage,
                        QCoreApplication::translate("VeltranoConvert",
                                                    "no dialogue voice \"%1\" (see --list-voices).")
                            .arg(*options.dialogueVoice));
        request.dialogueVoice = *token;
    }
    if (options.rate)
        request.rate = std::clamp(*options.rate, -10, 10);
    if (options.useStoredVoice()) {
        const QString stored = Settings::read(settings::Voice).valueOr(QString());
        for (const VoiceToken &token : voices) {
            if (token.description == stored) {
                request.voice = token;
                break;
            }
        }
        const Result<int> speed = Settings::read(settings::Speed);
        if (speed)
            request.rate = std::clamp(*speed, -10, 10);
        else
            fail(ExitDone,
                 QCoreApplication::translate("VeltranoConvert", "ignoring the stored speed: %1")
                     .arg(speed.error()));
    }
    if (!options.voice && !bookLanguage.isEmpty()) {
        // The window's voice when it speaks the language, else the one last
        // chosen there for it.
        QString remembered = Settings::read(settings::Voice).valueOr(QString());
        const std::optional<VoiceToken> stored = findVoice(voices, remembered);
        if (!stored || primaryLanguage(stored->language) != primaryLanguage(bookLanguage)) {
            if (const QString last = Settings::languageVoice(primaryLanguage(bookLanguage));
                !last.isEmpty())
                remembered = last;
        }
        if (const std::optional<VoiceToken> token =
                voiceForLanguage(voices, bookLanguage, remembered))
            request.voice = *token;
        else
            fail(ExitDone,
                 ConversionReport::noVoiceForLanguage(ConversionReport::Front::Terminal,
                                                      bookLanguage, request.voice.description));
    }
    return std::nullopt;
}

int convert(const ConversionRequest &request, StopSignals &stop)
{
    ConversionDriver driver;
    // A signal that came before the conversion began is seen at its first turn
    // of the event loop and cancels it at once.
    QObject::connect(&stop, &StopSignals::received, &driver, &ConversionDriver::cancel);
    std::optional<ProgressLine> progress;
    if (ProgressLine::wanted()) {
        progress.emplace(request.text.size());
        QObject::connect(&driver, &ConversionDriver::pieceStarted, &driver,
                         [&progress](int index, int count, qsizetype offset, qsizetype) {
                             progress->pieceStarted(index, count, offset);
                         });
        QObject::connect(&driver, &ConversionDriver::pieceKept, &driver,
                         [&progress](int, int, qsizetype, qsizetype characterCount) {
                             progress->pieceKept(characterCount);
                         });
    }
    const ConversionResult result = driver.convert(request);
    if (progress)
        progress->finish();

    switch (result.status) {
    case ConversionResult::Status::Cancelled:
        fail(ExitDone, ConversionReport::cancelled(ConversionReport::Front::Terminal, result));
        return stop.firstSignal() != 0 ? StopSignals::exitCodeFor(stop.firstSignal())
                                       : ExitSpeechOrOutput;
    case ConversionResult::Status::Refused:
        return fail(ExitUsage, result.message);
    case ConversionResult::Status::OtherBook:
        return fail(ExitUsage, ConversionReport::otherBookRefusal(result));
    case ConversionResult::Status::Failed:
        if (!result.missingPieces.isEmpty())
            return fail(ExitMissingPieces, result.message);
        return fail(ExitSpeechOrOutput, ConversionReport::failed(result));
    case ConversionResult::Status::Finished:
        break;
    }
    // The stored message stays as the settings have always held it; the
    // terminal gets it in the run's language.
    print(
        ConversionReport::finishedLine(request, result, qEnvironmentVariableIsSet("SLURM_JOB_ID")));
    return result.missingMp3.isEmpty() ? ExitDone : ExitMissingMp3;
}

int run(Options options, StopSignals &stop)
{
    switch (options.action) {
    case Options::Action::ShowHelp:
        print(options.helpText);
        return ExitDone;
    case Options::Action::ShowVersion:
        print(QStringLiteral("veltrano-convert ") + QCoreApplication::applicationVersion());
        return ExitDone;
    default:
        break;
    }

    QString text;
    BookInfo book;
    PronunciationRules rules;
    if (options.action != Options::Action::ListVoices) {
        Result<LoadedText> input = readInput(options, stop);
        // Stopped while reading: whatever the reading made of it, the signal
        // is the answer.
        if (stopAsked(stop))
            return StopSignals::exitCodeFor(stop.firstSignal());
        if (!input)
            return fail(ExitInput, input.error());
        LoadedText loaded = std::move(input).value();
        text = std::move(loaded.text);
        book = std::move(loaded.info);
        // Without --name the book's title names the files, when it makes a
        // usable folder name.
        if (!options.nameGiven && !loaded.suggestedName.isEmpty())
            options.name = loaded.suggestedName;
        if (!options.library.isEmpty()) {
            if (const Result<void> placed = librarybook::place(options, book, text); !placed)
                return fail(ExitUsage, placed.error());
        }
        // Nothing to speak is not a conversion that worked.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }))
            return fail(ExitUsage, ConversionReport::emptyText(ConversionReport::Front::Terminal));
        if (options.action == Options::Action::ListChapters)
            return listChapters(text, book);
        // Only the chapters chosen reach the conversion, and so every format.
        if (const Result<void> chosen = options.chapters.apply(text, book.chapters); !chosen)
            return fail(ExitUsage, chosen.error());
        Result<PronunciationRules> ruleSet = loadRules(options);
        if (!ruleSet)
            return fail(ExitUsage, ruleSet.error());
        rules = std::move(ruleSet).value();
        if (options.action == Options::Action::Plan)
            return printPlan(options, text, book, rules, stop);
        if (options.action == Options::Action::Check)
            return printWordsToCheck(options, text, book, rules);
    }

    const Result<QList<VoiceToken>> voices = installedVoices();
    if (!voices)
        return fail(ExitSpeechOrOutput, voices.error());
    if (options.action == Options::Action::ListVoices) {
        for (const VoiceToken &token : *voices)
            print(token.id + u'\t' + token.language + u'\t' + token.description);
        return ExitDone;
    }
    ConversionRequest request = requestFor(options, text, book, rules);
    if (const std::optional<int> code = chooseVoice(*voices, options, book.language, request))
        return *code;
    if (stopAsked(stop))
        return StopSignals::exitCodeFor(stop.firstSignal());
    const int code = convert(request, stop);
    if (!options.library.isEmpty() && (code == ExitDone || code == ExitMissingMp3)) {
        if (const Result<void> done = librarybook::finish(options, book, request.voice); !done)
            return fail(ExitSpeechOrOutput, done.error());
    }
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTRANO_VERSION));
    installMessageTranslators(messageLanguage());

    const Result<Options> options = parseOptions(QCoreApplication::arguments());
    if (!options)
        return fail(ExitUsage, options.error());
    // SIGINT (Ctrl+C), SIGTERM and SIGHUP cancel the conversion: the folder is
    // left with whole files only, and the exit code says which signal it was.
    StopSignals stop({SIGINT, SIGTERM, SIGHUP});
    int code = ExitDone;
    try {
        if (!options->watch.isEmpty())
            code = WatchFolder(QCoreApplication::applicationFilePath(), options->bookArguments,
                               options->watch,
                               options->jobs > 0 ? options->jobs : BookBatch::processorCount())
                       .run(stop);
        else if (options->inputs.size() > 1)
            code = BookBatch(QCoreApplication::applicationFilePath(), options->bookArguments,
                             options->inputs, options->jobs)
                       .run(stop);
        else
            code = run(*options, stop);
    } catch (const std::bad_alloc &) {
        // Not an abort: whatever asked for the memory, the user gets a word.
        code = fail(ExitInput, QCoreApplication::translate(
                                   "VeltranoConvert",
                                   "not enough memory for this text; nothing more was done."));
    }
    // A plan or a list that did not reach its reader is not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int err = errno ? errno : EIO;
        const int failed = fail(
            ExitSpeechOrOutput,
            QCoreApplication::translate("VeltranoConvert", "cannot write to standard output: %1")
                .arg(systemErrorText(err)));
        return code == ExitDone ? failed : code;
    }
    return code;
}
