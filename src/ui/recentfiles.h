// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace veltrano {

// The documents opened last, kept in the settings and offered in a menu:
// most recent first, each once, at most Limit. A file that is gone leaves
// the list when the menu is shown, or when it is picked after it went.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int Limit = 10;

    // Fills `menu` each time it is about to show.
    explicit RecentFiles(QMenu *menu, QObject *parent = nullptr);

    // `list` with `path` at its top, any earlier place of it dropped, cut to
    // Limit.
    static QStringList withPath(QStringList list, const QString &path);

    // The stored list, as stored.
    static QStringList stored();
    // Puts `path` at the top of the stored list.
    void add(const QString &path);
    // Drops the files that are gone and lists the rest in the menu.
    void rebuild();
    void retranslate();

signals:
    // A file of the list was picked, and it is still there.
    void openRequested(const QString &path);

private:
    void pick(const QString &path);
    static void store(const QStringList &list);

    QMenu *m_menu;
};

} // namespace veltrano
