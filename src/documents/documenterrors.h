// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/result.h"

#include <QString>

namespace veltrano {

// The messages of a document that cannot be read, in the user's language.
// Each names the file by its name; `kind` is what the file claims to be
// ("EPUB", "PDF", ...).
namespace DocumentErrors {
Error cannotOpen(const QString &path);
Error damaged(const QString &path, const QString &kind);
Error encrypted(const QString &path);
Error noText(const QString &path);
Error noTextLayer(const QString &path);
Error notADocument(const QString &path);
// More than ReadBudget allows: more text, or more to unpack, than any book.
Error tooLarge(const QString &path);
// Reading stopped before its end, when asked to (a signal).
Error interrupted(const QString &path);
} // namespace DocumentErrors

} // namespace veltrano
