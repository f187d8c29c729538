// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace veltrano {

// The messages of a document that cannot be read, in the user's language.
// Each names the file by its name; `kind` is what the file claims to be
// ("EPUB", "PDF", ...).
namespace DocumentErrors {
QString cannotOpen(const QString &path);
QString damaged(const QString &path, const QString &kind);
QString encrypted(const QString &path);
QString noText(const QString &path);
QString noTextLayer(const QString &path);
QString notADocument(const QString &path);
} // namespace DocumentErrors

} // namespace veltrano
