// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// What a voice's sound depends on beyond the text and the settings: the
// engine, its version, and the version of its voice data (where it lies and
// when it was installed), e.g. "espeak-ng 1.51 /usr/lib/.../espeak-ng-data
// 2023-01-31T10:00:00". Two machines that would speak a text alike give
// the same record. Known without starting the engine.
QString engineRecord(const QString &voiceId);

} // namespace veltrano
