// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/outputfolder.h"

#include "conversion/audioformat.h"
#include "conversion/partfile.h"
#include "conversion/piecerange.h"
#include "documents/textsketch.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

Manifest::Book OutputFolder::bookOf(const ConversionRequest &request)
{
    return {request.source, request.book.title.trimmed(), request.book.author.trimmed(),
            TextSketch::of(request.text)};
}

namespace {

QString extensionOf(const ConversionRequest &request)
{
    return AudioFormat::create(request.format)->extension();
}

// The kind of output the request makes (Manifest::kindOf).
QString kindOf(const ConversionRequest &request)
{
    return AudioFormat::create(request.format)->manifestKind(request.singleFile);
}

// The hidden folder in which the request's pieces are made, for the kinds
// whose pieces are no files of their own (a book of one file, a read-along
// book); empty for the others, whose pieces are the files.
QString piecesFolderOf(const QString &folder, const ConversionRequest &request)
{
    return AudioFormat::create(request.format)->piecesFolder(folder, request.voiceFileName);
}

// A hidden working folder is the program's own: a folder (not a link to one)
// of this user. With `create`, an absent one is made. Anything else under
// its name stops the conversion before anything is written there.
Result<void> ownWorkingFolder(const QString &path, bool create)
{
    const QByteArray name = QFile::encodeName(path);
    if (create && ::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
        return Error{QCoreApplication::translate("OutputFolder", "Cannot create the folder %1: %2")
                         .arg(path, systemErrorText(errno))};
    struct stat st;
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT && !create)
            return {};
        return Error{QCoreApplication::translate("OutputFolder", "Cannot create the folder %1: %2")
                         .arg(path, systemErrorText(errno))};
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return Error{QCoreApplication::translate(
                         "OutputFolder",
                         "%1 is not a working folder of this program (a link, a file or another "
                         "user's folder has its name). Nothing was written: remove it, or choose "
                         "another name for the voice files.")
                         .arg(path)};
    return {};
}

} // namespace

FolderClaim OutputFolder::claimIn(const Manifest &manifest, const Manifest::Book &book,
                                  const ConversionRequest &request, const SpokenBook &spoken,
                                  const QList<PlannedFile> &plan)
{
    const QString folder = manifest.folder();
    // A run that makes one slice of the book answers only for its own
    // pieces: the others' may be taking their names right now.
    const PieceRange range = pieceSlice(plan.size(), request.part, request.partCount);
    const bool wholeBook = request.partCount == 0;
    FolderClaim claim;
    if (!QFileInfo(folder).isDir())
        return claim;
    const QDir dir(folder);
    const Manifest::Book &held = manifest.book();
    bool sameBook = true;
    if (!held.isEmpty()) {
        sameBook = held.sameBook(book);
    } else if (manifest.size() > 0) {
        // A folder written before folders knew their book: it is this book's
        // when a piece of it would still be spoken as it was.
        QSet<QByteArray> hashes;
        for (const PlannedFile &file : plan)
            hashes.insert(
                Manifest::hashText(file.header + spoken.mid(file.spokenOffset, file.spokenLength)));
        const QList<Manifest::Entry> entries = manifest.entries();
        sameBook = std::any_of(entries.cbegin(), entries.cend(), [&hashes](const auto &entry) {
            return hashes.contains(entry.hash);
        });
    }
    const QString playlist = request.voiceFileName + QStringLiteral(".m3u8");
    if (!sameBook) {
        for (const Manifest::Entry &entry : manifest.entries()) {
            if (QFileInfo::exists(dir.filePath(entry.name)))
                claim.files.append(entry.name);
        }
        // A book that names the folder as its own holds it, files or not
        // (its first piece may be on its way in a run of its own).
        claim.otherBook = !claim.files.isEmpty() || !held.isEmpty();
        claim.otherBookName = held.displayName();
        if (claim.otherBook && !claim.files.contains(playlist) &&
            QFileInfo(dir.filePath(playlist)).isFile())
            claim.files.append(playlist);
    }
    // Files the program did not make, under the names it is about to write.
    const QString extension = u'.' + extensionOf(request);
    QSet<QString> claimed(claim.files.cbegin(), claim.files.cend());
    const auto claimForeign = [&](const QString &name) {
        // A folder in the way is no file to replace: writing there fails
        // with its own message.
        const QFileInfo info(dir.filePath(name));
        if (!claimed.contains(name) && !manifest.find(name) &&
            (info.exists() || info.isSymLink()) && !info.isDir()) {
            claim.files.append(name);
            claimed.insert(name);
        }
    };
    // A book of one file writes no subtitle files of its pieces, and pieces
    // made in a hidden folder of their own take no name here.
    const std::unique_ptr<AudioFormat> format = AudioFormat::create(request.format);
    const bool oneFile = format->holdsWholeBook();
    const bool piecesHidden = !piecesFolderOf(folder, request).isEmpty();
    for (qsizetype i = range.first; i < range.end && !piecesHidden; ++i) {
        claimForeign(plan.at(i).baseName + extension);
        for (const SubtitleFormat subtitle : oneFile ? QList<SubtitleFormat>() : request.subtitles)
            claimForeign(plan.at(i).baseName + u'.' + Subtitles::extension(subtitle));
    }
    // A book of one file has the folder's name, and so have its subtitles.
    const QString bookFile = format->bookFileName(request.voiceFileName);
    if (wholeBook && !bookFile.isEmpty())
        claimForeign(bookFile);
    if (wholeBook && oneFile) {
        for (const SubtitleFormat subtitle : request.subtitles)
            claimForeign(request.voiceFileName + u'.' + Subtitles::extension(subtitle));
    }
    // A playlist is the program's own in a folder it has written before.
    if (wholeBook && manifest.size() == 0 && held.isEmpty())
        claimForeign(playlist);
    return claim;
}

FolderClaim OutputFolder::claimFor(const QString &folder, const Manifest::Book &book,
                                   const ConversionRequest &request, const SpokenBook &spoken,
                                   const QList<PlannedFile> &plan)
{
    if (!QFileInfo(folder).isDir())
        return FolderClaim();
    return claimIn(Manifest::load(folder), book, request, spoken, plan);
}

void OutputFolder::refuseClaimed(ConversionResult &result, const QString &folder,
                                 const FolderClaim &claim)
{
    result.status = ConversionResult::Status::OtherBook;
    result.otherBook = claim.otherBookName;
    result.filesToReplace = claim.files;
    if (!claim.otherBookName.isEmpty())
        result.message =
            QCoreApplication::translate("OutputFolder",
                                        "The folder %1 holds the audiobook of “%2”. Nothing "
                                        "was written: choose another name for the voice files.")
                .arg(folder, claim.otherBookName);
    else if (claim.otherBook)
        result.message =
            QCoreApplication::translate(
                "OutputFolder", "The folder %1 holds the audiobook of another text. Nothing "
                                "was written: choose another name for the voice files.")
                .arg(folder);
    else
        result.message =
            QCoreApplication::translate(
                "OutputFolder",
                "The folder %1 holds files not made for this text (%2). Nothing was written: "
                "choose another name for the voice files.")
                .arg(folder, claim.files.join(QStringLiteral(", ")));
}

OutputFolder::OutputFolder(const QString &path, const ConversionRequest &request)
    : m_path(path), m_kind(kindOf(request)), m_piecesFolder(piecesFolderOf(path, request))
{}

OutputFolder::~OutputFolder() = default;
OutputFolder::OutputFolder(OutputFolder &&) noexcept = default;
OutputFolder &OutputFolder::operator=(OutputFolder &&) noexcept = default;

bool OutputFolder::isHeld() const
{
    return m_lock && !m_lock->isTaken() && QFileInfo(m_path).isDir();
}

void OutputFolder::keepManifest()
{
    // Not before the folder is known to be this book's.
    if (!m_mayWrite)
        return;
    const Result<void> saved = m_manifest.save();
    if (!saved)
        qWarning("the folder's manifest is not kept: %s", qPrintable(saved.error()));
}

bool OutputFolder::ownsName(const QString &name) const
{
    const Manifest::Entry *entry = m_manifest.find(name);
    return !entry || entry->kind == m_kind;
}

QString OutputFolder::basePath(const QString &baseName) const
{
    return QDir(m_piecesFolder.isEmpty() ? m_path : m_piecesFolder).filePath(baseName);
}

Result<void> OutputFolder::makePiecesFolder() const
{
    if (m_piecesFolder.isEmpty())
        return {};
    return ownWorkingFolder(m_piecesFolder, true);
}

Result<void> OutputFolder::open(const ConversionRequest &request, const Manifest::Book &book,
                                const ConversionPlan &plan, ConversionResult &result)
{
    const QString &folder = m_path;
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
        // An existing folder is simply used; EEXIST then means a file (or
        // something else) holds the name.
        const int err = errno;
        if (err != EEXIST || !QFileInfo(folder).isDir())
            return Error{
                QCoreApplication::translate("OutputFolder", "Cannot create the folder %1: %2")
                    .arg(folder, systemErrorText(err))};
    }
    // One conversion at a time per folder; the one holding it may clear what
    // a killed run left there.
    // Runs that each make a part of the book share the folder.
    m_lock = std::make_unique<FolderLock>(
        folder, request.partCount > 0 ? FolderLock::Mode::Shared : FolderLock::Mode::Exclusive);
    if (m_lock->isTaken()) {
        if (!m_lock->holderHost().isEmpty())
            return Error{QCoreApplication::translate(
                             "OutputFolder",
                             "Another conversion (process %2 on %3) is writing into the folder %1.")
                             .arg(folder)
                             .arg(m_lock->holderPid())
                             .arg(m_lock->holderHost())};
        return Error{QCoreApplication::translate(
                         "OutputFolder", "Another conversion is writing into the folder %1.")
                         .arg(folder)};
    }
    // A link, a pipe or a folder planted under the lock's name.
    if (m_lock->isRefused())
        return Error{
            QCoreApplication::translate("OutputFolder", "The folder %1 cannot be locked: %2")
                .arg(folder, m_lock->error())};
    if (m_lock->tookOver())
        qWarning("the lock of %s was left by a process that ended; taken over", qPrintable(folder));
    // A hidden working folder under this kind's name that is not ours:
    // nothing is written, not even the manifest.
    if (!m_piecesFolder.isEmpty()) {
        const Result<void> own = ownWorkingFolder(m_piecesFolder, false);
        if (!own)
            return own;
    }
    // The folder may have been taken by another book since the request was
    // looked at (runs of parts share the lock): the claim is settled while
    // no other run can write the manifest, and the book named in it then.
    m_manifest = Manifest::load(folder);
    if (request.replace) {
        m_mayWrite = true;
        const Result<void> replaced = replaceClaimed(request, book, plan);
        if (!replaced)
            return replaced;
        m_manifest.setBook(book);
        keepManifest();
    } else {
        m_manifest.setBook(book);
        FolderClaim claim;
        const Result<void> claimed = m_manifest.save([&](const Manifest &onDisk) {
            claim = claimIn(onDisk, book, request, plan.spoken(), plan.files());
            if (claim.isFree())
                return QString();
            refuseClaimed(result, folder, claim);
            return result.message;
        });
        if (!claim.isFree()) {
            m_claimRefused = true;
            return Error{result.message};
        }
        m_mayWrite = true;
        if (!claimed)
            qWarning("the folder's manifest is not kept: %s", qPrintable(claimed.error()));
    }
    // What a killed run left is cleared; a part's neighbours are still
    // writing theirs, so a part clears only what ended runs left.
    PartFile::removeLeftovers(folder, !m_lock->isExclusive());
    if (m_lock->isExclusive())
        dropEarlierPieces(request, plan);
    return {};
}

Result<void> OutputFolder::replaceClaimed(const ConversionRequest &request,
                                          const Manifest::Book &book, const ConversionPlan &plan)
{
    // What the user agreed to replace goes to the desktop's trash, from where
    // it can be brought back; what cannot go there stays.
    const FolderClaim claim = claimFor(m_path, book, request, plan.spoken(), plan.files());
    const QDir dir(m_path);
    for (const QString &name : claim.files) {
        const QString path = dir.filePath(name);
        QFile file(path);
        errno = 0;
        if (!file.moveToTrash())
            return Error{QCoreApplication::translate(
                             "OutputFolder",
                             "Could not move %1 to the trash (%2). Nothing else was replaced.")
                             .arg(path, systemErrorText(errno, file))};
        m_manifest.remove(name);
    }
    if (claim.otherBook) {
        // Nothing of the other book is this one's to keep.
        m_manifest.clear();
    }
    keepManifest();
    return {};
}

void OutputFolder::dropEarlierPieces(const ConversionRequest &request, const ConversionPlan &plan)
{
    // Numbered files of an earlier, longer run of this book would play after
    // the new ones: those the manifest lists, and that are still as the
    // program wrote them, go. Any other file stays.
    Manifest &manifest = m_manifest;
    const QStringList extensions = AudioFormat::knownExtensions() + Subtitles::extensions();
    QSet<QString> planned;
    for (const PlannedFile &file : plan.files()) {
        for (const QString &extension : extensions)
            planned.insert(file.baseName + u'.' + extension);
    }
    const QRegularExpression numbered(u'^' + QRegularExpression::escape(request.voiceFileName) +
                                      QStringLiteral("\\d{4,}\\.(") + extensions.join(u'|') +
                                      QStringLiteral(")$"));
    bool changed = false;
    const QList<Manifest::Entry> entries = manifest.entries();
    for (const Manifest::Entry &entry : entries) {
        // Another kind's files are that kind's to keep or replace.
        if (entry.kind != m_kind)
            continue;
        const QString path = QDir(manifest.folder()).filePath(entry.name);
        const bool exists = QFileInfo::exists(path);
        if (exists && (planned.contains(entry.name) || !numbered.match(entry.name).hasMatch()))
            continue;
        if (exists && manifest.fileIsWhole(entry) && !QFile::remove(path)) {
            // Still there: the entry stays, so a later run can try again.
            qWarning("%s could not be removed", qPrintable(path));
            continue;
        }
        // Removed, gone, or changed by someone else (then no longer ours).
        manifest.remove(entry.name);
        changed = true;
    }
    if (changed)
        keepManifest();
}

} // namespace veltrano
