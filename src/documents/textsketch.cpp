// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/textsketch.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <set>

namespace veltrano {

namespace {

// FNV-1a over the sentence's letters and digits, folded to lower case, so that
// a line wrapped anew or a changed comma does not make it another sentence.
class SentenceHash
{
public:
    void add(QChar c)
    {
        if (!c.isLetterOrNumber())
            return;
        const char16_t unit = c.toLower().unicode();
        m_hash = (m_hash ^ (unit & 0xff)) * Prime;
        m_hash = (m_hash ^ (unit >> 8)) * Prime;
        ++m_length;
    }
    bool isEmpty() const { return m_length == 0; }
    quint64 take()
    {
        // A final mix spreads the bits, so the smallest hashes are a fair sample.
        quint64 h = m_hash;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        m_hash = Offset;
        m_length = 0;
        return h;
    }

private:
    static constexpr quint64 Offset = 0xcbf29ce484222325ULL;
    static constexpr quint64 Prime = 0x100000001b3ULL;
    quint64 m_hash = Offset;
    qsizetype m_length = 0;
};

// A line break alone is no end: lines wrapped anew, or a hyphenated word
// joined, are still the same sentence. A blank line is (a heading or list
// item without a stop).
bool endsSentence(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u'\u2026';
}

} // namespace

TextSketch TextSketch::of(QStringView text)
{
    // The Size smallest distinct hashes, kept in a max-heap while the text
    // goes by once.
    std::priority_queue<quint64> smallest;
    std::set<quint64> present;
    SentenceHash sentence;
    const auto offer = [&] {
        if (sentence.isEmpty())
            return;
        const quint64 hash = sentence.take();
        if (present.count(hash))
            return;
        if (int(smallest.size()) < Size) {
            smallest.push(hash);
            present.insert(hash);
        } else if (hash < smallest.top()) {
            present.erase(smallest.top());
            smallest.pop();
            smallest.push(hash);
            present.insert(hash);
        }
    };
    int lineBreaks = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            if (++lineBreaks == 2)
                offer();
        } else if (c != u'\r' && c != u' ' && c != u'\t') {
            lineBreaks = 0;
        }
        if (endsSentence(c))
            offer();
        else
            sentence.add(c);
    }
    offer();
    TextSketch sketch;
    sketch.m_hashes = QList<quint64>(present.cbegin(), present.cend());
    return sketch;
}

TextSketch TextSketch::fromHashes(QList<quint64> hashes)
{
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    if (hashes.size() > Size)
        hashes.resize(Size);
    TextSketch sketch;
    sketch.m_hashes = std::move(hashes);
    return sketch;
}

double TextSketch::resemblance(const TextSketch &other) const
{
    if (m_hashes.isEmpty() || other.m_hashes.isEmpty())
        return 0;
    // The smallest hashes of the union are a random sample of all sentences
    // of both texts; the share of them found in both sketches estimates how
    // many sentences the texts share.
    // A full sketch knows nothing of the hashes above its largest one: only
    // those at or below the smaller such bound count.
    quint64 bound = std::numeric_limits<quint64>::max();
    if (m_hashes.size() >= Size)
        bound = std::min(bound, m_hashes.last());
    if (other.m_hashes.size() >= Size)
        bound = std::min(bound, other.m_hashes.last());
    qsizetype i = 0;
    qsizetype j = 0;
    int taken = 0;
    int shared = 0;
    while (i < m_hashes.size() || j < other.m_hashes.size()) {
        quint64 next;
        if (j == other.m_hashes.size() ||
            (i < m_hashes.size() && m_hashes[i] < other.m_hashes[j])) {
            next = m_hashes[i++];
        } else if (i == m_hashes.size() || other.m_hashes[j] < m_hashes[i]) {
            next = other.m_hashes[j++];
        } else {
            next = m_hashes[i];
            ++shared;
            ++i;
            ++j;
        }
        if (next > bound)
            break;
        ++taken;
    }
    return taken == 0 ? 0 : double(shared) / taken;
}

double TextSketch::containedIn(const TextSketch &other) const
{
    if (m_hashes.isEmpty() || other.m_hashes.isEmpty())
        return 0;
    // This sketch's hashes are a sample of this text's sentences; the other
    // sketch answers for those up to its largest hash when it is full.
    const quint64 bound =
        other.m_hashes.size() >= Size ? other.m_hashes.last() : std::numeric_limits<quint64>::max();
    int asked = 0;
    int found = 0;
    for (const quint64 hash : m_hashes) {
        if (hash > bound)
            break;
        ++asked;
        found += std::binary_search(other.m_hashes.cbegin(), other.m_hashes.cend(), hash) ? 1 : 0;
    }
    return asked == 0 ? 0 : double(found) / asked;
}

} // namespace veltrano
