/*
 * Writes the conversion's messages in the terminal's encoding, leaving out the report's caption
 * and flushing the report at once.
 */
#include "consolehost.h"

#include <cstdio>

namespace veltrano {

void ConsoleHost::showCompletionMessage(const QString &, const QString &text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

void ConsoleHost::showConversionError(const QString &text)
{
    std::fprintf(stderr, "veltrano-convert: %s\n", text.toLocal8Bit().constData());
}

} // namespace veltrano
