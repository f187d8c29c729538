// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/festival/festivalprotocol.h"

#include <QString>

#include <memory>
#include <set>
#include <sys/types.h>

namespace veltrano {

// One veltrano-festival-worker process and the local socket that is its
// stdin and stdout. Used by one thread at a time. The process never outlives
// this object, nor the program: it ends when the socket closes, and the
// kernel kills it when the program dies.
class FestivalWorker
{
public:
    // Starts the worker for a voice; does not wait until it is ready.
    // Returns nullptr with the system's reason in *error when it cannot start.
    static std::unique_ptr<FestivalWorker> start(const QString &program, const QString &voice,
                                                 QString *error);
    ~FestivalWorker();
    FestivalWorker(const FestivalWorker &) = delete;
    FestivalWorker &operator=(const FestivalWorker &) = delete;

    pid_t pid() const { return m_pid; }
    int socket() const { return m_socket; }

    bool isReady() const { return m_ready; }
    void setReady() { m_ready = true; }

    bool sendSpeak(uint32_t id, const QByteArray &latin9, double durationStretch, uint32_t flags);
    bool sendCancel(uint32_t id);

    // Reads what the socket holds without blocking. false when the worker
    // has gone (its end closed, or a broken stream).
    bool readAvailable();
    bool nextFrame(festival::Frame &frame) { return m_parser.next(frame); }
    // Whether a frame read earlier waits to be taken.
    bool hasFrame() const { return m_parser.hasFrame(); }

    // Requests sent and not yet ended, by id.
    std::set<uint32_t> &outstanding() { return m_outstanding; }

    // Ends the process at once and collects it; describes how it ended.
    QString kill();

private:
    FestivalWorker() = default;

    pid_t m_pid = -1;
    int m_socket = -1;
    bool m_ready = false;
    festival::FrameParser m_parser;
    std::set<uint32_t> m_outstanding;
};

} // namespace veltrano
