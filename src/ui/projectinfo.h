// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who makes this program and where to find them. Shown in the credits dialog and
// the main window's help; kept in one place so an address changes once.

namespace veltrano::projectinfo {

inline constexpr const char *authorName = "Equip Veltrano";
inline constexpr const char *webAddress = "https://veltrano.example.org";
inline constexpr const char *emailAddress = "equip@veltrano.example.org";
// The partner project whose logo appears in the credits.
inline constexpr const char *zumbelAddress = "https://zumbel.example.org";
// Where the MP3 encoder we run comes from.
inline constexpr const char *encoderAddress = "https://lame.sourceforge.io";

} // namespace veltrano::projectinfo
