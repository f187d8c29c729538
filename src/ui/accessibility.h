// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QWidget;

namespace veltrano {

// The few texts only a screen reader says, in English; translated in the
// window's catalogues.
class AccessibleTexts
{
    Q_DECLARE_TR_FUNCTIONS(veltrano::AccessibleTexts)
};

// What a screen reader (Orca) needs of the windows beyond what Qt gives.
namespace accessibility {

// Puts in place the accessible interfaces of the menus' items and of the
// announcements; once, before the first window shows. Safe to call again.
void install();

// The menus as a screen reader reads them: every item listed and reachable
// with the arrows, a disabled one too (said as unavailable); a toggle's
// state said whether on or off; each command's key in its description,
// "Read (F6)". Again after each language switch: the descriptions follow the
// captions.
void prepareMenus(QMenuBar *menuBar);

// A control's key, from the access key of its caption ("&Read" -> Alt+R),
// added to the description the control already has: kept apart from the
// caption so a caption never has to spell it out.
void describeAccessKey(QWidget *control, const QString &caption);

// The accessible description of a menu item: its caption with its key
// ("Read (F6)"), the caption alone without a key.
QString describedCommand(const QAction *action);

} // namespace accessibility

class Announcer;

namespace accessibility {
// The voice box's suggestions as typing shows them: how many there are when
// the list appears, and the voice taken when one is chosen with Enter.
void announceSuggestions(QComboBox *box, Announcer *announcer);
} // namespace accessibility

// Says a short text through the screen reader, without moving the focus:
// what the window shows elsewhere (the status bar, a switch of language).
// With Qt 6.4 there is no announcement event, so the text is the name of a
// small object of the notification role that appears: Orca speaks such an
// object as it becomes showing.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // The object lives in `window`, where it takes no room and no clicks.
    explicit Announcer(QWidget *window);

    void announce(const QString &text);
    // The text said last, empty before any.
    QString lastAnnouncement() const;

signals:
    // The notification with `text` has just appeared.
    void announced(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &text);
    void showPending();
    bool popupKeepsKeyboard() const;

    QPointer<QLabel> m_label;
    QPointer<QWidget> m_window;
    // Said once the window is active again: a screen reader cuts short what
    // is said as a dialog closes, when it announces the window coming back.
    QString m_pending;
};

// Gives `window` the keyboard back once a dialog or a message box over it
// closes: the window manager may leave no window active after a modal one
// goes (the open dialog's list of suggestions closed with Return).
class DialogFocusReturn : public QObject
{
    Q_OBJECT

public:
    explicit DialogFocusReturn(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void giveBack();

    QPointer<QWidget> m_window;
};

} // namespace veltrano
