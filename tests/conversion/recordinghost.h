/*
 * Implements the conversion host's callbacks without a window, so that a test can look afterwards
 * at what was asked of it. The callbacks share one list, which keeps their order across kinds, and
 * those with a text or code also store it, a later call replacing the earlier value.
 */
#pragma once

#include "conversionhost.h"

#include <QStringList>

// Stands in for the main window: records what the driver asks of it.
class RecordingHost : public veltrano::ConversionHost
{
public:
    QStringList calls;
    QString completionCaption;
    QString completionText;
    QString errorText;
    // Stays -1 until closeMainWindow() stores a code.
    int exitCode = -1;

    void beep() override { calls << QStringLiteral("beep"); }
    void setConversionControlsEnabled(bool enabled) override
    {
        calls << (enabled ? QStringLiteral("enable") : QStringLiteral("disable"));
    }
    void setMainWindowVisible(bool visible) override
    {
        calls << (visible ? QStringLiteral("show") : QStringLiteral("hide"));
    }
    void showCompletionMessage(const QString &caption, const QString &text) override
    {
        calls << QStringLiteral("completion");
        completionCaption = caption;
        completionText = text;
    }
    void showConversionError(const QString &text) override
    {
        calls << QStringLiteral("error");
        errorText = text;
    }
    void closeMainWindow(int code) override
    {
        // The code is part of the entry: closeMainWindow(0) adds "close 0".
        calls << QStringLiteral("close %1").arg(code);
        exitCode = code;
    }
};
