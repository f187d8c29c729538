// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/htmltokenizer.h"

#include "platform/windows1252.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <optional>

namespace veltrano {

namespace {

// One row of the table below, its name without "&" and ";". namedEntity() searches the table by
// halves with std::strcmp, so rows must stay in byte order, where capitals come before small
// letters: "Zeta" stands before "aacute". A row out of place could make its own name or others
// impossible to find.
struct NamedEntity
{
    // Case matters: "Dagger" is U+2021 and "dagger" is U+2020.
    const char *name;
    char32_t codePoint;
};

// The character entities of HTML 4, and &apos;, sorted by name.
constexpr NamedEntity NamedEntities[] = {
    {"AElig", 0xC6},     {"Aacute", 0xC1},   {"Acirc", 0xC2},     {"Agrave", 0xC0},
    {"Alpha", 0x391},    {"Aring", 0xC5},    {"Atilde", 0xC3},    {"Auml", 0xC4},
    {"Beta", 0x392},     {"Ccedil", 0xC7},   {"Chi", 0x3A7},      {"Dagger", 0x2021},
    {"Delta", 0x394},    {"ETH", 0xD0},      {"Eacute", 0xC9},    {"Ecirc", 0xCA},
    {"Egrave", 0xC8},    {"Epsilon", 0x395}, {"Eta", 0x397},      {"Euml", 0xCB},
    {"Gamma", 0x393},    {"Iacute", 0xCD},   {"Icirc", 0xCE},     {"Igrave", 0xCC},
    {"Iota", 0x399},     {"Iuml", 0xCF},     {"Kappa", 0x39A},    {"Lambda", 0x39B},
    {"Mu", 0x39C},       {"Ntilde", 0xD1},   {"Nu", 0x39D},       {"OElig", 0x152},
    {"Oacute", 0xD3},    {"Ocirc", 0xD4},    {"Ograve", 0xD2},    {"Omega", 0x3A9},
    {"Omicron", 0x39F},  {"Oslash", 0xD8},   {"Otilde", 0xD5},    {"Ouml", 0xD6},
    {"Phi", 0x3A6},      {"Pi", 0x3A0},      {"Prime", 0x2033},   {"Psi", 0x3A8},
    {"Rho", 0x3A1},      {"Scaron", 0x160},  {"Sigma", 0x3A3},    {"THORN", 0xDE},
    {"Tau", 0x3A4},      {"Theta", 0x398},   {"Uacute", 0xDA},    {"Ucirc", 0xDB},
    {"Ugrave", 0xD9},    {"Upsilon", 0x3A5}, {"Uuml", 0xDC},      {"Xi", 0x39E},
    {"Yacute", 0xDD},    {"Yuml", 0x178},    {"Zeta", 0x396},     {"aacute", 0xE1},
    {"acirc", 0xE2},     {"acute", 0xB4},    {"aelig", 0xE6},     {"agrave", 0xE0},
    {"alefsym", 0x2135}, {"alpha", 0x3B1},   {"amp", 0x26},       {"and", 0x2227},
    {"ang", 0x2220},     {"apos", 0x27},     {"aring", 0xE5},     {"asymp", 0x2248},
    {"atilde", 0xE3},    {"auml", 0xE4},     {"bdquo", 0x201E},   {"beta", 0x3B2},
    {"brvbar", 0xA6},    {"bull", 0x2022},   {"cap", 0x2229},     {"ccedil", 0xE7},
    {"cedil", 0xB8},     {"cent", 0xA2},     {"chi", 0x3C7},      {"circ", 0x2C6},
    {"clubs", 0x2663},   {"cong", 0x2245},   {"copy", 0xA9},      {"crarr", 0x21B5},
    {"cup", 0x222A},     {"curren", 0xA4},   {"dArr", 0x21D3},    {"dagger", 0x2020},
    {"darr", 0x2193},    {"deg", 0xB0},      {"delta", 0x3B4},    {"diams", 0x2666},
    {"divide", 0xF7},    {"eacute", 0xE9},   {"ecirc", 0xEA},     {"egrave", 0xE8},
    {"empty", 0x2205},   {"emsp", 0x2003},   {"ensp", 0x2002},    {"epsilon", 0x3B5},
    {"equiv", 0x2261},   {"eta", 0x3B7},     {"eth", 0xF0},       {"euml", 0xEB},
    {"euro", 0x20AC},    {"exist", 0x2203},  {"fnof", 0x192},     {"forall", 0x2200},
    {"frac12", 0xBD},    {"frac14", 0xBC},   {"frac34", 0xBE},    {"frasl", 0x2044},
    {"gamma", 0x3B3},    {"ge", 0x2265},     {"gt", 0x3E},        {"hArr", 0x21D4},
    {"harr", 0x2194},    {"hearts", 0x2665}, {"hellip", 0x2026},  {"iacute", 0xED},
    {"icirc", 0xEE},     {"iexcl", 0xA1},    {"igrave", 0xEC},    {"image", 0x2111},
    {"infin", 0x221E},   {"int", 0x222B},    {"iota", 0x3B9},     {"iquest", 0xBF},
    {"isin", 0x2208},    {"iuml", 0xEF},     {"kappa", 0x3BA},    {"lArr", 0x21D0},
    {"lambda", 0x3BB},   {"lang", 0x2329},   {"laquo", 0xAB},     {"larr", 0x2190},
    {"lceil", 0x2308},   {"ldquo", 0x201C},  {"le", 0x2264},      {"lfloor", 0x230A},
    {"lowast", 0x2217},  {"loz", 0x25CA},    {"lrm", 0x200E},     {"lsaquo", 0x2039},
    {"lsquo", 0x2018},   {"lt", 0x3C},       {"macr", 0xAF},      {"mdash", 0x2014},
    {"micro", 0xB5},     {"middot", 0xB7},   {"minus", 0x2212},   {"mu", 0x3BC},
    {"nabla", 0x2207},   {"nbsp", 0xA0},     {"ndash", 0x2013},   {"ne", 0x2260},
    {"ni", 0x220B},      {"not", 0xAC},      {"notin", 0x2209},   {"nsub", 0x2284},
    {"ntilde", 0xF1},    {"nu", 0x3BD},      {"oacute", 0xF3},    {"ocirc", 0xF4},
    {"oelig", 0x153},    {"ograve", 0xF2},   {"oline", 0x203E},   {"omega", 0x3C9},
    {"omicron", 0x3BF},  {"oplus", 0x2295},  {"or", 0x2228},      {"ordf", 0xAA},
    {"ordm", 0xBA},      {"oslash", 0xF8},   {"otilde", 0xF5},    {"otimes", 0x2297},
    {"ouml", 0xF6},      {"para", 0xB6},     {"part", 0x2202},    {"permil", 0x2030},
    {"perp", 0x22A5},    {"phi", 0x3C6},     {"pi", 0x3C0},       {"piv", 0x3D6},
    {"plusmn", 0xB1},    {"pound", 0xA3},    {"prime", 0x2032},   {"prod", 0x220F},
    {"prop", 0x221D},    {"psi", 0x3C8},     {"quot", 0x22},      {"rArr", 0x21D2},
    {"radic", 0x221A},   {"rang", 0x232A},   {"raquo", 0xBB},     {"rarr", 0x2192},
    {"rceil", 0x2309},   {"rdquo", 0x201D},  {"real", 0x211C},    {"reg", 0xAE},
    {"rfloor", 0x230B},  {"rho", 0x3C1},     {"rlm", 0x200F},     {"rsaquo", 0x203A},
    {"rsquo", 0x2019},   {"sbquo", 0x201A},  {"scaron", 0x161},   {"sdot", 0x22C5},
    {"sect", 0xA7},      {"shy", 0xAD},      {"sigma", 0x3C3},    {"sigmaf", 0x3C2},
    {"sim", 0x223C},     {"spades", 0x2660}, {"sub", 0x2282},     {"sube", 0x2286},
    {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xB9},      {"sup2", 0xB2},
    {"sup3", 0xB3},      {"supe", 0x2287},   {"szlig", 0xDF},     {"tau", 0x3C4},
    {"there4", 0x2234},  {"theta", 0x3B8},   {"thetasym", 0x3D1}, {"thinsp", 0x2009},
    {"thorn", 0xFE},     {"tilde", 0x2DC},   {"times", 0xD7},     {"trade", 0x2122},
    {"uArr", 0x21D1},    {"uacute", 0xFA},   {"uarr", 0x2191},    {"ucirc", 0xFB},
    {"ugrave", 0xF9},    {"uml", 0xA8},      {"upsih", 0x3D2},    {"upsilon", 0x3C5},
    {"uuml", 0xFC},      {"weierp", 0x2118}, {"xi", 0x3BE},       {"yacute", 0xFD},
    {"yen", 0xA5},       {"yuml", 0xFF},     {"zeta", 0x3B6},     {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

std::optional<char32_t> namedEntity(QStringView name)
{
    // A character outside Latin-1 turns into "?", which no name in the table contains, so it
    // cannot cause a false match.
    const QByteArray key = name.toLatin1();
    const auto *end = std::end(NamedEntities);
    const auto *it = std::lower_bound(std::begin(NamedEntities), end, key,
                                      [](const NamedEntity &e, const QByteArray &k) {
                                          return std::strcmp(e.name, k.constData()) < 0;
                                      });
    // The search stops at the first name that is not smaller, which need not be the one wanted:
    // "foo" lands on "forall", and this comparison rejects it.
    if (it != end && key == it->name)
        return it->codePoint;
    return std::nullopt;
}

void appendCodePoint(QString &out, char32_t c)
{
    // Zero, numbers past the end of Unicode and lone surrogates are not characters that text can
    // hold, so a replacement character stands in for them.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.append(QChar(QChar::ReplacementCharacter));
    } else if (c >= 0x80 && c <= 0x9F) {
        // As browsers do: these numbers mean the Windows-1252 characters.
        const char byte = static_cast<char>(c);
        // For example "&#150;" is 0x96, which becomes the en dash U+2013 and not a control
        // character.
        out.append(fromWindows1252(QByteArrayView(&byte, 1)));
    } else {
        // Going through UCS-4 gives a surrogate pair for characters above U+FFFF, which a single
        // QChar cannot hold.
        const char32_t chars[] = {c};
        out.append(QString::fromUcs4(chars, 1));
    }
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // The base limits the letters: "a" is 10, valid in base 16 but not in base 10. The -1 of a
    // character that is no digit passes through unchanged.
    return value < base ? value : -1;
}

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The length of a reference starting at text[i] == '&' and its characters
// appended to out, or 0 when it is not one.
qsizetype decodeReference(QStringView text, qsizetype i, QString &out)
{
    const qsizetype n = text.size();
    qsizetype j = i + 1;
    if (j < n && text[j] == u'#') {
        ++j;
        const bool hex = j < n && (text[j] == u'x' || text[j] == u'X');
        if (hex)
            ++j;
        const qsizetype digitsStart = j;
        char32_t value = 0;
        while (j < n) {
            const int digit = digitValue(text[j], hex ? 16 : 10);
            if (digit < 0)
                break;
            // Once the value is past the last code point no more digits are added, so it cannot
            // overflow: the largest it can reach is 0x10FFFF * 16 + 15 = 0x10FFFFF. The remaining
            // digits are still consumed, and appendCodePoint() turns the value into a replacement
            // character.
            if (value <= 0x10FFFF)
                value = value * (hex ? 16 : 10) + digit;
            ++j;
        }
        // "&#" or "&#x" without a digit is not a reference, and the caller keeps it as text.
        if (j == digitsStart)
            return 0;
        // The semicolon is optional after a number: "&#65;" has length 5, and "&#65 " gives the
        // same "A" with length 4.
        if (j < n && text[j] == u';')
            ++j;
        appendCodePoint(out, value);
        return j - i;
    }
    // A name is taken up to 32 characters, far longer than any in the table. This also bounds the
    // backward search below when "&" is followed by a long run of letters.
    while (j < n && isAsciiLetterOrDigit(text[j]) && j - i <= 32)
        ++j;
    if (j == i + 1)
        return 0;
    if (j < n && text[j] == u';') {
        // With a semicolon the whole name has to match: "&amp;" gives "&" and length 5, while
        // "&ampx;" stays as written and no shorter name is tried.
        if (const auto c = namedEntity(text.mid(i + 1, j - i - 1))) {
            appendCodePoint(out, *c);
            return j + 1 - i;
        }
        return 0;
    }
    // Without the semicolon, old pages still write the Latin-1 names
    // ("&eacute", "&nbsp"): take the longest one that fits.
    for (qsizetype k = j; k > i + 1; --k) {
        // For "&eacutes" this tries "eacutes" and then "eacute", which gives "é" with length 7 and
        // leaves the "s" as text. Names above 0xFF are passed over, so "&alpha" without its
        // semicolon stays as it is.
        const auto c = namedEntity(text.mid(i + 1, k - i - 1));
        if (c && *c <= 0xFF) {
            appendCodePoint(out, *c);
            return k - i;
        }
    }
    return 0;
}

const QStringList &rawTextElements()
{
    // Inside these a "<" does not open a tag, so tokenizeHtml() looks for their end tag instead of
    // scanning their content as markup.
    static const QStringList names = {QStringLiteral("script"),   QStringLiteral("style"),
                                      QStringLiteral("title"),    QStringLiteral("textarea"),
                                      QStringLiteral("xmp"),      QStringLiteral("noembed"),
                                      QStringLiteral("noframes"), QStringLiteral("iframe")};
    return names;
}

bool isNameChar(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

QString localName(QStringView qualified)
{
    // Drops a namespace prefix, so "svg:rect" gives "rect". The XML reader's name() does the same,
    // and both tokenizers thus deliver the same element names.
    const qsizetype colon = qualified.lastIndexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString().toLower();
}

} // namespace

QString HtmlToken::attribute(QStringView attributeName) const
{
    // When an attribute is repeated the first one counts. Names are compared exactly, and the
    // tokenizers store them in lower case, so ask in lower case.
    for (const auto &attribute : attributes) {
        if (attribute.first == attributeName)
            return attribute.second;
    }
    // A missing attribute and one without a value both look empty to a caller; hasAttribute()
    // tells them apart, as is needed for a bare "hidden".
    return QString();
}

bool HtmlToken::hasAttribute(QStringView attributeName) const
{
    return std::any_of(attributes.cbegin(), attributes.cend(),
                       [&](const auto &attribute) { return attribute.first == attributeName; });
}

QString decodeEntities(QStringView text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (amp >= 0) {
        out.append(text.mid(i, amp - i));
        // The search goes on after the reference in the input and never looks at what was decoded,
        // so "&amp;lt;" gives "&lt;" and not "<".
        const qsizetype length = decodeReference(text, amp, out);
        if (length == 0) {
            // Not a reference: the "&" is kept and the search continues just behind it, so in
            // "&&amp;" the second one is still decoded.
            out.append(u'&');
            i = amp + 1;
        } else {
            i = amp + length;
        }
        amp = text.indexOf(u'&', i);
    }
    out.append(text.mid(i));
    return out;
}

bool tokenizeXhtml(const QByteArray &bytes, QList<HtmlToken> *tokens)
{
    // The list is filled as the reader goes along, so it holds a partial result when false is
    // returned and must not be used then.
    tokens->clear();
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Elements lose their prefix here but attributes keep theirs, because HtmlReader asks
            // for names such as "epub:type" and "xml:lang".
            HtmlToken token{HtmlToken::Start, xml.name().toString().toLower(), {}, {}};
            const QXmlStreamAttributes attributes = xml.attributes();
            token.attributes.reserve(attributes.size());
            for (const QXmlStreamAttribute &a : attributes)
                token.attributes.append(
                    {a.qualifiedName().toString().toLower(), a.value().toString()});
            tokens->append(std::move(token));
            break;
        }
        case QXmlStreamReader::EndElement:
            tokens->append({HtmlToken::End, xml.name().toString().toLower(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            tokens->append({HtmlToken::Text, {}, {}, xml.text().toString()});
            break;
        case QXmlStreamReader::EntityReference: {
            // An HTML entity the document's DTD would declare (&nbsp;).
            QString text;
            // The reader gives the bare name, so the reference is put together again for
            // decodeReference(). An unknown one goes into the text as it was written.
            const QString written = u'&' + xml.name().toString() + u';';
            if (decodeReference(written, 0, text) == 0)
                text = written;
            tokens->append({HtmlToken::Text, {}, {}, text});
            break;
        }
        default:
            break;
        }
    }
    // Input that ends too early also counts as an error, so unclosed elements lead to false.
    return !xml.hasError();
}

QList<HtmlToken> tokenizeHtml(QStringView html)
{
    QList<HtmlToken> tokens;
    const qsizetype n = html.size();
    qsizetype i = 0;
    // Adds no token for an empty run, as between two adjacent tags. Entities are left undecoded
    // for text that is literal already.
    auto addText = [&](QStringView raw, bool decode) {
        if (!raw.isEmpty())
            tokens.append({HtmlToken::Text, {}, {}, decode ? decodeEntities(raw) : raw.toString()});
    };
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        // No tag is left, so the rest of the input is text.
        if (lt < 0) {
            addText(html.mid(i), true);
            break;
        }
        addText(html.mid(i, lt - i), true);
        i = lt;
        const QStringView rest = html.mid(i);
        if (rest.startsWith(u"<!--")) {
            // A comment that is never closed takes the rest of the input with it.
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        // Comments and CDATA must be tested before the general "<!" below, which would match them
        // too and stop at the first ">" inside them.
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype end = html.indexOf(u"]]>", i + 9);
            // The 9 is the length of "<![CDATA[". Its content is literal, so "&amp;" stays as five
            // characters; an unclosed section runs to the end.
            addText(html.mid(i + 9, (end < 0 ? n : end) - i - 9), false);
            i = end < 0 ? n : end + 3;
            continue;
        }
        // Doctypes, XML declarations and processing instructions give no token.
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = html.indexOf(u'>', i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const bool isEnd = rest.startsWith(u"</");
        qsizetype j = i + (isEnd ? 2 : 1);
        // A tag needs a letter right after "<" or "</". In "a < b" the sign is therefore text, and
        // scanning resumes one character later.
        if (j >= n || !(html[j].isLetter())) {
            if (isEnd) {
                // "</" and no name: dropped up to the next ">", as browsers do.
                const qsizetype end = html.indexOf(u'>', i);
                i = end < 0 ? n : end + 1;
            } else {
                addText(u"<", false);
                ++i;
            }
            continue;
        }
        const qsizetype nameStart = j;
        while (j < n && isNameChar(html[j]))
            ++j;
        HtmlToken token{isEnd ? HtmlToken::End : HtmlToken::Start,
                        localName(html.mid(nameStart, j - nameStart)),
                        {},
                        {}};
        // Attributes: name, name=value, name="value", name='value'.
        while (j < n && html[j] != u'>') {
            // A slash between attributes counts as a blank; the one just before ">" is looked at
            // again after the loop.
            if (html[j].isSpace() || html[j] == u'/') {
                ++j;
                continue;
            }
            const qsizetype attributeStart = j;
            // The name stops before "/>" but runs over any other slash. It can come out empty when
            // a "=" stands alone; the value is then read, so that the scan moves on, and dropped
            // below.
            while (j < n && !html[j].isSpace() && html[j] != u'>' && html[j] != u'=' &&
                   !(html[j] == u'/' && j + 1 < n && html[j + 1] == u'>'))
                ++j;
            const QString attributeName =
                html.mid(attributeStart, j - attributeStart).toString().toLower();
            while (j < n && html[j].isSpace())
                ++j;
            QString value;
            if (j < n && html[j] == u'=') {
                ++j;
                while (j < n && html[j].isSpace())
                    ++j;
                if (j < n && (html[j] == u'"' || html[j] == u'\'')) {
                    const QChar quote = html[j];
                    // A quoted value may contain ">" without ending the tag, as in title="a > b".
                    // Without a closing quote it takes the rest of the input.
                    const qsizetype end = html.indexOf(quote, j + 1);
                    value = decodeEntities(html.mid(j + 1, (end < 0 ? n : end) - j - 1));
                    j = end < 0 ? n : end + 1;
                } else {
                    const qsizetype valueStart = j;
                    // An unquoted value runs to a blank or ">", so the slashes of an address such
                    // as href=a/b belong to it.
                    while (j < n && !html[j].isSpace() && html[j] != u'>')
                        ++j;
                    value = decodeEntities(html.mid(valueStart, j - valueStart));
                }
            }
            // An end tag's attributes are read just to find its real ">" and are not stored.
            if (!attributeName.isEmpty() && !isEnd)
                token.attributes.append({attributeName, value});
        }
        i = j < n ? j + 1 : n;
        // Copied because the token is moved into the list before the name is used again.
        const QString name = token.name;
        const bool selfClosing = j > 0 && j < n && html[j - 1] == u'/';
        tokens.append(std::move(token));
        if (selfClosing && !isEnd) {
            // Written as XHTML ("<a id="x"/>"): closed at once.
            tokens.append({HtmlToken::End, name, {}, {}});
            continue;
        }
        // From here on a start tag of a raw text element is open, and its content is handled in
        // one go.
        if (isEnd || !rawTextElements().contains(name))
            continue;
        // Raw text up to the element's end tag: kept for a title or a text
        // area, dropped for scripts, styles and the like.
        qsizetype end = i;
        while (true) {
            end = html.indexOf(u"</", end);
            // The name is compared in any case, so "</SCRIPT>" closes "<script>". Another "</", as
            // in a script that writes "</b>", is stepped over and the search goes on.
            if (end < 0 || html.mid(end + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
                break;
            end += 2;
        }
        const qsizetype contentEnd = end < 0 ? n : end;
        // Entities are decoded in these two, so the title "Q&amp;A" comes out as "Q&A".
        if (name == QLatin1String("title") || name == QLatin1String("textarea"))
            addText(html.mid(i, contentEnd - i), true);
        // Added even when the input ends without the end tag, so that a reader keeping a stack of
        // open elements can close this one.
        tokens.append({HtmlToken::End, name, {}, {}});
        if (end < 0) {
            i = n;
        } else {
            // The end tag has its token already, so scanning resumes behind its ">".
            const qsizetype close = html.indexOf(u'>', end);
            i = close < 0 ? n : close + 1;
        }
    }
    return tokens;
}

QString decodeHtmlBytes(const QByteArray &bytes)
{
    // A byte order mark goes before any declared charset. Its three bytes are cut off so that they
    // do not become a character of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The decoder takes the byte order from the mark, so one branch serves both orders.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16.decode(bytes);
    }
    // The declared charset, looked for near the top as browsers do.
    static const QRegularExpression declared(
        QStringLiteral("(?:charset|encoding)\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character and cannot fail, so a declaration in ASCII can be
    // found before the real encoding is known. The first match in these 4096 bytes counts, whether
    // from a "meta" element or from an XML declaration.
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QString charset = declared.match(head).captured(1).toLower();
    static const QStringList windows1252Names = {
        QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"),    QStringLiteral("latin1"),
        QStringLiteral("l1"),         QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
        QStringLiteral("us-ascii"),   QStringLiteral("ascii")};
    // Pages that declare Latin-1 or ASCII often hold Windows-1252 bytes, and browsers read them
    // so: 0x93 becomes a curly quote and not a control character.
    if (windows1252Names.contains(charset))
        return fromWindows1252(bytes);
    if (!charset.isEmpty() && charset != QLatin1String("utf-8") &&
        charset != QLatin1String("utf8")) {
        QStringDecoder other(charset.toLatin1().constData());
        // A charset the decoder does not know, or one whose decoding meets errors, is disregarded,
        // and the bytes go on to the UTF-8 attempt below.
        if (other.isValid()) {
            QString text = other.decode(bytes);
            if (!other.hasError())
                return text;
        }
    }
    // Stateless makes a sequence cut off at the end count as an error, where the decoder would
    // otherwise keep it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence is enough to read the whole input as Windows-1252: the bytes of "caf"
    // followed by 0xE9 are not UTF-8 and give "café".
    if (utf8.hasError())
        return fromWindows1252(bytes);
    return text;
}

} // namespace veltrano
