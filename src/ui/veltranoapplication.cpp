// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/veltranoapplication.h"

#include "ui/messagebox.h"

#include <QEvent>

namespace veltrano {

VeltranoApplication::VeltranoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VeltranoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(error);
    } catch (...) {
        // Not a standard exception: nothing more can be said of it.
        qWarning("an unknown exception escaped an event handler");
        showError(QStringLiteral("Unknown error"));
    }
    return false;
}

bool VeltranoApplication::event(QEvent *event)
{
    const bool handled = QApplication::event(event);
    // Closing the last window quits with 0; keep the code that was asked for.
    if (event->type() == QEvent::Quit && m_requestedExitCode != 0)
        exit(m_requestedExitCode);
    return handled;
}

void VeltranoApplication::showError(const std::exception &error)
{
    showError(QString::fromUtf8(error.what()));
}

void VeltranoApplication::showError(const QString &message)
{
    MessageBox::show(QApplication::activeWindow(), MessageBox::Icon::Critical,
                     QStringLiteral("Veltrano"), message);
}

} // namespace veltrano
