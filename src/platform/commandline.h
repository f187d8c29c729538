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

// What the command line asks of the program.
struct CommandLine
{
    enum class Action {
        Run,     // the window, with `file` to convert or open (empty: none)
        Help,    // -h or --help: the usage on standard output
        Version, // -v or --version: the version on standard output
    };
    Action action = Action::Run;
    QString file;
};

// -h, --help, -v and --version are the program's options, wherever they
// stand; the first one decides. "--" ends the options, so that a file with
// such a name can still be opened: the first "--" is dropped and the other
// arguments make the file as buildCommandLineFile() puts them together.
CommandLine parseCommandLine(const QStringList &args);

} // namespace veltrano
