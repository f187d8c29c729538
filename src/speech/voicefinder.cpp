// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/voicefinder.h"

#include <functional>

namespace veltrano {

namespace {

using Match = std::function<bool(const VoiceToken &)>;

// Returns the lowest matching index, or -1, so the list's order decides between voices that match
// equally well.
qsizetype firstMatching(const QList<VoiceToken> &voices, const Match &matches)
{
    for (qsizetype i = 0; i < voices.size(); ++i) {
        if (matches(voices.at(i)))
            return i;
    }
    return -1;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Steps 3 to 5: a language code.
qsizetype indexOfLanguage(const QList<VoiceToken> &voices, const QString &code)
{
    const Match byLanguage = [&code](const VoiceToken &voice) {
        return same(voice.language, code);
    };
    // Only the text after the last slash counts: "gmw/en" is compared as "en", and an id without a
    // slash is compared whole.
    const Match byIdEnd = [&code](const VoiceToken &voice) {
        return same(voice.id.section(u'/', -1), code);
    };
    // The dash keeps a code from matching a longer one: "es-" fits "es-419" but not "est".
    const QString regionPrefix = code + u'-';
    const Match byRegion = [&regionPrefix](const VoiceToken &voice) {
        return voice.language.startsWith(regionPrefix, Qt::CaseInsensitive);
    };
    // Each matcher goes through the whole list before the next is tried, so an exact "en" late in
    // the list beats an "en-029" before it.
    for (const Match &matches : {byLanguage, byIdEnd, byRegion}) {
        if (const qsizetype index = firstMatching(voices, matches); index >= 0)
            return index;
    }
    return -1;
}

} // namespace

qsizetype indexOfVoice(const QList<VoiceToken> &voices, const QString &nameOrLanguage)
{
    const QString &name = nameOrLanguage;
    // Without this, an empty name would equal any empty description, id or language.
    if (name.isEmpty())
        return -1;
    const Match byDescription = [&name](const VoiceToken &voice) {
        return same(voice.description, name);
    };
    const Match byId = [&name](const VoiceToken &voice) { return same(voice.id, name); };
    for (const Match &matches : {byDescription, byId}) {
        if (const qsizetype index = firstMatching(voices, matches); index >= 0)
            return index;
    }
    if (const qsizetype index = indexOfLanguage(voices, name); index >= 0)
        return index;
    // The full name has failed by now. "en-au" has its dash at 2 and is retried as "en"; a leading
    // dash would leave an empty code, hence above 0.
    const qsizetype dash = name.indexOf(u'-');
    if (dash > 0)
        return indexOfLanguage(voices, name.left(dash));
    return -1;
}

std::optional<VoiceToken> voiceForLanguage(const QList<VoiceToken> &voices, const QString &language,
                                           const QString &remembered)
{
    // Both separators are cut, so "es-MX" and "es_MX" give "es".
    const QString primary = language.section(u'-', 0, 0).section(u'_', 0, 0).trimmed();
    if (primary.isEmpty())
        return std::nullopt;
    const auto speaks = [&primary](const VoiceToken &voice) {
        return same(voice.language.section(u'-', 0, 0), primary);
    };
    // The remembered description must match in letter case too, unlike the other comparisons here.
    for (const VoiceToken &voice : voices) {
        if (!remembered.isEmpty() && voice.description == remembered && speaks(voice))
            return voice;
    }
    const qsizetype index = indexOfLanguage(voices, primary);
    // The index may come from an id's ending, so the voice's own language is checked. If it
    // differs, that hit has hidden any regional voice, which the loop below still finds.
    if (index >= 0 && speaks(voices.at(index)))
        return voices.at(index);
    // A voice of the language found by neither its code nor its id.
    for (const VoiceToken &voice : voices) {
        if (speaks(voice))
            return voice;
    }
    return std::nullopt;
}

std::optional<VoiceToken> findVoice(const QList<VoiceToken> &voices, const QString &nameOrLanguage)
{
    const qsizetype index = indexOfVoice(voices, nameOrLanguage);
    if (index < 0)
        return std::nullopt;
    return voices.at(index);
}

} // namespace veltrano
