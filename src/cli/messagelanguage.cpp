// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messagelanguage.h"

#include "i18n/coretranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace veltrano {

// An empty value counts as unset. The first one set decides even when it names no known language:
// LC_ALL "C" with LANG "ca_ES.UTF-8" gives "en", not "ca".
QString messageLanguage(const QString &lcAll, const QString &lcMessages, const QString &lang)
{
    QString locale = lcAll;
    if (locale.isEmpty())
        locale = lcMessages;
    if (locale.isEmpty())
        locale = lang;
    // "ca_ES.UTF-8", "es", "ca_ES@valencia": the language is what comes first.
    const QString code = locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
    // Compared exactly, after the cuts: "es_MX.UTF-8" has become "es", while "est" matches
    // nothing.
    if (code == QLatin1String("ca") || code == QLatin1String("es"))
        return code;
    return QStringLiteral("en");
}

QString messageLanguage()
{
    return messageLanguage(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                           qEnvironmentVariable("LANG"));
}

void installMessageTranslators(const QString &language)
{
    // The application owns the translator, which must outlive this call to keep serving texts.
    auto *own = new QTranslator(QCoreApplication::instance());
    if (own->load(QStringLiteral("veltrano-convert_") + language, QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
    // The conversion's messages, shared with the window.
    installCoreTranslator(language);
    // Found in Qt's own folder, not in the program's resources, so it may be absent.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
}

} // namespace veltrano
