// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// One installed voice. Tokens stay valid for the life of the program.
struct VoiceToken
{
    QString id;          // engine's identifier (eSpeak NG voice file name, festival/...)
    QString description; // unique, stable display name (stored in the settings)
    QString language;    // main language code, e.g. "ca", "es"

    bool isNull() const { return id.isEmpty(); }
    bool operator==(const VoiceToken &other) const = default;
};

} // namespace veltrano
