// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the process table (/proc) tells of other processes, read without
// asking them: to see where a program stands before it is stopped or killed.
namespace processtable {

// The children of `parent` whose program is `name` ("lame"), running or not.
QList<qint64> children(qint64 parent, const QString &name);

// Whether the process exists and has not ended (a zombie has ended).
bool isRunning(qint64 pid);

// Whether the process is stopped (by SIGSTOP).
bool isStopped(qint64 pid);

// Its arguments, the program first; empty when it is gone.
QStringList commandLine(qint64 pid);

// What its open file descriptors point to: paths, or "pipe:[N]" and the like.
QStringList openFiles(qint64 pid);

// The files it has open for reading only (not for writing).
QStringList filesOpenForReading(qint64 pid);

// What its file descriptor `fd` points to; empty when it has none.
QString openFile(qint64 pid, int fd);

} // namespace processtable
