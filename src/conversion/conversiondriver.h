// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "conversion/conversionrequest.h"
#include "conversion/piececutting.h"
#include "conversion/piecespeaker.h"
#include "conversion/subtitles.h"
#include "documents/document.h"
#include "documents/pronunciation.h"
#include "platform/result.h"
#include "speech/pauses.h"
#include "speech/speaktofile.h"
#include "speech/voicetoken.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

namespace veltrano {

class Manifest;
struct BookWork;
class EncoderQueue;
struct PlannedFile;

// A file a conversion leaves in its folder: its name there, and the stretch
// of the request's text it holds.
struct OutputFile
{
    QString name;
    qsizetype offset = 0;
    qsizetype length = 0;
};

// Turns a text into the files of one output format (see AudioFormat), for
// the window's conversion buttons, the automatic mode and veltrano-convert
// alike: it works out the plan (ConversionPlan), opens the book's folder
// (OutputFolder), speaks each piece (PieceSpeaker) and hands it to the
// format, then lets the format finish the book. Speech runs on the speech
// thread; the driver keeps its own thread's event loop turning while it
// waits. It decides nothing about windows: it reports its progress through
// signals and returns what came of it; the caller decides what the user
// sees and hears.
class ConversionDriver : public QObject
{
    Q_OBJECT
public:
    explicit ConversionDriver(QObject *parent = nullptr);
    ~ConversionDriver() override;

    // Runs the whole conversion and returns once every file is written and,
    // for a finished one, the statistics are stored ([TEMPS] Grandaria, then
    // the format's report setting = the completion message). Does not
    // throw: a refused or failed conversion comes back with its message.
    // started() comes first unless the request is refused.
    ConversionResult convert(const ConversionRequest &request);

    // At most this many encoders run at once (default: one per processor).
    void setMaxParallelEncoders(int count);

    bool isRunning() const { return m_busy; }

    // Why voiceFileName cannot name the output (empty, "/", control
    // characters, "." or ".."), in the user's language; empty when it can.
    static QString nameProblem(const QString &voiceFileName);
    // Why the files of `plan` cannot be made in baseFolder/voiceFileName: a
    // folder or file name, or a whole path, longer than the filesystem takes.
    // Empty when they all fit. Touches nothing.
    static QString pathProblem(const QString &baseFolder, const QString &voiceFileName,
                               const QList<PlannedFile> &plan);

    // Every piece the request makes, in order (see ConversionPlan::files()):
    // cut at the book's chapters when splitChapters or the format asks for
    // it. The text as spoken (the request's rules applied) is what is cut;
    // each piece's offset and length place it in the request's text, its
    // spokenOffset and spokenLength in that one.
    static QList<PlannedFile> plan(const ConversionRequest &request);
    static QList<PlannedFile> plan(const ConversionRequest &request, const SpokenBook &spoken);
    // What the user finds in the folder once the plan is made: each piece's
    // file, or the one file of a book that has one, with the stretch of the
    // request's text it holds.
    static QList<OutputFile> outputFiles(const ConversionRequest &request,
                                         const QList<PlannedFile> &plan);
    // What converting the request into `folder` would replace or remove that
    // the program did not make for this book: the files of another book the
    // folder's manifest lists, and files the manifest does not list that
    // have the names of the plan's files or playlist. Touches nothing.
    static FolderClaim claimOf(const QString &folder, const ConversionRequest &request,
                               const QList<PlannedFile> &plan);
    // What a player shows of plan[index]: the title of the chapter the file
    // starts in ("Chapter (2)" for a later file of it), else the name and
    // the file's number (the book's title, else the name, for one file);
    // the book's title (else the name) as album; the author; the track of
    // the plan's count; the book's language, else the voice's; the voice
    // and speed; the cover.
    static AudioTags tagsFor(const ConversionRequest &request, const QList<PlannedFile> &plan,
                             qsizetype index, const VoiceToken &voice, int rate);
    // Writes NAME.m3u8 in `folder`: the files made (or kept) for the plan,
    // made[i] the final path of plan[i]'s file or empty when it has none, in
    // the plan's order, with their lengths and titles. Files of an earlier
    // text or a longer run are never listed. With none made, an old
    // NAME.m3u8 is removed rather than listing nothing.
    // playlistName, when given, names the list in place of NAME.
    static Result<void> writeFolderPlaylist(const QString &folder, const ConversionRequest &request,
                                            const QList<PlannedFile> &plan, const QStringList &made,
                                            const QString &playlistName = QString());

    // Rounded half to even: 500 ms gives 0 s, 1500 ms gives 2 s, 2500 ms 2 s.
    static int roundedSeconds(quint32 elapsedMs);
    static QString completionMessage(int seconds);

public slots:
    // Stops the running conversion within a second: the engine stops in the
    // middle of its piece, running encoders are ended, and convert() returns
    // Cancelled. Safe to call from any thread; does nothing when idle.
    void cancel();

signals:
    // The request was taken; nothing is written yet.
    void started();
    // Piece index counts from 0; count is the number of files of the
    // conversion. characterOffset/characterCount place the piece in the text.
    void pieceStarted(int index, int count, qsizetype characterOffset, qsizetype characterCount);
    void pieceFinished(int index, int count, qsizetype characterOffset, qsizetype characterCount);
    // The piece's file of an earlier run is still right and is kept: nothing
    // is spoken for it in this run (pieceFinished follows).
    void pieceKept(int index, int count, qsizetype characterOffset, qsizetype characterCount);
    // After each piece: characters of the text spoken so far, and in all.
    void charactersDone(qsizetype done, qsizetype total);
    // The final path of the file now being written.
    void writing(const QString &path);
    // A book of one file is being put together from its spoken pieces:
    // `done` of `total` pieces are in.
    void assembling(int done, int total);

private:
    struct Run;
    bool refuse(Run &run);
    // The format, the speech thread and the encoder queue of the run.
    Result<void> startRun(Run &run);
    Result<void> convertPiece(Run &run, qsizetype index);
    void finishEncoding(Run &run);
    // A book of one file: whether the folder's one is still right (nothing
    // then to speak).
    bool keepWholeBook(Run &run);
    // A run making a part of a book of one file keeps its pieces encoded.
    Result<void> keepPiecesEncoded(Run &run);
    void settleEncoderFailures(Run &run);
    // What the format's finishing step works with.
    BookWork bookWork(Run &run);
    // Removes the pieces a book was made of, once it is whole.
    void dropPieces(Run &run);
    void listFolder(Run &run, Result<void> &done);
    void collectResult(Run &run, const Result<void> &done);
    // The length and time of a finished conversion, kept in the settings.
    void recordFinished(Run &run, quint32 startTicks);
    void stopNow();

    int m_maxParallelEncoders;
    bool m_busy = false;
    std::atomic<bool> m_cancelled{false};
    PieceSpeaker m_speaker;
    EncoderQueue *m_encoder = nullptr;
};

} // namespace veltrano
