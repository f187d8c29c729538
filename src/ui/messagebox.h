// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

namespace veltrano {

// Every modal box the program shows goes through here, so that a test can
// answer it at once instead of waiting for a person.
class MessageBox
{
public:
    enum class Icon { Information, Warning, Critical };

    // Receives the box instead of the screen; returns when "closed".
    using Hook = std::function<void(QWidget *parent, Icon icon, const QString &caption,
                                    const QString &text)>;

    // Shows a modal box with one OK button and waits until it is closed.
    static void show(QWidget *parent, Icon icon, const QString &caption, const QString &text);

    // An empty hook puts real boxes back.
    static void setHook(Hook hook);
    static bool hasHook();

    // Asks a question with Yes and No buttons (No the default); true for Yes.
    // A test answers through its own hook.
    using QuestionHook =
        std::function<bool(QWidget *parent, const QString &caption, const QString &text)>;
    static bool ask(QWidget *parent, const QString &caption, const QString &text);
    static void setQuestionHook(QuestionHook hook);
    // A box with OK and one more button beside it; true when that button
    // closed it. Without an answer hook the plain hook (if any) sees the box
    // and the answer is OK.
    static bool ask(QWidget *parent, Icon icon, const QString &caption, const QString &text,
                    const QString &otherButton);
    using AnswerHook = std::function<bool(QWidget *parent, Icon icon, const QString &caption,
                                          const QString &text, const QString &otherButton)>;
    static void setAnswerHook(AnswerHook hook);

    // Opens a folder or address with the desktop's program for it; a test
    // sees it through its own hook.
    using OpenUrlHook = std::function<void(const QUrl &url)>;
    static void openUrl(const QUrl &url);
    static void setOpenUrlHook(OpenUrlHook hook);

    // The desktop's default sound, the box's companion (at the start and end
    // of a conversion). A test can hear it through its own hook.
    using BeepHook = std::function<void()>;
    static void beep();
    static void setBeepHook(BeepHook hook);

private:
    static Hook &hook();
    static QuestionHook &questionHook();
    static BeepHook &beepHook();
    static AnswerHook &answerHook();
    static OpenUrlHook &openUrlHook();
};

} // namespace veltrano
