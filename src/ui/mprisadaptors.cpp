// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mprisadaptors.h"

#include "ui/mprisservice.h"

namespace veltrano {

// Passes the desktop's D-Bus calls and property reads on to MprisService, which holds the state
// and does the work. The service is also the parent of both adaptors: that is how Qt finds them
// when the service is exported, and it deletes them together with the service.
MprisRootAdaptor::MprisRootAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service), m_service(service)
{}

void MprisRootAdaptor::Raise()
{
    m_service->raise();
}

void MprisRootAdaptor::Quit()
{
    m_service->quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService *service)
    : QDBusAbstractAdaptor(service), m_service(service)
{}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_service->metadata();
}

bool MprisPlayerAdaptor::canStep() const
{
    return m_service->canStep();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_service->canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return m_service->canPause();
}

// The service only queues the action, so this returns before the reading changes; the other
// control slots work alike.
void MprisPlayerAdaptor::Play()
{
    m_service->play();
}

void MprisPlayerAdaptor::Pause()
{
    m_service->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_service->playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_service->stop();
}

void MprisPlayerAdaptor::Next()
{
    m_service->next();
}

void MprisPlayerAdaptor::Previous()
{
    m_service->previous();
}

void MprisPlayerAdaptor::Seek(qlonglong) {}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &, qlonglong) {}

// Does nothing, in keeping with the empty list of URI schemes the root adaptor reports.
void MprisPlayerAdaptor::OpenUri(const QString &) {}

} // namespace veltrano
