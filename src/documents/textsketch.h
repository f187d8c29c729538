// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>

namespace veltrano {

// A small fingerprint of a text that tells an edited text from another one:
// the smallest hashes of its sentences and lines (a bottom-k sketch). Two
// sketches estimate how much of the two texts' sentences they share, whatever
// their length, and an edit changes only the hashes of what it touched.
class TextSketch
{
public:
    // How many hashes a sketch keeps at the most.
    static constexpr int Size = 128;

    TextSketch() = default;
    static TextSketch of(QStringView text);
    static TextSketch fromHashes(QList<quint64> hashes);

    bool isEmpty() const { return m_hashes.isEmpty(); }
    const QList<quint64> &hashes() const { return m_hashes; }

    // The share (0..1) of the two texts' sentences, together, that both hold.
    // 0 when either text is empty.
    double resemblance(const TextSketch &other) const;
    // Most of either text is in the other: an edited text, not a new one.
    bool sameText(const TextSketch &other) const { return resemblance(other) >= 0.5; }
    // The share (0..1) of this text's sentences that the other text holds too,
    // whatever else it holds; 0 when either is empty.
    double containedIn(const TextSketch &other) const;

    bool operator==(const TextSketch &other) const = default;

private:
    QList<quint64> m_hashes; // sorted, no repeats
};

} // namespace veltrano
