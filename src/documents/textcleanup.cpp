// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textcleanup.h"

#include <cstring>
#include <new>

namespace veltrano {

namespace {
constexpr char16_t Hyphen = u'-';
constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';
constexpr char16_t Blank = u' ';
} // namespace

QString joinHyphenatedLines(const QString &text)
{
    const QStringView in(text);
    const qsizetype n = in.size();
    qsizetype i = 0;
    QString out;
    try {
        out.reserve(n);
        while (i < n) {
            const qsizetype hyphen = in.indexOf(Hyphen, i);
            if (hyphen < 0)
                break;
            if (hyphen + 1 >= n || in[hyphen + 1] != Cr) {
                out.append(in.mid(i, hyphen + 1 - i));
                i = hyphen + 1;
                continue;
            }
            out.append(in.mid(i, hyphen - i));
            qsizetype next = hyphen + 2;
            if (next < n && in[next] == Lf)
                ++next;
            qsizetype blanks = 0;
            while (next + blanks < n && in[next + blanks] == Blank)
                ++blanks;
            if (next + blanks == n) {
                // The blanks run to the end of the text: the removal stops with
                // one blank left, unless there was only one to begin with.
                if (blanks >= 2)
                    out.append(Blank);
                i = n;
                break;
            }
            // The character after the join is taken as it is, even a hyphen.
            next += blanks;
            out.append(in[next]);
            i = next + 1;
        }
        if (i < n)
            out.append(in.mid(i));
        return out;
    } catch (const std::bad_alloc &) {
        // Out of memory: hand back what was cleaned so far and the rest as it
        // was, or failing that the text untouched; never lose the text.
        try {
            out.append(in.mid(i));
            return out;
        } catch (const std::bad_alloc &) {
            return text;
        }
    }
}

void joinHyphenatedLinesInPlace(QString &text)
{
    // The same pass as joinHyphenatedLines, writing over the text as it
    // goes: the cleaned text is never longer than what was read of it, so the
    // writing never overtakes the reading, and no second copy of a big book
    // is needed.
    const qsizetype n = text.size();
    QChar *data = text.data();
    qsizetype i = 0;
    qsizetype o = 0;
    auto keep = [&](qsizetype from, qsizetype count) {
        if (o != from && count > 0)
            std::memmove(static_cast<void *>(data + o), data + from, size_t(count) * sizeof(QChar));
        o += count;
    };
    while (i < n) {
        const qsizetype hyphen = QStringView(data + i, n - i).indexOf(Hyphen);
        if (hyphen < 0)
            break;
        const qsizetype at = i + hyphen;
        if (at + 1 >= n || data[at + 1] != Cr) {
            keep(i, at + 1 - i);
            i = at + 1;
            continue;
        }
        keep(i, at - i);
        qsizetype next = at + 2;
        if (next < n && data[next] == Lf)
            ++next;
        qsizetype blanks = 0;
        while (next + blanks < n && data[next + blanks] == Blank)
            ++blanks;
        if (next + blanks == n) {
            if (blanks >= 2)
                data[o++] = QChar(Blank);
            i = n;
            break;
        }
        next += blanks;
        data[o++] = data[next];
        i = next + 1;
    }
    if (i < n)
        keep(i, n - i);
    text.truncate(o);
}

} // namespace veltrano
