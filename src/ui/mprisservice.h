// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace veltrano {

class ReadAloudController;

// The window's reading on the session bus as an MPRIS 2 media player, so
// that the desktop's media keys, its sound menu and the lock screen can
// play, pause, stop and step it by sentence. Without a session bus, or with
// the name held by another program, the window goes on without it and says
// so once in the log.
class MprisService : public QObject
{
    Q_OBJECT
public:
    // What the service asks of the window.
    struct Window
    {
        // Null when no voice is installed: nothing can be read.
        ReadAloudController *reader = nullptr;
        QWidget *widget = nullptr;
        // Whether "Llegir" may start a reading now, and starting it.
        std::function<bool()> canStart;
        std::function<void()> start;
        // The book's title (else the name box) and author, empty if unknown.
        std::function<QString()> title;
        std::function<QString()> author;
    };

    static constexpr const char *ServiceName = "org.mpris.MediaPlayer2.veltrano";
    static constexpr const char *ObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *PlayerInterface = "org.mpris.MediaPlayer2.Player";

    explicit MprisService(Window window, QObject *parent = nullptr);
    ~MprisService() override;

    bool isRegistered() const { return m_registered; }

    // What the two interfaces tell.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    bool canPlay() const;
    bool canPause() const;
    bool canStep() const;

    // What they are asked to do: done once the call has been answered, so
    // that a box shown meanwhile holds up no caller.
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void raise();
    void quit();

public slots:
    // Something the player shows may have changed: the bus hears of what did.
    void refresh();

private:
    void later(std::function<void()> action);
    QVariantMap playerState() const;

    Window m_window;
    QDBusConnection m_bus;
    bool m_registered = false;
    // What the bus was last told, to send only what changed.
    QVariantMap m_told;
    // The track is the text being read: a new title or author, a new track.
    QString m_title;
    QString m_author;
    int m_track = 0;
};

} // namespace veltrano
