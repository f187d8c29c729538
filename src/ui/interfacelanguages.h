// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settings.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTranslator>

class QAction;
class QPlainTextEdit;

namespace veltrano {

// The interface languages: the menu items that switch them, the translators
// of this program's and Qt's own texts, the stored choice, and the help text
// each language shows in an empty text box.
class InterfaceLanguages : public QObject
{
    Q_OBJECT

public:
    // The menu items of Catalan, Spanish and English, and the text box that
    // shows the help texts.
    InterfaceLanguages(QAction *catalan, QAction *spanish, QAction *english,
                       QPlainTextEdit *textBox, QObject *parent = nullptr);

    // The language's code, which its translation file and help text carry
    // (veltrano_<code>.qm, help_<code>.txt).
    static QString code(InterfaceLanguage language);
    // The help text of a language, with the project's own details filled in.
    static QString helpText(InterfaceLanguage language);
    // Whether a switch to `language` puts its help text into a box holding
    // `boxText`: only where there is nothing or a help text unchanged, and
    // not that language's own help text again. The user's text stays.
    static bool helpTextGoesIn(const QString &boxText, InterfaceLanguage language);

    // The interface language of a first start (nothing stored): Spanish or
    // English when the system's language (LC_ALL, LC_MESSAGES, LANG, the
    // first one set) is one of them, otherwise Catalan.
    static InterfaceLanguage systemLanguage();
    // The language the window starts in: the stored one, else the system's.
    static InterfaceLanguage startLanguage();

    // The language stored, or on a first start the system's, switched to.
    void restore();
    // Translators, menu marks, the stored choice and the help text; the
    // captions are retranslated (languageSwitched) before the help text goes
    // in, as one undo step.
    void switchTo(InterfaceLanguage language);

signals:
    // The translators changed: captions built from translated texts must be
    // built again now. The window's own LanguageChange comes later, through
    // the event loop.
    void languageSwitched();

private:
    struct MenuItem
    {
        InterfaceLanguage language;
        QAction *action;
    };

    QList<MenuItem> m_menuItems;
    QPlainTextEdit *m_textBox;
    // Qt's own texts (the file dialog, the text box's menu, standard buttons).
    QTranslator m_qtTranslator;
};

// Puts the window's texts in `language` ("ca", "es" or "en") for the whole
// program, in place of the language installed before. Returns false when
// there is no catalogue for `language`; the texts are then the English
// source texts.
bool installWindowTranslator(const QString &language);

} // namespace veltrano
