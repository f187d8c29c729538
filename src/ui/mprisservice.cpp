// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mprisservice.h"

#include "ui/mprisadaptors.h"
#include "ui/readaloudcontroller.h"
#include "ui/veltranoapplication.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QWidget>

namespace veltrano {

namespace {

// Presents the reading on the session bus as an MPRIS media player, so that the desktop's media
// keys can control it. Going out, a state change of the reader leads to refresh(), which compares
// the present state with what was last recorded and signals just the differences. Coming in, the
// control calls are queued by later() and then act on the reader or the window.
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

MprisService::MprisService(Window window, QObject *parent)
    : QObject(parent), m_window(std::move(window)), m_bus(QDBusConnection::sessionBus())
{
    // Created before registerObject(), which exports the adaptors found among this object's
    // children; as children they need no delete.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    // Fills the record and numbers the first track before a client can ask; nothing is sent yet,
    // as m_registered is set further down.
    refresh();
    if (!m_bus.isConnected()) {
        qInfo("MPRIS: no session bus (%s); the desktop's media keys will not reach this window",
              qPrintable(m_bus.lastError().message()));
        return;
    }
    if (!m_bus.registerObject(text(ObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qInfo("MPRIS: %s is already in use on the session bus; the desktop's media keys will "
              "not reach this window",
              ObjectPath);
        return;
    }
    // The object first, so that whoever sees the name finds the player.
    if (!m_bus.registerService(text(ServiceName))) {
        qInfo("MPRIS: %s is taken on the session bus (%s); the desktop's media keys will not "
              "reach this window",
              ServiceName, qPrintable(m_bus.lastError().message()));
        // Without the name the object is withdrawn too, so a failed start leaves nothing exported
        // and the destructor has nothing to undo.
        m_bus.unregisterObject(text(ObjectPath));
        return;
    }
    m_registered = true;
    if (m_window.reader)
        connect(m_window.reader, &ReadAloudController::stateChanged, this, &MprisService::refresh);
}

MprisService::~MprisService()
{
    if (!m_registered)
        return;
    m_bus.unregisterService(text(ServiceName));
    m_bus.unregisterObject(text(ObjectPath));
}

QString MprisService::playbackStatus() const
{
    // A paused reading still counts as reading, so this test comes first and only then is a pause
    // told from playing.
    if (!m_window.reader || !m_window.reader->isReading())
        return QStringLiteral("Stopped");
    return m_window.reader->isPaused() ? QStringLiteral("Paused") : QStringLiteral("Playing");
}

QVariantMap MprisService::metadata() const
{
    QVariantMap data;
    // MPRIS wants the track id as a D-Bus object path, not a string: with m_track at 2 it ends in
    // track/2.
    data.insert(QStringLiteral("mpris:trackid"),
                QVariant::fromValue(QDBusObjectPath(
                    QStringLiteral("/org/mpris/MediaPlayer2/veltrano/track/%1").arg(m_track))));
    data.insert(QStringLiteral("xesam:title"), m_title);
    if (!m_author.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), QStringList{m_author});
    return data;
}

bool MprisService::canPlay() const
{
    if (!m_window.reader)
        return false;
    // True when paused, or when idle with something to start; false while the reading is already
    // under way.
    return m_window.reader->isPaused() || (!m_window.reader->isReading() && m_window.canStart());
}

bool MprisService::canPause() const
{
    return m_window.reader && m_window.reader->isReading();
}

bool MprisService::canStep() const
{
    return m_window.reader && m_window.reader->isReading();
}

QVariantMap MprisService::playerState() const
{
    return {{QStringLiteral("PlaybackStatus"), playbackStatus()},
            {QStringLiteral("Metadata"), metadata()},
            {QStringLiteral("CanPlay"), canPlay()},
            {QStringLiteral("CanPause"), canPause()},
            {QStringLiteral("CanGoNext"), canStep()},
            {QStringLiteral("CanGoPrevious"), canStep()}};
}

void MprisService::refresh()
{
    const QString title = m_window.title ? m_window.title() : QString();
    const QString author = m_window.author ? m_window.author() : QString();
    // The number moves on only with a new title or author, so reading the same text again keeps
    // its track id. The test for 0 gives the first track number 1 even when title and author are
    // both empty.
    if (m_track == 0 || title != m_title || author != m_author) {
        m_title = title;
        m_author = author;
        ++m_track;
    }
    const QVariantMap state = playerState();
    QVariantMap changed;
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        // A key not yet in m_told yields an invalid value, which differs from the real one, so a
        // first pass counts every entry as changed.
        if (m_told.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Recorded before the early return, so the next comparison is right even when nothing is sent.
    m_told = state;
    if (!m_registered || changed.isEmpty())
        return;
    // Qt's adaptors do not announce property changes themselves, so the standard signal is built
    // by hand.
    QDBusMessage signal = QDBusMessage::createSignal(
        text(ObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The last list would name properties changed without giving their values; it is empty because
    // the values are sent.
    signal << text(PlayerInterface) << changed << QStringList();
    m_bus.send(signal);
}

void MprisService::later(std::function<void()> action)
{
    // Runs once control is back in the event loop, after the D-Bus call has returned. With this
    // object as context, an action still waiting when the service is destroyed is dropped.
    QTimer::singleShot(0, this,
                       [action = std::move(action)] { VeltranoApplication::guarded(action); });
}

void MprisService::play()
{
    later([this] {
        if (!m_window.reader)
            return;
        // Checked when the queued action runs, not when the call came in, as the reading may have
        // ended in between.
        if (m_window.reader->isReading())
            m_window.reader->resume();
        else if (m_window.canStart())
            m_window.start();
    });
}

void MprisService::pause()
{
    later([this] {
        if (m_window.reader)
            m_window.reader->pause();
    });
}

void MprisService::playPause()
{
    later([this] {
        if (!m_window.reader)
            return;
        if (m_window.reader->isReading())
            m_window.reader->togglePause();
        else if (m_window.canStart())
            m_window.start();
    });
}

void MprisService::stop()
{
    later([this] {
        if (m_window.reader)
            m_window.reader->stop();
    });
}

void MprisService::next()
{
    later([this] {
        if (m_window.reader)
            m_window.reader->nextSentence();
    });
}

void MprisService::previous()
{
    later([this] {
        if (m_window.reader)
            m_window.reader->previousSentence();
    });
}

void MprisService::raise()
{
    later([this] {
        QWidget *widget = m_window.widget;
        // Clears only the minimized flag, so a maximized window comes back maximized.
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->show();
        widget->raise();
        widget->activateWindow();
    });
}

void MprisService::quit()
{
    later([this] { m_window.widget->close(); });
}

} // namespace veltrano
