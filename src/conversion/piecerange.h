// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace veltrano {

// The pieces of a book one run makes: plan indexes first <= i < end.
struct PieceRange
{
    qsizetype first = 0;
    qsizetype end = 0;

    bool contains(qsizetype index) const { return index >= first && index < end; }
    qsizetype size() const { return end - first; }
};

// The part-th (from 1) of `parts` slices of `count` pieces, as equal as whole
// pieces allow; together the slices hold every piece once. The whole book
// when parts is 0.
PieceRange pieceSlice(qsizetype count, int part, int parts);

} // namespace veltrano
