// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focusringstyle.h"

#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyleOption>

namespace veltrano {

// Lets the base proxy style paint a control first, then outlines it when its option carries the
// focus state, so the ring lies on top. One instance serves all the buttons and sliders below a
// container; Qt calls the two overrides while painting, and both end in the same ring drawing.
void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawRing(option, painter);
}

void FocusRingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_Slider && (option->state & State_HasFocus))
        drawRing(option, painter);
}

void FocusRingStyle::applyTo(QWidget *container)
{
    auto *style = new FocusRingStyle;
    // QWidget::setStyle takes no ownership, so this parent is what frees the shared style.
    style->setParent(container);
    for (QWidget *control : container->findChildren<QWidget *>()) {
        if (qobject_cast<QPushButton *>(control) || qobject_cast<QSlider *>(control))
            control->setStyle(style);
    }
}

void FocusRingStyle::drawRing(const QStyleOption *option, QPainter *painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // Half of the 2-pixel pen falls outside the path, so the inset keeps the ring within the
    // control: 100 by 30 at the origin gives a path from 1,1 to 99,29.
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

} // namespace veltrano
