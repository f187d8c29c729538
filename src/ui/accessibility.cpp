// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace veltrano {

namespace {

// A caption without its access key marks ("&&" stays one "&").
QString stripped(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text += u'&', ++i;
            continue;
        }
        text += caption[i];
    }
    return text;
}

// The object an announcement is the name of. It paints nothing and takes no
// clicks; it only has to be shown for the screen reader to speak it.
class AnnouncementLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override {}
};

class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(QWidget *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return {};
    }

    // In a dialog, told as of the window below: Orca says a notification's
    // dialog, its name and description, before each announcement in it.
    QAccessibleInterface *parent() const override
    {
        QWidget *window = widget()->window();
        if (qobject_cast<QDialog *>(window) && window->parentWidget())
            return QAccessible::queryAccessibleInterface(window->parentWidget()->window());
        return QAccessibleWidget::parent();
    }
};

// A menu's item as Qt's own, and besides: its state as a toggle whether on
// or off, its key in its description and in its key binding.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit AccessibleMenuItem(QAction *action) : m_action(action) {}

    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QWidget *own = owner();
        return own ? own->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner());
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0 && m_action->menu())
            return QAccessible::queryAccessibleInterface(m_action->menu());
        return nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return stripped(m_action->text());
        case QAccessible::Description:
            return accessibility::describedCommand(m_action);
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QWidget *own = owner();
        QRect place;
        if (auto *bar = qobject_cast<QMenuBar *>(own))
            place = bar->actionGeometry(m_action);
        else if (auto *menu = qobject_cast<QMenu *>(own))
            place = menu->actionGeometry(m_action);
        return own ? place.translated(own->mapToGlobal(QPoint(0, 0))) : place;
    }

    // A toggle is a check box, one of a group a radio button: Qt's bridge
    // gives a menu item no "checkable" state, so a screen reader would say
    // an item that is off as if it could not be on.
    QAccessible::Role role() const override
    {
        if (m_action->isSeparator())
            return QAccessible::Separator;
        if (m_action->isCheckable())
            return m_action->actionGroup() && m_action->actionGroup()->isExclusive()
                       ? QAccessible::RadioButton
                       : QAccessible::CheckBox;
        return QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        QWidget *own = owner();
        if (!own || !own->isVisible() || !m_action->isVisible())
            s.invisible = true;
        if (auto *menu = qobject_cast<QMenu *>(own))
            s.focused = menu->activeAction() == m_action;
        else if (auto *bar = qobject_cast<QMenuBar *>(own))
            s.focused = bar->activeAction() == m_action;
        s.focusable = !m_action->isSeparator();
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        // Off is a state too: said, not left out.
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isCheckable() && m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_action || m_action->isSeparator())
            return {};
        return {m_action->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!m_action->isEnabled())
            return;
        if (name == pressAction()) {
            m_action->trigger();
        } else if (name == showMenuAction()) {
            if (auto *bar = qobject_cast<QMenuBar *>(owner()))
                bar->setActiveAction(m_action);
            else if (auto *menu = qobject_cast<QMenu *>(owner()))
                menu->setActiveAction(m_action);
        }
    }
    // The access key alone, as the desktop's toolkits give it
    // ("mnemonic;path;accelerator"): the command's own key is in the
    // description, and said once.
    QStringList keyBindingsForAction(const QString &) const override
    {
        const QKeySequence mnemonic = QKeySequence::mnemonic(m_action->text());
        if (mnemonic.isEmpty())
            return {};
        return {mnemonic.toString(QKeySequence::NativeText), QString(), QString()};
    }

private:
    // The menu or menu bar the item is in.
    QWidget *owner() const
    {
        if (!m_action)
            return nullptr;
        for (QObject *object : m_action->associatedObjects()) {
            auto *widget = qobject_cast<QWidget *>(object);
            if ((qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget)) &&
                widget->actions().contains(m_action.data()))
                return widget;
        }
        return nullptr;
    }

    QPointer<QAction> m_action;
};

// A menu whose items are told apart by their action, whatever their role: Qt's
// own finds only items of the menu item role among its children.
class AccessibleMenu : public QAccessibleWidget
{
public:
    explicit AccessibleMenu(QMenu *menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    QMenu *menu() const { return static_cast<QMenu *>(widget()); }

    int childCount() const override { return int(menu()->actions().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        return index >= 0 && index < actions.size()
                   ? QAccessible::queryAccessibleInterface(actions.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        auto *action = child ? qobject_cast<QAction *>(child->object()) : nullptr;
        return action ? int(menu()->actions().indexOf(action)) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action && !action->isSeparator() ? QAccessible::queryAccessibleInterface(action)
                                                : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (own.isEmpty() && t == QAccessible::Name)
            return stripped(menu()->title());
        return own;
    }
    QAccessibleInterface *parent() const override
    {
        // The item that opens it, in the menu bar or the menu above.
        QAction *opener = menu()->menuAction();
        for (QObject *object : opener->associatedObjects()) {
            auto *widget = qobject_cast<QWidget *>(object);
            if ((qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget)) &&
                widget != menu() && widget->actions().contains(opener))
                return QAccessible::queryAccessibleInterface(opener);
        }
        return QAccessibleWidget::parent();
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (auto *menu = qobject_cast<QMenu *>(object))
        return new AccessibleMenu(menu);
    if (auto *action = qobject_cast<QAction *>(object)) {
        // Only an item of a menu or a menu bar; an action elsewhere (a
        // shortcut of the window alone) is no item.
        for (QObject *associated : action->associatedObjects()) {
            if (qobject_cast<QMenu *>(associated) || qobject_cast<QMenuBar *>(associated))
                return new AccessibleMenuItem(action);
        }
        return nullptr;
    }
    Q_UNUSED(className)
    if (auto *label = qobject_cast<AnnouncementLabel *>(object))
        return new AccessibleAnnouncement(label);
    return nullptr;
}

// The menus keep a disabled item in the arrows' path: a screen reader says
// it is there and unavailable, rather than skipping it as if it did not exist.
class MenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Says the menu's chosen item again once the menu is on screen. Going from
// one menu to the next with the arrows closes the first before the next is
// shown: the window's focus comes back between the two, and the item chosen
// in the next menu, told while it was not yet showing, is not said.
void sayActiveItem(QMenu *menu)
{
    QAction *active = menu->activeAction();
    if (!menu->isVisible() || !active || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(menu, QAccessible::Focus);
    focus.setChild(int(menu->actions().indexOf(active)));
    QAccessible::updateAccessibility(&focus);
}

void describeMenu(QMenu *menu, QStyle *style)
{
    menu->setStyle(style);
    if (!menu->property("veltranoSaysItem").toBool()) {
        menu->setProperty("veltranoSaysItem", true);
        QObject::connect(menu, &QMenu::aboutToShow, menu,
                         [menu] { QTimer::singleShot(0, menu, [menu] { sayActiveItem(menu); }); });
        // Back from a submenu, the item that opened it is said again.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
            for (QObject *object : menu->menuAction()->associatedObjects()) {
                if (auto *above = qobject_cast<QMenu *>(object); above && above != menu)
                    QTimer::singleShot(0, above, [above] { sayActiveItem(above); });
            }
        });
    }
    for (QAction *action : menu->actions()) {
        if (action->menu())
            describeMenu(action->menu(), style);
    }
}

// The window system's focus came back to `window` while a popup was still
// open (a dialog's list of suggestions, the voice box's); Qt took no note of
// it then (a focus change during a popup is ignored) and will not be told
// again, the focus being there already: its active window is set here.
void takeMissedActivation(QWidget *window)
{
    if (!QApplication::activeWindow() && !QApplication::activePopupWidget() &&
        QGuiApplication::focusWindow() == window->windowHandle())
        QApplication::setActiveWindow(window);
}

// The voice box's list of suggestions. The completer writes the row moved to
// into the box as the row is selected, before the list tells that the row
// has the focus: Orca says the box's new text, then the row. Told first
// that the row has the focus, it says the row alone.
class SuggestionList : public QListView
{
    Q_OBJECT

public:
    using QListView::QListView;

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        tellFocus(currentIndex());
        QListView::selectionChanged(selected, deselected);
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        tellFocus(current);
        // Past QListView's own, which would tell the focus again.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QAbstractItemView::currentChanged(current, previous);
    }

private:
    void tellFocus(const QModelIndex &row)
    {
        if (!row.isValid() || row == m_told)
            return;
        m_told = row;
        if (!QAccessible::isActive())
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(row.row());
        QAccessible::updateAccessibility(&focus);
    }

    QPersistentModelIndex m_told;
};

// The number of suggestions, said as the list appears and whenever the typing
// changes it while it shows (not the same number twice).
class SuggestionCount : public QObject
{
    Q_OBJECT

public:
    SuggestionCount(QCompleter *completer, Announcer *announcer)
        : QObject(completer), m_completer(completer), m_announcer(announcer)
    {}

    void countChanged()
    {
        if (m_completer->popup()->isVisible())
            say(false);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            say(true);
        return QObject::eventFilter(watched, event);
    }

private:
    void say(bool appearing)
    {
        const int count = m_completer->completionCount();
        if (!m_announcer || count <= 0 || (!appearing && count == m_said))
            return;
        m_said = count;
        m_announcer->announce(count == 1 ? AccessibleTexts::tr("1 suggestion")
                                         : AccessibleTexts::tr("%1 suggestions").arg(count));
    }

    QCompleter *m_completer;
    QPointer<Announcer> m_announcer;
    int m_said = -1;
};

} // namespace

namespace accessibility {

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleFactory);
}

void prepareMenus(QMenuBar *menuBar)
{
    auto *style = menuBar->findChild<MenuStyle *>(QString(), Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new MenuStyle;
        style->setParent(menuBar);
    }
    for (QAction *action : menuBar->actions()) {
        if (action->menu())
            describeMenu(action->menu(), style);
    }
}

void describeAccessKey(QWidget *control, const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return;
    const QString keyText = key.toString(QKeySequence::NativeText);
    QString description = control->accessibleDescription();
    if (description.contains(keyText))
        return;
    description =
        description.isEmpty() ? keyText : description + QStringLiteral(" (%1)").arg(keyText);
    control->setAccessibleDescription(description);
}

QString describedCommand(const QAction *action)
{
    const QString name = stripped(action->text());
    const QKeySequence key = action->shortcut();
    if (key.isEmpty())
        return name;
    return QStringLiteral("%1 (%2)").arg(name, key.toString(QKeySequence::NativeText));
}

void announceSuggestions(QComboBox *box, Announcer *announcer)
{
    QCompleter *completer = box->completer();
    if (!completer)
        return;
    // Qt's own list, but telling each row moved to before the box's text.
    auto *list = new SuggestionList;
    completer->setPopup(list);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setModelColumn(completer->completionColumn());

    // How many the list offers, as it appears and as more typing changes
    // it; said once the list has its rows for what was typed.
    auto *count = new SuggestionCount(completer, announcer);
    list->installEventFilter(count);
    QObject::connect(completer->completionModel(), &QAbstractItemModel::modelReset, count,
                     &SuggestionCount::countChanged);
    QObject::connect(completer->completionModel(), &QAbstractItemModel::layoutChanged, count,
                     &SuggestionCount::countChanged);
    // The voice taken with Enter, said once the list is gone.
    QObject::connect(completer, qOverload<const QString &>(&QCompleter::activated), announcer,
                     &Announcer::announce);
}

} // namespace accessibility

Announcer::Announcer(QWidget *window) : QObject(window)
{
    accessibility::install();
    auto *label = new AnnouncementLabel(window);
    label->setObjectName(QStringLiteral("announcement"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(0, 0, 1, 1);
    label->hide();
    m_label = label;
    m_window = window->window();
    m_window->installEventFilter(this);
    // The window system gave the keyboard back after a popup: what waited
    // for it is said now.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (focus && m_window && focus == m_window->windowHandle() && !m_pending.isEmpty())
            // After the screen reader has been told of the window's focus.
            QTimer::singleShot(0, this, &Announcer::showPending);
    });
}

void Announcer::announce(const QString &text)
{
    if (!m_label || text.isEmpty())
        return;
    // Kept while a dialog over the window, or no window, has the keyboard;
    // a popup of the window's own (the voice box's suggestions) leaves it
    // in front.
    if (m_window && m_window->isVisible() && !QApplication::activePopupWidget() &&
        (QApplication::activeWindow() != m_window || popupKeepsKeyboard())) {
        m_pending = text;
        // The window has the keyboard but Qt missed it (a popup closed):
        // made active, it says the text once the screen reader has heard so.
        if (!QApplication::activeWindow() && !QApplication::activeModalWidget())
            takeMissedActivation(m_window);
        return;
    }
    show(text);
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate && !m_pending.isEmpty())
        // After the screen reader has been told of the window's focus.
        QTimer::singleShot(0, this, &Announcer::showPending);
    return QObject::eventFilter(watched, event);
}

void Announcer::showPending()
{
    if (!m_pending.isEmpty())
        show(std::exchange(m_pending, QString()));
}

bool Announcer::popupKeepsKeyboard() const
{
    // A popup just closed (the voice box's list, with Enter) still holds the
    // window system's keyboard; the window gets it back a moment later, and
    // the screen reader, told so, cuts short whatever was being said.
    QWindow *focus = QGuiApplication::focusWindow();
    if (!focus || !m_window || focus == m_window->windowHandle())
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [focus](const QWidget *widget) {
        return widget->windowHandle() == focus && widget->windowType() == Qt::Popup &&
               !widget->isVisible();
    });
}

void Announcer::show(const QString &text)
{
    if (!m_label)
        return;
    // Shown anew each time: the screen reader speaks it as it appears, the
    // same words twice too.
    m_label->hide();
    m_label->setText(text);
    m_label->lower();
    m_label->show();
    emit announced(text);
}

QString Announcer::lastAnnouncement() const
{
    return m_label && m_pending.isEmpty() ? m_label->text() : QString();
}

DialogFocusReturn::DialogFocusReturn(QWidget *window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched != m_window) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow())
            // Once the dialog is gone and its own closing is over.
            QTimer::singleShot(0, this, &DialogFocusReturn::giveBack);
    }
    return QObject::eventFilter(watched, event);
}

void DialogFocusReturn::giveBack()
{
    if (!m_window || !m_window->isVisible() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return;
    // Another window of the program that is still up keeps the keyboard
    // (the working window during a conversion); the dialog just hidden
    // may still be called active.
    QWidget *active = QApplication::activeWindow();
    if (active && active != m_window && active->isVisible())
        return;
    m_window->raise();
    m_window->activateWindow();
    if (!active)
        takeMissedActivation(m_window);
}

} // namespace veltrano

#include "accessibility.moc"
