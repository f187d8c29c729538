// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileassociation.h"

#include "platform/profilestrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <optional>

namespace veltrano {

namespace {

// Finds out which program opens files with a given extension, and registers this program for one,
// through the desktop's MIME and application files. Reading goes from the extension to a MIME
// type, from the type to a desktop entry named by the association lists, and from that entry's
// Exec value to a bare command. Writing saves a type definition, an icon and a desktop entry under
// the user's data folder, then makes the entry the type's default and refreshes the databases.
// Both directions take their folders from the same environment lookups, and a user's folder is
// searched before the system's.
const QString DesktopFileName = QStringLiteral("veltrano.desktop");
const QString IconName = QStringLiteral("veltrano");

// An unset, empty or relative value counts as absent: with XDG_DATA_HOME set to "data" the result
// is still the home folder plus `fallback`. Callers append "/mime" and the like, so cleaning the
// path also drops a trailing slash.
QString homeFolder(const char *variable, const QString &fallback)
{
    const QString dir = qEnvironmentVariable(variable);
    if (dir.isEmpty() || QDir::isRelativePath(dir))
        return QDir::homePath() + fallback;
    return QDir::cleanPath(dir);
}

// Keeps the listed order, which is the search order, and skips entries that are empty or relative:
// "share:/opt/share/:" gives just "/opt/share". The fallback replaces the whole list, and only
// when no usable entry is left.
QStringList systemFolders(const char *variable, const QStringList &fallback)
{
    QStringList dirs;
    const QStringList listed = qEnvironmentVariable(variable).split(QLatin1Char(':'));
    for (const QString &dir : listed) {
        if (!dir.isEmpty() && QDir::isAbsolutePath(dir))
            dirs.append(QDir::cleanPath(dir));
    }
    return dirs.isEmpty() ? fallback : dirs;
}

QString dataHome()
{
    return homeFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString configHome()
{
    return homeFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

// The user's folder first: it overrides the system's.
QStringList dataFolders()
{
    return QStringList{dataHome()} +
           systemFolders("XDG_DATA_DIRS",
                         {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList configFolders()
{
    return QStringList{configHome()} +
           systemFolders("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

// An empty file gives an empty array, not nullopt. Callers rely on the difference: a readable but
// empty globs2 still keeps globs from being consulted.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Takes off one carriage return per line, so files with Windows line ends parse alike. Data ending
// in a newline yields a last empty element, which the parsers skip.
QList<QByteArray> lines(const QByteArray &data)
{
    QList<QByteArray> out = data.split('\n');
    for (QByteArray &line : out) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return out;
}

// Compares the two globs as text, without expanding wildcards: "*.txt" matches "*.TXT" when case
// is ignored, but a broader glob such as "*.t*" does not match "*.txt".
bool globMatches(const QString &glob, const QString &pattern, bool caseSensitive)
{
    return glob.compare(pattern, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// globs2: "weight:type:glob[:flags]", highest weight first.
QString typeFromGlobs2(const QByteArray &data, const QString &pattern)
{
    // Below zero, so that a glob of weight 0 can still win. The comparison further down is strict,
    // so among equal weights the earlier line stays.
    int bestWeight = -1;
    QString best;
    for (const QByteArray &line : lines(data)) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // The flags field is optional and may hold several flags separated by commas; without "cs"
        // the glob is matched in either case.
        const bool cs = fields.size() > 3 && fields[3].split(',').contains("cs");
        if (!globMatches(QString::fromUtf8(fields[2]), pattern, cs))
            continue;
        const int weight = fields[0].toInt();
        if (weight > bestWeight) {
            bestWeight = weight;
            best = QString::fromUtf8(fields[1]);
        }
    }
    return best;
}

// globs: "type:glob".
QString typeFromGlobs(const QByteArray &data, const QString &pattern)
{
    for (const QByteArray &line : lines(data)) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Splits at the first colon and needs at least one character before it, so a line without
        // a type is passed over. The first matching line decides, as this format has no weights.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && globMatches(QString::fromUtf8(line.mid(colon + 1)), pattern, false))
            return QString::fromUtf8(line.left(colon));
    }
    return QString();
}

// The source packages, for a database that was not rebuilt after they changed.
QString typeFromPackages(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    // Sorted by name, so the result does not depend on the order in which the file system lists
    // the packages when two of them claim the same glob.
    const QStringList packages = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &package : packages) {
        QFile file(dir.filePath(package));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        QString type;
        while (!xml.atEnd() && !xml.hasError()) {
            // False also means that an element has just closed, not only that the input is over.
            // Going on climbs back to the parent, so that the following siblings are reached.
            if (!xml.readNextStartElement())
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("mime-type")) {
                // Remembered for the glob elements that follow, until the next mime-type element
                // replaces it. A glob met before any type is ignored.
                type = attributes.value(QLatin1String("type")).toString();
            } else if (xml.name() == QLatin1String("glob") && !type.isEmpty()) {
                const bool cs =
                    attributes.value(QLatin1String("case-sensitive")) == QLatin1String("true");
                if (globMatches(attributes.value(QLatin1String("pattern")).toString(), pattern, cs))
                    return type;
            }
        }
    }
    return QString();
}

// The "extension key": the MIME type the extension's glob maps to.
QString mimeTypeForExtension(const QString &extension)
{
    // `extension` comes without its dot: "txt" looks for "*.txt".
    const QString pattern = QStringLiteral("*.") + extension;
    // The first folder that knows the pattern decides, so weights are compared within one folder's
    // globs2 and never between folders. In each folder globs is read only when globs2 cannot be,
    // and the packages only when neither gave a type.
    for (const QString &data : dataFolders()) {
        const QString mime = data + QStringLiteral("/mime");
        QString type;
        if (const auto globs2 = readFile(mime + QStringLiteral("/globs2")))
            type = typeFromGlobs2(*globs2, pattern);
        else if (const auto globs = readFile(mime + QStringLiteral("/globs")))
            type = typeFromGlobs(*globs, pattern);
        if (type.isEmpty())
            type = typeFromPackages(mime + QStringLiteral("/packages"), pattern);
        if (!type.isEmpty())
            return type;
    }
    return QString();
}

// Undoes the string escapes of desktop-entry values: \s \n \t \r \\.
QString unescapeDesktopString(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // Consumes the escaped character too, so that an escaped backslash followed by "s" becomes
        // a backslash and an "s", not a blank.
        const QChar e = value[++i];
        if (e == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (e == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + e; // not an escape: kept as it stands
    }
    return out;
}

// The inverse of unescapeDesktopString(), except that blanks are left alone: they only need "\s"
// at the start of a value, which tryExecValueForProgram() sees to. A raw newline would end the
// entry's line early.
QString escapeDesktopString(const QString &value)
{
    QString out;
    for (QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// The characters that need a backslash inside a quoted Exec argument. Writing and reading share
// this set; if they differed, a path would not come back as it was stored.
bool isExecReserved(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\');
}

// The two keys of a desktop entry that the lookup needs. `exec` must pass through
// commandFromExecValue() before use, and stays empty when the entry has no Exec line.
struct DesktopEntry
{
    bool hidden = false;
    QString exec; // the stored value, escapes still in
};

// The [Desktop Entry] group of a .desktop file; nullopt when it cannot be read.
std::optional<DesktopEntry> readDesktopEntry(const QString &path)
{
    const auto data = readFile(path);
    if (!data)
        return std::nullopt;
    DesktopEntry entry;
    bool inGroup = false;
    bool execSeen = false;
    for (const QByteArray &raw : lines(*data)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // Other groups, such as those of additional actions, can have an Exec of their own, so
            // keys count only while this group is open.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        // The first "=" separates key and value, so a command that contains "=" itself stays
        // whole.
        const qsizetype eq = line.indexOf('=');
        if (!inGroup || eq <= 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        // The first Exec line wins, even when its value is empty, hence a flag rather than a test
        // of `exec`. For Hidden the last line wins.
        if (key == "Exec" && !execSeen) {
            execSeen = true;
            entry.exec = value;
        } else if (key == "Hidden") {
            entry.hidden = value == QLatin1String("true");
        }
    }
    return entry;
}

// A desktop file id as a path in the first applications folder that has it.
std::optional<DesktopEntry> findDesktopEntry(const QString &id)
{
    // An id is a plain file name here; a slash could lead out of the applications folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString &data : dataFolders()) {
        const QString path = data + QStringLiteral("/applications/") + id;
        // Only a missing file moves the search on to the next folder. A file that exists settles
        // the matter, so a hidden entry in the user's folder masks the system's entry with the
        // same id.
        if (!QFileInfo(path).isFile())
            continue;
        auto entry = readDesktopEntry(path);
        if (!entry || entry->hidden)
            return std::nullopt; // unreadable or deleted by the user: missing
        return entry;
    }
    return std::nullopt;
}

// The values of `key` in group `group` of an INI-like file, split at ";".
QStringList listValue(const QByteArray &data, const QByteArray &group, const QString &key)
{
    bool inGroup = false;
    for (const QByteArray &raw : lines(data)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == '[' + group + ']';
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inGroup && eq > 0 &&
            QString::fromUtf8(line.left(eq).trimmed()).compare(key, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(line.mid(eq + 1).trimmed())
                .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// Paths in order of precedence, whether or not the files exist. With XDG_CURRENT_DESKTOP set to
// "ubuntu:GNOME" each folder gives ubuntu-mimeapps.list, gnome-mimeapps.list and then
// mimeapps.list; all configuration folders come before the data folders.
QStringList mimeappsLists()
{
    QStringList desktops;
    const QStringList current =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &desktop : current)
        desktops.append(desktop.toLower());
    QStringList files;
    const auto addFolder = [&](const QString &folder) {
        for (const QString &desktop : desktops)
            files.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        files.append(folder + QStringLiteral("/mimeapps.list"));
    };
    for (const QString &config : configFolders())
        addFolder(config);
    for (const QString &data : dataFolders())
        addFolder(data + QStringLiteral("/applications"));
    return files;
}

// The desktop entry that opens files of `mimeType`, as the desktop picks it.
std::optional<DesktopEntry> defaultEntryFor(const QString &mimeType)
{
    QList<QByteArray> lists;
    for (const QString &path : mimeappsLists()) {
        if (auto data = readFile(path))
            lists.append(*data);
    }
    // Explicit defaults are tried through all the lists before any association is considered. An
    // id without a usable entry is passed over, so a default left behind by an uninstalled program
    // does not end the search.
    for (const QByteArray &data : lists) {
        for (const QString &id : listValue(data, "Default Applications", mimeType)) {
            if (auto entry = findDesktopEntry(id))
                return entry;
        }
    }
    // Removals are gathered from every list before any candidate is tried, so a removal in one
    // file also holds for an association added in another or found in a cache. They do not touch
    // the explicit defaults above.
    QStringList removed;
    for (const QByteArray &data : lists)
        removed += listValue(data, "Removed Associations", mimeType);
    QStringList candidates;
    for (const QByteArray &data : lists)
        candidates += listValue(data, "Added Associations", mimeType);
    // The caches come after the added associations, so what the lists add is preferred to what the
    // installed programs merely declare.
    for (const QString &data : dataFolders()) {
        if (auto cache = readFile(data + QStringLiteral("/applications/mimeinfo.cache")))
            candidates += listValue(*cache, "MIME Cache", mimeType);
    }
    for (const QString &id : std::as_const(candidates)) {
        if (removed.contains(id))
            continue;
        if (auto entry = findDesktopEntry(id))
            return entry;
    }
    return std::nullopt;
}

// What the user is told for any file that cannot be written, in the words
// the association has always used.
Error writeFailure()
{
    return Error{QStringLiteral("Failed to set data for ''")};
}

// Creates missing parent folders first. QSaveFile writes to a temporary file that takes the
// target's place on commit(), so a failed or short write leaves an earlier file unchanged.
bool saveFile(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Both inserted values are escaped because they land inside XML attributes, where a quote or "&"
// in the extension would break the document.
QByteArray mimePackage(const QString &extension, const QString &mimeType)
{
    const QString glob = (QStringLiteral("*.") + extension).toHtmlEscaped();
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>Veltrano text to be spoken</comment>\n"
               "    <comment xml:lang=\"ca\">Text per a Veltrano</comment>\n"
               "    <comment xml:lang=\"es\">Texto para Veltrano</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <icon name=\"%2\"/>\n"
               "    <glob pattern=\"%3\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(mimeType.toHtmlEscaped(), IconName, glob)
        .toUtf8();
}

// The values go in through a single arg() call, which replaces all markers in one pass. With
// chained calls, a "%" followed by a digit in the program path could be taken for a marker.
QByteArray desktopEntry(const QString &programPath, const QString &mimeType)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Veltrano\n"
                          "Comment=Turns text into spoken audio files\n"
                          "Comment[ca]=Converteix text en fitxers d'\u00e0udio parlats\n"
                          "Comment[es]=Convierte texto en archivos de audio hablados\n"
                          "Exec=%1\n"
                          "TryExec=%2\n"
                          "Icon=%3\n"
                          "MimeType=%4;%5\n"
                          "Terminal=false\n"
                          "Categories=AudioVideo;Audio;Accessibility;\n")
        .arg(execValueForProgram(programPath), tryExecValueForProgram(programPath), IconName,
             mimeType,
             // Offered in "Open with" for books and documents too; the
             // default for those types is left as it is.
             QStringLiteral("application/epub+zip;application/vnd.oasis.opendocument.text;"
                            "application/"
                            "vnd.openxmlformats-officedocument.wordprocessingml.document;"
                            "text/html;application/xhtml+xml;application/pdf;text/plain;"))
        .toUtf8();
}

// The icon is compiled into the program as a Qt resource.
std::optional<QByteArray> iconData()
{
    QFile icon(QStringLiteral(":/veltrano/platform/veltrano.svg"));
    if (!icon.open(QIODevice::ReadOnly))
        return std::nullopt;
    return icon.readAll();
}

// Refreshes a database when its tool is installed; its failure is not ours.
void runTool(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setArguments({folder});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Blocks the caller: up to 10 seconds for the tool to start and 60 for it to finish, after
    // which it is killed.
    if (process.waitForStarted(10000) && !process.waitForFinished(60000))
        process.kill();
    // Gives a killed tool a moment to end before `process` is destroyed; for one that has already
    // finished it returns at once.
    process.waitForFinished(1000);
}

} // namespace

// Reduces a command to the program's path: `"/opt/a b/app" %f` is cut at the "%", loses its first
// quote and then the trailing blank and quote, leaving `/opt/a b/app`. Blanks inside the path
// survive. Text without these characters, such as a MIME type, passes unchanged.
QString cleanAssociationCommand(const QString &command)
{
    QString result = command;
    const qsizetype percent = result.indexOf(QLatin1Char('%'));
    if (percent >= 0)
        result.truncate(percent);
    if (result.startsWith(QLatin1Char('"')))
        result.remove(0, 1);
    // Blanks and quotes can alternate at the end, so both are taken off in one loop until neither
    // is left.
    while (!result.isEmpty() &&
           (result.endsWith(QLatin1Char(' ')) || result.endsWith(QLatin1Char('"'))))
        result.chop(1);
    return result;
}

// Two layers, in this order: the quoting of the Exec argument, then the string escapes of the file
// format. A backslash in the path is doubled by each and ends up as four, while "$" becomes two
// backslashes and "$". The reader undoes the layers in reverse.
QString execValueForProgram(const QString &programPath)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : programPath) {
        if (isExecReserved(c))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // a literal "%" is written "%%"
        quoted += c;
    }
    quoted += QStringLiteral("\" %f");
    return escapeDesktopString(quoted);
}

QString tryExecValueForProgram(const QString &programPath)
{
    // A plain string value: its escapes, and a leading blank kept as "\s"
    // (readers trim blanks around a value).
    QString value = escapeDesktopString(programPath);
    if (value.startsWith(QLatin1Char(' ')))
        value.replace(0, 1, QStringLiteral("\\s"));
    return value;
}

// Undoes the string escapes, then the backslashes inside a leading quoted argument. The quotes and
// whatever follows them are kept, for cleanAssociationCommand() to remove. An unquoted command is
// returned once its string escapes are undone.
QString commandFromExecValue(const QString &storedExec)
{
    const QString exec = unescapeDesktopString(storedExec);
    if (!exec.startsWith(QLatin1Char('"')))
        return exec;
    QString first;
    for (qsizetype i = 1; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // A backslash counts as an escape only before a reserved character; before any other it is
        // part of the path. Testing this ahead of the closing quote keeps an escaped quote from
        // ending the argument.
        if (c == QLatin1Char('\\') && i + 1 < exec.size() && isExecReserved(exec[i + 1])) {
            first += exec[++i];
        } else if (c == QLatin1Char('"')) {
            return QLatin1Char('"') + first + exec.mid(i);
        } else {
            first += c;
        }
    }
    return exec; // no closing quote: left to the cleaning as it stands
}

// Gives one of three things: the command of the program that opens the type, the MIME type itself
// when no entry is found for it, or an empty string when the extension has no type. Callers must
// be ready for the second, which is not a path.
QString readFileAssociation(const QString &extension)
{
    QString result;
    const QString mimeType = mimeTypeForExtension(extension);
    if (!mimeType.isEmpty()) {
        if (const auto entry = defaultEntryFor(mimeType))
            result = commandFromExecValue(entry->exec);
        else
            result = mimeType; // a class without an open command
    }
    return cleanAssociationCommand(result);
}

Result<void> writeFileAssociation(const QString &extension, const QString &programPath)
{
    const QString ext = extension.toLower();
    // The extension becomes a file name, part of a MIME type and a key in an INI file. A slash
    // would point into another folder, and a newline would split the lines it is written to.
    if (ext.isEmpty() || ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('\n')))
        return writeFailure();
    const QString mimeType = QStringLiteral("application/x-") + ext;
    const QString data = dataHome();
    const std::optional<QByteArray> icon = iconData();
    // Checked before anything is saved, so a missing icon leaves the user's folders as they were.
    if (!icon)
        return writeFailure();

    // Stops at the first file that fails; those already saved stay in place. The desktop entry is
    // written before the default that names it, so the default never points to an entry not yet
    // there.
    if (!saveFile(data + QStringLiteral("/mime/packages/") + ext + QStringLiteral(".xml"),
                  mimePackage(ext, mimeType)) ||
        !saveFile(data + QStringLiteral("/icons/hicolor/scalable/apps/") + IconName +
                      QStringLiteral(".svg"),
                  *icon) ||
        !saveFile(data + QStringLiteral("/applications/") + DesktopFileName,
                  desktopEntry(programPath, mimeType)))
        return writeFailure();
    // mimeapps.list is an INI file in the config folder: one key replaced,
    // every other line kept, written through a temporary file.
    if (!ProfileStrings::write(QStringLiteral("mimeapps.list"),
                               QStringLiteral("Default Applications"), mimeType, DesktopFileName))
        return writeFailure();

    // Last, because the tools build their databases from the files just saved. Their outcome does
    // not change the result: without a rebuilt database, mimeTypeForExtension() still finds the
    // type in the packages folder.
    runTool(QStringLiteral("update-mime-database"), data + QStringLiteral("/mime"));
    runTool(QStringLiteral("update-desktop-database"), data + QStringLiteral("/applications"));
    return {};
}

QString expectedProgramPath()
{
    // Qt needs an application object to know the program's path. Before one exists, the link that
    // Linux keeps to the running executable is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace veltrano
