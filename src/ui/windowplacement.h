// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QScreen;
class QWidget;

namespace veltrano {

// Where the main window opens and what it keeps of its place when it closes:
// its frame's top-left corner, the size of its inside, and whether it was
// maximised, in the settings.
namespace windowplacement {

// The place stored when the window last closed, if any.
std::optional<QRect> stored();
// Whether it was maximised then.
bool storedMaximized();
// Keeps the window's place; a maximised window keeps the place it goes back to.
void save(const QWidget &window);

// The screen the window opens on: the one that holds the stored place's
// middle, else the main one (null when there is no screen at all).
const QScreen *screenFor(const std::optional<QRect> &stored);
// What the desktop's frame adds to the window's inside. Before the window is
// shown the frame is not known: room for a title bar and borders then.
QSize frameOf(const QWidget &window);
// Where a frame of `frameSize` goes on the free area `available`: at the
// stored place, brought wholly inside, else in the middle.
QPoint frameCorner(const QSize &frameSize, const std::optional<QRect> &stored,
                   const QRect &available);

} // namespace windowplacement

} // namespace veltrano
