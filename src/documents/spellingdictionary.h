// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringEncoder>
#include <QStringView>

#include <memory>

class Hunspell;

namespace veltrano {

// The system's Hunspell dictionary of a language: whether it knows a word.
class SpellingDictionary
{
public:
    ~SpellingDictionary();
    SpellingDictionary(const SpellingDictionary &) = delete;
    SpellingDictionary &operator=(const SpellingDictionary &) = delete;

    // The dictionary of `language` ("ca", "es-419", "en-gb": the region
    // chooses among the dictionaries of the language when one is there),
    // from the hunspell folders of the system's data folders; null when
    // none is installed.
    static std::unique_ptr<SpellingDictionary> forLanguage(QStringView language);
    // The dictionary of the files `path`.aff and `path`.dic; null when they
    // cannot be read.
    static std::unique_ptr<SpellingDictionary> fromFiles(const QString &path);

    // The files' path without the extension.
    const QString &path() const { return m_path; }

    // Whether the word is one of the language's, in any of the forms the
    // dictionary allows (a capital at its start, all in capitals, an
    // elision or a hyphenated compound the dictionary spells).
    bool knows(QStringView word) const;

private:
    SpellingDictionary() = default;

    std::unique_ptr<Hunspell> m_hunspell;
    mutable QStringEncoder m_encoder;
    QString m_path;
};

} // namespace veltrano
