// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/spellingdictionary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <hunspell.hxx>

namespace veltrano {

namespace {

// Where Debian's packages put them, after the data folders of the session.
QStringList folders()
{
    QStringList found;
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        found << data + QStringLiteral("/hunspell") << data + QStringLiteral("/myspell");
    found << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
    found.removeDuplicates();
    return found;
}

// The names to look for, best first: "en_GB" for "en-gb", then the
// language's usual one, then any of the language.
QStringList names(QStringView language)
{
    const QString lower = language.toString().toLower().replace(u'_', u'-');
    const QString primary = lower.section(u'-', 0, 0);
    const QString region = lower.section(u'-', 1, 1).toUpper();
    QStringList wanted;
    if (region.size() == 2)
        wanted << primary + u'_' + region;
    wanted << primary;
    if (primary == QLatin1String("ca"))
        wanted << QStringLiteral("ca_ES");
    else if (primary == QLatin1String("es"))
        wanted << QStringLiteral("es_ES");
    else if (primary == QLatin1String("en"))
        wanted << QStringLiteral("en_US") << QStringLiteral("en_GB");
    return wanted;
}

} // namespace

SpellingDictionary::~SpellingDictionary() = default;

std::unique_ptr<SpellingDictionary> SpellingDictionary::forLanguage(QStringView language)
{
    if (language.isEmpty())
        return nullptr;
    const QStringList dirs = folders();
    for (const QString &name : names(language)) {
        for (const QString &dir : dirs) {
            const QString path = dir + u'/' + name;
            if (QFileInfo::exists(path + QStringLiteral(".dic")) &&
                QFileInfo::exists(path + QStringLiteral(".aff"))) {
                if (auto dictionary = fromFiles(path))
                    return dictionary;
            }
        }
    }
    // Any dictionary of the language: "es_MX" when it is the only one.
    const QString primary = language.toString().toLower().section(u'-', 0, 0);
    for (const QString &dir : dirs) {
        const QStringList dics =
            QDir(dir).entryList({primary + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
        for (const QString &dic : dics) {
            if (auto dictionary = fromFiles(dir + u'/' + dic.chopped(4)))
                return dictionary;
        }
    }
    return nullptr;
}

std::unique_ptr<SpellingDictionary> SpellingDictionary::fromFiles(const QString &path)
{
    const QString affPath = path + QStringLiteral(".aff");
    const QString dicPath = path + QStringLiteral(".dic");
    // Hunspell says nothing of files it cannot read: it just knows no word.
    if (!QFileInfo(affPath).isReadable() || !QFileInfo(dicPath).isReadable())
        return nullptr;
    const QByteArray aff = QFile::encodeName(affPath);
    const QByteArray dic = QFile::encodeName(dicPath);
    std::unique_ptr<SpellingDictionary> dictionary(new SpellingDictionary);
    dictionary->m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    // The words go to Hunspell in the dictionary's own encoding.
    const std::string encoding = dictionary->m_hunspell->get_dict_encoding();
    const QByteArray name = QByteArray::fromStdString(encoding);
    // Hunspell's default is ISO 8859-1, which it spells without the first
    // hyphen; another encoding this Qt cannot write leaves the dictionary out.
    const bool latin1 = name.isEmpty() || name.toUpper() == "ISO8859-1";
    dictionary->m_encoder =
        latin1 ? QStringEncoder(QStringConverter::Latin1) : QStringEncoder(name.constData());
    if (!dictionary->m_encoder.isValid())
        return nullptr;
    dictionary->m_path = path;
    return dictionary;
}

bool SpellingDictionary::knows(QStringView word) const
{
    const auto spell = [this](QStringView form) {
        const QByteArray bytes = m_encoder.encode(form);
        if (m_encoder.hasError()) {
            // A letter the dictionary's encoding cannot hold is no word of it.
            m_encoder.resetState();
            return false;
        }
        return m_hunspell->spell(bytes.toStdString());
    };
    if (spell(word))
        return true;
    // The typographic apostrophe, for a dictionary that spells the plain one.
    if (word.contains(u'\u2019')) {
        QString plain = word.toString();
        plain.replace(u'\u2019', u'\'');
        if (spell(plain))
            return true;
    }
    // A compound made with hyphens whose every part the dictionary knows.
    if (word.contains(u'-')) {
        bool all = true;
        for (QStringView part : word.split(u'-', Qt::SkipEmptyParts))
            all = all && knows(part);
        return all;
    }
    return false;
}

} // namespace veltrano
