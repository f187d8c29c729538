// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readaloudcontroller.h"

#include "speech/readaloud.h"
#include "ui/veltranoapplication.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace veltrano {

ReadAloudController::ReadAloudController(const Controls &controls, QObject *parent)
    : QObject(parent), m_controls(controls), m_reader(new ReadAloud(this))
{
    connect(m_reader, &ReadAloud::sentenceReached, this, &ReadAloudController::onSentenceReached);
    connect(m_reader, &ReadAloud::finished, this,
            [this] { VeltranoApplication::guarded([this] { onFinished(); }); });
    connect(m_reader, &ReadAloud::failed, this,
            [](const QString &message) { VeltranoApplication::showError(message); });
    connect(m_controls.textEdit->document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_reading)
            m_textChanged = true;
    });
}

void ReadAloudController::setVoice(const VoiceToken &voice)
{
    m_voice = voice;
    m_reader->setVoice(voice);
}

void ReadAloudController::setRate(int rate)
{
    m_rate = std::clamp(rate, -10, 10);
    m_reader->setRate(m_rate);
}

void ReadAloudController::speak()
{
    QPlainTextEdit *box = m_controls.textEdit;
    const QTextCursor cursor = box->textCursor();
    const QString text = box->toPlainText();
    qsizetype from = cursor.position();
    qsizetype to = text.size();
    if (cursor.hasSelection()) {
        from = cursor.selectionStart();
        to = cursor.selectionEnd();
    } else if (from >= to) {
        from = 0;
    }
    m_range = ReadingRange(text, from, to);
    m_sentenceStart = -1;
    m_stopAsked = false;
    m_textChanged = false;
    m_reader->setPauses(Pauses::stored());
    m_reader->start(m_range.spokenText(), m_voice, m_rate);
    // A reading that could not begin has been shown; the controls stay.
    if (!m_reader->isReading())
        return;
    m_reading = true;
    setReading(true);
}

void ReadAloudController::setReading(bool reading)
{
    for (QWidget *control : std::as_const(m_controls.offWhileReading))
        control->setEnabled(!reading);
    QPlainTextEdit *box = m_controls.textEdit;
    box->setEnabled(true);
    box->setReadOnly(reading);
    // Shows the cursor in the read-only box, where it follows the reading.
    box->setTextInteractionFlags(reading ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                         : Qt::TextEditorInteraction);
    m_controls.voiceCombo->setEnabled(true);
    m_controls.stopButton->setEnabled(reading);
    if (!reading)
        box->setExtraSelections({});
}

void ReadAloudController::onSentenceReached(qsizetype position, qsizetype length)
{
    // After "Parar", marks already on their way change nothing.
    if (!m_reading || m_textChanged || m_stopAsked)
        return;
    QPlainTextEdit *box = m_controls.textEdit;
    const qsizetype start = m_range.toBox(position);
    const qsizetype end = m_range.toBox(position + length);
    m_sentenceStart = start;

    QTextEdit::ExtraSelection highlight;
    highlight.cursor = QTextCursor(box->document());
    highlight.cursor.setPosition(int(start));
    highlight.cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    highlight.format.setBackground(box->window()->palette().brush(QPalette::Highlight));
    highlight.format.setForeground(box->window()->palette().brush(QPalette::HighlightedText));
    box->setExtraSelections({highlight});

    // The cursor goes to the sentence's start, so that a screen reader
    // follows, and the sentence is kept in view.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(start));
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

void ReadAloudController::onFinished()
{
    if (m_reading) {
        m_reading = false;
        // Read to its end, the cursor goes to the end of what was read, so
        // that the next "Llegir" goes on from there (the top again after the
        // end of the text); stopped, it stays at the sentence being read.
        if (!m_stopAsked && !m_textChanged) {
            QPlainTextEdit *box = m_controls.textEdit;
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(int(qMin<qsizetype>(m_range.toBox(m_range.spokenText().size()),
                                                   box->document()->characterCount() - 1)));
            box->setTextCursor(cursor);
        }
    }
    setReading(false);
}

void ReadAloudController::stop()
{
    if (m_reading) {
        m_stopAsked = true;
        if (m_sentenceStart >= 0 && !m_textChanged) {
            QPlainTextEdit *box = m_controls.textEdit;
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(int(m_sentenceStart));
            box->setTextCursor(cursor);
        }
    }
    m_reader->stop();
}

} // namespace veltrano
