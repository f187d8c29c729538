// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/bookloader.h"

#include "documents/documentreader.h"
#include "documents/foldername.h"
#include "documents/language.h"
#include "documents/textcleanup.h"
#include "documents/textfile.h"

#include <utility>

namespace veltrano {

LoadedText prepareBook(Document document, const std::function<bool()> &interrupted)
{
    const auto stopped = [&interrupted] { return interrupted && interrupted(); };
    LoadedText loaded;
    if (isPlaceholderTitle(document.title))
        document.title.clear();
    document.language = primaryLanguage(document.language);
    loaded.suggestedName = folderNameFromTitle(document.title);
    // The marks are taken from the text as it was read, before any clean-up.
    loaded.book = LoadedBook(document);
    loaded.text = std::move(document.text);
    // Before the clean-up: a NUL or a run of control characters is the
    // file's, not something the joining made.
    loaded.binary = looksBinary(loaded.text);
    if (stopped())
        return loaded;
    // Cleaned where it lies: a big book is not copied once more. A heading
    // the clean-up joined to the line before loses its chapter, never the
    // book its title.
    joinHyphenatedLinesInPlace(loaded.text);
    if (stopped())
        return loaded;
    loaded.info = loaded.book.metadata();
    loaded.info.chapters = LoadedBook::findChapters(loaded.text, loaded.book.marks());
    loaded.info.passages = loaded.book.findPassages(loaded.text);
    return loaded;
}

Result<LoadedText> loadBook(const QString &path, const std::function<bool()> &interrupted,
                            Notes notes)
{
    Result<Document> read = readDocument(path, interrupted, notes);
    if (!read)
        return Error{read.error()};
    if (interrupted && interrupted()) {
        LoadedText partial;
        partial.text = std::move(read).value().text;
        return partial;
    }
    return prepareBook(std::move(read).value(), interrupted);
}

} // namespace veltrano
