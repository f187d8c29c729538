// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/librarybook.h"

#include "cli/options.h"
#include "conversion/audiotags.h"
#include "conversion/librarylayout.h"

#include <QCoreApplication>
#include <QDir>

namespace veltrano::librarybook {

// Settles where one book goes under --library before its conversion, and adds the files beside the
// audio afterwards. The two steps share only the options: place() stores the parent folder and the
// name there, and finish() builds the same LibraryPlace from them again, so neither may change in
// between. A refusal by place() leaves the options as they were.
Result<void> place(Options &options, const BookInfo &book, const QString &text)
{
    // options.name may already hold a name suggested by the book, so nameGiven, not the string,
    // tells whether --name was given.
    Result<LibraryPlace> found = library::placeBook(options.library, book, options.input, text,
                                                    options.nameGiven ? options.name : QString());
    if (!found)
        return Error{found.error()};
    const LibraryPlace where = *found;
    // Succeeds when the folder exists already; the book's own folder is not made here.
    if (!QDir().mkpath(where.parent))
        return Error{QCoreApplication::translate("VeltranoConvert", "cannot create the folder %1.")
                         .arg(where.parent)};
    const QStringList foreign = library::foreignSidecars(where.folder());
    if (!foreign.isEmpty() && !options.replace)
        return Error{QCoreApplication::translate(
                         "VeltranoConvert",
                         "the folder %1 holds files not made for this book (%2); nothing was "
                         "written. Give --replace to move them to the trash and convert.")
                         .arg(where.folder(), foreign.join(QStringLiteral(", ")))};
    options.baseFolder = where.parent;
    options.name = where.name;
    return {};
}

Result<void> finish(const Options &options, const BookInfo &book, const VoiceToken &voice)
{
    // The parts of a book made by several runs are finished by --finish.
    if (options.partCount > 0)
        return {};
    return library::finishBook(LibraryPlace{options.baseFolder, options.name}, book,
                               voice.isNull() ? QString() : narratorName(voice), options.replace);
}

} // namespace veltrano::librarybook
