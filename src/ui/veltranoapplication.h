// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QtGlobal>

#include <exception>

namespace veltrano {

// The application object. Its one job beyond QApplication's is the program's
// default error box: an exception that escapes an event handler is shown in a
// critical box and the event loop goes on, so a failed action never takes the
// program down.
class VeltranoApplication : public QApplication
{
    Q_OBJECT
public:
    VeltranoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The default error box, for any caught exception. Usable without an
    // instance of this class (tests with a plain QApplication).
    static void showError(const std::exception &error);
    static void showError(const QString &message);
    // Runs an action and shows what it throws in the default error box.
    // Returns false when it threw.
    template <typename Action> static bool guarded(Action &&action)
    {
        try {
            action();
            return true;
        } catch (const std::exception &error) {
            showError(error);
        } catch (...) {
            // Not a standard exception: nothing more can be said of it.
            qWarning("an unknown exception escaped an action");
            showError(QStringLiteral("Unknown error"));
        }
        return false;
    }

    // The exit code the event loop ends with once the main window has closed
    // (automatic mode ends with non-zero when its conversion failed).
    void setRequestedExitCode(int code) { m_requestedExitCode = code; }
    int requestedExitCode() const { return m_requestedExitCode; }

protected:
    bool event(QEvent *event) override;

private:
    int m_requestedExitCode = 0;
};

} // namespace veltrano
