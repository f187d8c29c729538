// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sessionstore.h"

#include "platform/profilestrings.h"
#include "ui/documentopener.h"
#include "ui/interfacelanguages.h"
#include "ui/readingplaces.h"
#include "ui/textbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace veltrano {

namespace {

// The stored keys and values, in Catalan as the other settings files.
const QString KindKey = QStringLiteral("tipus");
const QString DocumentKind = QStringLiteral("document");
const QString TextKind = QStringLiteral("text");
const QString NothingKind = QStringLiteral("cap");
const QString DocumentKey = QStringLiteral("document");
const QString HashKey = QStringLiteral("resum");
const QString NameKey = QStringLiteral("nom");
const QString CursorKey = QStringLiteral("cursor");
const QString AnchorKey = QStringLiteral("ancora");

bool isHelpText(const QString &text)
{
    for (const InterfaceLanguage language :
         {InterfaceLanguage::Catalan, InterfaceLanguage::Spanish, InterfaceLanguage::English}) {
        if (text == InterfaceLanguages::helpText(language))
            return true;
    }
    return false;
}

// Tells the text file of one save from that of another (not a secret).
QByteArray hashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    qWarning("the text box is not kept: %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

// The caret and the selection back where they were, within the text.
void placeCursor(QPlainTextEdit *box, qsizetype anchor, qsizetype position)
{
    const int last = box->document()->characterCount() - 1;
    QTextCursor cursor(box->document());
    cursor.setPosition(std::clamp(int(anchor), 0, last));
    cursor.setPosition(std::clamp(int(position), 0, last), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

} // namespace

SessionStore::SessionStore(QPlainTextEdit *box, QLineEdit *nameBox, DocumentOpener *opener,
                           QObject *parent)
    : QObject(parent), m_box(box), m_nameBox(nameBox), m_opener(opener)
{
    connect(m_box->document(), &QTextDocument::contentsChanged, this, [this] {
        m_changedSinceOpened = true;
        m_changedSinceSaved = true;
    });
    // Emitted once the document's text is in the box.
    connect(m_opener, &DocumentOpener::documentOpened, this, [this] {
        m_changedSinceOpened = false;
        m_openedHash = ReadingPlaces::hashOf(m_box->toPlainText());
    });
}

QString SessionStore::fileName()
{
    return QDir(ProfileStrings::configDir()).filePath(QStringLiteral("veltrano-sessio.json"));
}

QString SessionStore::textFileName()
{
    return QDir(ProfileStrings::configDir()).filePath(QStringLiteral("veltrano-sessio.txt"));
}

void SessionStore::save()
{
    const QTextCursor cursor = m_box->textCursor();
    QJsonObject session{
        {NameKey, m_nameBox->text()}, {CursorKey, cursor.position()}, {AnchorKey, cursor.anchor()}};
    const QString bookPath = m_opener->bookPath();
    // Edited and edited back is the document still.
    const bool document =
        !bookPath.isEmpty() &&
        (!m_changedSinceOpened || ReadingPlaces::hashOf(m_box->toPlainText()) == m_openedHash);
    bool textKept = false;
    if (document) {
        session.insert(KindKey, DocumentKind);
        session.insert(DocumentKey, bookPath);
        session.insert(HashKey, QString::fromLatin1(m_openedHash));
    } else if (!m_changedSinceSaved && !m_savedHash.isEmpty() &&
               QFileInfo::exists(textFileName())) {
        // The text file holds the box's text already: a large text is not
        // even copied out of the box.
        textKept = true;
    } else if (const QString text = m_box->toPlainText(); text.isEmpty() || isHelpText(text)) {
        session.insert(KindKey, NothingKind);
    } else {
        const QByteArray bytes = text.toUtf8();
        // The text first: a session never names a text file it does not hold.
        if (!writeAtomically(textFileName(), bytes))
            return;
        m_savedHash = hashOf(bytes);
        m_changedSinceSaved = false;
        textKept = true;
    }
    if (textKept) {
        session.insert(KindKey, TextKind);
        session.insert(HashKey, QString::fromLatin1(m_savedHash));
    }
    if (!writeAtomically(fileName(), QJsonDocument(session).toJson()))
        return;
    // A text replaced by a document or by nothing is not kept behind the user's back.
    if (!textKept && QFileInfo::exists(textFileName())) {
        QFile::remove(textFileName());
        m_savedHash.clear();
    }
}

void SessionStore::restore()
{
    QFile file(fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject session = QJsonDocument::fromJson(file.readAll()).object();
    const QString kind = session.value(KindKey).toString();
    const QString name = session.value(NameKey).toString();
    const qsizetype cursor = qsizetype(session.value(CursorKey).toDouble());
    const qsizetype anchor = qsizetype(session.value(AnchorKey).toDouble());
    if (kind == DocumentKind) {
        // Opened again as Open opens it, without a question: a document no
        // longer there, or no longer a text, leaves the box as it is. One
        // changed on disk comes as it is now (its reading place is found in it).
        const QString path = session.value(DocumentKey).toString();
        if (path.isEmpty() || !m_opener->openBookForConversion(path).isEmpty())
            return;
    } else if (kind == TextKind) {
        QFile textFile(textFileName());
        if (!textFile.open(QIODevice::ReadOnly)) {
            qWarning("the text box kept is lost: %s: %s", qPrintable(textFile.fileName()),
                     qPrintable(textFile.errorString()));
            return;
        }
        const QByteArray bytes = textFile.readAll();
        const QByteArray hash = hashOf(bytes);
        // Half of one save and half of another is not what was typed.
        if (hash != session.value(HashKey).toString().toLatin1()) {
            qWarning("the text box kept does not match its session: %s",
                     qPrintable(textFile.fileName()));
            return;
        }
        replaceBoxText(m_box, QString::fromUtf8(bytes));
        m_savedHash = hash;
        m_changedSinceSaved = false;
    } else {
        return;
    }
    m_nameBox->setText(name);
    m_nameBox->setCursorPosition(0);
    // After a reading place found for the text, which waits for the
    // change to be over: the caret goes where it was left.
    QTimer::singleShot(0, this, [box = QPointer<QPlainTextEdit>(m_box), anchor, cursor] {
        if (box)
            placeCursor(box, anchor, cursor);
    });
}

} // namespace veltrano
