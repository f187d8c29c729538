// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/voicetoken.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QComboBox;

namespace veltrano {

// The voice box: lists the installed voices by their descriptions, lets the
// user pick one from the list or type its name, id or language (matched as
// the command line matches them), remembers the choice in the settings, and
// says how to install voices when there are none.
class VoicePicker : public QObject
{
    Q_OBJECT

public:
    explicit VoicePicker(QComboBox *box, QObject *parent = nullptr);

    // The installed voices, in the engine's order. The first one speaks
    // unless the stored one (compared exactly, the first equal entry) is
    // among them; nothing is stored here, only a voice the user chooses is.
    // Where nothing (installed) is stored, as at the first start, the first
    // voice of `language` (the interface's) speaks, else the first of all.
    void setVoices(const QList<VoiceToken> &voices, const QString &language = QString());
    // No engine or no voices: the box stays empty and, once the window is
    // up, says why (and says it again whenever showNoVoiceMessage is called).
    void setNoVoice(const QString &reason);
    void showNoVoiceMessage() const;

    // The box's hint, in the interface language.
    void retranslate();

    // The entry whose text stands in the box, -1 when none does (half typed).
    int selectedVoiceIndex() const;
    // The voice speaking now, null before any was chosen.
    VoiceToken voiceInUse() const { return m_inUse; }
    // The last name stored or read back, which closing the window stores
    // again (storeSelection).
    QString storedVoiceName() const { return m_storedVoiceName; }
    // Stores the entry standing in the box, or nothing when none does.
    void storeSelection();

    // A voice picked from the list, or its whole name typed.
    void selectVoice();
    // A text in `language` came in: a voice of that language speaks from
    // now on (the one in use stays when it speaks it). That voice, or none
    // when no installed voice speaks the language.
    std::optional<VoiceToken> chooseForLanguage(const QString &language);

    // The typing is over: a voice's name, id or language chooses that voice;
    // anything else puts the voice in use back in the box.
    void settleTypedVoice();

signals:
    // Speak with this voice from now on.
    void voiceChosen(const VoiceToken &voice);

private:
    void useVoice(int index);
    void storeVoice(int index);

    QComboBox *m_box;
    QList<VoiceToken> m_voices;
    VoiceToken m_inUse;
    QString m_storedVoiceName;
    QString m_noVoiceReason;
};

} // namespace veltrano
