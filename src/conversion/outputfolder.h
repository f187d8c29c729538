// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "conversion/conversionplan.h"
#include "conversion/conversionrequest.h"
#include "conversion/folderlock.h"
#include "conversion/manifest.h"
#include "platform/result.h"

#include <QList>
#include <QString>

#include <memory>

namespace veltrano {

// The book's folder as one conversion has it: made and locked, the claim of
// another book (or of the user's own files) settled under the lock, what
// the user agreed to replace moved to the trash, what a killed run left
// cleared, and its manifest kept. Whatever is written into it is this
// book's and this kind's.
class OutputFolder
{
public:
    OutputFolder() = default;
    // The folder at path as the request's conversion uses it; touches nothing.
    OutputFolder(const QString &path, const ConversionRequest &request);
    ~OutputFolder();
    OutputFolder(OutputFolder &&) noexcept;
    OutputFolder &operator=(OutputFolder &&) noexcept;

    // The book as the folder's manifest knows it, its text's fingerprint
    // made once.
    static Manifest::Book bookOf(const ConversionRequest &request);
    // What converting the request into the folder of `manifest` would
    // replace or remove that the program did not make for `book` (see
    // ConversionDriver::claimOf). `spoken` is the text the plan cuts.
    static FolderClaim claimIn(const Manifest &manifest, const Manifest::Book &book,
                               const ConversionRequest &request, const SpokenBook &spoken,
                               const QList<PlannedFile> &plan);
    static FolderClaim claimFor(const QString &folder, const Manifest::Book &book,
                                const ConversionRequest &request, const SpokenBook &spoken,
                                const QList<PlannedFile> &plan);
    // Why the conversion stops when the folder is claimed, in the user's
    // language.
    static void refuseClaimed(ConversionResult &result, const QString &folder,
                              const FolderClaim &claim);

    const QString &path() const { return m_path; }
    // The kind of output the conversion makes (Manifest::kindOf).
    const QString &kind() const { return m_kind; }
    // The hidden folder its pieces are made in when they are no files of
    // their own (see AudioFormat::piecesFolder); empty for the others.
    const QString &piecesFolder() const { return m_piecesFolder; }
    Manifest &manifest() { return m_manifest; }
    const Manifest &manifest() const { return m_manifest; }

    // Makes the folder (an existing one is used) and takes its lock, shared
    // by runs that each make a part of the book. The claim is settled while
    // no other run can write the manifest: with request.replace, what it
    // claims goes to the trash; else another book's claim stops here, with
    // its reason in `result`. Then what a killed run left goes, and, for a
    // run of the whole book, numbered files of an earlier longer one.
    Result<void> open(const ConversionRequest &request, const Manifest::Book &book,
                      const ConversionPlan &plan, ConversionResult &result);
    // The claim was checked under the lock and the folder is this book's.
    bool mayWrite() const { return m_mayWrite; }
    // Another book took the folder before this run had it locked.
    bool claimRefused() const { return m_claimRefused; }
    // Still locked by this run, and still a folder.
    bool isHeld() const;

    // Saves the manifest, once the folder is known to be this book's.
    void keepManifest();
    // The manifest lists no file of another kind of this book under the
    // name (relative to the folder).
    bool ownsName(const QString &name) const;
    // Where a piece named baseName goes, without its extension.
    QString basePath(const QString &baseName) const;
    // Makes the hidden pieces folder, when there is one; anything under its
    // name that is not the program's own working folder stops the run.
    Result<void> makePiecesFolder() const;

private:
    Result<void> replaceClaimed(const ConversionRequest &request, const Manifest::Book &book,
                                const ConversionPlan &plan);
    void dropEarlierPieces(const ConversionRequest &request, const ConversionPlan &plan);

    QString m_path;
    QString m_kind;
    QString m_piecesFolder;
    std::unique_ptr<FolderLock> m_lock;
    Manifest m_manifest;
    bool m_mayWrite = false;
    bool m_claimRefused = false;
};

} // namespace veltrano
