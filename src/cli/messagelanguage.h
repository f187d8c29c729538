// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// The language veltrano-convert speaks in: "ca" or "es" when the locale of
// messages says so (LC_ALL, else LC_MESSAGES, else LANG: the first one set
// decides, as for any POSIX program), "en" otherwise.
QString messageLanguage();
// The same rule over given values, for the tests.
QString messageLanguage(const QString &lcAll, const QString &lcMessages, const QString &lang);

// Installs the program's own translation for `language`, the core's (the
// conversion's messages), and Qt's own where the system has it (the
// command-line parser's messages). A missing file leaves the source texts.
void installMessageTranslators(const QString &language);

} // namespace veltrano
