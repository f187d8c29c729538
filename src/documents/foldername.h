// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace veltrano {

// The longest name folderNameFromTitle() gives, in characters and in UTF-8
// bytes: the numbered files, the playlist and their temporary names must
// still fit in a filesystem's 255 bytes.
inline constexpr qsizetype FolderNameMaxCharacters = 100;
inline constexpr qsizetype FolderNameMaxBytes = 150;

// A document's title made into a name for the output folder and its files:
// no "/" or control characters, and none of the characters that the
// filesystems of phones and players (FAT, exFAT) refuse (\ : * ? " < > |);
// blanks collapsed, no blanks, dots or dashes at either end, cut at a word
// boundary when too long. Letters of every language are kept. Empty when
// nothing usable is left; the caller then falls back to the file's name.
QString folderNameFromTitle(const QString &title);

// The name a file's own name gives its output folder when nothing else
// names it: the name without folder and last extension ("novel.la.txt"
// gives "novel.la"). A name with control characters in it (a line feed a
// script put there) has each run of them made one blank and is trimmed;
// any other name is kept as the user wrote it. Empty when nothing is left.
QString folderNameFromFileName(const QString &path);
// The name a book of a run gets when the books before it in the same run,
// in the same place, already took `taken`: `name` itself when it is free,
// else "name (2)", "name (3)" ... the first number free. Names compare
// without letter case, as they would on a phone's or player's card; the
// name is shortened, where needed, so that with its number it still keeps
// the lengths above. Several books of one title thus never share a folder,
// and the same books given in the same order get the same folders again.
QString distinctFolderName(const QString &name, const QStringList &taken);

// Whether a title is one a program gives a document nobody named: empty,
// "Untitled" and its kin in the program's languages, "Microsoft Word -
// x.docx", "Enscript Output", a bare file name with a document's extension,
// or the name of the program itself ("LibreOffice", "Writer").
bool isPlaceholderTitle(const QString &title);

} // namespace veltrano
