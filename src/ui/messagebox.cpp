// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace veltrano {

MessageBox::Hook &MessageBox::hook()
{
    static Hook instance;
    return instance;
}

void MessageBox::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}

bool MessageBox::hasHook()
{
    return static_cast<bool>(hook());
}

MessageBox::QuestionHook &MessageBox::questionHook()
{
    static QuestionHook instance;
    return instance;
}

void MessageBox::setQuestionHook(QuestionHook newHook)
{
    questionHook() = std::move(newHook);
}

bool MessageBox::ask(QWidget *parent, const QString &caption, const QString &text)
{
    if (questionHook())
        return questionHook()(parent, caption, text);
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

MessageBox::BeepHook &MessageBox::beepHook()
{
    static BeepHook instance;
    return instance;
}

void MessageBox::setBeepHook(BeepHook newHook)
{
    beepHook() = std::move(newHook);
}

void MessageBox::beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void MessageBox::show(QWidget *parent, Icon icon, const QString &caption, const QString &text)
{
    if (hook()) {
        hook()(parent, icon, caption, text);
        return;
    }
    QMessageBox box(parent);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setWindowTitle(caption);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace veltrano
