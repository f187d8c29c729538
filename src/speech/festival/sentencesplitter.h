// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace veltrano::festival {

struct TextSpan
{
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const TextSpan &) const = default;
};

// Cuts ISO-8859-15 text into the pieces Festival speaks one call each:
// sentences (ending in . ! or ? before a blank, closing quotes and brackets
// included, unless a word in lower case carries the sentence on, or at a
// blank line; a single line break is only a wrapped line), by the same rule
// as SentenceBreaks.
// A sentence longer than maxChars is cut after a , ; or : or else at a blank,
// so a stop never waits for a long synthesis; the first piece is held to
// firstMaxChars, so the first sound comes quickly. Spans exclude the blanks
// around them; text of blanks only gives none.
std::vector<TextSpan> splitSentences(std::string_view text, std::size_t firstMaxChars,
                                     std::size_t maxChars);

} // namespace veltrano::festival
