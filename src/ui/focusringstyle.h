// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

class QWidget;

namespace veltrano {

// The desktop style marks the focus on buttons and the slider with a thin
// line; a ring in the highlight colour around them makes it plain to see.
class FocusRingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override;

    // Gives every push button and slider inside `container` the ring (the
    // text fields and combo boxes already show their focus in the highlight
    // colour). The style belongs to `container`.
    static void applyTo(QWidget *container);

private:
    static void drawRing(const QStyleOption *option, QPainter *painter);
};

} // namespace veltrano
