// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windowplacement.h"

#include "platform/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace veltrano::windowplacement {

namespace {

// A place that cannot be stored is no reason to keep the window open.
void keep(const Result<void> &written)
{
    // The error text goes in as an argument, so a percent sign in it is not read as a format.
    if (!written)
        qWarning("%s", qPrintable(written.error()));
}

} // namespace

std::optional<QRect> stored()
{
    // The width stands for the whole place: while none is stored, the other values are not looked
    // at.
    if (!Settings::isStored(settings::WindowWidth))
        return std::nullopt;
    const QRect place(Settings::read(settings::WindowLeft).value(),
                      Settings::read(settings::WindowTop).value(),
                      Settings::read(settings::WindowWidth).value(),
                      Settings::read(settings::WindowHeight).value());
    // A width or height of zero or less counts as no place.
    if (place.isEmpty())
        return std::nullopt;
    return place;
}

bool storedMaximized()
{
    return Settings::read(settings::WindowMaximized).value();
}

void save(const QWidget &window)
{
    const bool maximized = window.isMaximized();
    const QRect inside = maximized ? window.normalGeometry() : window.geometry();
    // geometry() leaves the frame out and pos() counts it, so the difference is the frame's left
    // and top thickness. With the inside at (104, 130) and pos() at (100, 100) it is (4, 30), and
    // an unmaximised window stores (100, 100).
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const QPoint corner = inside.topLeft() - frameOffset;
    // Each value is written by itself: one that fails leaves a warning and the others are still
    // tried.
    keep(Settings::write(settings::WindowLeft, corner.x()));
    keep(Settings::write(settings::WindowTop, corner.y()));
    keep(Settings::write(settings::WindowWidth, inside.width()));
    keep(Settings::write(settings::WindowHeight, inside.height()));
    keep(Settings::write(settings::WindowMaximized, maximized));
}

const QScreen *screenFor(const std::optional<QRect> &stored)
{
    const QScreen *screen = stored ? QGuiApplication::screenAt(stored->center()) : nullptr;
    // No screen holds the point when, for example, the monitor it was on has gone.
    return screen ? screen : QGuiApplication::primaryScreen();
}

QSize frameOf(const QWidget &window)
{
    const QSize frame = window.frameGeometry().size() - window.size();
    if (!frame.isNull())
        return frame;
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The border counts on both sides: a border of 4 and a title bar of 24 give 8 by 32.
    return QSize(2 * border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
}

QPoint frameCorner(const QSize &frameSize, const std::optional<QRect> &stored,
                   const QRect &available)
{
    QRect placed(QPoint(0, 0), frameSize);
    if (stored) {
        // Where it was, but wholly on this screen: a place off the screen,
        // or hanging over its edge, comes inside.
        placed.moveTopLeft(stored->topLeft());
        // Moving an edge keeps the size: on an area 1920 wide starting at 0, a frame 800 wide
        // stored at 1500 ends at 1919 and so starts at 1120.
        placed.moveRight(qMin(placed.right(), available.right()));
        placed.moveBottom(qMin(placed.bottom(), available.bottom()));
    } else {
        placed.moveCenter(available.center());
    }
    // Left and top are held last, so they win when the frame is larger than the area: 2000 wide on
    // 1920 would start at -80, and starts at 0 with its title bar in reach.
    return QPoint(qMax(placed.left(), available.left()), qMax(placed.top(), available.top()));
}

} // namespace veltrano::windowplacement
