// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionrequest.h"
#include "documents/pronunciation.h"
#include "speech/speechthread.h"
#include "speech/voicetoken.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace veltrano {

// A voice for each language of the book's passages (none when the request
// does not read them in their own language): the one last chosen for the
// language (`remembered`, by primary code, the voice's description) when it
// is installed, else the first installed voice of the language of the book
// voice's engine, else of another engine. A language the book's voice
// speaks itself gets no voice of its own.
PassageVoices choosePassageVoices(const ConversionRequest &request, const VoiceToken &bookVoice,
                                  const QList<VoiceToken> &installed);
PassageVoices choosePassageVoices(const QList<LanguagePassage> &passages,
                                  const VoiceToken &bookVoice, const QList<VoiceToken> &installed,
                                  const QMap<QString, QString> &remembered = {});

// The voices last chosen for the passages' languages, as the settings keep
// them (see Settings::languageVoice()).
QMap<QString, QString> rememberedPassageVoices(const QList<LanguagePassage> &passages);

// The note for the log when some languages have no voice, empty when all
// have one.
QString missingVoicesNote(const PassageVoices &voices);

// The request's passages that a voice of their own reads: the rules of
// their language apply there (see PronunciationRules::speak()).
QList<LanguagePassage> voicedPassages(const ConversionRequest &request);

// What the request's passages record of a file's making, for its manifest
// entry: empty without passages read in their own voices.
QString passagesRecord(const ConversionRequest &request);

// The request's passages in a piece, as voice spans of its spoken text:
// the piece is [shownStart, shownEnd) of the request's text, spoken from
// `spokenStart` of the book as spoken (`map`), after a header of
// `headerLength` characters; its spoken text is `spokenSize` long.
QList<VoiceSpan> passageSpans(const ConversionRequest &request, const PositionMap &map,
                              qsizetype shownStart, qsizetype shownEnd, qsizetype spokenStart,
                              qsizetype headerLength, qsizetype spokenSize);

// The same for reading aloud: the passages that lie in [shownStart,
// shownEnd) of a text, each placed in the spoken text by `toSpoken`, which
// maps positions of the text (in ascending order) to the spoken one.
QList<VoiceSpan>
passageSpans(const QList<LanguagePassage> &passages, const PassageVoices &voices,
             qsizetype shownStart, qsizetype shownEnd, qsizetype spokenSize,
             const std::function<QList<qsizetype>(const QList<qsizetype> &)> &toSpoken);

// The dialogue's spans with the passages' laid over them: a passage in
// another language inside a character's words is read in its language's
// voice, the rest of the words in the dialogue voice. In order, apart.
QList<VoiceSpan> combineSpans(const QList<VoiceSpan> &passages, const QList<VoiceSpan> &dialogue);

} // namespace veltrano
