// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace veltrano {

// Lengths and positions are counted in UTF-16 code units (QChar), as
// QString::size() counts them; a cut never falls inside a surrogate pair.

// A text longer than this is cut; a shorter or equal one is spoken whole.
inline constexpr qsizetype PieceCutThreshold = 11000;
// First and last position (counted from 1) where a piece may end with a
// sentence.
inline constexpr qsizetype PieceSearchFirst = 9500;
inline constexpr qsizetype PieceSearchLast = 10500;
// Piece length when no sentence ends in the search window.
inline constexpr qsizetype PieceDefaultLength = 10000;

struct TextPiece
{
    qsizetype offset = 0;
    qsizetype length = 0;
    bool operator==(const TextPiece &other) const = default;
};

// Length of the piece taken from the front of what remains: all of it up to
// 11000 characters; otherwise up to the end of the first sentence (as
// SentenceBreaks finds them: its full stop, question or exclamation mark and
// the closing quotes and brackets after it, not the blanks) that ends at
// positions 9500..10500, or 10000 characters when none does. It is meant
// for the text as spoken, once the pronunciation rules have said the
// abbreviations in full, so that "Sr." ends no piece.
qsizetype nextPieceLength(QStringView remaining);

// The whole text cut into pieces, in order; none for the empty text.
QList<TextPiece> cutIntoPieces(QStringView text);

// A part of a text that is not held whole (a book as spoken): the `length`
// characters from `offset`, fewer at its end.
using TextReader = std::function<QString(qsizetype offset, qsizetype length)>;

// The same for the text [from, to) of one that `read` gives: only a window
// of each piece is read at a time.
QList<TextPiece> cutIntoPieces(qsizetype from, qsizetype to, const TextReader &read);

// How many digits every piece number of a conversion of `fileCount` pieces
// has: four up to 9,999 pieces, else as many as the largest number needs, so
// that the files sort in their order by name.
int fileNumberWidth(int fileCount);

// The piece number as written in file names, "0" put in front up to `width`
// digits ("0001", "0012", "10000"; "00001" with width 5).
QString fileNumberText(int fileCounter, int width = 4);

// Spoken before each piece: the name, ". ", the number without leading zeros,
// ".", then a line feed and a carriage return.
QString spokenHeader(const QString &voiceFileName, int fileCounter);

// One output file of a conversion: its name without folder and extension,
// the spoken header (empty in single-file mode) and the part of the text
// spoken after it.
struct PlannedFile
{
    QString baseName;
    QString header;
    qsizetype offset = 0;
    qsizetype length = 0;
    // The same part in the text as spoken, once pronunciation rules have
    // replaced what they say (see ConversionDriver::plan); planConversion()
    // sets both to offset and length.
    qsizetype spokenOffset = 0;
    qsizetype spokenLength = 0;
    // The piece number in the name and the header; 0 in single-file mode.
    int number = 0;
    // The chapter (an index in the chapter starts given) in which the file's
    // first character lies; -1 before the first chapter or without chapters.
    int chapter = -1;
    // 1 for the file that holds the chapter's start, 2 for the next one that
    // starts inside the chapter, and so on; 0 when chapter is -1.
    int partOfChapter = 0;
};

// Every file a conversion writes, in order. Single-file mode: one file named
// after voiceFileName without a number or header, even for an empty text.
// chapterStarts are positions in text, in ascending order (one that is out of
// the text or not past the one before it starts no chapter). With
// splitChapters every chapter starts a new file, and the text before the
// first chapter is a file of its own; a chapter longer than the cutting
// threshold is still cut as any text is. Without it (or in single-file mode,
// which wins) the files are cut exactly as without chapters, and the
// chapters only say where each file lies.
QList<PlannedFile> planConversion(QStringView text, const QString &voiceFileName, bool singleFile,
                                  const QList<qsizetype> &chapterStarts = {},
                                  bool splitChapters = false);
// The same for a text of `size` characters that `read` gives.
QList<PlannedFile> planConversion(qsizetype size, const TextReader &read,
                                  const QString &voiceFileName, bool singleFile,
                                  const QList<qsizetype> &chapterStarts = {},
                                  bool splitChapters = false);

} // namespace veltrano
