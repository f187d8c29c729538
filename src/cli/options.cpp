// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include "conversion/audioformat.h"
#include "documents/foldername.h"
#include "platform/settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <memory>

namespace veltrano {

namespace {

// The registered formats' names, quoted, as a list in the user's language:
// "mp3", "wav" or "epub".
QString formatNames()
{
    // Quotes the names first, then sets the last one apart, because the sentence needs "or" before
    // it and commas between the others. Three names a, b and c give "a", "b" or "c" with two of
    // them joined by the comma; two names give no comma at all.
    QStringList quoted;
    for (const QString &name : AudioFormat::names())
        quoted.append(u'"' + name + u'"');
    // takeLast() must not be called on an empty list, so an empty registry is caught here and
    // yields an empty string. With one or more names, `quoted` is left holding those that come
    // before the "or".
    const QString last = quoted.isEmpty() ? QString() : quoted.takeLast();
    // Nothing is left before the last name: there was one name, returned alone with its quotes, or
    // none, returned as the empty string. Without this exit a single name would come out with a
    // dangling "or" in front of it.
    if (quoted.isEmpty())
        return last;
    // Both values go into one arg() call, which fills the two places in a single pass. Chained
    // calls would search the names already inserted for place markers as well. The translation may
    // reorder %1 and %2.
    return QCoreApplication::translate("VeltranoConvert", "%1 or %2")
        .arg(quoted.join(QStringLiteral(", ")), last);
}

// What --help says of --format: each registered format with what it makes.
QString formatHelp()
{
    // Built from the registry rather than written out, so a newly registered format shows up in
    // --help without a change here. The text is made anew at each call, in the language of the
    // translators installed at that moment.
    QStringList kinds;
    for (const OutputFormat id : AudioFormat::registered()) {
        // The format object exists just to be asked its name and description; the unique_ptr
        // destroys it at the end of each round.
        const std::unique_ptr<AudioFormat> format = AudioFormat::create(id);
        kinds.append(QCoreApplication::translate("VeltranoConvert", "\"%1\": %2")
                         .arg(format->name(), format->description()));
    }
    return QCoreApplication::translate("VeltranoConvert", "The kind of output: %1.")
        .arg(kinds.join(QStringLiteral("; ")));
}

// The folder name a book's file gives without --name: a line feed in the
// file's name is no reason to refuse the book.
QString nameOfFile(const QString &path)
{
    // An empty result means that no usable folder name could be drawn from the path. It is
    // replaced here by the same "sensenom" that standard input gets, so the caller has no empty
    // derived name to handle.
    const QString name = folderNameFromFileName(path);
    return name.isEmpty() ? QStringLiteral("sensenom") : name;
}

} // namespace

// Turns the command line into an Options value, or into the Error of the first check that fails.
// The options are declared, the arguments parsed, and then values are checked and copied in a
// fixed order, in which later steps rely on earlier ones: the batch checks need the list of books
// settled, and the format check needs --part and --finish read. --help, --version and
// --list-voices return early. Fields whose option is absent mostly keep the initial value Options
// gives them. Nothing is converted here; the disk is consulted just to resolve paths. `arguments`
// must start with the program's name, which the parser skips.
Result<Options> parseOptions(const QStringList &arguments)
{
    // The parser lives as long as this call, so whatever the caller needs from it, the help text
    // included, has to be copied into `options` before returning.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate(
            "VeltranoConvert",
            "Converts a document (EPUB, ODT, DOCX, HTML, PDF or plain text) to spoken MP3 (or "
            "WAV) files of about 10,000 characters each, in a folder named after the book.") +
        QStringLiteral("\n\n") +
        QCoreApplication::translate(
            "VeltranoConvert",
            "Exit codes:\n"
            "  0  all files written\n"
            "  1  usage error (unknown option, bad value, bad name, empty text)\n"
            "  2  the input could not be read, is damaged or encrypted, is too large or is not "
            "text\n"
            "  3  all files written, but some pieces have no MP3 (their WAV kept)\n"
            "  4  speech or output error (files finished before it are kept)\n") +
        QCoreApplication::translate(
            "VeltranoConvert",
            "  5  --finish: some pieces of the book are not there yet\n"
            "With several books, the exit code is the worst of theirs (a stop signal, then 4, "
            "2, 1, 5, 3).\n"));
    // These two are added by the parser itself and stay out of `allOptions`. Because parse() is
    // used below and not process(), they have no effect of their own: the isSet() tests after
    // parsing act on them.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // The last argument, the value's name, is what makes an option take a value. It is shown in
    // --help, and the loop that builds `valued` further down tests it to tell such options from
    // plain switches.
    const QCommandLineOption nameOption(
        QStringLiteral("name"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Name of the output folder and files (default: the "
                                    "document's title, else the file's name without extension; "
                                    "\"sensenom\" for standard input)."),
        QStringLiteral("NAME"));
    // Without a value name this is a switch: the parser refuses --wav=something as an error. It
    // sets the starting format, which --format may then replace.
    const QCommandLineOption wavOption(
        QStringLiteral("wav"),
        QCoreApplication::translate("VeltranoConvert", "Write WAV files instead of MP3."));
    const QCommandLineOption formatOption(QStringLiteral("format"), formatHelp(),
                                          QStringLiteral("FORMAT"));
    const QCommandLineOption bitrateOption(
        QStringLiteral("bitrate"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Kilobits per second of an M4B book, 16 to 320 (default 48)."),
        QStringLiteral("KBPS"));
    const QCommandLineOption noHeaderOption(
        QStringLiteral("no-header"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Numbered files start without the spoken \"Name. N.\"."));
    const QCommandLineOption noLevelOption(
        QStringLiteral("no-level"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Leave the volume as the voice gives it (by default every "
                                    "file is brought to -19 LUFS, with ReplayGain or R128 tags)."));
    const QCommandLineOption noLanguageVoicesOption(
        QStringLiteral("no-language-voices"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Read the passages a book marks in another language with the "
                                    "main voice too (by default a voice of their language reads "
                                    "them)."));
    const QCommandLineOption singleOption(
        QStringLiteral("single"),
        QCoreApplication::translate("VeltranoConvert",
                                    "One file for the whole text, without numbers."));
    // Takes a word rather than being a switch, but "chapters" is the one word accepted below. That
    // --single wins is not settled in this function: both fields are filled in as given.
    const QCommandLineOption splitOption(
        QStringLiteral("split"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "\"chapters\": every chapter of the book starts a new file (a long chapter is still "
            "cut into pieces of about 10,000 characters; --single wins over this)."),
        QStringLiteral("HOW"));
    const QCommandLineOption subtitlesOption(
        QStringLiteral("subtitles"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Subtitles beside every audio file, of the same name: any of srt, vtt (WebVTT) and "
            "lrc (lyrics, with a time per word for eSpeak NG voices), comma-separated. One cue "
            "per sentence, timed where the voice says it, showing the text as written."),
        QStringLiteral("FORMATS"));
    const QCommandLineOption outputOption(
        QStringLiteral("output-dir"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Folder in which the output folder is made (default: the "
                                    "file's folder; the current folder for standard input)."),
        QStringLiteral("DIR"));
    // The rule against --output-dir is enforced below, where standard input is refused too. The
    // parser knows nothing of options that exclude each other.
    const QCommandLineOption libraryOption(
        QStringLiteral("library"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Put the book into a library as audiobook servers read it: DIR/Author/Series/Title/ "
            "(DIR/Author/Title/ without a series; \"Unknown author\" when the document names "
            "nobody), with metadata.opf, desc.txt, reader.txt and cover.jpg beside the audio. "
            "Not with --output-dir."),
        QStringLiteral("DIR"));
    // The need for --library, and the options that cannot go with this one, are checked after
    // parsing, before the list of books is looked at.
    const QCommandLineOption watchOption(
        QStringLiteral("watch"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Watch the folder INBOX and convert each book that appears there, once it has "
            "stopped growing, into the --library (which it needs), --jobs at a time; a book "
            "converted goes to INBOX/done/, one that failed to INBOX/failed/, each with its log "
            "beside it. Runs until a stop signal, which ends it after the current pieces."),
        QStringLiteral("INBOX"));
    const QCommandLineOption voiceOption(
        QStringLiteral("voice"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Voice, by description or id as --list-voices shows them, or a language "
            "code (ca, es, en-gb) for the first voice of that language. Without it, a document "
            "that declares its language is read by a voice of that language (the one chosen "
            "last in the window when it speaks it)."),
        QStringLiteral("VOICE"));
    // The condition about the engine is not tested in this function, which stores both voices as
    // typed without looking them up.
    const QCommandLineOption dialogueVoiceOption(
        QStringLiteral("dialogue-voice"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Voice for the characters' words, taken as --voice takes one: a paragraph that "
            "opens with a dash (Catalan and Spanish; the narrator's incises between dashes "
            "excepted) and what stands in quotes (« » and “ ” in Catalan and Spanish, “ ” and "
            "\" \" in English). It must be of the main voice's engine."),
        QStringLiteral("VOICE"));
    const QCommandLineOption notesOption(
        QStringLiteral("notes"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "A document's footnotes and endnotes: \"end\" reads each at the end of its chapter, "
            "introduced by its number (the default); \"skip\" leaves them out. Their calls are "
            "never read inside the text."),
        QStringLiteral("WHERE"));
    const QCommandLineOption rateOption(
        QStringLiteral("rate"),
        QCoreApplication::translate("VeltranoConvert", "Speed from -10 to 10 (0 is normal)."),
        QStringLiteral("N"));
    // One value name for the four pause options, which are also checked together by a single loop
    // below with the same limits for all.
    const QString pauseValue = QStringLiteral("MS");
    const QCommandLineOption sentencePauseOption(
        QStringLiteral("sentence-pause"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Silence added between two sentences of a paragraph, in "
                                    "milliseconds (0 to 10000; 0 adds none)."),
        pauseValue);
    const QCommandLineOption paragraphPauseOption(
        QStringLiteral("paragraph-pause"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Silence added where a line break parts two sentences, in milliseconds."),
        pauseValue);
    const QCommandLineOption chapterPauseOption(
        QStringLiteral("chapter-pause"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Silence added before a chapter, in milliseconds (a heading "
                                    "starts one in a text without chapters)."),
        pauseValue);
    const QCommandLineOption headingPauseOption(
        QStringLiteral("heading-pause"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Silence added after a heading (a line of up to 80 characters that does not end "
            "with . ! ? : ; or , and is followed by text), in milliseconds. Without these "
            "options, the pauses chosen last in the window are used."),
        pauseValue);
    const QCommandLineOption noResumeOption(
        QStringLiteral("no-resume"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Make every file again, even those an earlier run left whole "
                                    "and unchanged."));
    const QCommandLineOption replaceOption(
        QStringLiteral("replace"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "When the output folder holds another book's audio, or files not made for this "
            "text under the names to write, move them to the trash and convert (without it the "
            "run stops and touches nothing)."));
    // The option that is read with values(), so that each file given counts. For the options read
    // with value(), the last one on the command line wins: --rate 2 --rate 5 gives 5.
    const QCommandLineOption rulesOption(
        QStringLiteral("rules"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Pronunciation rules file to apply as well (may be given more than once): one rule "
            "a line, match<TAB>replacement[<TAB>options[<TAB>language]]. The rules of "
            "$XDG_CONFIG_HOME/veltrano/pronunciation.tsv come first, then these, then the "
            "program's own for the voice's language."),
        QStringLiteral("FILE"));
    const QCommandLineOption noDefaultRulesOption(
        QStringLiteral("no-default-rules"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Leave out the program's own pronunciation rules (the "
                                    "abbreviations said in full)."));
    const QCommandLineOption listOption(
        QStringLiteral("list-voices"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "List the voices (id, language, description; tab-separated) and exit."));
    // One of three switches, with --list-chapters and --check, that choose a different action from
    // converting. Their order of precedence is set where options.action is assigned.
    const QCommandLineOption planOption(
        QStringLiteral("plan"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Speak nothing; print one line per output file: its path, the offset of its first "
            "character in the cleaned text and its length in characters (tab-separated)."));
    // Concerns the batch as a whole, so it is held back from the arguments handed to the books'
    // own runs.
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "With several books: how many are converted at once (default and most: one per "
            "processor this program may use)."),
        QStringLiteral("N"));
    // K counts from 1 and may equal N. The text is taken apart and checked after parsing.
    const QCommandLineOption partOption(
        QStringLiteral("part"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Speak and encode only the K-th of N equal slices of the book's pieces, into the "
            "book's folder, which other runs (on other machines too) may fill at the same time. "
            "--finish then completes the book."),
        QStringLiteral("K/N"));
    const QCommandLineOption finishOption(
        QStringLiteral("finish"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Speak nothing: once every piece of the book is in its folder (made by --part runs), "
            "write what needs the whole book (playlist, track totals, the one file); otherwise "
            "name the missing pieces and exit with code 5."));
    const QCommandLineOption listChaptersOption(
        QStringLiteral("list-chapters"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "List the book's chapters (number, kind, characters, title; tab-separated) and exit. "
            "The kind is what the document marks a chapter as: \"chapter\", or front and back "
            "matter such as \"titlepage\", \"copyright-page\", \"toc\" or \"index\"."));
    const QCommandLineOption chaptersOption(
        QStringLiteral("chapters"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Convert only these chapters, numbered as --list-chapters shows them: numbers and "
            "ranges, comma-separated (3-12,15; 5- runs to the last). The text before the first "
            "chapter is left out too."),
        QStringLiteral("LIST"));
    const QCommandLineOption skipChaptersOption(
        QStringLiteral("skip-chapters"),
        QCoreApplication::translate("VeltranoConvert",
                                    "Leave out these chapters (numbers and ranges, as for "
                                    "--chapters)."),
        QStringLiteral("LIST"));
    const QCommandLineOption skipMatterOption(
        QStringLiteral("skip-matter"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Leave out what the document marks as front or back matter: cover, title and "
            "copyright pages, dedication, acknowledgements, table of contents, index, "
            "bibliography, glossary, colophon, notes. A preface, prologue, epilogue or appendix "
            "is kept."));
    const QCommandLineOption checkOption(
        QStringLiteral("check"),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Speak nothing; print the words the voice may say wrongly, most frequent first "
            "(word, count, kind, first context; tab-separated): words the language's dictionary "
            "does not know (unknown), acronyms (capitals), words of letters and digits "
            "(letters-digits), numerals and symbols said as written. Words a pronunciation rule "
            "covers are not listed."));
    // Every option, declared once: what takes a value is read from here for
    // the books' own runs too.
    const QList<QCommandLineOption> allOptions{nameOption,
                                               wavOption,
                                               formatOption,
                                               bitrateOption,
                                               noHeaderOption,
                                               noLevelOption,
                                               noLanguageVoicesOption,
                                               singleOption,
                                               subtitlesOption,
                                               splitOption,
                                               notesOption,
                                               outputOption,
                                               libraryOption,
                                               watchOption,
                                               voiceOption,
                                               dialogueVoiceOption,
                                               rateOption,
                                               sentencePauseOption,
                                               paragraphPauseOption,
                                               chapterPauseOption,
                                               headingPauseOption,
                                               noResumeOption,
                                               replaceOption,
                                               rulesOption,
                                               noDefaultRulesOption,
                                               listOption,
                                               planOption,
                                               jobsOption,
                                               partOption,
                                               finishOption,
                                               listChaptersOption,
                                               chaptersOption,
                                               skipChaptersOption,
                                               skipMatterOption,
                                               checkOption};
    // The same list feeds the parser and the search for options with a value, so an option
    // declared above but missing from the list would be unknown to the parser: using it would be
    // an error.
    parser.addOptions(allOptions);
    // This serves the help text alone. The parser does not count positional arguments, so both
    // none and several get through and are judged below.
    parser.addPositionalArgument(
        QStringLiteral("FILE..."),
        QCoreApplication::translate(
            "VeltranoConvert",
            "Document to convert (EPUB, ODT, DOCX, HTML, PDF or plain text), or - for standard "
            "input (plain text). Several documents are converted each into its own folder."));

    Options options;
    // Fails on an unknown option, a missing value or a value given to a switch. parse() reports
    // this by its return value, where process() would print the message and end the program.
    if (!parser.parse(arguments))
        return Error{parser.errorText()};
    // Tested before any value is checked, so --help --rate abc still shows the help. An unknown
    // option beside --help is an error all the same, as parsing has failed by then. With both
    // --help and --version, help wins.
    if (parser.isSet(helpOption)) {
        options.action = Options::Action::ShowHelp;
        options.helpText = parser.helpText();
        return options;
    }
    if (parser.isSet(versionOption)) {
        options.action = Options::Action::ShowVersion;
        return options;
    }

    if (parser.isSet(rateOption)) {
        // Read as the stored speed is, but a number outside the range is an
        // error here rather than the nearest end.
        const QString text = parser.value(rateOption);
        // The Result has to be tested before it is dereferenced: `*rate` holds a number only when
        // the text was read as one.
        const Result<int> rate = Settings::parseInteger(text);
        // Both ends are allowed. The limits come from settings::Speed, while the message and the
        // option's help spell them out, so a change to the range has to be made in all three
        // places.
        if (!rate || *rate < settings::Speed.minimum || *rate > settings::Speed.maximum)
            return Error{QCoreApplication::translate(
                             "VeltranoConvert", "--rate takes a whole number from -10 to 10, not "
                                                "\"%1\".")
                             .arg(text)};
        options.rate = *rate;
    }
    // Pairs each option with the address of the field it fills, so one body checks all four. The
    // braced list needs all its pairs to be of one type: a fifth pause has to be stored in a field
    // of the same type as the others.
    for (const auto &[option, pause] : {std::pair{&sentencePauseOption, &options.sentencePause},
                                        std::pair{&paragraphPauseOption, &options.paragraphPause},
                                        std::pair{&chapterPauseOption, &options.chapterPause},
                                        std::pair{&headingPauseOption, &options.headingPause}}) {
        // A pause that was not given leaves its field as Options initialised it. That differs from
        // writing 0, which is a value the user may ask for.
        if (!parser.isSet(*option))
            continue;
        const QString text = parser.value(*option);
        const Result<int> ms = Settings::parseInteger(text);
        // 0 and 10000 both pass, while -1, 10001 and text that is not a whole number are refused.
        // The message takes the option's first name, so a bad --heading-pause is reported under
        // that name.
        if (!ms || *ms < 0 || *ms > 10000)
            return Error{QCoreApplication::translate(
                             "VeltranoConvert",
                             "--%1 takes a whole number of milliseconds from 0 to 10000, not "
                             "\"%2\".")
                             .arg(option->names().constFirst(), text)};
        *pause = *ms;
    }
    if (parser.isSet(splitOption)) {
        const QString how = parser.value(splitOption);
        // The comparison is exact, so "Chapters" is refused.
        if (how != QLatin1String("chapters"))
            return Error{QCoreApplication::translate("VeltranoConvert",
                                                     "--split takes \"chapters\", not \"%1\".")
                             .arg(how)};
        options.splitChapters = true;
    }
    if (parser.isSet(subtitlesOption)) {
        const QString names = parser.value(subtitlesOption);
        // An empty optional means that the list as a whole was not understood. One bad entry is
        // thus an error and is not dropped in silence, and the message quotes the full text as
        // typed.
        const std::optional<QList<SubtitleFormat>> formats = Subtitles::parseList(names);
        if (!formats)
            return Error{QCoreApplication::translate(
                             "VeltranoConvert",
                             "--subtitles takes srt, vtt or lrc, comma-separated, not \"%1\".")
                             .arg(names)};
        options.subtitles = *formats;
    }
    if (parser.isSet(notesOption)) {
        const QString where = parser.value(notesOption);
        // "skip" changes the field, "end" is accepted without touching it, and other words are
        // errors. The meaning of "end" therefore rests on the initial value of options.notes.
        if (where == QLatin1String("skip"))
            options.notes = Notes::Skipped;
        else if (where != QLatin1String("end"))
            return Error{QCoreApplication::translate("VeltranoConvert",
                                                     "--notes takes \"end\" or \"skip\", not "
                                                     "\"%1\".")
                             .arg(where)};
    }
    // Returns before the books are looked at, so --list-voices needs no input file. The options
    // checked above still count: a bad --rate is reported even here, whereas a bad --chapters is
    // not reached.
    if (parser.isSet(listOption)) {
        options.action = Options::Action::ListVoices;
        return options;
    }
    // The null pointer stands for options.chapters.chosen, which the last branch of the body
    // assigns directly. The cast is required: a bare nullptr would give the first pair another
    // type than the second, and the braced list would not compile.
    for (const auto &[option, ranges] :
         {std::pair{&chaptersOption, static_cast<QList<ChapterRange> *>(nullptr)},
          std::pair{&skipChaptersOption, &options.chapters.skipped}}) {
        if (!parser.isSet(*option))
            continue;
        // The option's name with its dashes is handed over along with the list, since one function
        // reads both options. Its error is then returned unaltered, with no prefix added here.
        Result<QList<ChapterRange>> list = ChapterSelection::parseList(
            parser.value(*option), QStringLiteral("--") + option->names().constFirst());
        if (!list)
            return Error{list.error()};
        // The list is moved out because `list` is not used again in this round. A selection that
        // was not given is never assigned, so it keeps its initial value.
        if (ranges)
            *ranges = std::move(list).value();
        else
            options.chapters.chosen = std::move(list).value();
    }
    options.chapters.skipMatter = parser.isSet(skipMatterOption);

    // Not const: --watch puts its folder in this list below, and all later steps read the list and
    // not the parser.
    QStringList positional = parser.positionalArguments();
    // These checks come before the test for an empty list, because --watch is the one case of
    // converting in which no book is named on the command line.
    if (parser.isSet(watchOption)) {
        if (!positional.isEmpty())
            return Error{QCoreApplication::translate(
                "VeltranoConvert", "--watch takes its books from its folder, not from the "
                                   "command line.")};
        if (!parser.isSet(libraryOption))
            return Error{
                QCoreApplication::translate("VeltranoConvert", "--watch needs --library DIR.")};
        if (parser.isSet(nameOption) || parser.isSet(partOption) || parser.isSet(finishOption) ||
            parser.isSet(planOption))
            return Error{QCoreApplication::translate(
                "VeltranoConvert",
                "--watch takes no --name, --part, --finish or --plan: each book is its own.")};
        // Made absolute so that it keeps its meaning if the current folder changes later. The
        // single entry put into `positional` next also passes the test for an empty list and skips
        // the checks for several books.
        options.watch = QFileInfo(parser.value(watchOption)).absoluteFilePath();
        // Stands for the books to come while the options are read.
        positional = QStringList{options.watch};
    }
    // Comes after --watch has supplied its entry. From here on the list has at least one element,
    // which positional.first() below relies on.
    if (positional.isEmpty())
        return Error{
            QCoreApplication::translate("VeltranoConvert", "no input file given (see --help).")};
    if (parser.isSet(jobsOption)) {
        const QString text = parser.value(jobsOption);
        const Result<int> jobs = Settings::parseInteger(text);
        // Just the lower bound is checked here. The number is stored as given, so it may exceed
        // the count of processors that the help speaks of.
        if (!jobs || *jobs < 1)
            return Error{QCoreApplication::translate("VeltranoConvert",
                                                     "--jobs takes a whole number from 1 up, not "
                                                     "\"%1\".")
                             .arg(text)};
        options.jobs = *jobs;
    }
    if (parser.isSet(partOption)) {
        const QString text = parser.value(partOption);
        // "3/8" becomes "3" and "8". "3" alone yields one element and "1/2/3" yields three; the
        // size test in the condition below refuses both.
        const QStringList numbers = text.split(u'/');
        // value() returns an empty string for an index that does not exist, where at() or [] would
        // be out of bounds. That lets both halves be read before the number of elements is
        // checked.
        const Result<int> part = Settings::parseInteger(numbers.value(0));
        const Result<int> count = Settings::parseInteger(numbers.value(1));
        // The two Results are tested ahead of the comparisons that dereference them, so this order
        // must stay. 1/1 and 4/4 pass; 0/4, 5/4 and 1/0 do not.
        if (numbers.size() != 2 || !part || !count || *count < 1 || *part < 1 || *part > *count)
            return Error{QCoreApplication::translate(
                             "VeltranoConvert",
                             "--part takes K/N, two whole numbers with 1 <= K <= N, not \"%1\".")
                             .arg(text)};
        // Stored as typed, counting from 1. A partCount above 0 is from here on the sign that
        // --part was given; the tests against --finish and against formats made in one run both
        // use it.
        options.part = *part;
        options.partCount = *count;
    }
    options.finish = parser.isSet(finishOption);
    if (options.finish && options.partCount > 0)
        return Error{QCoreApplication::translate("VeltranoConvert",
                                                 "--part and --finish are separate runs.")};
    // None of this applies to a single book, nor to --watch, whose list has one entry. A check
    // that should hold for those too belongs outside this block.
    if (positional.size() > 1) {
        // Each book gets its own folder and its own run: what names one
        // folder, or a book's share of one, cannot go to several.
        const auto refuse = [](const QString &what) {
            // `what` is the option as the user types it and goes untranslated into the message.
            // The Error returned converts to the function's Result, so the callers can return it
            // directly.
            return Error{QCoreApplication::translate("VeltranoConvert",
                                                     "%1 takes a single book, not several.")
                             .arg(what)};
        };
        if (parser.isSet(nameOption))
            return refuse(QStringLiteral("--name"));
        if (parser.isSet(planOption))
            return refuse(QStringLiteral("--plan"));
        if (parser.isSet(listChaptersOption))
            return refuse(QStringLiteral("--list-chapters"));
        if (parser.isSet(checkOption))
            return refuse(QStringLiteral("--check"));
        if (parser.isSet(partOption))
            return refuse(QStringLiteral("--part"));
        // Searches the whole list, so "-" is found in any position. A lone "-" does not come here
        // and is accepted as standard input.
        if (positional.contains(QStringLiteral("-")))
            return Error{QCoreApplication::translate(
                "VeltranoConvert", "standard input (-) can only be converted alone.")};
        // The same book twice would be converted twice into two folders:
        // that is a slip, not a wish. Two books that would only share a
        // folder's name get folders of their own (the batch numbers them).
        QHash<QString, QString> files;
        // Compares files and not spellings: book.epub, ./book.epub and a symbolic link to it all
        // lead to one key.
        for (const QString &path : positional) {
            const QFileInfo info(path);
            // canonicalFilePath() resolves links but returns an empty string for a file that does
            // not exist, which would make two different missing files look like one. Those are
            // compared by their cleaned absolute path instead, and a missing file is not reported
            // here.
            const QString file =
                info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
            // The message shows the second spelling, as typed, and not the resolved path.
            if (files.contains(file))
                return Error{
                    QCoreApplication::translate("VeltranoConvert",
                                                "%1 is given twice; each book is converted once.")
                        .arg(path)};
            files.insert(file, path);
        }
    }
    // The paths stay as they were typed, relative ones included; just the folder of --watch was
    // made absolute above.
    options.inputs = positional;
    // Each book's run gets the options as given: one --name=value per value
    // keeps a value that starts with "-" a value.
    QStringList valued;
    // Adds all the names of an option, since the loop below looks options up by the name that the
    // parser reports.
    for (const QCommandLineOption &option : allOptions) {
        if (!option.valueName().isEmpty())
            valued.append(option.names());
    }
    // Relative paths are the caller's, whatever folder a run starts in.
    const QStringList paths = outputOption.names() + rulesOption.names() + libraryOption.names();
    QStringList seen;
    // optionNames() lists a name once for each time it was used, while values() returns all its
    // values at once. Without `seen`, --rules a --rules b would be passed on as four arguments
    // instead of two.
    for (const QString &name : parser.optionNames()) {
        if (seen.contains(name) || jobsOption.names().contains(name))
            continue;
        seen.append(name);
        // A switch is passed on once, without "=", as the parser refuses a value for it.
        if (!valued.contains(name)) {
            options.bookArguments.append(QStringLiteral("--") + name);
            continue;
        }
        // Takes a copy, because paths are rewritten on the next lines. In the folder /books,
        // --rate -3 --rules a.tsv --jobs 2 --rules b.tsv becomes --rate=-3, --rules=/books/a.tsv
        // and --rules=/books/b.tsv. The order of the rules files is kept, which matters as their
        // order is the order they apply in.
        for (QString value : parser.values(name)) {
            if (paths.contains(name))
                value = QFileInfo(value).absoluteFilePath();
            options.bookArguments.append(QStringLiteral("--") + name + u'=' + value);
        }
    }
    // When several of these switches are given the first in this chain wins, without an error:
    // --list-chapters, then --check, then --plan.
    options.action = parser.isSet(listChaptersOption) ? Options::Action::ListChapters
                     : parser.isSet(checkOption)      ? Options::Action::Check
                     : parser.isSet(planOption)       ? Options::Action::Plan
                                                      : Options::Action::Convert;
    // With several books, this and the name and folder derived from it describe the first one;
    // `inputs` holds them all.
    options.input = positional.first();
    // True just when "-" is the sole input, as a list of several that contains it was refused
    // above.
    options.fromStdin = options.input == QLatin1String("-");
    const QFileInfo inputInfo(options.input);
    // Kept apart from the name itself, because a name drawn from the file looks no different from
    // one the user typed, and the document's title may stand in for the first but not for the
    // second.
    options.nameGiven = parser.isSet(nameOption);
    // A name given is stored as typed, with no check at this point; standard input has no file
    // name to draw on, so it gets the fixed one.
    options.name = parser.isSet(nameOption) ? parser.value(nameOption)
                   : options.fromStdin      ? QStringLiteral("sensenom")
                                            : nameOfFile(options.input);
    // Absolute in all three cases. Run in /srv, books/a.epub gives /srv/books and "-" gives /srv.
    // absolutePath() works on the text of the path, so the file need not exist.
    options.baseFolder = parser.isSet(outputOption)
                             ? QFileInfo(parser.value(outputOption)).absoluteFilePath()
                         : options.fromStdin ? QDir::currentPath()
                                             : inputInfo.absolutePath();
    // baseFolder has been filled in already and keeps its value when a library is chosen;
    // options.library is set beside it.
    if (parser.isSet(libraryOption)) {
        if (parser.isSet(outputOption))
            return Error{QCoreApplication::translate(
                "VeltranoConvert", "--library and --output-dir both choose where the book goes: "
                                   "give one of them.")};
        if (options.fromStdin)
            return Error{QCoreApplication::translate(
                "VeltranoConvert", "--library takes a document, not standard input.")};
        options.library = QFileInfo(parser.value(libraryOption)).absoluteFilePath();
    }
    // The starting choice, which --format replaces below if given: --wav --format mp3 ends up as
    // MP3, without an error.
    options.format = parser.isSet(wavOption) ? OutputFormat::Wav : OutputFormat::Mp3;
    if (parser.isSet(formatOption)) {
        const QString name = parser.value(formatOption);
        const std::optional<OutputFormat> format = AudioFormat::named(name);
        // The name is looked up in the registry that formatNames() also lists, so the message
        // names just what would be accepted.
        if (!format)
            return Error{
                QCoreApplication::translate("VeltranoConvert", "--format takes %1, not \"%2\".")
                    .arg(formatNames(), name)};
        // Has to be settled before the takesParts() test that follows, which asks the chosen
        // format whether it can be made in parts. That test also needs partCount and finish, both
        // read further up.
        options.format = *format;
    }
    // A read-along book is timed from the voice of this run.
    if (!AudioFormat::create(options.format)->takesParts() &&
        (options.partCount > 0 || options.finish))
        return Error{QCoreApplication::translate(
            "VeltranoConvert", "A read-along book (--format epub) is made in one run, without "
                               "--part or --finish.")};
    if (parser.isSet(bitrateOption)) {
        const QString text = parser.value(bitrateOption);
        const Result<int> kbps = Settings::parseInteger(text);
        // 16 and 320 both pass. The chosen format is not consulted: the number is checked and
        // stored whatever the output will be.
        if (!kbps || *kbps < 16 || *kbps > 320)
            return Error{QCoreApplication::translate(
                             "VeltranoConvert",
                             "--bitrate takes a whole number of kilobits per second from 16 to "
                             "320, not \"%1\".")
                             .arg(text)};
        options.bitrateKbps = *kbps;
    }
    // The --no-... switches are turned round here, so the fields say what is done and are true
    // when the switch is absent. The same goes for level, languageVoices, resume and defaultRules
    // below; singleFile and replace follow their switches directly.
    options.spokenHeaders = !parser.isSet(noHeaderOption);
    options.level = !parser.isSet(noLevelOption);
    options.languageVoices = !parser.isSet(noLanguageVoicesOption);
    options.singleFile = parser.isSet(singleOption);
    options.resume = !parser.isSet(noResumeOption);
    options.replace = parser.isSet(replaceOption);
    // Stored as typed; whether it is a description, an id or a language code is not decided here,
    // and neither is whether such a voice exists. Without the option the field keeps its initial
    // value, as dialogueVoice does.
    if (parser.isSet(voiceOption))
        options.voice = parser.value(voiceOption);
    if (parser.isSet(dialogueVoiceOption))
        options.dialogueVoice = parser.value(dialogueVoiceOption);
    // Reads all occurrences in the order given and makes them absolute, as was done for the same
    // paths in bookArguments. The files are not opened here, so a missing one is not noticed yet.
    for (const QString &path : parser.values(rulesOption))
        options.rulesFiles.append(QFileInfo(path).absoluteFilePath());
    options.defaultRules = !parser.isSet(noDefaultRulesOption);
    return options;
}

} // namespace veltrano
