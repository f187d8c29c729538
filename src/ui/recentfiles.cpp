// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recentfiles.h"

#include "platform/settings.h"
#include "ui/veltranoapplication.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace veltrano {

// Keeps a menu in step with a list of paths held in the settings. The settings are the only copy:
// adding, rebuilding and picking each read the list afresh and write it back when it changes. The
// menu is rebuilt before it shows, so files that went meanwhile drop out. Picking checks the file
// again, then either announces the path or removes it and tells the user.
RecentFiles::RecentFiles(QMenu *menu, QObject *parent) : QObject(parent), m_menu(menu)
{
    connect(m_menu, &QMenu::aboutToShow, this,
            [this] { VeltranoApplication::guarded([this] { rebuild(); }); });
    retranslate();
    rebuild();
}

// Paths are compared as exact strings. A new path on a full list of 10 makes 11, and the oldest is
// cut; one already listed only moves up.
QStringList RecentFiles::withPath(QStringList list, const QString &path)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > Limit)
        list.removeLast();
    return list;
}

QStringList RecentFiles::stored()
{
    return Settings::read(settings::RecentFiles).value();
}

void RecentFiles::store(const QStringList &list)
{
    const Result<void> written = Settings::write(settings::RecentFiles, list);
    // Not being able to remember a file is no reason to stop opening it.
    if (!written)
        qWarning("%s", qPrintable(written.error()));
}

void RecentFiles::add(const QString &path)
{
    // Made absolute, so that the entry does not depend on the working directory and a file opened
    // by a relative path is not listed twice.
    store(withPath(stored(), QFileInfo(path).absoluteFilePath()));
    rebuild();
}

void RecentFiles::retranslate()
{
    m_menu->setAccessibleName(tr("Recent files"));
    m_menu->menuAction()->setStatusTip(tr("The documents opened last"));
    // The entries hold translated text too, so they are made again.
    rebuild();
}

void RecentFiles::rebuild()
{
    const QStringList before = stored();
    QStringList present;
    for (const QString &path : before) {
        if (QFileInfo(path).isFile())
            present.append(path);
    }
    // Written only when something was dropped, not at every showing of the menu.
    if (present != before)
        store(present);

    m_menu->clear();
    if (present.isEmpty()) {
        QAction *none = m_menu->addAction(tr("No recent files"));
        none->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < present.size(); ++i) {
        const QString &path = present.at(i);
        const QFileInfo info(path);
        // The number is the item's access key; a "&" in a name is a letter.
        QString name = info.fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        folder.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine items get the keys 1 to 9; the tenth shows 10 with 0 as its key.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        // One arg() call fills all three places at once, so a "%1" in a file name stays as it is.
        QAction *action = m_menu->addAction(
            tr("%1 %2 (in %3)", "number, file name, folder").arg(number, name, folder));
        action->setObjectName(QStringLiteral("recentFileAction%1").arg(i + 1));
        action->setData(path);
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setToolTip(QDir::toNativeSeparators(path));
        // The inner closure has its own copy of the path: pick() may rebuild the menu, which can
        // delete this action while the path is still needed.
        connect(action, &QAction::triggered, this,
                [this, path] { VeltranoApplication::guarded([this, path] { pick(path); }); });
    }
}

void RecentFiles::pick(const QString &path)
{
    // The file may have gone between the menu's showing and the click.
    if (!QFileInfo(path).isFile()) {
        QStringList list = stored();
        list.removeAll(path);
        store(list);
        rebuild();
        VeltranoApplication::showError(
            tr("The file %1 no longer exists: it was moved or deleted. It has "
               "been taken off the recent files list.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    emit openRequested(path);
}

} // namespace veltrano
