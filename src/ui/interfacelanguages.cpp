// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interfacelanguages.h"

#include "i18n/coretranslator.h"
#include "ui/projectinfo.h"
#include "ui/textbox.h"
#include "ui/veltranoapplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPointer>

#include <array>

// Resources of a static library must be registered by name, outside any namespace.
static void initHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace veltrano {

namespace {

// helpText fills its array in this order and indexes it by the enumerator's numeric value, so the
// order here has to match those values.
constexpr std::array allLanguages{InterfaceLanguage::Catalan, InterfaceLanguage::Spanish,
                                  InterfaceLanguage::English};

// A help file that cannot be opened gives an empty text and a logged warning, so a language switch
// still goes through.
QString readHelpText(InterfaceLanguage language)
{
    initHelpResources();
    QFile file(QStringLiteral(":/help/help_%1.txt").arg(InterfaceLanguages::code(language)));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.readAll());
    else
        qWarning("no help text: %s", qPrintable(file.fileName()));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1String("{AUTHOR}"), QString::fromUtf8(projectinfo::authorName));
    text.replace(QLatin1String("{WEB}"), QString::fromUtf8(projectinfo::webAddress));
    text.replace(QLatin1String("{EMAIL}"), QString::fromUtf8(projectinfo::emailAddress));
    text.replace(QLatin1String("{ENCODER}"), QString::fromUtf8(projectinfo::encoderAddress));
    return text;
}

} // namespace

// The previous translator is gone before the new one is tried: when loading fails, false comes
// back and the window's captions fall back to their source texts.
bool installWindowTranslator(const QString &language)
{
    // One for the program, as the core's: a switch must take the previous
    // language's captions away.
    static QPointer<QTranslator> installed;
    // The translator is a child of the application object and may be destroyed with it; the
    // QPointer then reads null, so it is not deleted twice.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("veltrano_") + language, QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

InterfaceLanguages::InterfaceLanguages(QAction *catalan, QAction *spanish, QAction *english,
                                       QPlainTextEdit *textBox, QObject *parent)
    : QObject(parent), m_menuItems{{InterfaceLanguage::Catalan, catalan},
                                   {InterfaceLanguage::Spanish, spanish},
                                   {InterfaceLanguage::English, english}},
      m_textBox(textBox)
{
    for (const MenuItem &item : std::as_const(m_menuItems)) {
        const InterfaceLanguage language = item.language;
        // triggered, unlike toggled, is not emitted by setChecked, so the marks set in switchTo do
        // not start another switch.
        connect(item.action, &QAction::triggered, this, [this, language] {
            VeltranoApplication::guarded([this, language] { switchTo(language); });
        });
    }
}

// The code becomes part of the help file and translation names; a value outside the cases gives
// "ca".
QString InterfaceLanguages::code(InterfaceLanguage language)
{
    switch (language) {
    case InterfaceLanguage::Spanish:
        return QStringLiteral("es");
    case InterfaceLanguage::English:
        return QStringLiteral("en");
    case InterfaceLanguage::Catalan:
        break;
    }
    return QStringLiteral("ca");
}

QString InterfaceLanguages::helpText(InterfaceLanguage language)
{
    // Read once: the box is compared with every help text at each switch.
    static const std::array texts{readHelpText(allLanguages[0]), readHelpText(allLanguages[1]),
                                  readHelpText(allLanguages[2])};
    // The first call reads the texts of all three languages; at() throws for a value beyond the
    // array instead of reading past it.
    return texts.at(static_cast<std::size_t>(language));
}

// Keeps the user's own writing: the help goes in only over an empty box or another language's
// unchanged help. With the Spanish help in the box, a switch to English returns true; one edited
// character makes it false.
bool InterfaceLanguages::helpTextGoesIn(const QString &boxText, InterfaceLanguage language)
{
    if (boxText == helpText(language))
        return false;
    if (boxText.isEmpty())
        return true;
    for (const InterfaceLanguage other : allLanguages) {
        if (boxText == helpText(other))
            return true;
    }
    return false;
}

// The first variable that is not empty decides alone: LC_ALL "fr_FR" with LANG "es_ES" gives
// Catalan, because LANG is not consulted.
InterfaceLanguage InterfaceLanguages::systemLanguage()
{
    QString locale = qEnvironmentVariable("LC_ALL");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LC_MESSAGES");
    if (locale.isEmpty())
        locale = qEnvironmentVariable("LANG");
    // "es_ES.UTF-8", "en", "ca_ES@valencia": the language comes first.
    const QString code = locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
    if (code == QLatin1String("es"))
        return InterfaceLanguage::Spanish;
    if (code == QLatin1String("en"))
        return InterfaceLanguage::English;
    return InterfaceLanguage::Catalan;
}

// switchTo also stores its language, so one taken from the environment becomes the stored choice,
// which startLanguage prefers next time.
void InterfaceLanguages::restore()
{
    switchTo(startLanguage());
}

InterfaceLanguage InterfaceLanguages::startLanguage()
{
    return Settings::isStored(settings::Language) ? Settings::read(settings::Language).value()
                                                  : systemLanguage();
}

void InterfaceLanguages::switchTo(InterfaceLanguage language)
{
    for (const MenuItem &item : std::as_const(m_menuItems))
        item.action->setChecked(item.language == language);

    const QString languageCode = code(language);
    installWindowTranslator(languageCode);
    // The conversion's, speech's and documents' messages, in English in the code.
    installCoreTranslator(languageCode);
    // The one member translator is reused, so it is taken out before loading; if the load fails it
    // stays out.
    QCoreApplication::removeTranslator(&m_qtTranslator);
    if (m_qtTranslator.load(QStringLiteral("qtbase_") + languageCode,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    else
        qWarning("Qt's own texts stay untranslated: no qtbase_%s in %s", qPrintable(languageCode),
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Comes after the three translators are exchanged, so receivers can rebuild their texts in the
    // new language; the setting and the help text follow later.
    emit languageSwitched();

    // A failed write is only logged: the switch holds for this run, but the next start will not
    // know of it.
    if (const Result<void> written = Settings::write(settings::Language, language); !written)
        qWarning("%s", qPrintable(written.error()));
    if (helpTextGoesIn(m_textBox->toPlainText(), language))
        replaceBoxText(m_textBox, helpText(language));
}

} // namespace veltrano
