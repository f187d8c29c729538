// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <limits>

namespace veltrano {

// The settings files, in the user's configuration folder (see ProfileStrings;
// file names compare without letter case, so "Veltrano.ini" and
// "veltrano.ini" are one file).
inline constexpr char SettingsFile[] = "Veltrano.ini";
// Written with STATUS=0 at the end of every speech stream, for other programs.
inline constexpr char StatusFile[] = "projectequelvo.ini";
// Lists of paths: a file of their own in UTF-8 (see Settings::read of a
// list), since a profile string keeps only 49 characters of a value and
// Windows-1252 of a path's letters.
inline constexpr char ListsFile[] = "veltrano-llistes.ini";

enum class InterfaceLanguage { Catalan, Spanish, English };

// What a read makes of a stored text that is no value of the setting's type.
enum class BadValue {
    Default, // it reads as the default value
    Error,   // it reads as an error ("'x' is not a valid integer value")
};

// One stored value: where it lives, its type, its default, for whole numbers
// its range (a number outside it reads as the nearest end), and what becomes
// of a text that is no value. A missing file, section or key reads as the
// default. Read and written only through Settings.
template <typename T> struct Setting
{
    const char *file;
    const char *section;
    const char *key;
    T defaultValue;
    T minimum = {};
    T maximum = {};
    BadValue badValue = BadValue::Default;
};

// Every stored value of the program. The keys and values are the ones the
// settings files have always held, in Catalan.
namespace settings {

// The voice chosen last in the main window, by its description; compared
// exactly. Read at the window's start and by veltrano-convert, written when
// the window closes.
inline const Setting<QString> Voice{SettingsFile, "SINTETITZADOR", "Sintetitzador", QString()};

// The voice of the characters' words in the window (aloud and in its
// conversions), by its
// description as Voice; empty: none (one voice reads everything).
inline const Setting<QString> DialogueVoice{"veltrano.ini", "Dialegs", "Veu", QString()};

// The interface language: "Catala", "Castella" or "Angles" (the Catalan
// names without accents, as the first two have always been written); any
// other text is Catalan. When nothing is stored the window follows the
// system's language (see isStored).
inline const Setting<InterfaceLanguage> Language{"veltrano.ini", "Idioma", "Idioma",
                                                 InterfaceLanguage::Catalan};

// The reading speed, -10..10, written as a plain number. Read as the runtime
// library's StrToInt reads: optional sign, decimal digits, within 32 bits
// ("007" is 7); any other text is an error, which stops the window's
// restoring and makes veltrano-convert keep the engine's normal speed.
inline const Setting<int> Speed{"veltrano.ini", "Velocitat", "velocitat", 0, -10, 10,
                                BadValue::Error};

// One file for the whole text: "SÍ" or "NO"; only exactly "SÍ" is on.
inline const Setting<bool> SingleFile{"veltrano.ini", "Fitxers", "Un unic Fitxer", false};

// Numbered files start without their spoken "Name. N.": "SÍ" or "NO", as
// SingleFile.
inline const Setting<bool> NoSpokenHeader{"veltrano.ini", "Fitxers", "Sense capcalera", false};

// Every chapter of a book starts a new file: "SÍ" or "NO", as SingleFile.
inline const Setting<bool> ChapterFiles{"veltrano.ini", "Fitxers", "Un fitxer per capitol", false};

// Every book brought to one loudness: "SÍ" or "NO", as SingleFile, but on
// unless it says "NO".
inline const Setting<bool> LevelVolume{"veltrano.ini", "Fitxers", "Anivellar volum", true};

// A book's passages in another language read by a voice of that language:
// on unless it says "NO".
inline const Setting<bool> LanguageVoices{"veltrano.ini", "Fitxers", "Veus per idioma", true};

// Subtitles of each kind beside every audio file: "SÍ" or "NO", as SingleFile.
inline const Setting<bool> SrtSubtitles{"veltrano.ini", "Fitxers", "Subtitols SRT", false};
inline const Setting<bool> VttSubtitles{"veltrano.ini", "Fitxers", "Subtitols WebVTT", false};
inline const Setting<bool> LrcSubtitles{"veltrano.ini", "Fitxers", "Subtitols LRC", false};

// The silence added before a sentence, in milliseconds (0..10000; a number
// outside reads as the nearest end, other text as the default): within a
// paragraph, after a line break, at a chapter's start, after a heading. The
// defaults are those of speech's Pauses.
inline const Setting<int> SentencePause{"veltrano.ini", "Pauses", "Frase", 0, 0, 10000};
inline const Setting<int> ParagraphPause{"veltrano.ini", "Pauses", "Paragraf", 600, 0, 10000};
inline const Setting<int> ChapterPause{"veltrano.ini", "Pauses", "Capitol", 1500, 0, 10000};
inline const Setting<int> HeadingPause{"veltrano.ini", "Pauses", "Titol", 800, 0, 10000};

// Where the window's conversions put their files: 0 beside the book (in
// the folder of the document opened last), 1 in OutputFolder, 2 in the
// library LibraryFolder, each book in Author/Series/Title/ with its
// sidecars. The folders are whole paths, so they live in ListsFile, as a
// list of one.
inline const Setting<int> OutputPlace{"veltrano.ini", "Sortida", "Lloc", 0, 0, 2};
inline const Setting<QStringList> OutputFolder{ListsFile, "Sortida", "Carpeta", QStringList()};
inline const Setting<QStringList> LibraryFolder{ListsFile, "Sortida", "Biblioteca", QStringList()};
// Kilobits per second of a book in one M4B or Opus file, 16..320 as
// veltrano-convert's --bitrate; 0 (or any number below 16) for the
// format's default.
inline const Setting<int> OutputBitrate{"veltrano.ini", "Sortida", "Kbps", 0, 0, 320};

// The last conversion, written when it finishes: the length of the converted
// text in characters, then the completion message under "WAV" or "MP3".
inline const Setting<qint64> ConvertedLength{
    SettingsFile,     "TEMPS", "Grandaria", 0, 0, std::numeric_limits<qint64>::max(),
    BadValue::Default};
inline const Setting<QString> WavReport{SettingsFile, "TEMPS", "WAV", QString()};
inline const Setting<QString> Mp3Report{SettingsFile, "TEMPS", "MP3", QString()};

// The main window's place when it last closed: the top-left corner of its
// frame and the size of its inside, in pixels, and whether it was maximised
// (then the place is the one it goes back to). Read only when the width is
// stored; a stored place is fitted to the screen it opens on.
inline const Setting<int> WindowLeft{"veltrano.ini", "Finestra", "Esquerra", 0, -1000000, 1000000};
inline const Setting<int> WindowTop{"veltrano.ini", "Finestra", "Dalt", 0, -1000000, 1000000};
inline const Setting<int> WindowWidth{"veltrano.ini", "Finestra", "Amplada", 0, 0, 1000000};
inline const Setting<int> WindowHeight{"veltrano.ini", "Finestra", "Alcada", 0, 0, 1000000};
inline const Setting<bool> WindowMaximized{"veltrano.ini", "Finestra", "Maximitzada", false};

// The documents opened last, most recent first, as whole absolute paths.
inline const Setting<QStringList> RecentFiles{ListsFile, "Recents", "Fitxers", QStringList()};

// 0 after the end of every speech stream, for other programs that watch it.
inline const Setting<int> StreamStatus{StatusFile, "SAPI 5.1 MIRSOLA", "STATUS", 0, 0, 0};

} // namespace settings

// The one accessor for stored values, over ProfileStrings.
class Settings
{
public:
    template <typename T> static Result<T> read(const Setting<T> &setting)
    {
        return fromText(setting, readText(setting.file, setting.section, setting.key,
                                          toText(setting.defaultValue)));
    }
    // Replaces the one key and keeps the rest of the file.
    template <typename T> static Result<void> write(const Setting<T> &setting, const T &value)
    {
        return writeText(setting.file, setting.section, setting.key, toText(value));
    }

    // A list of paths lives outside the profile strings, in ListsFile: an
    // INI file in UTF-8 with no length limit, written whole each time.
    static Result<QStringList> read(const Setting<QStringList> &setting);
    static Result<void> write(const Setting<QStringList> &setting, const QStringList &value);

    // The voice last chosen for a language, by the language's primary code
    // ("ca", "en"): its description, as Voice holds it, or empty. A passage
    // in that language, and a document that declares it, are read with it.
    static QString languageVoice(const QString &language);
    static Result<void> writeLanguageVoice(const QString &language, const QString &description);

    // Whether the file holds the key at all (an empty value counts as held).
    template <typename T> static bool isStored(const Setting<T> &setting)
    {
        return isStored(setting.file, setting.section, setting.key);
    }

    // A whole number as StrToInt reads it (optional sign, decimal digits,
    // within 32 bits), or the error "'text' is not a valid integer value".
    static Result<int> parseInteger(const QString &text);

    // The stored text of a value, and the value of a stored text.
    static QString toText(const QString &value) { return value; }
    static QString toText(int value) { return QString::number(value); }
    static QString toText(qint64 value) { return QString::number(value); }
    static QString toText(bool value);
    static QString toText(InterfaceLanguage value);
    static Result<QString> fromText(const Setting<QString> &setting, const QString &text);
    static Result<int> fromText(const Setting<int> &setting, const QString &text);
    static Result<qint64> fromText(const Setting<qint64> &setting, const QString &text);
    static Result<bool> fromText(const Setting<bool> &setting, const QString &text);
    static Result<InterfaceLanguage> fromText(const Setting<InterfaceLanguage> &setting,
                                              const QString &text);

private:
    static bool isStored(const char *file, const char *section, const char *key);
    static QString readText(const char *file, const char *section, const char *key,
                            const QString &defaultText);
    static Result<void> writeText(const char *file, const char *section, const char *key,
                                  const QString &text);
};

} // namespace veltrano
