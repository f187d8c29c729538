#pragma once

#include "conversionhost.h"

namespace veltrano {

// The conversion's window, on a terminal: no window, no sound; the completion
// report goes to standard output and errors to standard error.
class ConsoleHost : public ConversionHost
{
public:
    void beep() override {}
    void setConversionControlsEnabled(bool) override {}
    void setMainWindowVisible(bool) override {}
    void showCompletionMessage(const QString &caption, const QString &text) override;
    void showConversionError(const QString &text) override;
    void closeMainWindow(int) override {}
};

} // namespace veltrano
