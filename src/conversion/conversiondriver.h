// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audioformat.h"
#include "conversion/audiotags.h"
#include "conversion/piececutting.h"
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
struct BookTiming;
class EncoderQueue;
struct PlannedFile;
class SpeakToFileJob;

// What one conversion is asked to do: the main window's text and options.
struct ConversionRequest
{
    // The whole text, exactly as the text box holds it.
    QString text;
    // Names the output folder and every file in it.
    QString voiceFileName;
    OutputFormat format = OutputFormat::Wav;
    // One file for the whole text, without a number or spoken header.
    bool singleFile = false;
    // Every chapter of book starts a new file (singleFile wins over this).
    bool splitChapters = false;
    // The folder in which the voiceFileName folder is made; empty means the
    // current directory.
    QString baseFolder;
    // Keep a file of an earlier run that the folder's manifest shows to be
    // whole and made of the same text, voice, speed, format and mode.
    bool resume = true;
    // The book the text came from, its chapters placed in `text`; empty for
    // a text that came from no document.
    BookInfo book;
    // Where the text came from: the document's path, "-" for standard input,
    // empty for a text typed or pasted in the window. With the text itself it
    // tells the folder's book from another one.
    QString source;
    // The user said yes to replacing what the folder holds of another book
    // (or files the program did not make for this one): those go to the
    // desktop trash first.
    bool replace = false;
    // Applied to the text before it is cut and spoken: the rules without a
    // language and those of rulesLanguage, or of the voice's language when
    // that is empty. The folder's manifest compares the text as spoken, so
    // a changed rule speaks again only the pieces it touches; the book
    // itself is still known by its text as shown.
    PronunciationRules rules;
    QString rulesLanguage;
    // Spoken with this voice (the first installed one when null) and speed
    // (-10..10).
    VoiceToken voice;
    int rate = 0;
    // Silence before sentences; a chapter pause where a chapter of book
    // starts.
    Pauses pauses;
    // One book over many runs, on many machines: with partCount > 0, only
    // the part-th (from 1) of partCount equal slices of the pieces is made,
    // beside the other runs' (nothing that needs the whole book is written).
    // finishOnly speaks nothing: once every piece is there, it writes what
    // needs the whole book, else it names the missing pieces.
    int part = 0;
    int partCount = 0;
    bool finishOnly = false;
    // Kilobits per second of a book in one compressed file (M4B); 0 for the
    // format's default.
    int bitrateKbps = 0;
    // Numbered files start with their spoken "Name. N." header. A book in
    // one file (M4B, Opus) never has one: its chapters are marked instead.
    bool spokenHeaders = true;
    // Timed text beside every audio file, of the same name with these
    // extensions.
    QList<SubtitleFormat> subtitles;
    // Every file brought to one loudness (see loudness.h), with its gain
    // tags; false leaves the level as the voice gives it.
    bool level = true;
};

// A piece that stayed a WAV file because the encoder gave no MP3 for it.
struct MissingMp3
{
    QString wavPath;
    QString reason; // in the user's language
};

struct ConversionResult
{
    enum class Status {
        Finished,  // every file written (some may lack their MP3, see missingMp3)
        Refused,   // bad input; nothing written
        Failed,    // stopped by an error; the files finished before it are kept
        Cancelled, // stopped by cancel(); only whole files of the asked kind are left
        // The folder holds another book's audio, or files the program did
        // not make for this book, that the conversion would replace or
        // remove: nothing was touched. Ask the user, then convert again with
        // `replace` set.
        OtherBook,
    };
    Status status = Status::Finished;
    // Finished: the completion message as stored in the settings ("Conversió
    // de fitxers acabada. He trigat: N segons"). Otherwise the error, in the
    // user's language.
    QString message;
    int seconds = 0;
    // Final paths of the audio files written, in order (for a cancelled
    // conversion: those that were whole when it stopped), kept ones included.
    QStringList files;
    // How many of them were kept from an earlier run.
    int keptFiles = 0;
    // The output folder, once known.
    QString folder;
    // Playing time of the files, in milliseconds.
    qint64 playingMs = 0;
    // Finished, Failed or Cancelled: the pieces spoken that have no MP3.
    QList<MissingMp3> missingMp3;
    // OtherBook: what the folder holds (its title, else its document's file
    // name; empty when unknown), and the files that would go to the trash.
    QString otherBook;
    QStringList filesToReplace;
    // finishOnly: the file names of the pieces that are not there, or not as
    // this request would make them (status Failed).
    QStringList missingPieces;
};

// What a conversion would take from its folder that was not made for its book.
struct FolderClaim
{
    // The folder belongs to another book (its manifest names it), whether
    // or not it holds any of its files yet.
    bool otherBook = false;
    // Its title, else its document's file name; empty when unknown.
    QString otherBookName;
    // File names in the folder that would be replaced or removed.
    QStringList files;
    bool isFree() const { return !otherBook && files.isEmpty(); }
};

// Turns a text into numbered WAV or MP3 files (or one file), for the "A wav"
// and "A MP3" buttons, the automatic mode and veltrano-convert alike. Speech
// runs on the speech thread; the driver keeps its own thread's event loop
// turning while it waits. It decides nothing about windows: it reports its progress
// through signals and returns what came of it; the caller decides what the
// user sees and hears.
class ConversionDriver : public QObject
{
    Q_OBJECT
public:
    explicit ConversionDriver(QObject *parent = nullptr);
    ~ConversionDriver() override;

    // Runs the whole conversion and returns once every file is written and,
    // for a finished one, the statistics are stored ([TEMPS] Grandaria, then
    // WAV or MP3 = the completion message). Does not throw: a refused or
    // failed conversion comes back with its message. started() comes first
    // unless the request is refused.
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

    // Every file the request makes, in order: cut at the book's chapters
    // when splitChapters asks for it. The text as spoken (the request's
    // rules applied) is what is cut; each file's offset and length place it
    // in the request's text, its spokenOffset and spokenLength in that one.
    static QList<PlannedFile> plan(const ConversionRequest &request);
    static QList<PlannedFile> plan(const ConversionRequest &request, const SpokenBook &spoken);
    // What converting the request into `folder` would replace or remove that
    // the program did not make for this book: the files of another book the
    // folder's manifest lists, and files the manifest does not list that
    // have the names of the plan's files or playlist. Touches nothing.
    static FolderClaim claimOf(const QString &folder, const ConversionRequest &request,
                               const QList<PlannedFile> &plan);
    // The question the window asks before it replaces the folder's files, in
    // the user's language.
    static QString replaceQuestion(const ConversionResult &result);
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
    // The completion report's text: the message, and which pieces have no MP3.
    static QString completionReport(const QString &message, const QList<MissingMp3> &missing);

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
    Result<void> openFolder(Run &run);
    Result<void> replaceClaimed(Run &run);
    void dropEarlierPieces(Run &run);
    Result<void> convertPiece(Run &run, qsizetype index);
    Result<QString> speakToPart(const QString &voiceId, int rate, const Pauses &pauses,
                                const QList<qsizetype> &chapterStarts, qsizetype headerLength,
                                const QString &finalPath, const QString &text,
                                const AudioTags &tags);
    void finishEncoding(Run &run);
    // A book of one file: whether the folder's one is still right (nothing
    // then to speak), and putting it together from its pieces.
    bool keepWholeBook(Run &run);
    Result<void> assembleBook(Run &run);
    // A run making a part of a book of one file keeps its pieces encoded.
    Result<void> keepPiecesEncoded(Run &run);
    // NAME.srt (and the other subtitle files asked for) of a book of one
    // file, from its pieces' sentence times and where each piece starts.
    Result<void> writeBookSubtitles(Run &run, const BookTiming &timing);
    void settleEncoderFailures(Run &run);
    // NAME.epub from the text and the pieces' MP3 files.
    Result<void> writeReadAlong(Run &run);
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
    // The piece being spoken.
    SpeakToFileJob *m_speaking = nullptr;
    EncoderQueue *m_encoder = nullptr;
    // Milliseconds of sound spoken into the last file, and where its
    // sentences and words are heard.
    qint64 m_lastPlayingMs = 0;
    RenderedAudio m_lastAudio;
};

} // namespace veltrano
