// SPDX-License-Identifier: GPL-3.0-or-later
// Another program writing the settings: writes COUNT keys PREFIX0..PREFIXn
// (each holding its number) into SECTION of FILE, one write each, as fast as
// it can. Exits 1 when a write failed.
#include "platform/profilestrings.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    const int count = args[4].toInt();
    bool ok = true;
    for (int i = 0; i < count; ++i)
        ok = veltrano::ProfileStrings::write(args[1], args[2], args[3] + QString::number(i),
                                             QString::number(i)) &&
             ok;
    return ok ? 0 : 1;
}
