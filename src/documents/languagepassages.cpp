// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/languagepassages.h"

#include "documents/language.h"

#include <algorithm>

namespace veltrano {

namespace {

bool hasWord(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

QList<LanguagePassage> otherLanguagePassages(const QList<LanguagePassage> &marks, QStringView text,
                                             const QString &bookLanguage)
{
    const QString book = primaryLanguage(bookLanguage);
    QList<LanguagePassage> passages;
    for (LanguagePassage mark : marks) {
        mark.position = std::clamp<qsizetype>(mark.position, 0, text.size());
        mark.length = std::clamp<qsizetype>(mark.length, 0, text.size() - mark.position);
        // Trimmed, so that a passage's voice starts on its first word.
        while (mark.length > 0 && text.at(mark.position).isSpace()) {
            ++mark.position;
            --mark.length;
        }
        while (mark.length > 0 && text.at(mark.position + mark.length - 1).isSpace())
            --mark.length;
        const QString language = primaryLanguage(mark.language);
        if (language.isEmpty() || language == book ||
            !hasWord(text.sliced(mark.position, mark.length)))
            continue;
        if (!passages.isEmpty()) {
            LanguagePassage &last = passages.last();
            const qsizetype lastEnd = last.position + last.length;
            if (mark.position < lastEnd)
                continue; // inside the one before: readers give the innermost apart
            if (primaryLanguage(last.language) == language &&
                !hasWord(text.sliced(lastEnd, mark.position - lastEnd))) {
                last.length = mark.position + mark.length - last.position;
                continue;
            }
        }
        passages.append(mark);
    }
    // Marks over (nearly) the whole text do not mark passages: they say the
    // book's language otherwise than the book does (a publisher's pages all
    // tagged with another language than its package), and the book's holds.
    qsizetype marked = 0;
    for (const LanguagePassage &passage : std::as_const(passages))
        marked += passage.length;
    if (marked * 10 >= text.trimmed().size() * 9)
        return {};
    return passages;
}

} // namespace veltrano
