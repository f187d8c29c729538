// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A unix socket that the kernel lets clients connect to but that never reads
// or answers: a sound server that hangs. PULSE_SERVER=unix:<path()> points
// PulseAudio clients at it; wasConnected() tells whether any client came.
class SilentServer
{
public:
    explicit SilentServer(const QString &path);
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    bool ok() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    bool wasConnected() const;

private:
    QString m_path;
    int m_fd = -1;
};
