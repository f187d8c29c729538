// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/manifest.h"

#include "conversion/folderlock.h"
#include "conversion/partfile.h"
#include "platform/systemerror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrano {

namespace {

// Version 1 knew no book; version 2 adds it. Both are read.
constexpr int CurrentVersion = 2;

// Keeps a folder's manifest: a JSON list of the files made there, the book they belong to and the
// owners by name. load() reads it into memory and gives an empty manifest when there is none it
// can use. put(), remove(), clear(), setOwner() and setBook() change the memory and note what was
// changed. save() takes the folder's write lock, reads the manifest on disk again and applies
// those noted changes to it, so that entries another run saved meanwhile survive. The result goes
// to a part file first and then takes the manifest's name.
bool isDocumentPath(const QString &source)
{
    return !source.isEmpty() && source != QLatin1String("-");
}

} // namespace

// Compares what decides how a file sounds and is stored; size, playing time and tags are left out.
// An empty engine or rulesHash on either side counts as unknown and matches: "" fits "a", but "a"
// does not fit "b".
bool Manifest::Entry::sameMaking(const Entry &other) const
{
    return name == other.name && kind == other.kind && hash == other.hash && voice == other.voice &&
           rate == other.rate && pauses == other.pauses && format == other.format &&
           singleFile == other.singleFile &&
           (engine.isEmpty() || other.engine.isEmpty() || engine == other.engine) &&
           (rulesHash.isEmpty() || other.rulesHash.isEmpty() || rulesHash == other.rulesHash);
}

// The same document path is enough, even if its text has changed since. An empty source or "-"
// names no document, so two such books are compared by their text sketches alone.
bool Manifest::Book::sameBook(const Book &other) const
{
    if (isDocumentPath(source) && source == other.source)
        return true;
    return sketch.sameText(other.sketch);
}

QString Manifest::Book::displayName() const
{
    if (!title.trimmed().isEmpty())
        return title.trimmed();
    if (isDocumentPath(source))
        return QFileInfo(source).fileName();
    return QString();
}

// Tells one book file from numbered files of the same format: "mp3" gives "mp3-single" for a
// single file, while "m4b" stays "m4b" in either mode.
QString Manifest::kindOf(const QString &format, bool singleFile)
{
    const bool numbered = format == QLatin1String("mp3") || format == QLatin1String("wav");
    return numbered && singleFile ? format + QStringLiteral("-single") : format;
}

Manifest Manifest::load(const QString &folder)
{
    Manifest manifest;
    manifest.m_folder = folder;
    // Never read through a link planted under the manifest's name: it would
    // make some other file's list of names ours.
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(FileName)));
    // Nor wait on a FIFO under that name for a writer that never comes.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    QFile file;
    // The type is checked on the open descriptor, not on the path, so it is the very file that is
    // read. The order matters: st holds nothing until fstat() has succeeded.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // QFile owns the descriptor only once its open() has succeeded; until then it must be
        // closed here.
        if (fd >= 0)
            ::close(fd);
        return manifest;
    }
    // Broken JSON gives an empty object, whose version reads as 0 and is turned away by the range
    // check below.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const int version = root.value(QLatin1String("version")).toInt();
    if (version < 1 || version > CurrentVersion)
        return manifest;
    const QJsonObject book = root.value(QLatin1String("book")).toObject();
    manifest.m_book.source = book.value(QLatin1String("source")).toString();
    manifest.m_book.title = book.value(QLatin1String("title")).toString();
    manifest.m_book.author = book.value(QLatin1String("author")).toString();
    QList<quint64> hashes;
    for (const QJsonValue &value : book.value(QLatin1String("sketch")).toArray()) {
        bool ok = false;
        // Base 16 matches what save() writes. A hash that cannot be read is left out, and the rest
        // of the sketch is kept.
        const quint64 hash = value.toString().toULongLong(&ok, 16);
        if (ok)
            hashes.append(hash);
    }
    manifest.m_book.sketch = TextSketch::fromHashes(hashes);
    for (const QJsonValue &value : root.value(QLatin1String("files")).toArray()) {
        const QJsonObject object = value.toObject();
        Entry entry;
        entry.name = object.value(QLatin1String("name")).toString();
        entry.hash = object.value(QLatin1String("sha256")).toString().toLatin1();
        entry.voice = object.value(QLatin1String("voice")).toString();
        entry.rate = object.value(QLatin1String("rate")).toInt();
        entry.pauses = object.value(QLatin1String("pauses")).toString();
        entry.format = object.value(QLatin1String("format")).toString();
        entry.singleFile = object.value(QLatin1String("single")).toBool();
        // A missing size becomes -1, which no file on disk has, so fileIsWhole() refuses such an
        // entry.
        entry.size = object.value(QLatin1String("size")).toInteger(-1);
        entry.playingMs = object.value(QLatin1String("ms")).toInteger();
        entry.tagsHash = object.value(QLatin1String("tags")).toString().toLatin1();
        entry.engine = object.value(QLatin1String("engine")).toString();
        entry.rulesHash = object.value(QLatin1String("rules")).toString().toLatin1();
        entry.kind = object.value(QLatin1String("kind")).toString();
        // A name that leaves the folder, or names the folder's own hidden
        // files, is none of ours. Other names starting with a dot are: a book
        // may be called ".notes".
        // A book of one file keeps its spoken pieces one level down, in its
        // hidden ".NAME.pieces" folder.
        const QStringList parts = entry.name.split(u'/');
        // ".pieces" alone has 7 characters, so more than 8 leaves at least one for NAME between
        // the dots. ".Book.pieces/001.wav" passes; ".Book.pieces/.." fails on its leading dot, and
        // a deeper path fails on its number of parts.
        if (parts.size() == 2 && parts[0].startsWith(u'.') &&
            parts[0].endsWith(QLatin1String(".pieces")) && parts[0].size() > 8 &&
            !parts[1].isEmpty() && !parts[1].startsWith(u'.')) {
            manifest.put(entry);
            continue;
        }
        // An entry skipped here also leaves the file at the next save, because save() builds on
        // what load() returns.
        if (entry.name.isEmpty() || entry.name.contains(u'/') || entry.name == QLatin1String(".") ||
            entry.name == QLatin1String("..") || entry.name == QLatin1String(FileName) ||
            entry.name == QLatin1String(FolderLock::FileName) || PartFile::isPartName(entry.name))
            continue;
        manifest.m_entries.insert(entry.name, entry);
    }
    const QJsonObject owners = root.value(QLatin1String("owners")).toObject();
    for (auto it = owners.constBegin(); it != owners.constEnd(); ++it)
        manifest.m_owners.insert(it.key(), it.value().toString());
    // Must wait until all entries are in: a subtitle's kind may come from an audio file listed
    // after it.
    manifest.settleOldKinds();
    return manifest;
}

void Manifest::settleOldKinds()
{
    // Entries written before files knew their kind: an audio file's kind is
    // the one its format and mode imply, a piece in a hidden pieces folder
    // belongs to the book made of it, and a subtitle file or playlist to the
    // audio of its name.
    const QStringList audio = {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("m4b"),
                               QStringLiteral("opus"), QStringLiteral("epub")};
    QHash<QString, QString> kindByBase;
    for (Entry &entry : m_entries) {
        if (!entry.kind.isEmpty() || !audio.contains(entry.format))
            continue;
        entry.kind = kindOf(entry.format, entry.singleFile);
        // Pieces in hidden folders are kept out, so they cannot lend their kind to a file beside
        // the book. If two audio files share a base name, the later one in name order decides.
        if (!entry.name.contains(u'/'))
            kindByBase.insert(QFileInfo(entry.name).completeBaseName(), entry.kind);
    }
    for (Entry &entry : m_entries) {
        // "01 Intro.srt" takes the kind found for "01 Intro.mp3". Without such a match the kind is
        // that of MP3, "mp3" or "mp3-single" by the entry's own mode.
        if (entry.kind.isEmpty())
            entry.kind = kindByBase.value(QFileInfo(entry.name).completeBaseName(),
                                          kindOf(QStringLiteral("mp3"), entry.singleFile));
    }
}

Result<void> Manifest::save()
{
    return save({});
}

Result<void> Manifest::save(const std::function<QString(const Manifest &onDisk)> &mayWrite)
{
    // Held until the new manifest has its name: another run's save waits.
    const FolderLock::WriteGuard guard(m_folder);
    // Read under the lock, so no other save that takes the lock can come between this reading and
    // the replacing.
    const Manifest disk = load(m_folder);
    if (mayWrite) {
        // The caller judges the state on disk at this moment, not the one loaded earlier. A
        // refusal text ends the save before any member has changed, so the noted changes stay for
        // another try.
        const QString refusal = mayWrite(disk);
        if (!refusal.isEmpty())
            return Error{refusal};
    }
    // If the disk holds a and b, and this run removed a and put c, the outcome is b and c. After
    // clear() nothing from the disk is kept.
    QMap<QString, Entry> merged = m_cleared ? QMap<QString, Entry>() : disk.m_entries;
    for (const QString &name : std::as_const(m_removed))
        merged.remove(name);
    for (const QString &name : std::as_const(m_put)) {
        if (const Entry *entry = find(name))
            merged.insert(name, *entry);
    }
    // Must follow the loop above, whose find() still looks in the old map. From here on this
    // object also knows the entries of other runs, and no longer those they removed.
    m_entries = merged;
    QMap<QString, QString> owners = m_cleared ? QMap<QString, QString>() : disk.m_owners;
    for (const QString &name : std::as_const(m_ownersPut)) {
        // A name noted as changed but without a value is one whose owner was taken away.
        if (m_owners.value(name).isEmpty())
            owners.remove(name);
        else
            owners.insert(name, m_owners.value(name));
    }
    m_owners = owners;
    m_ownersPut.clear();
    // Without a setBook() in this run, the book on disk wins over the one loaded earlier, unless
    // it is empty.
    if (!m_bookSet && !disk.m_book.isEmpty())
        m_book = disk.m_book;
    m_put.clear();
    m_removed.clear();
    m_cleared = false;
    m_bookSet = false;

    QJsonArray files;
    for (const Entry &entry : m_entries)
        files.append(QJsonObject{{QLatin1String("name"), entry.name},
                                 {QLatin1String("sha256"), QString::fromLatin1(entry.hash)},
                                 {QLatin1String("voice"), entry.voice},
                                 {QLatin1String("rate"), entry.rate},
                                 {QLatin1String("pauses"), entry.pauses},
                                 {QLatin1String("format"), entry.format},
                                 {QLatin1String("kind"), entry.kind},
                                 {QLatin1String("single"), entry.singleFile},
                                 {QLatin1String("size"), entry.size},
                                 {QLatin1String("ms"), entry.playingMs},
                                 {QLatin1String("tags"), QString::fromLatin1(entry.tagsHash)},
                                 {QLatin1String("engine"), entry.engine},
                                 {QLatin1String("rules"), QString::fromLatin1(entry.rulesHash)}});
    QJsonArray sketch;
    // Written as hex text because a JSON number, commonly read as a double, is exact only up to 53
    // bits, and these hashes have 64.
    for (const quint64 hash : m_book.sketch.hashes())
        sketch.append(QString::number(hash, 16));
    const QJsonObject book{{QLatin1String("source"), m_book.source},
                           {QLatin1String("title"), m_book.title},
                           {QLatin1String("author"), m_book.author},
                           {QLatin1String("sketch"), sketch}};
    QJsonObject root{{QLatin1String("version"), CurrentVersion},
                     {QLatin1String("book"), book},
                     {QLatin1String("files"), files}};
    if (!m_owners.isEmpty()) {
        QJsonObject ownerObject;
        for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it)
            ownerObject.insert(it.key(), it.value());
        root.insert(QLatin1String("owners"), ownerObject);
    }
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

    const QString finalPath = QDir(m_folder).filePath(QLatin1String(FileName));
    const Result<QString> part = PartFile::create(finalPath);
    if (!part)
        return Error{part.error()};
    QFile file(*part);
    // A short write may fail without setting errno; clearing it keeps an older, unrelated error
    // out of the message.
    errno = 0;
    // Each step hands the bytes further: into Qt's buffer, to the system, to the disk. Syncing
    // before the rename keeps a crash from leaving the manifest's name on a file whose data was
    // not yet stored.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        ::fsync(file.handle()) != 0) {
        // The reason is taken before remove(), which may overwrite errno.
        const QString reason = systemErrorText(errno, file);
        file.remove();
        return Error{reason};
    }
    file.close();
    const Result<void> replaced = PartFile::replace(*part, finalPath);
    if (!replaced)
        QFile::remove(*part);
    return replaced;
}

// The result is 64 lowercase hex digits, plain ASCII, so it passes unchanged through the Latin-1
// conversions in save() and load().
QByteArray Manifest::hashText(const QString &spoken)
{
    return QCryptographicHash::hash(spoken.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// The pointer leads into the map itself: it holds until that entry is removed or the map is
// replaced, as save() does. An unknown name gives nullptr.
const Manifest::Entry *Manifest::find(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    return found == m_entries.cend() ? nullptr : &*found;
}

// Takes the name off the removed list, so of a remove() and a put() the later one counts at the
// next save.
void Manifest::put(const Entry &entry)
{
    m_removed.remove(entry.name);
    m_put.insert(entry.name);
    m_entries.insert(entry.name, entry);
}

void Manifest::remove(const QString &name)
{
    // name may be the entry's own, gone once the entry is.
    const QString removed = name;
    m_entries.remove(removed);
    m_put.remove(removed);
    // Noted even when the name was unknown here, so an entry another run has added under it goes
    // as well.
    m_removed.insert(removed);
}

// Drops the changes noted so far and makes the next save ignore the entries and owners on disk.
// What is put afterwards is still written; the book stays as it is.
void Manifest::clear()
{
    m_entries.clear();
    m_owners.clear();
    m_ownersPut.clear();
    m_put.clear();
    m_removed.clear();
    m_cleared = true;
}

void Manifest::setOwner(const QString &name, const QString &kind)
{
    if (kind.isEmpty())
        m_owners.remove(name);
    else
        m_owners.insert(name, kind);
    // Noted for a removal too; otherwise save() would bring the owner back from the disk.
    m_ownersPut.insert(name);
}

void Manifest::setBook(const Book &book)
{
    m_book = book;
    m_bookSet = true;
}

// Compares the size alone, without reading the content: a file cut short is caught, one changed at
// equal length is not.
bool Manifest::fileIsWhole(const Entry &entry) const
{
    const QFileInfo info(QDir(m_folder).filePath(entry.name));
    return info.isFile() && info.size() == entry.size;
}

} // namespace veltrano
