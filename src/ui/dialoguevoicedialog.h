// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QDialog>
#include <QList>

class QComboBox;

namespace veltrano {

// Picks the voice that reads the characters' words in the window (aloud and
// in its conversions), or none. Stored, by the voice's description, when accepted.
class DialogueVoiceDialog : public QDialog
{
    Q_OBJECT
public:
    DialogueVoiceDialog(const QList<VoiceToken> &voices, QWidget *parent = nullptr);

    // By description; empty for none (also for a voice not in the list).
    void setVoice(const QString &description);
    QString voice() const;

    // Shows the stored choice and stores what is accepted; false when the
    // dialog was cancelled or the settings could not be written (said).
    static bool edit(const QList<VoiceToken> &voices, QWidget *parent);
    // The stored voice among `voices`; null when none is chosen or it is no
    // longer installed.
    static VoiceToken stored(const QList<VoiceToken> &voices);

private:
    QComboBox *m_voices;
};

} // namespace veltrano
