// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commandline.h"

namespace veltrano {

// Turns the program's arguments into an action and one file text. Parsing stops at the first
// option or at the first "--"; only when no help or version option came before that are the
// remaining words joined into the file.
QString buildCommandLineFile(const QStringList &args)
{
    QString line;
    for (const QString &arg : args) {
        line += arg;
        line += QLatin1Char(' ');
    }
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).unicode() <= 32)
        --end;
    line.truncate(end);
    return line;
}

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine command;
    QStringList fileWords = args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            // Both lists still match here, so i fits; "-- -h" leaves the file "-h".
            fileWords.removeAt(i);
            break;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            command.action = CommandLine::Action::Help;
            return command;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            command.action = CommandLine::Action::Version;
            return command;
        }
    }
    command.file = buildCommandLineFile(fileWords);
    return command;
}

} // namespace veltrano
