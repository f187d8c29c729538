// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/piecerange.h"

namespace veltrano {

PieceRange pieceSlice(qsizetype count, int part, int parts)
{
    if (parts <= 0 || part < 1 || part > parts)
        return {0, count};
    // Multiplying first spreads the remainder: 10 pieces in 3 parts give 0..3, 3..6 and 6..10.
    return {count * (part - 1) / parts, count * part / parts};
}

} // namespace veltrano
