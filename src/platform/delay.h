// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace veltrano {

// Milliseconds of a monotonic clock, as an unsigned 32-bit count that wraps
// around about every 49.7 days (only differences between two readings mean
// anything).
quint32 tickCount();

// Whether a wait of `ms` milliseconds begun at tick `start` is over at tick
// `now`. The unsigned difference keeps this right across the wrap-around.
constexpr bool delayOver(quint32 start, quint32 now, quint32 ms)
{
    return quint32(now - start) >= ms;
}

// Waits `ms` milliseconds while the event loop keeps turning: pending events
// are handled, then the thread sleeps 1 ms, until the time is over. Handlers
// (timers, clicks, speech events) can run during the wait. The loop body runs
// at least once, even for 0.
void Delay(quint32 ms);

} // namespace veltrano
