// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// Windows-style private profile strings over INI files in the user's
// configuration folder ($XDG_CONFIG_HOME, default ~/.config).
//
// Semantics kept from the profile-string calls the settings were made for:
// file, section and key names compare without letter case; a read returns at
// most ReadLimit characters of the stored value, or the default when the file,
// section or key is missing; values are stored as Windows-1252 bytes; a write
// replaces one key and keeps every other line of the file as it was.
//
// A value with characters that Windows-1252 lacks (a voice description in
// Greek, say) is stored as UTF-8 so nothing is lost; on reading, a value whose
// bytes are valid UTF-8 with some multi-byte sequence is taken as UTF-8, any
// other as Windows-1252. Line breaks in a written value become blanks, so a
// value can never add lines of its own to the file.
class ProfileStrings
{
public:
    static constexpr int ReadLimit = 49;

    // The folder holding the INI files.
    static QString configDir();
    // Full path of an INI file; names differing only in letter case give the
    // same path.
    static QString filePath(const QString &fileName);

    static QString read(const QString &fileName, const QString &section, const QString &key,
                        const QString &defaultValue);
    // Creates the folder, file, section and key when missing. Writes a
    // temporary file beside the old one and renames it over, so the file is
    // never left half-written; other threads and processes that write the
    // same file wait meanwhile, so no write undoes another. Returns false
    // when the file could not be written.
    static bool write(const QString &fileName, const QString &section, const QString &key,
                      const QString &value);
};

} // namespace veltrano
