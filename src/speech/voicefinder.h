// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QList>
#include <QString>

#include <optional>

namespace veltrano {

// The voice a user means by a name typed in the window or given on the
// command line, letter case aside, in this order:
//   1. a voice's description ("Catalan (ca)");
//   2. a voice's id ("roa/ca", "festival/upc_ca_ona_hts");
//   3. the first voice of exactly that language ("es", "es-419", "en-gb");
//   4. the voice whose id ends in that name ("en" finds "gmw/en", the voice
//      eSpeak NG names after the language);
//   5. the first voice of one of that language's regions ("en" finds "en-029"
//      when nothing else is called "en");
//   6. the same three for the language's main part ("en-au" finds what "en"
//      finds, "es-MX" what "es" finds).
// The voices are looked at in their list's order. An empty name finds none.
qsizetype indexOfVoice(const QList<VoiceToken> &voices, const QString &nameOrLanguage);

// The same, as the voice itself.
std::optional<VoiceToken> findVoice(const QList<VoiceToken> &voices, const QString &nameOrLanguage);

// The voice that reads a book in `language` (a primary code such as "es";
// a region after it is not looked at): the voice described as `remembered`
// (the one the user chose last) when it speaks that language, else the
// first voice of that language as indexOfVoice() finds it (the language
// itself before its regions). None when no voice speaks it.
std::optional<VoiceToken> voiceForLanguage(const QList<VoiceToken> &voices, const QString &language,
                                           const QString &remembered);

} // namespace veltrano
