// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace veltrano {

// Marks the end of a speech stream for other programs: STATUS=0 in the
// project status file. A failure is only logged: the speech itself went well.
void writeEndOfStreamStatus();

} // namespace veltrano
