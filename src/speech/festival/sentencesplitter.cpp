// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/festival/sentencesplitter.h"

#include <algorithm>

namespace veltrano::festival {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool isTerminal(char c)
{
    return c == '.' || c == '!' || c == '?';
}

bool isClosing(char c)
{
    return c == '"' || c == '\'' || c == ')' || c == ']' || c == '\xBB'; // » in ISO-8859-15
}

// A lower-case letter of ISO-8859-15.
bool isLower(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 0xDF && u != 0xF7) || u == 0xA8 || u == 0xB8 ||
           u == 0xBD;
}

bool isSoftBreak(char c)
{
    return c == ',' || c == ';' || c == ':';
}

// End (exclusive) of the sentence that starts at `start`: after its final
// punctuation and closing marks, or before a blank line, or the text's end.
std::size_t sentenceEnd(std::string_view text, std::size_t start)
{
    const std::size_t n = text.size();
    for (std::size_t i = start; i < n; ++i) {
        const char c = text[i];
        if (isTerminal(c)) {
            std::size_t end = i + 1;
            while (end < n && (isTerminal(text[end]) || isClosing(text[end])))
                ++end;
            if (end == n)
                return end;
            if (isBlank(text[end])) {
                // A word in lower case after the blanks carries the sentence
                // on ("«Sí!» va dir"), unless a blank line comes first.
                std::size_t next = end;
                int lineBreaks = 0;
                for (; next < n && isBlank(text[next]); ++next)
                    lineBreaks += text[next] == '\n';
                if (lineBreaks > 1 || next == n || !isLower(text[next]))
                    return end;
                i = next - 1;
                continue;
            }
            i = end - 1;
        } else if (c == '\n') {
            std::size_t j = i + 1;
            while (j < n && isBlank(text[j]) && text[j] != '\n')
                ++j;
            if (j < n && text[j] == '\n')
                return i;
        }
    }
    return n;
}

// Where to cut a piece of `text` starting at `start` that is too long: after
// a , ; or : followed by a blank in the piece's second half, else at its last
// blank, else right at the limit.
std::size_t cutPoint(std::string_view text, std::size_t start, std::size_t limit)
{
    const std::size_t half = start + (limit - start) / 2;
    std::size_t blank = 0;
    // A blank right at the limit ends a word that still fits.
    for (std::size_t i = std::min(limit + 1, text.size()); i > start + 1; --i) {
        if (!isBlank(text[i - 1]) || isBlank(text[i - 2]))
            continue;
        // text[i - 1] is the first blank after a word.
        if (i - 1 > half && isSoftBreak(text[i - 2]))
            return i - 1;
        if (blank == 0)
            blank = i - 1;
    }
    return blank > start ? blank : limit;
}

} // namespace

std::vector<TextSpan> splitSentences(std::string_view text, std::size_t firstMaxChars,
                                     std::size_t maxChars)
{
    std::vector<TextSpan> spans;
    firstMaxChars = std::max<std::size_t>(firstMaxChars, 1);
    maxChars = std::max<std::size_t>(maxChars, 1);
    std::size_t pos = 0;
    std::size_t end = 0;
    while (true) {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos >= text.size())
            break;
        if (end <= pos)
            end = sentenceEnd(text, pos);
        const std::size_t max = spans.empty() ? firstMaxChars : maxChars;
        std::size_t cut = end;
        if (end - pos > max)
            cut = cutPoint(text, pos, pos + max);
        std::size_t last = cut;
        while (last > pos && isBlank(text[last - 1]))
            --last;
        spans.push_back({pos, last - pos});
        pos = cut;
    }
    return spans;
}

} // namespace veltrano::festival
