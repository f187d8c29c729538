// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fileassociation.h"
#include "support/readonlyfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using namespace veltrano;

namespace {

// Tests how the .veltrano suffix is tied to a program through the desktop's own files: MIME globs
// and packages, mimeapps.list and .desktop entries. Everything happens in a temporary tree that
// init() builds anew for each test or data row and makes known through the XDG variables, and that
// cleanup() deletes. The reading tests lay down files and ask readFileAssociation() for the
// answer; the writing tests call writeFileAssociation(), then look at the files and read the
// association back. One test also asks the desktop's tools, in an environment of their own.
const QString Type = QStringLiteral("application/x-veltrano");

// Writes a file anew, making its parent folders first. A failed check marks the test as failed but
// returns from this helper alone, so the caller goes on. The data is flushed when the file object
// goes out of scope, before the caller reads it.
void putFile(const QString &path, const QByteArray &data)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
}

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray fileData(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder, as relative paths.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    const QDir root(folder);
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
    // Folders are not.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(root.relativeFilePath(it.next()));
    // The iterator promises no order; sorted lists can be compared with each other.
    out.sort();
    return out;
}

} // namespace

// The fixture: QTest runs init() before and cleanup() after each test slot, and for each data row
// again, so no row sees the files of another.
class TestFileAssociation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleaning_data();
    void cleaning();
    void fallbackChain_data();
    void fallbackChain();
    void writeThenRead_data();
    void writeThenRead();
    void writeKeepsOtherDefaultsAndRepeats();
    void writeIntoReadOnlyFolderFails_data();
    void writeIntoReadOnlyFolderFails();
    void desktopToolsSeeTheAssociation();
    void expectedPathIsTheRunningProgram();

private:
    // A path in the folder that init() sets as XDG_DATA_HOME; config() does the same for
    // XDG_CONFIG_HOME. Both need m_tmp, so they may be called between init() and cleanup() only.
    QString data(const QString &rel) const { return m_tmp->filePath(u"data/"_s + rel); }
    QString config(const QString &rel) const { return m_tmp->filePath(u"config/"_s + rel); }
    QProcessEnvironment toolEnvironment() const;

    // Owns the tree of the running row; null outside init() and cleanup().
    std::unique_ptr<QTemporaryDir> m_tmp;
};

void TestFileAssociation::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    QVERIFY(QDir().mkpath(m_tmp->filePath(u"data"_s)));
    QVERIFY(QDir().mkpath(m_tmp->filePath(u"config"_s)));
    // The two system folders stay empty: they exist to take the place of the machine's own.
    QVERIFY(QDir().mkpath(m_tmp->filePath(u"sysdata"_s)));
    QVERIFY(QDir().mkpath(m_tmp->filePath(u"sysconfig"_s)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp->filePath(u"data"_s)));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp->filePath(u"config"_s)));
    // Nothing installed on this machine may answer for the test's files.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_tmp->filePath(u"sysdata"_s)));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_tmp->filePath(u"sysconfig"_s)));
    // The MIME applications standard lets a desktop named here have a mimeapps.list of its own, so
    // the session running the tests could change the search.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void TestFileAssociation::cleanup()
{
    // Deletes the tree with all its files. The XDG variables go on naming it until the next init()
    // sets them again.
    m_tmp.reset();
}

// The rows fix these rules together: the command ends at its first "%", then quotes and blanks go
// from the end, then one quote from the start. Anything else is kept as it is.
void TestFileAssociation::cleaning_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");

    const QString path = QStringLiteral("/opt/veltrano/veltrano");
    QTest::newRow("as written") << "\"/opt/veltrano/veltrano\" %1" << path;
    QTest::newRow("desktop placeholder") << "\"/opt/veltrano/veltrano\" %f" << path;
    QTest::newRow("without quotes") << "/opt/veltrano/veltrano %1" << path;
    QTest::newRow("placeholder quoted too") << "\"/opt/veltrano/veltrano\" \"%1\"" << path;
    // Cut at "%1", the text ends in -x, a blank and a quote. Those last two go and so does the
    // first quote, but the quote after the program stays in the middle.
    QTest::newRow("other arguments") << "\"/opt/veltrano/veltrano\" -x \"%1\""
                                     << "/opt/veltrano/veltrano\" -x";
    // The "%" is the first character, so nothing is left before it.
    QTest::newRow("environment reference first")
        << "%ProgramFiles%\\Veltrano.exe \"%1\"" << QString();
    // The cut falls inside the path, at the first "%" and not at the placeholder: "/opt/100
    // remains, and loses its leading quote.
    QTest::newRow("percent in the path") << "\"/opt/100%/veltrano\" %1"
                                         << "/opt/100";
    // With no "%" the whole text is kept, and its end is stripped of quotes and blanks in any
    // mixture.
    QTest::newRow("no percent") << "\"/opt/veltrano/veltrano\" \" " << path;
    // A tab is not a blank here. It stops the stripping at once, so the quote before it stays too.
    QTest::newRow("tab at the end stays") << "\"/opt/veltrano/veltrano\"\t"
                                          << "/opt/veltrano/veltrano\"\t";
    // Of the two quotes at the start one is taken away, while the end loses as many as there are.
    QTest::newRow("one leading quote only") << "\"\"/opt/x\" %1"
                                            << "\"/opt/x";
    QTest::newRow("letter case kept") << "\"/OPT/Veltrano\" %1"
                                      << "/OPT/Veltrano";
    QTest::newRow("drive root") << "\"C:\\\\Veltrano.exe\" %1"
                                << "C:\\\\Veltrano.exe";
    // The MIME type is what a read answers when it finds no program, so it has to come through
    // unchanged.
    QTest::newRow("class name") << Type << Type;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("quotes and blanks only") << "\" \" \"" << QString();
    QTest::newRow("leading blank stays") << " /opt/x %f"
                                         << " /opt/x";
}

void TestFileAssociation::cleaning()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);
    QCOMPARE(cleanAssociationCommand(command), expected);
}

// Each column but the last is the content of one file, in the place its comment tells, and an
// empty one means that the file does not exist. The expected answer has three forms: a command,
// the MIME type when the suffix is known but no program is found, and an empty string.
void TestFileAssociation::fallbackChain_data()
{
    QTest::addColumn<QByteArray>("globs2");       // $XDG_DATA_HOME/mime/globs2
    QTest::addColumn<QByteArray>("package");      // $XDG_DATA_HOME/mime/packages/x.xml
    QTest::addColumn<QByteArray>("mimeapps");     // $XDG_CONFIG_HOME/mimeapps.list
    QTest::addColumn<QByteArray>("dataMimeapps"); // $XDG_DATA_HOME/applications/mimeapps.list
    QTest::addColumn<QByteArray>("cache");        // .../applications/mimeinfo.cache
    QTest::addColumn<QByteArray>("entry");        // .../applications/foo.desktop
    QTest::addColumn<QString>("expected");

    // A globs2 line is weight, type and pattern, with optional flags after them.
    const QByteArray glob = "50:application/x-veltrano:*.veltrano\n";
    const QByteArray def = "[Default Applications]\napplication/x-veltrano=foo.desktop\n";
    const QByteArray foo = "[Desktop Entry]\nType=Application\nName=Foo\n"
                           "Exec=\"/opt/foo/veltrano\" %f\n";
    const QByteArray none;
    const QString fooPath = QStringLiteral("/opt/foo/veltrano");

    QTest::newRow("nothing registered")
        << none << none << none << none << none << none << QString();
    // The search starts from the suffix. With no glob leading to the type, a default program for
    // that type is not reached.
    QTest::newRow("default without glob")
        << none << none << def << none << none << foo << QString();
    QTest::newRow("glob, no default") << glob << none << none << none << none << none << Type;
    // The default names an entry that is not there, so the answer falls back to the type.
    QTest::newRow("glob, default entry missing")
        << glob << none << def << none << none << none << Type;
    QTest::newRow("glob and default entry")
        << glob << none << def << none << none << foo << fooPath;
    QTest::newRow("glob in other letter case")
        << QByteArray("50:application/x-veltrano:*.VELTRANO\n") << none << def << none << none
        << foo << fooPath;
    // The cs flag makes the pattern case-sensitive, so *.VELTRANO no longer matches the lower-case
    // suffix; without the flag, in the row above, it does.
    QTest::newRow("case-sensitive glob in other case")
        << QByteArray("50:application/x-veltrano:*.VELTRANO:cs\n") << none << def << none << none
        << foo << QString();
    // The lighter glob stands first in the file, so taking the first match would give the wrong
    // type. The weight 80 must beat 60.
    QTest::newRow("heavier glob wins")
        << QByteArray("60:text/x-other:*.veltrano\n80:application/x-veltrano:*.veltrano\n") << none
        << none << none << none << none << Type;
    // There is no globs2 here: the package's XML has to be enough to find the type.
    QTest::newRow("glob only in the package source")
        << none
        << QByteArray("<?xml version=\"1.0\"?>\n<mime-info "
                      "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
                      "<mime-type type=\"application/x-veltrano\"><glob pattern=\"*.veltrano\"/>"
                      "</mime-type></mime-info>\n")
        << def << none << none << foo << fooPath;
    // The entry exists but has no command, and the answer is empty. An entry that is missing gives
    // the type instead.
    QTest::newRow("entry with empty Exec")
        << glob << none << def << none << none
        << QByteArray("[Desktop Entry]\nType=Application\nName=Foo\nExec=\n") << QString();
    QTest::newRow("entry without Exec")
        << glob << none << def << none << none
        << QByteArray("[Desktop Entry]\nType=Application\nName=Foo\n") << QString();
    // Exec counts in the [Desktop Entry] group alone; the one of an action must not be taken for
    // it.
    QTest::newRow("Exec of another group unseen")
        << glob << none << def << none << none
        << QByteArray("[Desktop Entry]\nName=Foo\n[Desktop Action x]\nExec=/bin/x\n") << QString();
    // Hidden=true makes an entry count as deleted, so the answer is the type, as for a missing
    // file, although Exec is there.
    QTest::newRow("hidden entry is deleted")
        << glob << none << def << none << none << foo + "Hidden=true\n"
        << Type;
    // The list is tried in order: gone.desktop does not exist, so foo.desktop answers.
    QTest::newRow("first installed of the defaults")
        << glob << none
        << QByteArray("[Default Applications]\napplication/x-veltrano=gone.desktop;foo.desktop;\n")
        << none << none << foo << fooPath;
    QTest::newRow("default in the data folder")
        << glob << none << none << def << none << foo << fooPath;
    QTest::newRow("added association")
        << glob << none << QByteArray("[Added Associations]\napplication/x-veltrano=foo.desktop;\n")
        << none << none << foo << fooPath;
    // The removal must hold against both sources, the added association in the same file and the
    // cache, which name foo.desktop too.
    QTest::newRow("removed association")
        << glob << none
        << QByteArray("[Added Associations]\napplication/x-veltrano=foo.desktop;\n"
                      "[Removed Associations]\napplication/x-veltrano=foo.desktop;\n")
        << none << QByteArray("[MIME Cache]\napplication/x-veltrano=foo.desktop;\n") << foo << Type;
    QTest::newRow("desktop database cache")
        << glob << none << none << none
        << QByteArray("[MIME Cache]\napplication/x-veltrano=foo.desktop;\n") << foo << fooPath;
    // The program's own arguments stay in the answer; just the blank and the "%U" at the end are
    // cut off.
    QTest::newRow("command of another program")
        << glob << none << def << none << none
        << QByteArray("[Desktop Entry]\nExec=env LANG=C /usr/bin/foo --open %U\n")
        << "env LANG=C /usr/bin/foo --open";
    // Exec is all placeholder, so the cut leaves an empty command, and that is the answer rather
    // than the type.
    QTest::newRow("environment reference first")
        << glob << none << def << none << none << QByteArray("[Desktop Entry]\nExec=%f\n")
        << QString();
}

void TestFileAssociation::fallbackChain()
{
    QFETCH(QByteArray, globs2);
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, mimeapps);
    QFETCH(QByteArray, dataMimeapps);
    QFETCH(QByteArray, cache);
    QFETCH(QByteArray, entry);
    QFETCH(QString, expected);

    // Empty content leaves the file out altogether instead of writing an empty one, and its folder
    // is not made either.
    const auto put = [](const QString &path, const QByteArray &bytes) {
        if (!bytes.isEmpty())
            putFile(path, bytes);
    };
    put(data(u"mime/globs2"_s), globs2);
    put(data(u"mime/packages/x.xml"_s), package);
    put(config(u"mimeapps.list"_s), mimeapps);
    put(data(u"applications/mimeapps.list"_s), dataMimeapps);
    put(data(u"applications/mimeinfo.cache"_s), cache);
    put(data(u"applications/foo.desktop"_s), entry);

    QCOMPARE(readFileAssociation(QStringLiteral("veltrano")), expected);
}

// Exec is escaped twice: first for the quoted argument, then as a string of the desktop file.
// TryExec is a plain path and gets the second escaping alone. The expected lines are the bytes in
// the file, so each backslash of theirs is written double in the C++ text.
void TestFileAssociation::writeThenRead_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("execLine"); // as it stands in the file
    QTest::addColumn<QByteArray>("tryExecLine");

    QTest::newRow("plain") << "/opt/veltrano/veltrano"
                           << "/opt/veltrano/veltrano"
                           << QByteArray("Exec=\"/opt/veltrano/veltrano\" %f")
                           << QByteArray("TryExec=/opt/veltrano/veltrano");
    QTest::newRow("blanks") << "/home/ana/Els meus programes/veltrano"
                            << "/home/ana/Els meus programes/veltrano"
                            << QByteArray("Exec=\"/home/ana/Els meus programes/veltrano\" %f")
                            << QByteArray("TryExec=/home/ana/Els meus programes/veltrano");
    // For a quote the argument needs \" and the string doubles that backslash, so the file has \\"
    // before the b. The dollar and the backtick go the same way, while TryExec needs no escape for
    // any of them.
    QTest::newRow("quotes, dollar, backtick")
        << "/tmp/a \"b\" $HOME `c`/veltrano"
        << "/tmp/a \"b\" $HOME `c`/veltrano"
        << QByteArray("Exec=\"/tmp/a \\\\\"b\\\\\" \\\\$HOME \\\\`c\\\\`/veltrano\" %f")
        << QByteArray("TryExec=/tmp/a \"b\" $HOME `c`/veltrano");
    // One backslash becomes two in the quoted argument and four in the file; in TryExec it becomes
    // two.
    QTest::newRow("backslash") << "/tmp/a\\b/veltrano"
                               << "/tmp/a\\b/veltrano"
                               << QByteArray("Exec=\"/tmp/a\\\\\\\\b/veltrano\" %f")
                               << QByteArray("TryExec=/tmp/a\\\\b/veltrano");
    // A tab is written as \t in both lines, by the string escaping alone.
    QTest::newRow("tab") << "/tmp/a\tb/veltrano"
                         << "/tmp/a\tb/veltrano" << QByteArray("Exec=\"/tmp/a\\tb/veltrano\" %f")
                         << QByteArray("TryExec=/tmp/a\\tb/veltrano");
    QTest::newRow("not ASCII") << QString::fromUtf8("/home/júlia/programes/veltrano")
                               << QString::fromUtf8("/home/júlia/programes/veltrano")
                               << QByteArray("Exec=\"/home/j\xc3\xbalia/programes/veltrano\" %f")
                               << QByteArray("TryExec=/home/j\xc3\xbalia/programes/veltrano");
    // A "%" in the path cuts the read, so start-up writes again every time.
    QTest::newRow("percent") << "/opt/100%/veltrano"
                             << "/opt/100" << QByteArray("Exec=\"/opt/100%%/veltrano\" %f")
                             << QByteArray("TryExec=/opt/100%/veltrano");
}

void TestFileAssociation::writeThenRead()
{
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QFETCH(QByteArray, execLine);
    QFETCH(QByteArray, tryExecLine);

    QVERIFY(writeFileAssociation(QStringLiteral("veltrano"), program).ok());
    QCOMPARE(readFileAssociation(QStringLiteral("veltrano")), expected);
    // The same round trip without any file: the program is quoted for Exec, read back as a command
    // and cleaned.
    QCOMPARE(cleanAssociationCommand(commandFromExecValue(execValueForProgram(program))), expected);

    const QByteArray desktop = fileData(data(u"applications/veltrano.desktop"_s));
    // Whole lines are compared, so extra text on the line, or a carriage return at its end, would
    // fail.
    QVERIFY2(desktop.split('\n').contains(execLine), desktop.constData());
    QVERIFY2(desktop.split('\n').contains(tryExecLine), desktop.constData());
    // The MimeType pieces are one string to the compiler, and so one line of the file.
    for (const char *line :
         {"[Desktop Entry]", "Type=Application", "Name=Veltrano", "Icon=veltrano",
          "MimeType=application/x-veltrano;application/epub+zip;"
          "application/vnd.oasis.opendocument.text;application/"
          "vnd.openxmlformats-officedocument.wordprocessingml.document;"
          "text/html;application/xhtml+xml;application/pdf;text/plain;",
          "Terminal=false", "Categories=AudioVideo;Audio;Accessibility;"})
        QVERIFY2(desktop.split('\n').contains(line), line);

    // The desktop's own checker agrees the quoting is right.
    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // The checker is optional: where it is not installed, the checks above stand alone and the
    // test still passes.
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {data(u"applications/veltrano.desktop"_s)});
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAll().constData());
    }
}

// A write may change the default of its own type and nothing else in a mimeapps.list the user
// already has, and repeating it must change nothing at all.
void TestFileAssociation::writeKeepsOtherDefaultsAndRepeats()
{
    // The carriage returns are there on purpose: the file must keep its own line ends after the
    // write.
    const QByteArray before = "[Default Applications]\r\n"
                              "text/plain=org.example.Editor.desktop\r\n"
                              "application/x-veltrano=other.desktop\r\n"
                              "\r\n"
                              "[Added Associations]\r\n"
                              "image/png=viewer.desktop;\r\n";
    putFile(config(u"mimeapps.list"_s), before);

    const QString program = QStringLiteral("/opt/v/veltrano");
    QVERIFY(writeFileAssociation(QStringLiteral("veltrano"), program).ok());
    QByteArray expected = before;
    // The one difference allowed; everything else is compared byte for byte, blank line and other
    // group included.
    expected.replace("=other.desktop", "=veltrano.desktop");
    QCOMPARE(fileData(config(u"mimeapps.list"_s)), expected);
    QCOMPARE(readFileAssociation(QStringLiteral("veltrano")), program);

    const QByteArray package = fileData(data(u"mime/packages/veltrano.xml"_s));
    QVERIFY(package.contains("<mime-type type=\"application/x-veltrano\">"));
    QVERIFY(package.contains("<glob pattern=\"*.veltrano\"/>"));
    QVERIFY(package.contains("<comment>"));
    QFile icon(QStringLiteral(":/veltrano/platform/veltrano.svg"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray svg = icon.readAll();
    // Makes sure the resource has a picture in it: two empty arrays would compare equal below.
    QVERIFY(svg.contains("<svg"));
    QCOMPARE(fileData(data(u"icons/hicolor/scalable/apps/veltrano.svg"_s)), svg);

    // A second write changes nothing and leaves no temporary files behind.
    const QStringList files = filesBelow(m_tmp->path());
    const QByteArray desktop = fileData(data(u"applications/veltrano.desktop"_s));
    QVERIFY(writeFileAssociation(QStringLiteral("veltrano"), program).ok());
    QCOMPARE(filesBelow(m_tmp->path()), files);
    QCOMPARE(fileData(config(u"mimeapps.list"_s)), expected);
    QCOMPARE(fileData(data(u"applications/veltrano.desktop"_s)), desktop);
}

void TestFileAssociation::writeIntoReadOnlyFolderFails_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("data folder") << "data";
    QTest::newRow("config folder") << "config";
}

// A write that fails must report it and leave the earlier association in place, with no new file
// left behind.
void TestFileAssociation::writeIntoReadOnlyFolderFails()
{
    QFETCH(QString, folder);
    // An association of an older place, to be kept when the new one fails.
    QVERIFY(writeFileAssociation(QStringLiteral("veltrano"), QStringLiteral("/old/veltrano")).ok());
    // Taken after the first write and before the folder is locked, so it is the state the failed
    // write has to leave.
    const QStringList files = filesBelow(m_tmp->path());
    const QByteArray mimeapps = fileData(config(u"mimeapps.list"_s));

    const QString locked = m_tmp->filePath(folder);
    // Locking a folder does not lock those inside it. The .desktop file goes into
    // data/applications, which the first write has made, so that one is locked; mimeapps.list lies
    // directly in the config folder.
    const QString lockedFolder = folder == QLatin1String("data") ? data(u"applications"_s) : locked;
    // Its destructor makes the folder writable again on every way out of this function, skips and
    // failed checks included, so cleanup() can delete the tree.
    ReadOnlyFolder readOnly(lockedFolder);
    // Happens for root, whom modes do not stop, where the file system has no immutable mark
    // either.
    if (!readOnly.ok())
        QSKIP("this file system lets the test user write into any folder");
    const Result<void> written =
        writeFileAssociation(QStringLiteral("veltrano"), QStringLiteral("/new/veltrano"));
    QVERIFY(!written.ok());
    // The exact text is part of what is tested, with nothing between its quotes.
    QCOMPARE(written.error(), QStringLiteral("Failed to set data for ''"));
    QCOMPARE(filesBelow(m_tmp->path()), files);
    QCOMPARE(fileData(config(u"mimeapps.list"_s)), mimeapps);
}

// The environment for the desktop's tools. It points at the same tree as init(), but the tools
// need more than the test's own files.
QProcessEnvironment TestFileAssociation::toolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, m_tmp->filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, m_tmp->filePath(u"config"_s));
    // Unlike in init(), /usr/share is in the list, so that the tools find the MIME data installed
    // on the machine. The empty test folder comes before it.
    env.insert(u"XDG_DATA_DIRS"_s, m_tmp->filePath(u"sysdata"_s) + u":/usr/share"_s);
    env.insert(u"XDG_CONFIG_DIRS"_s, m_tmp->filePath(u"sysconfig"_s));
    env.remove(u"XDG_CURRENT_DESKTOP"_s);
    return env;
}

// What the desktop itself sees: xdg-mime (and through it gio) after a write.
void TestFileAssociation::desktopToolsSeeTheAssociation()
{
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty())
        QSKIP("xdg-mime is not installed");
    QVERIFY(
        writeFileAssociation(QStringLiteral("veltrano"), QStringLiteral("/opt/v/veltrano")).ok());

    QProcess query;
    query.setProcessEnvironment(toolEnvironment());
    query.start(xdgMime, {u"query"_s, u"default"_s, Type});
    // Also false when the program could not be started, so a broken tool fails here and not in the
    // comparison.
    QVERIFY(query.waitForFinished(30000));
    QCOMPARE(query.readAllStandardOutput().trimmed(), QByteArray("veltrano.desktop"));

    // The default program has been checked by now; what is skipped is the question about the
    // file's type.
    if (QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"gio"_s).isEmpty())
        QSKIP("update-mime-database or gio is not installed");
    // Without a desktop session xdg-mime guesses types from contents only;
    // under GNOME it asks gio, which reads the user's MIME database.
    const QString file = m_tmp->filePath(u"x.veltrano"_s);
    // The contents are ordinary text, so the expected type has to come from the suffix.
    putFile(file, "Hola, m\xc3\xb3n.\n");
    QProcessEnvironment gnome = toolEnvironment();
    // Set in a copy for this one process; the query above ran without a desktop.
    gnome.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
    QProcess filetype;
    filetype.setProcessEnvironment(gnome);
    filetype.start(xdgMime, {u"query"_s, u"filetype"_s, file});
    QVERIFY(filetype.waitForFinished(30000));
    QCOMPARE(filetype.readAllStandardOutput().trimmed(), Type.toUtf8());
}

// The path must not depend on the current folder, so it is asked for twice, the second time from
// another one.
void TestFileAssociation::expectedPathIsTheRunningProgram()
{
    const QString program = QCoreApplication::applicationFilePath();
    QCOMPARE(expectedProgramPath(), program);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_tmp->path()));
    const QString elsewhere = expectedProgramPath();
    // Goes back before the comparison: a failed check returns at once and would leave the process
    // in a folder that cleanup() deletes.
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(elsewhere, program);
    QVERIFY(QFileInfo(program).isExecutable());
}

// A main() with a QCoreApplication, so no display is needed; it also gives the last test its
// applicationFilePath().
QTEST_GUILESS_MAIN(TestFileAssociation)
#include "tst_fileassociation.moc"
