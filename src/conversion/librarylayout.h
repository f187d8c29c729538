// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace veltrano {

// Where a book goes in a library that audiobook servers read by its folders
// (Audiobookshelf, Jellyfin, Plex, a phone's player): DIR/Author/Series/
// Title/, or DIR/Author/Title/ for a book of no series. Each name is made
// with folderNameFromTitle(); a book without an author goes under
// UnknownAuthor, one without a title under its file's name.
//
// The same book always finds the same folder, and two books never share
// one: the title folder is "Title" when it is free (absent, or naming no
// book in its manifest) or already holds this book (its manifest says so),
// else the first of "Title (2)", "Title (3)" ... that is. A free folder that
// holds files of the user's is still taken, and those files are replaced
// only after a yes, as in any output folder. Two people of one name share their author folder,
// which is what the servers make of them anyway; their books part by title.
struct LibraryPlace
{
    QString parent; // DIR/Author or DIR/Author/Series, absolute
    QString name;   // the title folder's name, which also names its files
    QString folder() const { return parent + u'/' + name; }
};

namespace library {

// The author folder of a book whose document names nobody. Not translated:
// the same book lands in the same folder whatever the user's language.
inline constexpr char UnknownAuthor[] = "Unknown author";
// The most title folders of one name tried before giving up.
inline constexpr int MostNamesakes = 99;

// The folders a book of `info` read from `documentPath` goes into under
// `root` (absolute). `taken` lists folders (absolute) that other books of
// the same run have claimed already. `source` and `text` identify the book
// as the folder's manifest does.
Result<LibraryPlace> placeOf(const QString &root, const BookInfo &info, const QString &documentPath,
                             const QString &source, const QString &text,
                             const QStringList &taken = {});

// The place of one book, as veltrano-convert --library and the window's
// library choice both find it: placeOf() with the document's absolute path
// as its source, or the title folder `name` under the book's parent
// folders when a name is given. Makes no folder.
Result<LibraryPlace> placeBook(const QString &root, const BookInfo &info,
                               const QString &documentPath, const QString &text,
                               const QString &name = {});

// After the audio: the sidecars of the book's folder (see writeSidecars).
// A book of no usable title is called by its title folder's name.
Result<void> finishBook(const LibraryPlace &place, const BookInfo &info, const QString &narrator,
                        bool replace);

// The parent folder's parts below the root: {Author} or {Author, Series}.
QStringList parentNames(const BookInfo &info);
// The title folder's first choice.
QString titleName(const BookInfo &info, const QString &documentPath);

// What a library folder holds beside the audio, by file name: metadata.opf
// (an OPF package as calibre and Audiobookshelf read it), desc.txt (the
// description), reader.txt (the narrator) and cover.jpg (the cover as a
// JPEG). Files with nothing to say are left out.
QList<std::pair<QString, QByteArray>> sidecars(const BookInfo &info, const QString &narrator);

// The sidecar names present in `folder` that the program did not write
// there (their content is not what its record says it wrote), which it
// would replace.
QStringList foreignSidecars(const QString &folder);

// Writes the sidecars into `folder`, each under a temporary name renamed
// whole, and records what it wrote. With `replace`, a foreign one goes to
// the trash first; without, the caller has asked foreignSidecars() first.
// A sidecar written before and no longer wanted (the book lost its
// description) is removed.
Result<void> writeSidecars(const QString &folder, const BookInfo &info, const QString &narrator,
                           bool replace);

} // namespace library

} // namespace veltrano
