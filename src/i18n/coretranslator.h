// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Puts the messages of platform, speech, documents and conversion in
// `language` ("ca", "es" or "en") for the whole program, in place of the
// language installed before. Returns false when there is no catalogue for
// `language`; those messages then stay in English, their source language.
bool installCoreTranslator(const QString &language);

} // namespace veltrano
