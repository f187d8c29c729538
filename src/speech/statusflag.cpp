#include "statusflag.h"

#include "profilestrings.h"

namespace veltrano {

void writeEndOfStreamStatus()
{
    ProfileStrings::write(QString::fromLatin1(StatusFile), QStringLiteral("SAPI 5.1 MIRSOLA"),
                          QStringLiteral("STATUS"), QStringLiteral("0"));
}

} // namespace veltrano
