// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/spellingdictionary.h"

#include <QDir>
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
    const QByteArray aff = QFile::encodeName(path + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(path + QStringLiteral(".dic"));
    if (!QFileInfo(QString::fromLocal8Bit(aff)).isReadable() ||
        !QFileInfo(QString::fromLocal8Bit(dic)).isReadable())
        return nullptr;
    std::unique_ptr<SpellingDictionary> dictionary(new SpellingDictionary);
    dictionary->m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    // The words go to Hunspell in the dictionary's own encoding.
    const std::string encoding = dictionary->m_hunspell->get_dict_encoding();
    const QByteArray name = QByteArray::fromStdString(encoding);
    dictionary->m_encoder = QStringEncoder(name.isEmpty() ? "ISO-8859-1" : name.constData());
    if (!dictionary->m_encoder.isValid()) {
        if (name.toUpper() == "ISO8859-1")
            dictionary->m_encoder = QStringEncoder(QStringConverter::Latin1);
        else
            return nullptr;
    }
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
