// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace veltrano {

// A stretch of a text, in UTF-16 positions.
struct TextSpan
{
    qsizetype position = 0;
    qsizetype length = 0;
    // Cut for length inside a sentence: the voice goes on without a pause.
    bool cut = false;
    bool operator==(const TextSpan &other) const = default;
};

// Where the sentences of a text end, the one rule for everything that goes by
// sentence: what the voices are given one at a time, the reading steps, the
// subtitle cues and the read-along book's overlays. It is meant for the text
// as spoken, once the pronunciation rules have said the abbreviations in full
// ("Sr." as "senyor"), so that their full stops end nothing.
//
// A sentence ends after ".", "!", "?" or "…" (and the closing quotes and
// brackets after them) followed by a blank, unless what follows starts in
// lower case («Què farem?», preguntava la nena: one sentence); and at a
// blank line, whatever its last character. A single line break is a wrapped
// line and ends nothing.
class SentenceBreaks
{
public:
    // The sentences, covering the whole text, each with the blanks that
    // follow it. With maxChars > 0, a longer stretch is cut at a blank (or
    // at the limit, never inside a surrogate pair) so that no span passes it.
    static QList<TextSpan> split(QStringView text, qsizetype maxChars = 0);
    // Where each sentence starts: at its first character that is no blank.
    static QList<qsizetype> starts(QStringView text);
};

} // namespace veltrano
