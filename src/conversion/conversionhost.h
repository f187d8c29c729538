#pragma once

#include <QString>

namespace veltrano {

// What the conversion driver does to the window that started it. The main
// window implements it; the automatic mode uses the main window too, and the
// command-line converter and the tests have their own.
class ConversionHost
{
public:
    virtual ~ConversionHost() = default;

    // The desktop's default sound, at the start and at the end.
    virtual void beep() = 0;
    // Disables / enables, in this order: ButtonObrir, ButtonSpeak,
    // ButtonDesarWav, MemText, ButtonDesarMP3, ComboBoxMotorsDeVeu.
    virtual void setConversionControlsEnabled(bool enabled) = 0;
    virtual void setMainWindowVisible(bool visible) = 0;
    // Modal; returns once the user has closed it.
    virtual void showCompletionMessage(const QString &caption, const QString &text) = 0;
    // An error that ended the conversion early; modal.
    virtual void showConversionError(const QString &text) = 0;
    // Automatic mode: the conversion is over, the program should end with
    // this exit code.
    virtual void closeMainWindow(int exitCode) = 0;
};

} // namespace veltrano
