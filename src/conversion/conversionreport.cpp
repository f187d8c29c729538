// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/conversionreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace veltrano {

// Every call names its context and text itself, as lupdate reads them.

QString ConversionReport::emptyText(Front front)
{
    // The two fronts have separate catalogue entries, so a change to one wording leaves the other
    // and its translations alone.
    return front == Front::Window
               ? QCoreApplication::translate("ConversionReport",
                                             "The text is empty: nothing to convert.")
               : QCoreApplication::translate("ConversionReport",
                                             "the text is empty: nothing to convert.");
}

QString ConversionReport::notText(Front front, const QString &path)
{
    if (front == Front::Window)
        return QCoreApplication::translate("ConversionReport",
                                           "The file %1 is not text: it holds NUL characters or "
                                           "is almost all control characters. Nothing was "
                                           "converted.")
            .arg(path);
    return QCoreApplication::translate("ConversionReport",
                                       "%1 is not a text file (it holds NUL bytes or is mostly "
                                       "control characters); nothing was converted.")
        .arg(path);
}

QString ConversionReport::notTextQuestion(const QString &path)
{
    return QCoreApplication::translate("ConversionReport",
                                       "The file %1 does not look like text: it holds NUL "
                                       "characters or is almost all control characters. Loaded, "
                                       "it would be read as noise.\n"
                                       "\n"
                                       "Load it anyway?")
        .arg(path);
}

QString ConversionReport::notTextReason()
{
    // Has no capital and no full stop because it is a reason to be put after a colon, as
    // queueRefused() does: "Atlas: not converted: it is not a text (...)".
    return QCoreApplication::translate("ConversionReport",
                                       "it is not a text (it holds NUL characters or is mostly "
                                       "control characters)");
}

QString ConversionReport::noVoiceForLanguage(Front front, const QString &language,
                                             const QString &voice)
{
    // Both values go in through one arg() call, which replaces the markers in a single pass: a
    // "%2" inside the language name would stay as it is and not be taken for the voice's place.
    if (front == Front::Window)
        return QCoreApplication::translate("ConversionReport",
                                           "The document is in “%1”, but no installed voice "
                                           "speaks that language: %2 reads it.")
            .arg(language, voice);
    return QCoreApplication::translate("ConversionReport",
                                       "the book is in \"%1\", but no installed voice speaks it; "
                                       "reading with %2.")
        .arg(language, voice);
}

QString ConversionReport::voiceForLanguage(const QString &language, const QString &voice)
{
    return QCoreApplication::translate("ConversionReport",
                                       "The document is in “%1”: the voice %2 reads it.")
        .arg(language, voice);
}

QString ConversionReport::replaceQuestion(const ConversionResult &result)
{
    // A known book title wins over the list of files. Without one, at most three names are shown:
    // a, b, c, d become "a, b, c, ...", while exactly three get no dots.
    if (!result.otherBook.isEmpty())
        return QCoreApplication::translate("ConversionReport",
                                           "The folder %1 holds the audiobook of “%2”. Replace "
                                           "it?\n\nIts files will go to the trash.")
            .arg(result.folder, result.otherBook);
    // A few names tell the user what it is; the trash keeps them all.
    return QCoreApplication::translate("ConversionReport",
                                       "The folder %1 holds files that are not of this text (%2). "
                                       "Replace them?\n\nThey will go to the trash.")
        .arg(result.folder,
             result.filesToReplace.mid(0, 3).join(QStringLiteral(", ")) +
                 (result.filesToReplace.size() > 3 ? QStringLiteral(", ...") : QString()));
}

QString ConversionReport::otherBookRefusal(const ConversionResult &result)
{
    // Three cases, tested from the least known to the most: neither a title nor files, files only,
    // and a title. Unlike replaceQuestion(), the second names every file, as a terminal has room
    // for a long line.
    QString what;
    if (result.otherBook.isEmpty() && result.filesToReplace.isEmpty())
        // Claimed by a book without a name that has no file there yet.
        what = QCoreApplication::translate(
                   "ConversionReport",
                   "the folder %1 is another text's audiobook; nothing was written.")
                   .arg(result.folder);
    else if (result.otherBook.isEmpty())
        what = QCoreApplication::translate("ConversionReport",
                                           "the folder %1 holds files not made for this text "
                                           "(%2); nothing was written.")
                   .arg(result.folder, result.filesToReplace.join(QStringLiteral(", ")));
    else
        what = QCoreApplication::translate(
                   "ConversionReport",
                   "the folder %1 holds the audiobook of \"%2\"; nothing was written.")
                   .arg(result.folder, result.otherBook);
    // The way out is the same for all three cases, so it is added once, as a second sentence after
    // the one chosen above.
    return what + u' ' +
           QCoreApplication::translate("ConversionReport",
                                       "Choose another --name or --output-dir, or give --replace "
                                       "to move its files to the trash and convert.");
}

QString ConversionReport::cancelled(Front front, const ConversionResult &result)
{
    // The count goes in before the folder here, so a percent sign in the folder's name is not
    // searched again. The window shows the folder with the platform's separators; the terminal
    // line keeps it as the result has it.
    if (front == Front::Window)
        return QCoreApplication::translate("ConversionReport",
                                           "Conversion cancelled. Files written: %1.\n"
                                           "Folder: %2")
            .arg(result.files.size())
            .arg(QDir::toNativeSeparators(result.folder));
    return QCoreApplication::translate("ConversionReport", "cancelled; whole files left in %1: %2.")
        .arg(result.folder)
        .arg(result.files.size());
}

QString ConversionReport::failed(const ConversionResult &result)
{
    // The message is used as it came. The list follows only if there are pieces without MP3, so a
    // failure before any such piece gives the bare message.
    return withMissingMp3(result.message, result.missingMp3);
}

// The playing time is rounded to the nearest second before duration() formats it: 61499 ms gives
// 61 and "1:01", 61500 ms gives 62 and "1:02". The two translated texts both use %1, which is no
// clash because each is filled in before they are joined. The pieces without MP3 come last, after
// the folder and the counts.
QString ConversionReport::finished(const ConversionResult &result)
{
    // The message stored in the settings stays as it always was, in
    // Catalan; the user gets it in the interface's language.
    return withMissingMp3(
        QCoreApplication::translate("ConversionReport",
                                    "File conversion finished. Time taken: %1 seconds")
                .arg(result.seconds) +
            QStringLiteral("\n\n") +
            QCoreApplication::translate("ConversionReport", "Folder: %1\n"
                                                            "Files: %2\n"
                                                            "Total playing time: %3")
                .arg(QDir::toNativeSeparators(result.folder))
                .arg(result.files.size())
                .arg(duration((result.playingMs + 500) / 1000)),
        result.missingMp3);
}

QString ConversionReport::finishedLine(const ConversionRequest &request,
                                       const ConversionResult &result, bool inJobLog)
{
    // The part is tested first, so a run that has both a partCount and finishOnly gets the wording
    // with the part. Part 2 of 5 of "Atlas" in 40 seconds gives "Atlas, part 2/5: files converted.
    // It took 40 seconds."
    QString done;
    if (request.partCount > 0) {
        // A batch job's log holds many runs (or one run among many logs):
        // the line says which book, and which part of it.
        done = QCoreApplication::translate("ConversionReport",
                                           "%1, part %2/%3: files converted. It took %4 seconds.")
                   .arg(request.voiceFileName)
                   .arg(request.part)
                   .arg(request.partCount)
                   .arg(result.seconds);
    } else if (request.finishOnly || inJobLog) {
        // The whole book is reported here, so there is no part to give, but the name is still
        // needed to tell the lines of a log apart.
        done = QCoreApplication::translate("ConversionReport",
                                           "%1: files converted. It took %2 seconds.")
                   .arg(request.voiceFileName)
                   .arg(result.seconds);
    } else {
        // A single conversion outside a job log: the user knows which book it was, and the name is
        // left out.
        done =
            QCoreApplication::translate("ConversionReport", "Files converted. It took %1 seconds.")
                .arg(result.seconds);
    }
    // The result is more than one line when some pieces have no MP3, whichever wording was chosen.
    return withMissingMp3(done, result.missingMp3);
}

QString ConversionReport::withMissingMp3(const QString &message, const QList<MissingMp3> &missing)
{
    // An empty list returns the message untouched, which lets failed(), finished() and
    // finishedLine() call this without testing first.
    if (missing.isEmpty())
        return message;
    // One line per reason, so a missing encoder gives one line, not one per piece.
    QStringList reasons;
    // Runs parallel to `reasons`: files[i] holds the names for reasons[i]. Both must grow
    // together, or the loop that writes the report would pair names with the wrong reason.
    QList<QStringList> files;
    for (const MissingMp3 &piece : missing) {
        // Reasons are compared by their exact text and keep the order in which they first appear.
        // If 01.wav and 03.wav have reason A and 02.wav has reason B, the report has "A: 01.wav,
        // 03.wav" and then "B: 02.wav".
        qsizetype index = reasons.indexOf(piece.reason);
        if (index < 0) {
            index = reasons.size();
            reasons.append(piece.reason);
            files.append(QStringList());
        }
        // Only the file's name is kept, without its folder, to keep the lines short.
        files[index].append(QFileInfo(piece.wavPath).fileName());
    }
    QString report = message + QStringLiteral("\n\n") +
                     QCoreApplication::translate("ConversionReport",
                                                 "These files have no MP3 and are kept as WAV:");
    // Each line brings its own newline in front, so the report does not end with one and can go
    // straight into a box or a log.
    for (qsizetype i = 0; i < reasons.size(); ++i)
        report += QStringLiteral("\n") + reasons[i] + QStringLiteral(": ") +
                  files[i].join(QStringLiteral(", "));
    return report;
}

QString ConversionReport::duration(qint64 seconds)
{
    // A negative time is shown as "0:00"; without this the divisions below would give negative
    // parts.
    seconds = qMax<qint64>(0, seconds);
    // Hours appear only from 3600 seconds on, and then the minutes wrap at 60 and get two digits:
    // 3723 gives 1, 62 % 60 = 2 and 3, so "1:02:03".
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Under an hour the minutes have no leading zero, but the seconds do: 245 gives "4:05", and
    // 3599 gives "59:59".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ConversionReport::queueLine(const QString &name, const ConversionResult &result)
{
    switch (result.status) {
    case ConversionResult::Status::Finished: {
        const QString folder = QDir::toNativeSeparators(result.folder);
        // translate() itself replaces %n with the number of files and picks the plural form for
        // it, so only the name and the folder are left for arg().
        if (result.missingMp3.isEmpty())
            return QCoreApplication::translate("ConversionReport",
                                               "%1: converted into %2, %n file(s)", nullptr,
                                               int(result.files.size()))
                .arg(name, folder);
        return QCoreApplication::translate("ConversionReport",
                                           "%1: converted into %2, but some pieces have no MP3")
            .arg(name, folder);
    }
    case ConversionResult::Status::Cancelled:
        return queueCancelled(name);
    // Any status other than finished or cancelled counts as a refusal and is worded below from the
    // result's message.
    default:
        break;
    }
    // Only the first line of the message is taken, to keep one line per book in the queue's list:
    // "Disk full\nFree some space" gives "Disk full". An empty message leaves nothing after the
    // colon.
    return queueRefused(name, result.message.section(u'\n', 0, 0));
}

QString ConversionReport::queueCancelled(const QString &name)
{
    return QCoreApplication::translate("ConversionReport", "%1: cancelled").arg(name);
}

QString ConversionReport::queueRefused(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("ConversionReport", "%1: not converted: %2")
        .arg(name, reason);
}

QString ConversionReport::queueHeading()
{
    return QCoreApplication::translate("ConversionReport", "Books of the queue:");
}

QString ConversionReport::batchLine(const QString &name, const QString &folder,
                                    BatchOutcome outcome, int exitCode)
{
    // A book that could not be read ahead, but was by its run, went where
    // its run chose: its folder is not known here.
    const bool known = !folder.isEmpty();
    // The switch names every outcome and has no default, so a compiler that checks enum switches
    // can point out a new one. Failed leaves it for the return at the end, the only text that uses
    // exitCode.
    switch (outcome) {
    case BatchOutcome::Converted:
        return known ? QCoreApplication::translate("ConversionReport", "%1: converted into %2")
                           .arg(name, folder)
                     : QCoreApplication::translate("ConversionReport", "%1: converted").arg(name);
    // The 3 is written in the translated texts and not taken from exitCode, so a change of that
    // code means changing both texts and their translations.
    case BatchOutcome::ConvertedWithoutSomeMp3:
        return known ? QCoreApplication::translate("ConversionReport",
                                                   "%1: converted into %2, but some pieces have "
                                                   "no MP3 (exit code 3)")
                           .arg(name, folder)
                     : QCoreApplication::translate("ConversionReport",
                                                   "%1: converted, but some pieces have no MP3 "
                                                   "(exit code 3)")
                           .arg(name);
    case BatchOutcome::Stopped:
        return QCoreApplication::translate("ConversionReport", "%1: not converted (stopped)")
            .arg(name);
    case BatchOutcome::Failed:
        break;
    }
    return QCoreApplication::translate("ConversionReport", "%1: failed (exit code %2)")
        .arg(name)
        .arg(exitCode);
}

QString ConversionReport::batchSummary(const QStringList &notConverted, int count)
{
    // The first number is the length of the list of names, and `count` is the number of all books:
    // A and C out of 5 give "2 of 5 books not converted in full: A, C".
    return QCoreApplication::translate("ConversionReport",
                                       "%1 of %2 books not converted in full: %3")
        .arg(notConverted.size())
        .arg(count)
        .arg(notConverted.join(QStringLiteral(", ")));
}

QString ConversionReport::terminalProgress(int index, int count, int percent,
                                           std::optional<qint64> secondsLeft)
{
    // The index counts from 0 and is shown from 1. In "%3%" the last sign stays as it is, since
    // arg() only replaces a percent sign followed by a digit: index 0 of 12 at 40 gives "piece 1
    // of 12, 40%".
    QString line = QCoreApplication::translate("ConversionReport", "piece %1 of %2, %3%")
                       .arg(index + 1)
                       .arg(count)
                       .arg(percent);
    // Tests whether there is an estimate, not its value, so an estimate of 0 still shows "about
    // 0:00 left". Minutes are not turned into hours as duration() does: 3725 seconds give "62:05".
    if (secondsLeft)
        line += QCoreApplication::translate("ConversionReport", ", about %1:%2 left")
                    .arg(*secondsLeft / 60)
                    .arg(*secondsLeft % 60, 2, 10, QLatin1Char('0'));
    return line;
}

QString ConversionReport::converting(const QString &name)
{
    return QCoreApplication::translate("ConversionReport", "Converting “%1”").arg(name);
}

QString ConversionReport::piece(int index, int count)
{
    // The index counts from 0, as in terminalProgress(), so the caller must not add 1 itself.
    return QCoreApplication::translate("ConversionReport", "Piece %1 of %2")
        .arg(index + 1)
        .arg(count);
}

QString ConversionReport::assembling(int done, int total)
{
    // `done` is a count and is shown as given, with nothing added, unlike the index in piece().
    return QCoreApplication::translate("ConversionReport",
                                       "Last step: assembling the book (piece %1 of %2)")
        .arg(done)
        .arg(total);
}

QString ConversionReport::writing(const QString &fileName)
{
    return QCoreApplication::translate("ConversionReport", "Writing: %1").arg(fileName);
}

QString ConversionReport::waiting(const QStringList &names)
{
    return QCoreApplication::translate("ConversionReport", "Waiting: %1")
        .arg(names.join(QStringLiteral(", ")));
}

QString ConversionReport::doneHeading()
{
    return QCoreApplication::translate("ConversionReport", "Done:");
}

QString ConversionReport::elapsed(qint64 seconds, std::optional<qint64> secondsLeft)
{
    // Both times go through duration(), so from an hour on they show hours, which the terminal's
    // line does not: 3725 seconds give "1:02:05" here.
    QString text =
        QCoreApplication::translate("ConversionReport", "Time: %1").arg(duration(seconds));
    if (secondsLeft)
        text += QCoreApplication::translate("ConversionReport", ", about %1 left")
                    .arg(duration(*secondsLeft));
    return text;
}

QString ConversionReport::percentDone(qsizetype percent)
{
    // The second percent sign is followed by a space and so is plain text to arg(): 40 gives "40%
    // done". A translation must keep the marker and the sign apart in the same way.
    return QCoreApplication::translate("ConversionReport", "%1% done").arg(percent);
}

QString ConversionReport::over()
{
    return QCoreApplication::translate("ConversionReport", "The conversion is over.");
}

QString ConversionReport::cancelling()
{
    return QCoreApplication::translate("ConversionReport", "Cancelling…");
}

} // namespace veltrano
