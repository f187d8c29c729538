// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingplaces.h"

#include "platform/profilestrings.h"
#include "ui/documentopener.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace veltrano {

namespace {

// The stored keys, in Catalan as the other settings files.
const QString PlacesKey = QStringLiteral("llocs");
const QString PathKey = QStringLiteral("fitxer");
const QString HashKey = QStringLiteral("text");
const QString PositionKey = QStringLiteral("posicio");
const QString ContextKey = QStringLiteral("context");

// `position` within `text`, and not between the halves of a surrogate pair.
qsizetype fit(QStringView text, qsizetype position)
{
    // Clamped first because the position may come from the stored file or from a longer version of
    // the text. The size itself is allowed, as the place after the last character. A position of 5
    // between a high half at 4 and its low half at 5 becomes 4.
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate())
        --position;
    return position;
}

// Where `context` is in `text` nearest `position`, -1 when it is not.
qsizetype nearest(QStringView text, QStringView context, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype after = text.indexOf(context, position);
    // The cut leaves room only for matches that start before `position`: with position 10 and a
    // context of 4, the first 13 units are searched, so the last possible start is 9. A match at
    // 10 itself is found by the forward search.
    const qsizetype before =
        text.first(std::min(text.size(), position + context.size() - 1)).lastIndexOf(context);
    if (after < 0)
        return before;
    if (before < 0)
        return after;
    // Both are found: the shorter distance wins, and a tie goes to the earlier one.
    return position - before <= after - position ? before : after;
}

} // namespace

// Three signals drive the object: a reading that ends stores its place, a document opened looks
// its place up by path and text, and a whole new text in the box is looked up by text alone.
ReadingPlaces::ReadingPlaces(QPlainTextEdit *box, ReadAloudController *readAloud,
                             DocumentOpener *opener, QObject *parent)
    : QObject(parent), m_box(box), m_readAloud(readAloud), m_opener(opener)
{
    if (m_readAloud) {
        connect(m_readAloud, &ReadAloudController::readingStopped, this,
                [this](qsizetype position) {
                    VeltranoApplication::guarded([this, position] { remember(position); });
                });
    }
    connect(m_opener, &DocumentOpener::documentOpened, this, [this](const QString &path) {
        VeltranoApplication::guarded([this, &path] { restore(path); });
    });
    // A text pasted over the whole box (or into an empty one) may be one
    // read before. Not while reading: the box is then the reading's.
    connect(m_box->document(), &QTextDocument::contentsChange, this,
            [this](int from, int, int added) {
                // characterCount() includes the document's closing paragraph separator, hence the
                // 1 taken off: a box holding 12 characters counts 13, and a change that added 12
                // from the start is the whole text. While a lookup is already pending, further
                // changes start no second timer.
                if (from != 0 || added <= 0 || added < m_box->document()->characterCount() - 1 ||
                    m_box->isReadOnly() || m_wholeTextPending)
                    return;
                m_wholeTextPending = true;
                // The zero timer runs once control is back in the event loop, so the cursor is not
                // moved from within the document's own change. If documentOpened comes first,
                // restore() clears the flag and this lookup is dropped.
                QTimer::singleShot(0, this, [this] {
                    // A reading begun meanwhile has the cursor now.
                    if (!m_wholeTextPending || m_box->isReadOnly()) {
                        m_wholeTextPending = false;
                        return;
                    }
                    VeltranoApplication::guarded([this] { restore(QString()); });
                });
            });
}

QString ReadingPlaces::fileName()
{
    return QDir(ProfileStrings::configDir()).filePath(QStringLiteral("veltrano-llocs.json"));
}

QByteArray ReadingPlaces::hashOf(QStringView text)
{
    // The length is in bytes, two for each UTF-16 unit. The view only borrows the characters of
    // `text`, which outlive the hashing.
    const QByteArrayView bytes(reinterpret_cast<const char *>(text.utf16()),
                               text.size() * qsizetype(sizeof(char16_t)));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

ReadingPlaces::Place ReadingPlaces::placeIn(const QString &path, QStringView text,
                                            qsizetype position)
{
    Place place;
    place.path = path;
    place.hash = hashOf(text);
    place.position = fit(text, position);
    // The context is cut from the fitted position, so it never begins with half a character. Near
    // the end it is shorter: at 90 in a text of 100 it has 10 units, and at the very end it is
    // empty.
    place.context = text.sliced(place.position)
                        .first(std::min(ContextLength, text.size() - place.position))
                        .toString();
    return place;
}

QList<ReadingPlaces::Place> ReadingPlaces::withPlace(QList<Place> list, const Place &place)
{
    // A text first read unsaved and later from a file leaves one entry, the one with the path.
    // Entries of other files with the same text stay, since each may be edited on its own later.
    list.removeIf([&place](const Place &old) {
        return (!place.path.isEmpty() && old.path == place.path) ||
               (old.path.isEmpty() && old.hash == place.hash);
    });
    list.prepend(place);
    while (list.size() > Limit)
        list.removeLast();
    return list;
}

qsizetype ReadingPlaces::lookup(const QList<Place> &list, const QString &path, QStringView text)
{
    const QByteArray hash = hashOf(text);
    // The whole list is searched by hash before any path is tried, so an unchanged text further
    // down wins over an edited file nearer the top. The first match is the newest, as withPlace()
    // puts new places in front.
    for (const Place &place : list) {
        if (place.hash == hash)
            return fit(text, place.position);
    }
    // An empty path would otherwise match every place stored without a file.
    if (path.isEmpty())
        return -1;
    for (const Place &place : list) {
        if (place.path != path)
            continue;
        // The file was edited: the sentence read last has likely moved by
        // what was added or taken out before it.
        const qsizetype found =
            place.context.isEmpty() ? -1 : nearest(text, place.context, place.position);
        return fit(text, found >= 0 ? found : place.position);
    }
    return -1;
}

QList<ReadingPlaces::Place> ReadingPlaces::stored()
{
    QFile file(fileName());
    // No file yet, as before the first reading ends, is not worth a warning; one that cannot be
    // parsed is.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull()) {
        qWarning("%s: %s", qPrintable(file.fileName()), qPrintable(error.errorString()));
        return {};
    }
    QList<Place> list;
    const QJsonArray places = document.object().value(PlacesKey).toArray();
    for (const QJsonValue &value : places) {
        const QJsonObject object = value.toObject();
        Place place;
        place.path = object.value(PathKey).toString();
        place.hash = object.value(HashKey).toString().toLatin1();
        // A missing or non-numeric position turns into -1, and the check below then skips that
        // entry alone, keeping the rest.
        place.position = qsizetype(object.value(PositionKey).toDouble(-1));
        place.context = object.value(ContextKey).toString();
        if (place.hash.isEmpty() || place.position < 0)
            continue;
        list.append(place);
        if (list.size() == Limit)
            break;
    }
    return list;
}

void ReadingPlaces::store(const QList<Place> &list)
{
    QJsonArray places;
    for (const Place &place : list) {
        places.append(QJsonObject{{PathKey, place.path},
                                  {HashKey, QString::fromLatin1(place.hash)},
                                  {PositionKey, double(place.position)},
                                  {ContextKey, place.context}});
    }
    const QByteArray data = QJsonDocument(QJsonObject{{PlacesKey, places}}).toJson();
    // Not being able to keep a place is no reason to stop reading.
    QDir().mkpath(ProfileStrings::configDir());
    // QSaveFile writes to a temporary file and replaces the real one only on commit(), so a failed
    // or partial write leaves the earlier places as they were.
    QSaveFile file(fileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        qWarning("the place read is not kept: %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
}

void ReadingPlaces::remember(const Place &place)
{
    // The list is read from the file, changed and written back whole each time; no copy is held in
    // memory.
    store(withPlace(stored(), place));
}

qsizetype ReadingPlaces::storedPlace(const QString &path, QStringView text)
{
    return lookup(stored(), path, text);
}

QString ReadingPlaces::canonical(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    const QString canonicalPath = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist; the absolute path then still
    // identifies it.
    return canonicalPath.isEmpty() ? info.absoluteFilePath() : canonicalPath;
}

void ReadingPlaces::remember(qsizetype position)
{
    // Hash, position and context must all come from this one text, in the box's own positions.
    const QString text = m_box->toPlainText();
    // The book's file only while the box still holds the book.
    const QString path = !m_opener->bookPath().isEmpty() && m_opener->book().heldBy(text)
                             ? m_opener->bookPath()
                             : QString();
    remember(placeIn(canonical(path), text, position));
}

void ReadingPlaces::restore(const QString &path)
{
    // Cleared even when no place turns up, so that a waiting timer does not repeat the lookup
    // without the path.
    m_wholeTextPending = false;
    const qsizetype position = storedPlace(canonical(path), m_box->toPlainText());
    if (position < 0)
        return;
    if (m_readAloud) {
        m_readAloud->showPlace(position);
        return;
    }
    // textCursor() returns a copy: the move shows only once it is set back.
    QTextCursor cursor = m_box->textCursor();
    cursor.setPosition(int(position));
    m_box->setTextCursor(cursor);
    m_box->ensureCursorVisible();
}

} // namespace veltrano
