// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/bookloader.h"
#include "documents/document.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace veltrano {

// Chapters counted from 1, both ends included; `last` 0 for "to the end"
// ("5-").
struct ChapterRange
{
    int first = 1;
    int last = 0;
    bool operator==(const ChapterRange &other) const = default;
};

// Which of a book's chapters are spoken: those chosen (all when no choice
// was made), less those skipped, less the front and back matter when it is
// to be left out. The text before the first chapter (a title page no table
// of contents names) belongs to no chapter: it stays unless chapters are
// chosen by number.
struct ChapterSelection
{
    std::optional<QList<ChapterRange>> chosen;
    QList<ChapterRange> skipped;
    bool skipMatter = false;

    bool isEmpty() const { return !chosen && skipped.isEmpty() && !skipMatter; }

    // "3-12,15": numbers and ranges, comma-separated, blanks allowed around
    // them; "5-" runs to the last chapter. An error says what is wrong, in
    // the user's language, naming `option` (the option or field it came
    // from).
    static Result<QList<ChapterRange>> parseList(QStringView list, const QString &option);

    // Whether each chapter is kept. A number beyond the last chapter is an
    // error (a slip, not a wish), and so is a choice that keeps nothing.
    Result<QList<bool>> kept(const QList<Chapter> &chapters) const;

    // The text of the kept chapters, one after another as in the book, with
    // the chapters placed in it. The text is not touched when this fails.
    Result<void> apply(QString &text, QList<Chapter> &chapters) const;
    // The same for a loaded book: its text, its info's chapters and what is
    // kept of it.
    Result<void> apply(LoadedText &loaded) const;
};

} // namespace veltrano
