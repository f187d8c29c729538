#pragma once

namespace veltrano {

// Marks the end of a speech stream for other programs: STATUS=0 in the
// project status file. Failures are ignored on purpose.
void writeEndOfStreamStatus();

} // namespace veltrano
