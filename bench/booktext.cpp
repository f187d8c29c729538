// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of bench/memory.sh: writes a book's text, or a list of pronunciation
// rules, made up from a seed. The text has what real books have and a repeat
// of a few lines has not: many different words with Catalan and Spanish
// accents, dialogue with «» and —, abbreviations (Sr., pàg., núm., etc.),
// numbers, headings, verse in short lines, blank lines, lines cut at a fixed
// width, and now and then a word broken with a hyphen at a line end.
//
//   booktext text BYTES SEED > llibre.txt
//   booktext rules COUNT SEED > regles.tsv

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::mt19937_64 random64;

// 0..n-1; the engine's own output, so that a seed gives the same text on
// any machine (the standard distributions may differ between libraries).
size_t below(size_t n)
{
    return size_t(random64() % n);
}

bool chance(unsigned percent)
{
    return below(100) < percent;
}

template <typename T, size_t N> const T &pick(const T (&items)[N])
{
    return items[below(N)];
}

const char *const Syllables[] = {
    "ca",  "sa",  "la",  "ma",  "pa",  "ta",   "ra",  "na",  "da",  "ga",  "va",  "ba",  "co",
    "so",  "lo",  "mo",  "po",  "to",  "ro",   "no",  "de",  "te",  "re",  "se",  "le",  "me",
    "ni",  "ri",  "si",  "ti",  "li",  "mi",   "tu",  "su",  "lu",  "nu",  "cà",  "là",  "mà",
    "prè", "tè",  "nè",  "sé",  "pé",  "cí",   "rí",  "ció", "sió", "ló",  "có",  "ú",   "nú",
    "ny",  "lla", "lle", "ll",  "ço",  "ça",   "ñe",  "ña",  "que", "qui", "gue", "güe", "tx",
    "ix",  "ts",  "rr",  "ss",  "l·l", "ment", "tat", "dor", "ble", "tra", "pre", "gra", "cre",
    "fla", "plo", "bri", "dre", "es",  "en",   "al",  "in",  "un",  "or",  "ar",  "ol",  "il",
};

const char *const Short[] = {
    "el", "la",  "els",  "les", "i",   "a",   "de",  "del",  "que", "no",   "per", "amb",
    "un", "una", "es",   "en",  "y",   "lo",  "los", "las",  "se",  "hi",   "ho",  "li",
    "ja", "més", "però", "sí",  "què", "qué", "él",  "això", "tot", "molt", "ara", "aquí",
};

const char *const Names[] = {"Puig",  "Vila",   "Roca",  "Pons",  "Mas",    "Soler",
                             "Martí", "Ferrer", "Gómez", "Núñez", "Ibáñez", "Castaño",
                             "Llull", "Bové",   "Camps", "Pérez", "Ruiz",   "Muñoz"};

const char *const Titles[] = {"Sr.", "Sra.", "Srta.", "Dr.", "Dra.", "Sr.", "Sra."};

const char *const Cited[] = {"pàg.", "núm.", "cap.", "vol.", "pp.", "pág."};

const char *const Tails[] = {"etc.", "aprox.", "p. ex.", "i.e.", "etc"};

const char *const Said[] = {"va dir",   "va respondre", "va murmurar", "dijo",
                            "contestó", "va preguntar", "va cridar",   "susurró"};

std::string word()
{
    if (chance(45))
        return pick(Short);
    std::string w;
    const size_t syllables = 1 + below(4);
    for (size_t i = 0; i < syllables; ++i)
        w += pick(Syllables);
    if (chance(4) && w[0] >= 'a' && w[0] <= 'z')
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

std::string number()
{
    switch (below(5)) {
    case 0:
        return std::to_string(1 + below(31));
    case 1:
        return std::to_string(1500 + below(525));
    case 2:
        return std::to_string(1 + below(99)) + "." + std::to_string(100 + below(900));
    case 3:
        return std::to_string(below(100)) + "," + std::to_string(below(10));
    default:
        return std::to_string(1 + below(400));
    }
}

std::string sentence()
{
    std::string s;
    const size_t words = 3 + below(18);
    for (size_t i = 0; i < words; ++i) {
        if (i > 0)
            s += chance(8) ? ", " : " ";
        if (chance(4))
            s += std::string(pick(Titles)) + " " + pick(Names);
        else if (chance(3))
            s += std::string(pick(Cited)) + " " + number();
        else if (chance(3))
            s += number();
        else
            s += word();
    }
    if (chance(5))
        s += std::string(", ") + pick(Tails);
    s[0] = char(s[0] >= 'a' && s[0] <= 'z' ? s[0] - 'a' + 'A' : s[0]);
    const unsigned end = unsigned(below(20));
    s += end < 14 ? "." : end < 17 ? "?" : end < 19 ? "!" : "...";
    if (s.back() == '?' && chance(50))
        s = "¿" + s;
    return s;
}

std::string dialogue()
{
    if (chance(50))
        return "—" + sentence() + " —" + pick(Said) + " " + pick(Titles) + " " + pick(Names) + ".";
    return "«" + sentence() + " " + sentence() + "» " + sentence();
}

// A paragraph cut into lines of at most `width` bytes, as plain-text books
// often are; now and then a word is broken at the line's end.
void wrapped(std::string &out, const std::string &paragraph, size_t width)
{
    size_t lineStart = out.size();
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t next = paragraph.find(' ', i);
        if (next == std::string::npos)
            next = paragraph.size();
        const std::string w = paragraph.substr(i, next - i);
        if (out.size() - lineStart + w.size() + 1 > width && out.size() > lineStart) {
            const auto ascii = [&w](size_t k) { return (w[k] & 0x80) == 0; };
            if (w.size() > 6 && chance(10) && ascii(0) && ascii(1) && ascii(2) && ascii(3)) {
                out += " " + w.substr(0, 3) + "-\n";
                lineStart = out.size();
                out += w.substr(3);
            } else {
                out += "\n";
                lineStart = out.size();
                out += w;
            }
        } else {
            if (out.size() > lineStart)
                out += ' ';
            out += w;
        }
        i = next + 1;
    }
    out += '\n';
}

int writeText(size_t bytes)
{
    std::string out;
    out.reserve(1 << 20);
    size_t written = 0;
    int chapter = 0;
    const size_t width = 60 + below(20);
    while (written < bytes) {
        if (chance(2)) {
            ++chapter;
            out += chance(50) ? "\nCAPÍTOL " + std::to_string(chapter) + "\n\n"
                              : "\nCapítulo " + std::to_string(chapter) + ". " + word() + "\n\n";
        }
        if (chance(8)) {
            // Verse: short lines, a blank line after the stanza.
            const size_t lines = 2 + below(6);
            for (size_t i = 0; i < lines; ++i)
                out += word() + " " + word() + " " + word() + (chance(30) ? "," : "") + "\n";
            out += "\n";
        } else {
            std::string paragraph;
            const size_t count = 1 + below(6);
            for (size_t i = 0; i < count; ++i) {
                if (i > 0)
                    paragraph += ' ';
                paragraph += chance(25) ? dialogue() : sentence();
            }
            if (chance(50))
                wrapped(out, paragraph, width);
            else
                out += paragraph + "\n";
            if (chance(60))
                out += "\n";
        }
        // Whole paragraphs only: a cut character would make it no UTF-8.
        if (out.size() >= (1 << 20) || written + out.size() >= bytes) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            written += out.size();
            out.clear();
        }
    }
    return 0;
}

// Made-up words said another way, most of them whole words, some in letter
// case, a few regular expressions; many of them are found in the text.
int writeRules(size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        std::string match = word() + word();
        if (chance(30))
            match += std::to_string(i);
        std::string line = match + "\t" + word() + " " + word();
        if (i % 10000 == 9999)
            line = "(\\d+) " + match + "\t\\1 " + word() + "\tregex";
        else if (chance(10))
            line += "\tword,case";
        else if (chance(5))
            line += "\tcase";
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "rules") != 0)) {
        std::fprintf(stderr, "usage: booktext text BYTES SEED | booktext rules COUNT SEED\n");
        return 2;
    }
    random64.seed(std::strtoull(argv[3], nullptr, 10));
    const size_t n = std::strtoull(argv[2], nullptr, 10);
    return std::strcmp(argv[1], "text") == 0 ? writeText(n) : writeRules(n);
}
