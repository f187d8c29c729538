// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace veltrano {

// The program's start, from the single-instance guard to the end of the event
// loop. Returns the process exit code.
int runVeltrano(int argc, char **argv);

} // namespace veltrano
