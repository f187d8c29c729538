// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace veltrano {

// The command line as one text: every argument followed by one blank, in
// order, then every trailing character with a code of 32 or less removed.
// A path with single blanks that reached us split into several arguments is
// thus put together again; a quoted path arrives as one argument anyway.
// `args` holds the arguments only, without the program's own name.
QString buildCommandLineFile(const QStringList &args);

} // namespace veltrano
