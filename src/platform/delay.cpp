// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/delay.h"

#include <QCoreApplication>
#include <QThread>

#include <ctime>

namespace veltrano {

quint32 tickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const quint64 ms = quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
    return quint32(ms); // the low 32 bits, wrapping like a tick counter
}

void Delay(quint32 ms)
{
    const quint32 start = tickCount();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    } while (!delayOver(start, tickCount(), ms));
}

} // namespace veltrano
