// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/chapterselection.h"

#include "documents/chapterkinds.h"

#include <QCoreApplication>

#include <limits>

namespace veltrano {

namespace {

// A chapter number: digits only, from 1.
std::optional<int> number(QStringView text)
{
    // Nine digits at most always fit an int, so toInt() cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int value = text.toInt();
    // Zero is refused, which leaves 0 free to mean an open end in ChapterRange::last.
    return value >= 1 ? std::optional<int>(value) : std::nullopt;
}

bool inRanges(const QList<ChapterRange> &ranges, int n)
{
    for (const ChapterRange &range : ranges) {
        // "5-" is held as first 5, last 0, and takes in every number from 5 on.
        if (n >= range.first && (range.last == 0 || n <= range.last))
            return true;
    }
    return false;
}

} // namespace

// Checks only how the list is written; whether the chapters exist is for kept() to say. Ranges may
// overlap, repeat or come in any order, since they are only asked whether a number lies in them.
// `option` is the name shown in the messages.
Result<QList<ChapterRange>> ChapterSelection::parseList(QStringView list, const QString &option)
{
    const auto bad = [&](QStringView item) {
        return Error{QCoreApplication::translate(
                         "ChapterSelection",
                         "%1 takes chapter numbers from 1 and ranges such as 3-12 or 5-, "
                         "comma-separated; \"%2\" is not one.")
                         .arg(option, item.toString())};
    };
    if (list.trimmed().isEmpty())
        return Error{QCoreApplication::translate("ChapterSelection",
                                                 "%1 needs a list of chapters, such as 3-12,15.")
                         .arg(option)};
    QList<ChapterRange> ranges;
    // Empty items are kept by the split and then refused, so "3,,5" is an error rather than 3 and
    // 5.
    for (QStringView item : list.split(u',')) {
        item = item.trimmed();
        const qsizetype dash = item.indexOf(u'-');
        if (dash < 0) {
            const std::optional<int> n = number(item);
            if (!n)
                return bad(item);
            ranges.append({*n, *n});
            continue;
        }
        const std::optional<int> first = number(item.left(dash).trimmed());
        const QStringView rest = item.mid(dash + 1).trimmed();
        // Nothing after the dash is an open end, but nothing before it is an error: "5-" is taken
        // and "-5" is not. In "3-5-7" the rest is "5-7", which is no number.
        const std::optional<int> last = rest.isEmpty() ? std::optional<int>(0) : number(rest);
        if (!first || !last)
            return bad(item);
        if (*last != 0 && *last < *first)
            return Error{QCoreApplication::translate(
                             "ChapterSelection",
                             "%1: the range \"%2\" runs backwards; write the lower number first.")
                             .arg(option, item.toString())};
        ranges.append({*first, *last});
    }
    return ranges;
}

// Gives one flag for each chapter, in the order of `chapters`; chapter n of the lists is index n -
// 1.
Result<QList<bool>> ChapterSelection::kept(const QList<Chapter> &chapters) const
{
    const int count = int(chapters.size());
    if (count == 0) {
        // Numbers cannot be met without chapters, but skipping matter alone simply finds nothing
        // to skip and gives an empty list.
        if (chosen || !skipped.isEmpty())
            return Error{QCoreApplication::translate("ChapterSelection",
                                                     "This text has no chapters to choose from.")};
        return QList<bool>();
    }
    // The highest number asked for names a chapter.
    int highest = 0;
    for (const QList<ChapterRange> *ranges : {chosen ? &*chosen : nullptr, &skipped}) {
        if (!ranges)
            continue;
        // An open range has 0 as its last, so its first number decides: "12-" in a book of 10
        // chapters is refused.
        for (const ChapterRange &range : *ranges)
            highest = std::max({highest, range.first, range.last});
    }
    if (highest > count)
        return Error{
            count == 1
                ? QCoreApplication::translate("ChapterSelection",
                                              "There is no chapter %1: the book has one chapter.")
                      .arg(highest)
                : QCoreApplication::translate("ChapterSelection",
                                              "There is no chapter %1: the book has %2 chapters.")
                      .arg(highest)
                      .arg(count)};
    QList<bool> keep;
    keep.reserve(count);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        // Leaving out wins over choosing: with 1-5 chosen and 3 skipped, chapters 1, 2, 4 and 5
        // stay. A chapter chosen by number still goes if it is matter and `skipMatter` is set.
        bool k = !chosen || inRanges(*chosen, n);
        if (inRanges(skipped, n))
            k = false;
        if (skipMatter && chapterkinds::isMatter(chapters[i].kind))
            k = false;
        keep.append(k);
        any = any || k;
    }
    if (!any)
        return Error{QCoreApplication::translate("ChapterSelection",
                                                 "The chapters chosen leave nothing to convert.")};
    return keep;
}

Result<void> ChapterSelection::apply(QString &text, QList<Chapter> &chapters) const
{
    if (isEmpty())
        return {};
    // Decided before anything is changed, so an error leaves the text and chapters as they were.
    const Result<QList<bool>> keep = kept(chapters);
    if (!keep)
        return Error{keep.error()};
    // kept() succeeds without chapters when only matter is to be skipped; first() below needs at
    // least one.
    if (chapters.isEmpty())
        return {};
    QString made;
    made.reserve(text.size());
    QList<Chapter> placed;
    // Text before the first chapter has no number to choose it by, so it stays only when chapters
    // are left out rather than chosen.
    if (!chosen)
        made += QStringView(text).left(chapters.first().offset);
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        if (!keep->at(i))
            continue;
        const qsizetype from = std::min(chapters[i].offset, text.size());
        const qsizetype to =
            i + 1 < chapters.size() ? std::min(chapters[i + 1].offset, text.size()) : text.size();
        Chapter chapter = chapters[i];
        // The new offset is the length made so far, so it is taken before the text is added. With
        // chapters at 0, 100 and 250 and the second dropped, the third moves to 100.
        chapter.offset = made.size();
        placed.append(chapter);
        made += QStringView(text).mid(from, to - from);
    }
    // The loop reads from `text` through views, so it is replaced only once everything has been
    // copied.
    text = std::move(made);
    chapters = std::move(placed);
    return {};
}

Result<void> ChapterSelection::apply(LoadedText &loaded) const
{
    if (isEmpty())
        return {};
    // Cuts the text and moves the chapters together; on an error `loaded` is still untouched.
    Result<void> done = apply(loaded.text, loaded.info.chapters);
    if (!done)
        return done;
    // What is kept of the book is what is spoken of it now.
    BookInfo &info = loaded.info;
    // Asks the book as loaded, before it is replaced below, and searches the shortened text, so
    // that the passages fit the new offsets.
    info.passages = loaded.book.findPassages(loaded.text);
    // The new book is built from the shortened text, the moved chapters and the passages just
    // found, so it agrees with `info`. The values follow the order of Document's fields.
    loaded.book =
        LoadedBook(Document{loaded.text, info.title, info.author, info.language, info.chapters,
                            info.cover, info.coverMimeType, info.details, info.passages});
    return {};
}

} // namespace veltrano
