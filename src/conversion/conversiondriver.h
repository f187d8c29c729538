// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/audiotags.h"
#include "conversion/piececutting.h"
#include "documents/document.h"
#include "platform/result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

namespace veltrano {

class Manifest;
class Mp3Encoder;
struct PlannedFile;
class SpFileStream;
class SpVoice;
struct VoiceToken;

// What one conversion is asked to do: the main window's text and options.
struct ConversionRequest
{
    // The whole text, exactly as the text box holds it.
    QString text;
    // Names the output folder and every file in it.
    QString voiceFileName;
    bool toMp3 = false;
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
};

// Turns a text into numbered WAV or MP3 files (or one file), for the "A wav"
// and "A MP3" buttons, the automatic mode and veltrano-convert alike. Runs on
// the thread that owns the voice and keeps that thread's event loop turning
// while it works. It decides nothing about windows: it reports its progress
// through signals and returns what came of it; the caller decides what the
// user sees and hears.
class ConversionDriver : public QObject
{
    Q_OBJECT
public:
    // The voice is not owned and must outlive the driver.
    explicit ConversionDriver(SpVoice *voice, QObject *parent = nullptr);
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
    // when splitChapters asks for it.
    static QList<PlannedFile> plan(const ConversionRequest &request);
    // What a player shows of plan[index]: the title of the chapter the file
    // starts in ("Chapter (2)" for a later file of it), else the name and
    // the file's number (the book's title, else the name, for one file);
    // the book's title (else the name) as album; the author; the track of
    // the plan's count; the book's language, else the voice's; the voice
    // and speed; the cover.
    static AudioTags tagsFor(const ConversionRequest &request, const QList<PlannedFile> &plan,
                             qsizetype index, const VoiceToken &voice, int rate);
    // Writes NAME.m3u8 in `folder`: the files of the plan that are there (an
    // MP3 or a WAV, the newer when both are), in the plan's order, with their
    // lengths and titles. Only the plan's names are listed, so files of an
    // earlier, longer conversion beyond it never are. With none of them there,
    // an old NAME.m3u8 is removed rather than listing nothing.
    static Result<void> writeFolderPlaylist(const QString &folder, const ConversionRequest &request,
                                            const QList<PlannedFile> &plan);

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

private:
    Result<void> speakToFile(SpFileStream &stream, const QString &finalPath, const QString &text,
                             const AudioTags &tags);
    qint64 speakAndWait(const QString &text);
    void dropEarlierPieces(Manifest &manifest, const QList<PlannedFile> &plan,
                           const QString &voiceFileName);
    void stopNow();
    void abandon(SpFileStream &stream);

    SpVoice *m_voice;
    int m_maxParallelEncoders;
    bool m_busy = false;
    std::atomic<bool> m_cancelled{false};
    bool m_speaking = false;
    Mp3Encoder *m_encoder = nullptr;
    // Milliseconds of sound spoken into the last file.
    qint64 m_lastPlayingMs = 0;
};

} // namespace veltrano
