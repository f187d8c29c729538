// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include "platform/profilestrings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace veltrano {

namespace {

// These two words are the stored form of every yes/no setting, not just SingleFile, and fromText
// compares them exactly, accent and case included.
const QString SingleFileOn = QStringLiteral("S\u00CD");
const QString SingleFileOff = QStringLiteral("NO");
const QString CatalanValue = QStringLiteral("Catala");
const QString SpanishValue = QStringLiteral("Castella");
const QString EnglishValue = QStringLiteral("Angles");

// Optional sign, then decimal digits only: no blanks, no "0x", no decimals.
bool isWholeNumberText(const QString &text)
{
    // Static, so the pattern is compiled once, on the first call, and then shared.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    return number.match(text).hasMatch();
}

// The shared end for number, yes/no and language texts that match no value. With BadValue::Default
// the caller gets an ok() result and cannot tell it from a stored value.
template <typename T> Result<T> badValue(const Setting<T> &setting, const QString &text)
{
    if (setting.badValue == BadValue::Default)
        return setting.defaultValue;
    // The runtime library's own wording, which the window has always shown
    // untranslated.
    return Error{QStringLiteral("'%1' is not a valid integer value").arg(text)};
}

} // namespace

Result<int> Settings::parseInteger(const QString &text)
{
    bool ok = false;
    int value = 0;
    // The pattern goes first because toInt() alone would accept surrounding blanks. A text of the
    // wrong shape leaves ok false, and so does one too large for 32 bits: "2147483648" passes the
    // pattern but fails in toInt(), so both end in the same error.
    if (isWholeNumberText(text))
        value = text.toInt(&ok);
    if (!ok)
        return Error{QStringLiteral("'%1' is not a valid integer value").arg(text)};
    return value;
}

QString Settings::toText(bool value)
{
    return value ? SingleFileOn : SingleFileOff;
}

QString Settings::toText(InterfaceLanguage value)
{
    switch (value) {
    case InterfaceLanguage::Spanish:
        return SpanishValue;
    case InterfaceLanguage::English:
        return EnglishValue;
    // Leaves the switch for the return below, which also covers a number outside the enumeration.
    case InterfaceLanguage::Catalan:
        break;
    }
    return CatalanValue;
}

// Every text is a valid text, so this overload cannot fail.
Result<QString> Settings::fromText(const Setting<QString> &, const QString &text)
{
    return text;
}

Result<int> Settings::fromText(const Setting<int> &setting, const QString &text)
{
    const Result<int> number = parseInteger(text);
    // The error of parseInteger() is dropped here, since the setting decides whether bad text is
    // an error or the default.
    if (!number)
        return badValue(setting, text);
    // Only numbers that fit in an int reach the clamp. For ParagraphPause, "20000" reads as 10000,
    // but "99999999999" has already gone to badValue() and reads as 600.
    return std::clamp(*number, setting.minimum, setting.maximum);
}

Result<qint64> Settings::fromText(const Setting<qint64> &setting, const QString &text)
{
    bool ok = false;
    // Parsed separately because parseInteger() stops at 32 bits: a length of "3000000000" is valid
    // here.
    const qint64 number = isWholeNumberText(text) ? text.toLongLong(&ok) : 0;
    if (!ok)
        return badValue(setting, text);
    return std::clamp(number, setting.minimum, setting.maximum);
}

Result<bool> Settings::fromText(const Setting<bool> &setting, const QString &text)
{
    if (text == SingleFileOn)
        return true;
    if (text == SingleFileOff)
        return false;
    // Any other text follows the setting's default, so "no" in small letters reads as true for
    // LevelVolume and as false for SingleFile.
    return badValue(setting, text);
}

Result<InterfaceLanguage> Settings::fromText(const Setting<InterfaceLanguage> &setting,
                                             const QString &text)
{
    if (text == SpanishValue)
        return InterfaceLanguage::Spanish;
    if (text == EnglishValue)
        return InterfaceLanguage::English;
    if (text == CatalanValue)
        return InterfaceLanguage::Catalan;
    return badValue(setting, text);
}

namespace {

QString listsPath(const char *file)
{
    return ProfileStrings::filePath(QString::fromLatin1(file));
}

QString listKey(const char *section, const char *key)
{
    // QSettings takes the part before the slash as the section, so "Sortida/Carpeta" is the key
    // Carpeta under [Sortida].
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}

} // namespace

Result<QStringList> Settings::read(const Setting<QStringList> &setting)
{
    const QSettings file(listsPath(setting.file), QSettings::IniFormat);
    const QVariant value = file.value(listKey(setting.section, setting.key));
    if (!value.isValid())
        return setting.defaultValue;
    // QSettings hands back a list of one as a plain string; toStringList() makes it a list again,
    // which OutputFolder and LibraryFolder rely on.
    return value.toStringList();
}

Result<void> Settings::write(const Setting<QStringList> &setting, const QStringList &value)
{
    const QString path = listsPath(setting.file);
    QSettings file(path, QSettings::IniFormat);
    file.setValue(listKey(setting.section, setting.key), value);
    // setValue() only changes memory. The file is written here, so a failure shows in status()
    // only after this call.
    file.sync();
    if (file.status() == QSettings::NoError)
        return {};
    return Error{
        QCoreApplication::translate("Settings", "Cannot save the settings file %1").arg(path)};
}

namespace {

constexpr const char *LanguageVoicesSection = "Veus per idioma";

} // namespace

QString Settings::languageVoice(const QString &language)
{
    // Reading and writing must shape the key alike, or a stored voice would not be found. " CA "
    // becomes "ca", while "en-GB" becomes "en-gb", a different key from "en".
    const QByteArray key = language.trimmed().toLower().toLatin1();
    if (key.isEmpty())
        return QString();
    return readText("veltrano.ini", LanguageVoicesSection, key.constData(), QString());
}

Result<void> Settings::writeLanguageVoice(const QString &language, const QString &description)
{
    const QByteArray key = language.trimmed().toLower().toLatin1();
    // Without a language there is no key to write under, so nothing is stored and the call still
    // succeeds.
    if (key.isEmpty())
        return {};
    return writeText("veltrano.ini", LanguageVoicesSection, key.constData(), description);
}

bool Settings::isStored(const char *file, const char *section, const char *key)
{
    // Two different defaults: a key that is missing reads back as each of them.
    const QString first = readText(file, section, key, QStringLiteral("\x01"));
    // A missing key echoes both defaults, so both comparisons fail. A stored "\x01" passes the
    // second one, because it does not turn into "\x02".
    return first != QStringLiteral("\x01") ||
           readText(file, section, key, QStringLiteral("\x02")) != QStringLiteral("\x02");
}

QString Settings::readText(const char *file, const char *section, const char *key,
                           const QString &defaultText)
{
    return ProfileStrings::read(QString::fromLatin1(file), QString::fromLatin1(section),
                                QString::fromLatin1(key), defaultText);
}

Result<void> Settings::writeText(const char *file, const char *section, const char *key,
                                 const QString &text)
{
    const QString fileName = QString::fromLatin1(file);
    if (ProfileStrings::write(fileName, QString::fromLatin1(section), QString::fromLatin1(key),
                              text))
        return {};
    // Names the full path that filePath() resolves, not the short name in the setting, so the user
    // can find the file.
    return Error{QCoreApplication::translate("Settings", "Cannot save the settings file %1")
                     .arg(ProfileStrings::filePath(fileName))};
}

} // namespace veltrano
