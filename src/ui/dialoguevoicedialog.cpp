// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialoguevoicedialog.h"

#include "platform/settings.h"
#include "ui/veltranoapplication.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace veltrano {

// Lets the user choose a second voice by its description and keeps that choice in the settings.
// The constructor fills the list, edit() selects the stored description, runs the dialog and
// writes the selection back once accepted, and stored() later turns the saved description into a
// voice of the list it is given. An empty description means no second voice throughout.
DialogueVoiceDialog::DialogueVoiceDialog(const QList<VoiceToken> &voices, QWidget *parent)
    : QDialog(parent), m_voices(new QComboBox(this))
{
    setObjectName(QStringLiteral("DialogueVoiceDialog"));
    setWindowTitle(tr("Dialogue voice"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        tr("A second voice for what the characters say, read aloud and in the conversions: a "
           "paragraph that opens with a dash in Catalan and Spanish (but for the narrator's "
           "words between dashes), and the words in quotes. It must be of the main voice's "
           "engine."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *label = new QLabel(tr("&Voice of the dialogues:"), this);
    label->setBuddy(m_voices);
    layout->addWidget(label);
    m_voices->setObjectName(QStringLiteral("dialogueVoices"));
    // Must stay the first entry: setVoice() falls back to index 0, and its empty data is what
    // voice() returns for none.
    m_voices->addItem(tr("None (the main voice reads everything)"), QString());
    for (const VoiceToken &token : voices)
        m_voices->addItem(token.description, token.description);
    layout->addWidget(m_voices);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DialogueVoiceDialog::setVoice(const QString &description)
{
    // findData() gives -1 for a description not in the list, which the max below turns into 0, the
    // "None" entry.
    const int index = description.isEmpty() ? 0 : m_voices->findData(description);
    m_voices->setCurrentIndex(std::max(index, 0));
}

QString DialogueVoiceDialog::voice() const
{
    return m_voices->currentData().toString();
}

bool DialogueVoiceDialog::edit(const QList<VoiceToken> &voices, QWidget *parent)
{
    DialogueVoiceDialog dialog(voices, parent);
    // A setting that cannot be read counts as none chosen.
    dialog.setVoice(Settings::read(settings::DialogueVoice).valueOr(QString()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Result<void> written = Settings::write(settings::DialogueVoice, dialog.voice());
    if (!written)
        VeltranoApplication::showError(written.error());
    return bool(written);
}

VoiceToken DialogueVoiceDialog::stored(const QList<VoiceToken> &voices)
{
    const QString description = Settings::read(settings::DialogueVoice).valueOr(QString());
    if (description.isEmpty())
        return VoiceToken();
    // Descriptions must match exactly; if two voices share one, the first in the list is taken.
    for (const VoiceToken &token : voices) {
        if (token.description == description)
            return token;
    }
    return VoiceToken();
}

} // namespace veltrano
