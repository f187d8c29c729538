// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/textsketch.h"
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

namespace veltrano {

// What the program wrote into one output folder, kept in a hidden file there
// so that a later conversion of the same text can keep the files that are
// still right and remove the ones it made that no longer belong, and so that
// a conversion of another book never takes the folder without asking.
class Manifest
{
public:
    struct Entry
    {
        QString name;    // file name within the folder
        QByteArray hash; // SHA-256 (hex) of the spoken text, header included
        QString voice;   // the voice's id
        int rate = 0;
        // The pauses the text was spoken with, those it has a place for
        // (Pauses::signature()).
        QString pauses;
        QString format; // "wav" or "mp3"
        // The kind of output the file belongs to (see Manifest::kindOf): each
        // kind keeps and replaces only its own files, beside the others'.
        QString kind;
        bool singleFile = false;
        qint64 size = 0;      // bytes, as written
        qint64 playingMs = 0; // for the completion box
        // SHA-256 (hex) of the tags the file carries; a kept file whose
        // tags would differ now (a new total, title or cover) gets new ones.
        QByteArray tagsHash;
        // The engine that spoke it, with its version and the version of its
        // voice data, and a hash of the pronunciation rules in force: a
        // machine with another install speaks the piece again rather than
        // keep one its own would say otherwise. Empty in entries written
        // before these were recorded (then not compared).
        QString engine;
        QByteArray rulesHash;

        // Same text spoken the same way into the same kind of file.
        bool sameMaking(const Entry &other) const;
    };

    // The book whose audio the folder holds.
    struct Book
    {
        // The document's absolute path, "-" for standard input, empty for a
        // text typed or pasted in the window.
        QString source;
        QString title;
        QString author;
        TextSketch sketch;

        bool isEmpty() const { return source.isEmpty() && title.isEmpty() && sketch.isEmpty(); }
        // The same document, or most of the same text (an edited book is still
        // the same book; a text pasted over it is not).
        bool sameBook(const Book &other) const;
        // What to call it when asking the user: its title, else its
        // document's file name.
        QString displayName() const;
    };

    static constexpr char FileName[] = ".veltrano-manifest";

    // An absent or unreadable manifest is an empty one: nothing is then
    // known to be the program's own.
    static Manifest load(const QString &folder);
    // Written under a temporary name and renamed, so it is never half there.
    // Runs that share the folder (each making its own pieces) save in turn:
    // the manifest on disk is read back and this run's changes since it
    // loaded or last saved go into it, so none loses another's entries.
    // Afterwards this object holds the merged manifest.
    Result<void> save();
    // The same, but first asks `mayWrite` about the manifest on disk, read
    // while no other run can write it: a non-empty answer is why this run
    // may not, and nothing is written (the claim of a folder another run
    // has just taken).
    Result<void> save(const std::function<QString(const Manifest &onDisk)> &mayWrite);

    static QByteArray hashText(const QString &spoken);

    // The kind of the files a conversion into `format` makes: "mp3" and
    // "wav" for numbered files, "mp3-single" and "wav-single" for one file,
    // "m4b", "opus", "epub".
    static QString kindOf(const QString &format, bool singleFile);

    const Entry *find(const QString &name) const;
    void put(const Entry &entry);
    void remove(const QString &name);
    void clear();
    // In file-name order.
    QList<Entry> entries() const { return m_entries.values(); }
    qsizetype size() const { return m_entries.size(); }
    QString folder() const { return m_folder; }

    // The kind that owns a file of the folder that is no audio of one piece
    // (a playlist); empty when none is recorded.
    QString ownerOf(const QString &name) const { return m_owners.value(name); }
    void setOwner(const QString &name, const QString &kind);

    // Empty for a manifest written before folders knew their book.
    const Book &book() const { return m_book; }
    void setBook(const Book &book);

    // The entry's file is there and has the size the program wrote.
    bool fileIsWhole(const Entry &entry) const;

private:
    void settleOldKinds();

    QString m_folder;
    Book m_book;
    QMap<QString, Entry> m_entries; // by name: a book of many thousand files stays quick
    // What this run changed since the manifest was loaded or last saved.
    QMap<QString, QString> m_owners;
    QSet<QString> m_ownersPut;
    QSet<QString> m_put;
    QSet<QString> m_removed;
    bool m_cleared = false;
    bool m_bookSet = false;
};

} // namespace veltrano
