// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/pdfreader.h"

#include "documents/documenterrors.h"
#include "documents/readbudget.h"
#include "documents/textbuilder.h"
#include "documents/textcleanup.h"

#include <poppler-document.h>
#include <poppler-font.h>
#include <poppler-page.h>
#include <poppler-qt6.h>

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRectF>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

namespace veltrano {

namespace {

// Poppler's own diagnostics of a damaged file; the user gets the reader's
// message, and QT_LOGGING_RULES="veltrano.documents.pdf.debug=true" shows these.
Q_LOGGING_CATEGORY(lcPoppler, "veltrano.documents.pdf", QtWarningMsg)

void popplerMessage(const QString &message, const QVariant &)
{
    qCDebug(lcPoppler, "%s", qUtf8Printable(message));
}

const QString Kind = QStringLiteral("PDF");

struct Line
{
    QString text;
    QRectF box;
    // The line starts with a note's number or mark ("1", "2.", "*", or a
    // small raised figure); noteMark is the length of it still in text.
    bool startsWithMark = false;
    qsizetype noteMark = 0;
    bool bold = false; // every word in a bold face (looked at where it matters)
    // The line's words in the page's list of them.
    int firstWord = 0;
    int wordCount = 0;
    QString chapter; // set when an outline entry starts here
    bool startsChapter = false;
};

struct Page
{
    QList<Line> lines; // in reading order
    int wordCount = 0; // that Poppler found on the page
    double left = 0;
    double right = 0;
    double lineHeight = 0;
};

bool isCallMark(QChar c)
{
    return c.isDigit() || c == u'*' || c == u'†' || c == u'‡';
}

// The text of a line's words, without the footnote calls set in small raised
// figures after a word ("aproximadament¹"): they are no words to say. The
// characters' boxes tell them: smaller than the line's letters, and with
// their foot above the line's. Whether the line starts with a note's mark
// goes into `line`.
QString lineText(const std::vector<const Poppler::TextBox *> &words, Line &line)
{
    QList<double> heights;
    double foot = 0;
    for (const Poppler::TextBox *word : words) {
        for (int c = 0; c < word->text().size(); ++c) {
            const QRectF box = word->charBoundingBox(c);
            heights.append(box.height());
            foot = std::max(foot, box.bottom());
        }
    }
    QString text;
    if (heights.isEmpty())
        return text;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const double height = heights[heights.size() / 2];
    const auto raisedSmall = [&](const QRectF &box) {
        return box.height() < 0.8 * height && box.bottom() < foot - 0.2 * height;
    };
    bool firstWord = true;
    for (const Poppler::TextBox *word : words) {
        QString said = word->text();
        if (std::exchange(firstWord, false)) {
            // A number of up to three figures alone ("1", "2.", "3)"), a
            // mark alone, or raised figures set against the first word.
            qsizetype lead = 0;
            while (lead < said.size() && isCallMark(said[lead]))
                ++lead;
            const QStringView rest = QStringView(said).mid(lead);
            if (lead > 0 && lead <= 3 &&
                (rest.isEmpty() || rest == u"." || rest == u")" ||
                 raisedSmall(word->charBoundingBox(int(lead - 1))))) {
                line.startsWithMark = true;
                line.noteMark = rest.size() <= 1 ? said.size() : lead;
            }
        }
        qsizetype keep = said.size();
        while (keep > 0 && isCallMark(said[keep - 1]) &&
               raisedSmall(word->charBoundingBox(int(keep - 1))))
            --keep;
        // A word of calls alone goes, the blank after it kept; a figure of
        // normal size stays.
        said.truncate(keep);
        if (line.startsWithMark && text.isEmpty() && keep < line.noteMark)
            line.noteMark = 0; // raised, and gone with the calls
        text += said;
        if (word->hasSpaceAfter() && !text.isEmpty() && !text.endsWith(u' '))
            text += u' ';
    }
    return text;
}

QList<Line> linesOf(const std::vector<std::unique_ptr<Poppler::TextBox>> &words)
{
    QList<Line> lines;
    Line line;
    std::vector<const Poppler::TextBox *> lineWords;
    for (size_t i = 0; i < words.size(); ++i) {
        const Poppler::TextBox &word = *words[i];
        if (lineWords.empty())
            line.firstWord = int(i);
        lineWords.push_back(&word);
        line.box = line.box.isNull() ? word.boundingBox() : line.box.united(word.boundingBox());
        const bool lineGoesOn = i + 1 < words.size() && word.nextWord() == words[i + 1].get();
        if (lineGoesOn)
            continue;
        line.text = TextBuilder::simplified(lineText(lineWords, line));
        line.wordCount = int(lineWords.size());
        if (!line.text.isEmpty())
            lines.append(line);
        line = Line();
        lineWords.clear();
    }
    return lines;
}

// A line as it repeats from page to page: numbers (arabic, or roman alone)
// stand for any number, so that "12" and "13", or "Page 4" and "Page 5",
// are one running line.
QString runningKey(const QString &text)
{
    static const QString romanDigits = QStringLiteral("ivxlcdm");
    if (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                       [](QChar c) { return romanDigits.contains(c.toLower()); }))
        return QStringLiteral("#");
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (c.isDigit()) {
            if (!key.endsWith(u'#'))
                key += u'#';
        } else {
            key += c;
        }
    }
    return key;
}

constexpr int EdgeLines = 2; // a running head and a page number above it, say

// Indexes of the lines nearest the top (edge 0) or the bottom (edge 1), nearest first.
QList<qsizetype> edgeLines(const QList<Line> &lines, int edge)
{
    QList<qsizetype> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return edge == 0 ? lines[a].box.top() < lines[b].box.top()
                         : lines[a].box.bottom() > lines[b].box.bottom();
    });
    order.resize(std::min<qsizetype>(order.size(), EdgeLines));
    return order;
}

// Leaves out the lines at a page's top or bottom that come back on most
// pages, or on most pages of one side when the left and right pages carry
// different heads. A page never loses all its text that way: a book whose
// pages each hold one line that differs only by a number ("Line 1",
// "Line 2"...) is that text, not its running heads.
void removeRunningLines(QList<Page> &pages)
{
    const qsizetype count = pages.size();
    if (count < 3)
        return;
    // By the line's running key, and by its very text.
    QHash<QString, int> onPages[2][2];
    QHash<QString, int> onSide[2][2][2];
    for (qsizetype p = 0; p < count; ++p) {
        for (int edge = 0; edge < 2; ++edge) {
            QSet<QString> seen[2];
            for (const qsizetype i : edgeLines(pages[p].lines, edge)) {
                seen[0].insert(runningKey(pages[p].lines[i].text));
                seen[1].insert(pages[p].lines[i].text);
            }
            for (int exact = 0; exact < 2; ++exact) {
                for (const QString &key : std::as_const(seen[exact])) {
                    ++onPages[exact][edge][key];
                    ++onSide[exact][edge][p % 2][key];
                }
            }
        }
    }
    const qsizetype sidePages[2] = {(count + 1) / 2, count / 2};
    const auto onMost = [&](int exact, int edge, qsizetype p, const QString &key) {
        return onPages[exact][edge].value(key) * 2 > count ||
               (sidePages[p % 2] >= 2 &&
                onSide[exact][edge][p % 2].value(key) * 2 > sidePages[p % 2]);
    };
    for (qsizetype p = 0; p < count; ++p) {
        QList<Line> &lines = pages[p].lines;
        QList<qsizetype> running;
        for (int edge = 0; edge < 2; ++edge) {
            for (const qsizetype i : edgeLines(lines, edge)) {
                if (!onMost(0, edge, p, runningKey(lines[i].text)))
                    break; // only from the edge inwards
                running.append(i);
            }
        }
        std::sort(running.begin(), running.end(), std::greater<>());
        running.erase(std::unique(running.begin(), running.end()), running.end());
        if (running.size() >= lines.size()) {
            // Every line would go: those that change from page to page, other
            // than a bare page number, are the page's text. (A page of
            // nothing but its head and number still loses both.)
            running.removeIf([&](qsizetype i) {
                const QString &text = lines[i].text;
                return runningKey(text) != QLatin1String("#") && !onMost(1, 0, p, text) &&
                       !onMost(1, 1, p, text);
            });
        }
        for (const qsizetype i : running)
            lines.removeAt(i);
    }
}

void measure(Page &page)
{
    if (page.lines.isEmpty())
        return;
    QList<double> heights;
    page.left = page.lines.first().box.left();
    page.right = page.lines.first().box.right();
    for (const Line &line : std::as_const(page.lines)) {
        page.left = std::min(page.left, line.box.left());
        page.right = std::max(page.right, line.box.right());
        heights.append(line.box.height());
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    page.lineHeight = heights[heights.size() / 2];
}

// The height of the book's text: that of the lines that hold half its
// characters or more, so that pages of notes or headings do not change it.
double textHeight(const QList<Page> &pages)
{
    QList<std::pair<double, qsizetype>> heights;
    qsizetype characters = 0;
    for (const Page &page : pages) {
        for (const Line &line : page.lines) {
            heights.append({line.box.height(), line.text.size()});
            characters += line.text.size();
        }
    }
    std::sort(heights.begin(), heights.end());
    qsizetype seen = 0;
    for (const auto &[height, size] : std::as_const(heights)) {
        if ((seen += size) * 2 >= characters)
            return height;
    }
    return 0;
}

// Where the notes at a page's foot start (the page's size when it has
// none): its last lines, set smaller than the book's text and below all the
// rest, the first of them starting with the note's number or mark. The small
// lines above that one are no note (a caption, a quotation set small), nor
// is a page all of small lines. When a note of the page before may go on
// here, the small lines need no mark.
qsizetype notesStart(const Page &page, double height, bool noteGoesOn)
{
    const QList<Line> &lines = page.lines;
    qsizetype start = lines.size();
    while (start > 0 && lines[start - 1].box.height() < 0.9 * height)
        --start;
    while (!noteGoesOn && start < lines.size() && !lines[start].startsWithMark)
        ++start;
    if (start == 0 || start == lines.size())
        return lines.size();
    double bottom = 0;
    for (qsizetype i = 0; i < start; ++i)
        bottom = std::max(bottom, lines[i].box.bottom());
    return lines[start].box.top() < bottom ? lines.size() : start;
}

bool endsSentence(const QString &text)
{
    static const QString stops = QStringLiteral(".!?:…»\"”)");
    return !text.isEmpty() && stops.contains(text.back());
}

bool indented(const Page &page, const Line &line)
{
    return line.box.left() - page.left > 0.8 * page.lineHeight;
}

bool reachesRightMargin(const Page &page, const Line &line)
{
    return page.right - line.box.right() < 2 * page.lineHeight;
}

bool isHeading(const Page &page, const Line &line)
{
    static const QString ends = QStringLiteral(".,;:");
    return page.lineHeight > 0 && line.box.height() >= 1.3 * page.lineHeight &&
           line.text.size() <= 80 && !ends.contains(line.text.back());
}

// A line that is a heading when all in a bold face: at the text's size
// (larger is a heading by its size), short of the right margin, and ending
// as no sentence does. The caller knows whether it starts a paragraph, so
// that bold words inside one stay its words.
bool mayBeBoldHeading(const Page &page, const Line &line, double textHeight)
{
    static const QString ends = QStringLiteral(".,;:");
    return line.box.height() >= 0.9 * textHeight && line.text.size() <= 80 &&
           !ends.contains(line.text.back()) && !reachesRightMargin(page, line);
}

// Whether a font's name says it is bold, a subset's prefix aside:
// "DejaVuSans-Bold", "ABCDEF+Minion-Semibold", "Arial,Bold", "Frutiger-BdCn",
// "TimesBold", or TeX's bold extended "CMBX10". "Demi" counts only as a style
// after the family's name ("Futura-Demi", not "Academia").
bool isBoldFont(QStringView name)
{
    name = name.mid(name.indexOf(u'+') + 1);
    if (name.startsWith(u"CMBX") || name.startsWith(u"SFBX"))
        return true;
    for (const QStringView weight : {u"bold", u"black", u"heavy"}) {
        if (name.contains(weight, Qt::CaseInsensitive))
            return true;
    }
    const qsizetype styleAt = std::max(name.lastIndexOf(u'-'), name.lastIndexOf(u','));
    if (styleAt < 0)
        return false;
    const QStringView style = name.mid(styleAt + 1);
    return style.startsWith(u"Bd") || style.contains(u"demi", Qt::CaseInsensitive);
}

// Marks the lines set all in a bold face, on the pages (measured, without
// their notes) that hold a line bold would make a heading; the others are
// not looked at, which costs nothing. Poppler's Qt binding gives no word's
// font and its C++ binding does: both list a page's words alike, and a line
// whose words differ between them is taken as not bold. Returns whether bold
// stands out: in a book set all in bold, it says nothing.
bool markBoldLines(const QString &path, QList<Page> &pages, double textHeight)
{
    std::vector<int> candidates;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const Page &page = pages[p];
        if (std::any_of(page.lines.cbegin(), page.lines.cend(),
                        [&](const Line &line) { return mayBeBoldHeading(page, line, textHeight); }))
            candidates.push_back(int(p));
    }
    if (candidates.empty())
        return true;
    // The pages are shared among the processors, each thread with a
    // Document of its own, as when the pages were read.
    Page *const all = pages.data();
    const auto markRange = [&](size_t first, size_t last) {
        if (first >= last)
            return;
        const std::unique_ptr<poppler::document> pdf(
            poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
        if (!pdf || pdf->is_locked())
            return;
        for (size_t c = first; c < last; ++c) {
            const int p = candidates[c];
            Page &page = all[p];
            const std::unique_ptr<poppler::font_iterator> onPage(pdf->create_font_iterator(p));
            if (!onPage || !onPage->has_next())
                continue;
            const std::vector<poppler::font_info> pageFonts = onPage->next();
            if (std::none_of(pageFonts.cbegin(), pageFonts.cend(), [](const auto &font) {
                    return isBoldFont(QString::fromStdString(font.name()));
                }))
                continue;
            const std::unique_ptr<poppler::page> words(pdf->create_page(p));
            if (!words)
                continue;
            const std::vector<poppler::text_box> boxes =
                words->text_list(poppler::page::text_list_include_font);
            if (boxes.size() != size_t(page.wordCount))
                continue;
            for (Line &line : page.lines) {
                QString text;
                bool allBold = true;
                for (int i = line.firstWord; i < line.firstWord + line.wordCount; ++i) {
                    const poppler::text_box &box = boxes[size_t(i)];
                    const poppler::ustring said = box.text();
                    text += QStringView(reinterpret_cast<const char16_t *>(said.data()),
                                        qsizetype(said.size()));
                    if (box.has_space_after())
                        text += u' ';
                    // A word has one font: Poppler starts a new word where
                    // it changes.
                    allBold = allBold && box.has_font_info() && !said.empty() &&
                              isBoldFont(QString::fromStdString(box.get_font_name(0)));
                }
                line.bold = allBold && TextBuilder::simplified(text) == line.text;
            }
        }
    };
    constexpr size_t PagesPerThread = 8;
    const size_t threads =
        std::clamp<size_t>(size_t(QThread::idealThreadCount()), 1,
                           std::max<size_t>(1, candidates.size() / PagesPerThread));
    const auto rangeStart = [&](size_t t) { return candidates.size() * t / threads; };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back([&, t]() { markRange(rangeStart(t), rangeStart(t + 1)); });
    markRange(rangeStart(0), rangeStart(1));
    for (std::thread &worker : workers)
        worker.join();

    qsizetype characters = 0;
    qsizetype bold = 0;
    for (const int p : candidates) {
        for (const Line &line : std::as_const(pages[p].lines)) {
            characters += line.text.size();
            bold += line.bold ? line.text.size() : 0;
        }
    }
    return bold * 2 < characters;
}

// Whether `line` starts a paragraph, given the line before it on the same page.
bool startsParagraph(const Page &page, const Line &previous, const Line &line)
{
    if (line.startsChapter)
        return true;
    if (previous.text.endsWith(u'-'))
        return false;
    const double gap = line.box.top() - previous.box.bottom();
    if (gap > 0.7 * page.lineHeight)
        return true;
    if (indented(page, line) && !indented(page, previous))
        return true;
    return endsSentence(previous.text) && !reachesRightMargin(page, previous);
}

// The lines of every page. Poppler takes most of the time, so the pages are
// shared among the processors, each reading its share through a Document of
// its own (one Document must not be used by two threads at once). Every
// thread stops at the next page once the text passes the budget's limit or
// an interruption is asked for.
QList<Page> readPages(const QString &path, const Poppler::Document &pdf, ReadBudget *budget)
{
    const int pageCount = pdf.numPages();
    std::vector<QList<Line>> lines(pageCount);
    std::vector<int> wordCounts(pageCount, 0);
    std::atomic<qint64> characters{0};
    std::atomic<bool> stop{false};
    const auto readRange = [&](const Poppler::Document &document, int first, int last) {
        for (int i = first; i < last && !stop; ++i) {
            if (budget && budget->askInterrupted()) {
                stop = true;
                break;
            }
            if (const std::unique_ptr<Poppler::Page> page = document.page(i)) {
                const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList();
                lines[i] = linesOf(words);
                wordCounts[i] = int(words.size());
            }
            qint64 made = 0;
            for (const Line &line : std::as_const(lines[i]))
                made += line.text.size() + 2;
            if (characters += made; characters > ReadBudget::MaxTextChars)
                stop = true;
        }
    };
    constexpr int PagesPerThread = 16;
    const int threads =
        std::clamp(QThread::idealThreadCount(), 1, std::max(1, pageCount / PagesPerThread));
    const auto rangeStart = [&](int t) {
        return static_cast<int>(qint64(pageCount) * t / threads);
    };
    std::vector<std::thread> workers;
    std::vector<char> done(threads, 0);
    for (int t = 1; t < threads; ++t) {
        workers.emplace_back([&, t]() {
            const std::unique_ptr<Poppler::Document> own = Poppler::Document::load(path);
            if (!own || own->isLocked() || own->numPages() != pageCount)
                return;
            readRange(*own, rangeStart(t), rangeStart(t + 1));
            done[t] = 1;
        });
    }
    readRange(pdf, rangeStart(0), rangeStart(1));
    for (std::thread &worker : workers)
        worker.join();
    // A share whose thread could not open the file again (it changed or
    // went meanwhile) is read here.
    for (int t = 1; t < threads; ++t) {
        if (!done[t])
            readRange(pdf, rangeStart(t), rangeStart(t + 1));
    }
    if (stop) {
        // Why it stopped goes into the budget, for the caller's message.
        if (budget && !budget->shouldStop())
            budget->takeChars(characters);
        return {};
    }
    QList<Page> pages;
    pages.reserve(pageCount);
    for (int i = 0; i < pageCount; ++i)
        pages.append(Page{std::move(lines[i]), wordCounts[i]});
    return pages;
}

// Marks where the outline's top-level entries start.
void markChapters(const Poppler::Document &pdf, QList<Page> &pages)
{
    QList<Poppler::OutlineItem> items = pdf.outline();
    while (items.size() == 1 && items.first().hasChildren())
        items = items.first().children();
    for (const Poppler::OutlineItem &item : std::as_const(items)) {
        const auto destination = item.destination();
        if (!destination)
            continue;
        const int pageIndex = destination->pageNumber() - 1;
        if (pageIndex < 0 || pageIndex >= pages.size())
            continue;
        // The first page with text from there on; on the page itself, the
        // first line at or below the destination's top.
        for (qsizetype p = pageIndex; p < pages.size(); ++p) {
            QList<Line> &lines = pages[p].lines;
            qsizetype target = lines.isEmpty() ? -1 : 0;
            if (p == pageIndex && destination->isChangeTop() && destination->top() > 0 &&
                destination->top() <= 1) {
                std::unique_ptr<Poppler::Page> page = pdf.page(pageIndex);
                const double top = destination->top() * page->pageSizeF().height();
                target = -1;
                for (qsizetype i = 0; i < lines.size() && target < 0; ++i) {
                    if (lines[i].box.bottom() > top)
                        target = i;
                }
            }
            if (target >= 0) {
                lines[target].startsChapter = true;
                lines[target].chapter = TextBuilder::simplified(item.name());
                break;
            }
        }
    }
}

} // namespace

Result<Document> readPdf(const QString &path, ReadBudget *budget, Notes notes)
{
    Poppler::setDebugErrorFunction(popplerMessage, QVariant());
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf)
        return DocumentErrors::damaged(path, Kind);
    if (pdf->isLocked())
        return DocumentErrors::encrypted(path);
    if (pdf->numPages() <= 0) // what is left of a file Poppler had to rebuild
        return DocumentErrors::damaged(path, Kind);

    QList<Page> pages = readPages(path, *pdf, budget);
    removeRunningLines(pages);
    markChapters(*pdf, pages);

    // Lines into paragraphs: the lines of one paragraph are joined as the
    // text clean-up joins them (a hyphen at a line end joins the word), then
    // the line breaks left become spaces.
    TextBuilder builder(budget);
    builder.setNotes(notes, QString());
    QString paragraph;
    auto endParagraph = [&]() {
        builder.addText(joinHyphenatedLines(paragraph));
        builder.endLine();
        paragraph.clear();
    };
    const Page *previousPage = nullptr;
    const Line *previous = nullptr;
    // The notes of a page are read at their chapter's end, as those of the
    // other formats: the text runs on over the page break. A note may go on
    // at the next page's foot, so the last one is kept open till then.
    QString note;
    auto endNote = [&]() {
        if (note.isEmpty())
            return;
        builder.beginNote();
        builder.addText(joinHyphenatedLines(note));
        builder.endNote();
        note.clear();
    };
    auto addNotes = [&](const QList<Line> &lines) {
        for (const Line &line : lines) {
            if (line.startsWithMark) {
                endNote();
                note = line.text.mid(line.noteMark).trimmed();
            } else {
                note += (note.isEmpty() ? QString() : QStringLiteral("\r\n")) + line.text;
            }
        }
    };
    auto startChapter = [&](const Line &line) {
        endNote();
        builder.endChapter();
        builder.addChapter(line.chapter);
    };
    const double height = textHeight(pages);
    // Each page measured without its notes, which are read apart.
    std::vector<QList<Line>> notesOf(size_t(pages.size()));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        Page &page = pages[p];
        measure(page);
        const bool noteGoesOn = p > 0 && !notesOf[size_t(p - 1)].isEmpty();
        if (const qsizetype start = notesStart(page, height, noteGoesOn);
            start < page.lines.size()) {
            notesOf[size_t(p)] = page.lines.mid(start);
            page.lines.resize(start);
            measure(page);
        }
    }
    const bool boldHeadings = markBoldLines(path, pages, height);
    // A heading's lines, said as one heading before the text that follows.
    QString heading;
    auto endHeading = [&]() {
        endNote();
        builder.beginHeading(1);
        builder.addText(heading);
        builder.endHeading();
        heading.clear();
    };
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const Page &page = pages[p];
        const QList<Line> &pageNotes = notesOf[size_t(p)];
        if (pageNotes.isEmpty())
            endNote(); // a page without notes: the last one is whole
        for (const Line &line : std::as_const(page.lines)) {
            bool newParagraph = true;
            if (previous && previousPage == &page) {
                newParagraph = startsParagraph(page, *previous, line);
            } else if (previous) {
                // Over a page break the paragraph goes on when the last line
                // filled its page's width without ending a sentence (or broke a
                // word), and the new page's first line is not indented. At a
                // sentence's end a new line costs nothing: the voice pauses.
                newParagraph =
                    line.startsChapter ||
                    (!previous->text.endsWith(u'-') &&
                     (endsSentence(previous->text) ||
                      !reachesRightMargin(*previousPage, *previous) || indented(page, line)));
            }
            // Set larger than the page's text, or in bold as a line of its
            // own; short, and ending as no sentence does: a heading, parted
            // from the text around it.
            if (isHeading(page, line) || (boldHeadings && newParagraph && line.bold &&
                                          mayBeBoldHeading(page, line, height))) {
                if (!paragraph.isEmpty())
                    endParagraph();
                if (line.startsChapter) {
                    if (!heading.isEmpty())
                        endHeading();
                    startChapter(line);
                }
                heading = heading.isEmpty() ? line.text : heading + u' ' + line.text;
                previous = nullptr;
                previousPage = &page;
                continue;
            }
            if (!heading.isEmpty())
                endHeading();
            if (newParagraph && !paragraph.isEmpty())
                endParagraph();
            if (line.startsChapter)
                startChapter(line);
            if (!paragraph.isEmpty())
                paragraph += QLatin1String("\r\n");
            paragraph += line.text;
            previous = &line;
            previousPage = &page;
        }
        addNotes(pageNotes);
    }
    if (!heading.isEmpty())
        endHeading();
    endParagraph();
    endNote();

    Document document;
    document.text = builder.takeText();
    document.passages = builder.languageMarks();
    if (document.text.isEmpty())
        return DocumentErrors::noTextLayer(path);
    // The outline's chapters; without an outline, as the other formats
    // without a table of contents, the headings found: each starts a
    // chapter, so that it is spoken as a heading, apart from the text.
    document.chapters = builder.chapters();
    if (document.chapters.isEmpty())
        document.chapters = builder.chaptersFromHeadings();
    document.title = TextBuilder::simplified(pdf->info(QStringLiteral("Title")));
    document.author = TextBuilder::simplified(pdf->info(QStringLiteral("Author")));
    return document;
}

} // namespace veltrano
