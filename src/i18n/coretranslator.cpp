// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/coretranslator.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

namespace veltrano {

bool installCoreTranslator(const QString &language)
{
    // One for the program: the window switches languages while it runs, and
    // the messages must not keep the previous language's words.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("veltrano-core_") + language, QStringLiteral(":/i18n"))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace veltrano
