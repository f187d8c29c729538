// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/messagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace veltrano {

// Shows the program's boxes, plays its beep and opens addresses, each by way of a replaceable
// function. Each accessor keeps its function in a local static and returns a reference to it, so a
// setter assigns through the accessor and the action tests it before reaching the screen or
// desktop. The state is shared by the whole process: a hook stays in force until another, or an
// empty one, replaces it.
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

// Only a click on Yes gives true; closing the box in another way counts as No. The plain hook is
// not consulted here, so with only setHook() in use this still opens a real box and waits.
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

MessageBox::AnswerHook &MessageBox::answerHook()
{
    static AnswerHook instance;
    return instance;
}

void MessageBox::setAnswerHook(AnswerHook newHook)
{
    answerHook() = std::move(newHook);
}

MessageBox::OpenUrlHook &MessageBox::openUrlHook()
{
    static OpenUrlHook instance;
    return instance;
}

void MessageBox::setOpenUrlHook(OpenUrlHook newHook)
{
    openUrlHook() = std::move(newHook);
}

void MessageBox::openUrl(const QUrl &url)
{
    if (openUrlHook()) {
        openUrlHook()(url);
        return;
    }
    // The caller gets no result, so a failure leaves its only trace in the log.
    if (!QDesktopServices::openUrl(url))
        qWarning("no program opened %s", qPrintable(url.toString()));
}

// The answer hook comes first because it alone can choose the other button. The plain hook returns
// nothing, so after it the answer is false, the same as OK.
bool MessageBox::ask(QWidget *parent, Icon icon, const QString &caption, const QString &text,
                     const QString &otherButton)
{
    if (answerHook())
        return answerHook()(parent, icon, caption, text, otherButton);
    if (hook()) {
        hook()(parent, icon, caption, text);
        return false;
    }
    QMessageBox box(parent);
    box.setIcon(icon == Icon::Critical  ? QMessageBox::Critical
                : icon == Icon::Warning ? QMessageBox::Warning
                                        : QMessageBox::Information);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    QPushButton *other = box.addButton(otherButton, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // The added button has no standard-button value to compare with, so it is recognised by its
    // pointer, which box owns until this function returns.
    return box.clickedButton() == other;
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
