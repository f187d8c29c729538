// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

namespace veltrano {

// The association of a file extension with a program, kept the freedesktop.org
// way in the user's own MIME and desktop-entry files:
//
//   extension key  -> the glob "*.<extension>" of the shared MIME database
//                     ($XDG_DATA_HOME/mime globs2 / globs, else the source
//                     packages/*.xml when the database was not rebuilt; then
//                     the same in $XDG_DATA_DIRS); the class is its MIME type.
//   command        -> the Exec line of the MIME type's default desktop entry:
//                     [Default Applications], then [Added Associations] of the
//                     mimeapps.list files ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
//                     $XDG_DATA_HOME/applications, $XDG_DATA_DIRS/applications,
//                     desktop-specific ones first), then mimeinfo.cache; an
//                     entry counts once its .desktop file is found (and not
//                     Hidden) in an applications folder.
//
// Our own command for the extension is veltrano.desktop registered as that
// default, so the registry's "command key" and "class command key" meet in
// the one default entry. The fallback chain keeps its meaning: no glob gives
// ""; a glob whose type has no usable default entry gives the type's name;
// an entry with an empty or missing Exec gives "" (no further fallback).
// A file that cannot be opened counts as missing, as a key that cannot be
// opened does.

// The program part of the command registered for `extension` (no dot), after
// the cleaning of cleanAssociationCommand(); "" when nothing is registered.
QString readFileAssociation(const QString &extension);

// Registers `programPath` as the opener of "*.<extension>" files: a MIME
// package mapping the glob to application/x-<extension>, the desktop entry
// veltrano.desktop (Exec = the quoted path and %f, TryExec = the path), the
// program's icon, and the default in $XDG_CONFIG_HOME/mimeapps.list; then
// refreshes the MIME and desktop databases when their tools are installed.
// Each file is written to a temporary file, synced and renamed over. When a
// file cannot be written the error is "Failed to set data for ''", and
// start-up names it with AssociationErrorKind.
Result<void> writeFileAssociation(const QString &extension, const QString &programPath);
inline constexpr char AssociationErrorKind[] = "RegistryError";

// The path start-up compares with and registers: the running program's file.
QString expectedProgramPath();

// The read's last step: cut at the first "%", remove one leading double quote,
// then every trailing blank and double quote.
QString cleanAssociationCommand(const QString &command);

// A desktop entry's Exec value, as stored in the file, that starts
// `programPath` with the opened file: the path quoted and escaped as the
// desktop-entry format requires, then " %f".
QString execValueForProgram(const QString &programPath);

// The entry's TryExec value for `programPath`: the path as a plain string
// value (no Exec quoting), so that desktops hide the entry once the program
// is gone (say, after its package was removed).
QString tryExecValueForProgram(const QString &programPath);

// The command text the cleaning works on, from a stored Exec value: the
// file's string escapes undone, and a quoted first argument given back as
// `"` + its unescaped text + the rest, so a path written by
// execValueForProgram() reads back as itself.
QString commandFromExecValue(const QString &storedExec);

} // namespace veltrano
