// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/voicepicker.h"

#include "documents/language.h"
#include "platform/settings.h"
#include "speech/voicefinder.h"
#include "ui/veltranoapplication.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace veltrano {

namespace {

// A setting that cannot be stored is no reason to stop what the user did.
void keep(const Result<void> &written)
{
    if (!written)
        qWarning("%s", qPrintable(written.error()));
}

} // namespace

void VoicePicker::retranslate()
{
    m_box->setToolTip(tr("Choose the speech engine here"));
}

VoicePicker::VoicePicker(QComboBox *box, QObject *parent) : QObject(parent), m_box(box)
{
    retranslate();
    // Typing in the voice box offers the voices whose name holds the text;
    // what is typed is settled when the typing ends (settleTypedVoice).
    auto *completer = new QCompleter(m_box->model(), m_box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_box->setCompleter(completer);
    // Until a voice is chosen the box shows its own name, as it always has.
    m_box->setEditText(m_box->objectName());

    // A voice picked from the list, by mouse or arrow keys, or its text typed.
    // An error goes to the one error box and the window goes on.
    auto guarded = [this](void (VoicePicker::*handler)()) {
        return [this, handler] {
            VeltranoApplication::guarded([this, handler] { (this->*handler)(); });
        };
    };
    connect(m_box, &QComboBox::activated, this, guarded(&VoicePicker::selectVoice));
    connect(m_box->lineEdit(), &QLineEdit::textEdited, this, guarded(&VoicePicker::selectVoice));
    connect(m_box->lineEdit(), &QLineEdit::editingFinished, this,
            guarded(&VoicePicker::settleTypedVoice));
}

void VoicePicker::setVoices(const QList<VoiceToken> &voices, const QString &language)
{
    m_voices = voices;
    for (const VoiceToken &token : voices)
        m_box->addItem(token.description);

    if (!m_voices.isEmpty()) {
        int first = 0;
        if (const std::optional<VoiceToken> token = voiceForLanguage(voices, language, QString()))
            first = std::max(0, int(voices.indexOf(*token)));
        m_box->setCurrentIndex(first);
        useVoice(first);
    }

    // The stored voice, compared exactly, as veltrano-convert compares it.
    m_storedVoiceName = Settings::read(settings::Voice).value();
    for (int i = 0; i < m_box->count(); ++i) {
        if (m_box->itemText(i) == m_storedVoiceName) {
            m_box->setCurrentIndex(i);
            useVoice(i);
            break;
        }
    }
}

void VoicePicker::setNoVoice(const QString &reason)
{
    m_noVoiceReason = reason;
    m_box->setEditText(QString());
    // Said once the window is up, over it.
    QTimer::singleShot(0, this,
                       [this] { VeltranoApplication::guarded([this] { showNoVoiceMessage(); }); });
}

void VoicePicker::showNoVoiceMessage() const
{
    VeltranoApplication::showError(
        tr("No voice is installed. To install the eSpeak NG voices, open a "
           "terminal and type “sudo apt-get install espeak-ng-data”, then "
           "start the program again.") +
        QStringLiteral("\n\n") + m_noVoiceReason);
}

int VoicePicker::selectedVoiceIndex() const
{
    // While the user types, the list's own index lags behind the text: the
    // entry counts as selected only while its text stands in the box.
    const int current = m_box->currentIndex();
    if (current >= 0 && m_box->itemText(current) == m_box->currentText())
        return current;
    return m_box->findText(m_box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void VoicePicker::storeSelection()
{
    const int index = selectedVoiceIndex();
    m_storedVoiceName = index >= 0 ? m_box->itemText(index) : QString();
    keep(Settings::write(settings::Voice, m_storedVoiceName));
}

void VoicePicker::selectVoice()
{
    // Picked from the list, or a whole name typed; anything else may still
    // be half typed, and is settled when the typing ends.
    const int index = selectedVoiceIndex();
    if (index < 0 || index >= m_voices.size())
        return;
    if (m_box->currentIndex() != index) {
        // Typing a voice's full name selects that entry.
        const QSignalBlocker blocker(m_box);
        m_box->setCurrentIndex(index);
    }
    useVoice(index);
    storeVoice(index);
}

void VoicePicker::settleTypedVoice()
{
    if (m_voices.isEmpty())
        return;
    // A voice's name, id or language ("ca", "es", "en-gb"), as the command
    // line finds it; else the voice in use stays. The list holds the voices'
    // descriptions in the voices' order.
    const QString typed = m_box->currentText().trimmed();
    int index = static_cast<int>(indexOfVoice(m_voices, typed));
    if (index < 0) {
        for (int i = 0; i < m_voices.size() && index < 0; ++i) {
            if (m_voices.at(i).id == m_inUse.id)
                index = i;
        }
    }
    if (index < 0)
        return;
    {
        const QSignalBlocker blocker(m_box);
        m_box->setCurrentIndex(index);
        m_box->setEditText(m_box->itemText(index));
    }
    useVoice(index);
    storeVoice(index);
}

std::optional<VoiceToken> VoicePicker::chooseForLanguage(const QString &language)
{
    // The voice in use when it speaks the language, else the one last chosen
    // for it.
    QString remembered = m_inUse.description;
    if (primaryLanguage(m_inUse.language) != primaryLanguage(language)) {
        if (const QString last = Settings::languageVoice(primaryLanguage(language));
            !last.isEmpty())
            remembered = last;
    }
    const std::optional<VoiceToken> token = voiceForLanguage(m_voices, language, remembered);
    if (!token || *token == m_inUse)
        return token;
    const int index = int(m_voices.indexOf(*token));
    if (index < 0)
        return token;
    {
        const QSignalBlocker blocker(m_box);
        m_box->setCurrentIndex(index);
    }
    useVoice(index);
    return token;
}

void VoicePicker::useVoice(int index)
{
    const VoiceToken voice = m_voices.at(index);
    emit voiceChosen(voice);
    // Only once the engine took it: a voice it refused is not the one in use.
    m_inUse = voice;
}

void VoicePicker::storeVoice(int index)
{
    // Stored at once: veltrano-convert, started meanwhile, speaks with the
    // voice chosen here, not with the one of the last closing.
    m_storedVoiceName = m_box->itemText(index);
    keep(Settings::write(settings::Voice, m_storedVoiceName));
    // And as the one of its language, for the passages and documents in it.
    keep(Settings::writeLanguageVoice(primaryLanguage(m_voices.at(index).language),
                                      m_voices.at(index).description));
}

} // namespace veltrano
