// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversiondriver.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace veltrano {

// Words every message about a conversion, for the window and for
// veltrano-convert, in the user's language (the core catalogue, context
// "ConversionReport"). The two front ends say some things differently (a box
// has room for lines a terminal gives in one): those messages take the front
// they are for.
class ConversionReport
{
public:
    enum class Front {
        Window,
        Terminal,
    };

    // Nothing to speak: the text is empty or only spaces.
    static QString emptyText(Front front);

    // A file that is not text (NUL characters, or almost all control
    // characters), refused for conversion.
    static QString notText(Front front, const QString &path);
    // The window's question before it loads such a file for reading.
    static QString notTextQuestion(const QString &path);
    // Why a book of the window's queue was not converted.
    static QString notTextReason();

    // The document's language has no installed voice: `voice` reads it.
    static QString noVoiceForLanguage(Front front, const QString &language, const QString &voice);
    // The voice of the document's language that now reads it (the window's
    // status bar).
    static QString voiceForLanguage(const QString &language, const QString &voice);

    // The folder holds another book's audio or files not made for this one
    // (status OtherBook): the window's question before it replaces them, and
    // the terminal's refusal, which says how to go on.
    static QString replaceQuestion(const ConversionResult &result);
    static QString otherBookRefusal(const ConversionResult &result);

    // Stopped by the user: how many whole files are left, and where.
    static QString cancelled(Front front, const ConversionResult &result);
    // A failed conversion: its message and the pieces without their MP3.
    static QString failed(const ConversionResult &result);
    // A finished one: the window's box says where the files are, how many
    // and how long they play; the terminal's line names the book in a batch
    // job's log (`inJobLog`), and the part of a book made in parts.
    static QString finished(const ConversionResult &result);
    static QString finishedLine(const ConversionRequest &request, const ConversionResult &result,
                                bool inJobLog);
    // `message`, and which pieces have no MP3, one line per reason.
    static QString withMissingMp3(const QString &message, const QList<MissingMp3> &missing);

    // A length of time as the window shows it: "4:05", "1:02:03".
    static QString duration(qint64 seconds);

    // --- the window's queue of books ---
    static QString queueLine(const QString &name, const ConversionResult &result);
    static QString queueCancelled(const QString &name);
    static QString queueRefused(const QString &name, const QString &reason);
    // Above the lines of the books, once the queue is over.
    static QString queueHeading();

    // --- veltrano-convert's books in one run ---
    // How one book's run ended: converted (with all its MP3 or not),
    // stopped by a signal, or failed with an exit code.
    enum class BatchOutcome {
        Converted,
        ConvertedWithoutSomeMp3,
        Stopped,
        Failed,
    };
    // `folder` is empty when the book's folder is not known.
    static QString batchLine(const QString &name, const QString &folder, BatchOutcome outcome,
                             int exitCode);
    static QString batchSummary(const QStringList &notConverted, int count);

    // --- progress ---
    // The terminal's line while a piece is spoken; secondsLeft once the
    // pace is known.
    static QString terminalProgress(int index, int count, int percent,
                                    std::optional<qint64> secondsLeft);
    // The working window's lines.
    static QString converting(const QString &name);
    static QString piece(int index, int count);
    static QString assembling(int done, int total);
    static QString writing(const QString &fileName);
    static QString waiting(const QStringList &names);
    static QString doneHeading();
    static QString elapsed(qint64 seconds, std::optional<qint64> secondsLeft);
    static QString percentDone(qsizetype percent);
    static QString over();
    static QString cancelling();
};

} // namespace veltrano
