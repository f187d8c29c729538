// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readaloudcontroller.h"

#include "conversion/languagevoices.h"
#include "documents/dialogue.h"
#include "documents/language.h"
#include "documents/pronunciation.h"
#include "platform/settings.h"
#include "speech/readaloud.h"
#include "speech/voices.h"
#include "ui/dialoguevoicedialog.h"
#include "ui/readingsteps.h"
#include "ui/veltranoapplication.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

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
    qsizetype from = 0;
    qsizetype to = text.size();
    if (cursor.hasSelection()) {
        from = cursor.selectionStart();
        to = cursor.selectionEnd();
    } else {
        from = ReadingRange::readingStart(text, cursor.position());
        if (from >= to)
            from = 0;
    }
    m_stretchStart = from;
    m_stepRange.reset();
    readStretch(from, to);
}

void ReadAloudController::readStretch(qsizetype from, qsizetype to, bool held)
{
    const QString text = m_controls.textEdit->toPlainText();
    const bool wasReading = m_reading;
    // Heard as a conversion would speak it; loading is cheap next to
    // applying them, which a conversion does for the whole text too.
    const PronunciationRules rules = PronunciationRules::standard();
    for (const QString &problem : rules.problems())
        qWarning("%s", qPrintable(problem));
    // The book's passages in another language, by their voices, with their
    // own languages' rules, as a conversion reads them.
    const QList<VoiceToken> voices = installedVoices().valueOr(QList<VoiceToken>());
    QList<LanguagePassage> passages;
    PassageVoices passageVoices;
    if (m_controls.passages && Settings::read(settings::LanguageVoices).valueOr(true)) {
        passageVoices = choosePassageVoices(m_controls.passages(), m_voice, voices,
                                            rememberedPassageVoices(m_controls.passages()));
        for (const LanguagePassage &passage : m_controls.passages()) {
            if (passageVoices.voiceOf.contains(primaryLanguage(passage.language)))
                passages.append(passage);
        }
    }
    m_range = ReadingRange(text, from, to, rules, m_voice.language, passages);
    m_sentenceStart = -1;
    m_stretchEnd = to;
    m_stopAsked = false;
    m_textChanged = false;
    m_reader->setPauses(Pauses::stored());
    // The characters' words in the dialogue voice, as the conversions read them.
    QList<VoiceSpan> spans;
    const VoiceToken dialogue = DialogueVoiceDialog::stored(voices);
    if (!dialogue.isNull()) {
        for (const DialoguePart &part : characterParts(m_range.spokenText(), m_voice.language))
            spans.append({part.position, part.length, dialogue.id});
    }
    if (!passages.isEmpty()) {
        const ReadingRange &range = m_range;
        spans = combineSpans(passageSpans(passages, passageVoices, from, to,
                                          m_range.spokenText().size(),
                                          [&range](const QList<qsizetype> &positions) {
                                              return range.toSpoken(positions);
                                          }),
                             spans);
    }
    m_reader->setVoiceSpans(spans);
    m_reader->start(m_range.spokenText(), m_voice, m_rate);
    // A reading that could not begin has been shown; the controls stay, or
    // come back when it replaced one.
    if (!m_reader->isReading()) {
        if (wasReading) {
            m_reading = false;
            setReading(false);
            emit stateChanged();
        }
        return;
    }
    // Held from its first sound on: a paused reading stays paused.
    if (held)
        m_reader->pause();
    m_reading = true;
    setReading(true);
    emit stateChanged();
}

bool ReadAloudController::isPaused() const
{
    return m_reading && m_reader->isPaused();
}

void ReadAloudController::pause()
{
    if (!m_reading || m_reader->isPaused())
        return;
    m_reader->pause();
    emit stateChanged();
}

void ReadAloudController::resume()
{
    if (!isPaused())
        return;
    m_reader->resume();
    emit stateChanged();
}

void ReadAloudController::togglePause()
{
    if (isPaused())
        resume();
    else
        pause();
}

qsizetype ReadAloudController::placeHeard() const
{
    return m_sentenceStart >= 0 ? m_sentenceStart : m_range.boxStart();
}

const ReadingRange &ReadAloudController::stepRange()
{
    if (!m_stepRange) {
        const PronunciationRules rules = PronunciationRules::standard();
        m_stepRange = ReadingRange(m_controls.textEdit->toPlainText(), m_stretchStart, m_stretchEnd,
                                   rules, m_voice.language);
    }
    return *m_stepRange;
}

void ReadAloudController::previousSentence()
{
    if (!m_reading)
        return;
    const qsizetype target = ReadingSteps::previousSentence(stepRange(), placeHeard());
    readOnFrom(std::max(target, m_stretchStart));
}

void ReadAloudController::nextSentence()
{
    if (!m_reading)
        return;
    const qsizetype target = ReadingSteps::nextSentence(stepRange(), placeHeard());
    if (target >= 0 && target < m_stretchEnd)
        readOnFrom(target);
}

void ReadAloudController::previousParagraph()
{
    if (!m_reading)
        return;
    const qsizetype target =
        ReadingSteps::previousParagraph(m_controls.textEdit->toPlainText(), placeHeard());
    readOnFrom(std::max(target, m_stretchStart));
}

void ReadAloudController::nextParagraph()
{
    if (!m_reading)
        return;
    const qsizetype target =
        ReadingSteps::nextParagraph(m_controls.textEdit->toPlainText(), placeHeard());
    if (target >= 0 && target < m_stretchEnd)
        readOnFrom(target);
}

void ReadAloudController::readOnFrom(qsizetype from)
{
    const bool paused = m_reader->isPaused();
    const QString text = m_controls.textEdit->toPlainText();
    // The box cannot be edited while reading, but a text put in by the
    // program may be shorter now.
    const qsizetype to = std::min(m_stretchEnd, text.size());
    from = std::min(from, to);
    readStretch(from, to, paused);
    if (!m_reading)
        return;
    // Shown at once: a paused voice tells nothing until it goes on.
    const qsizetype next = ReadingSteps::nextSentence(stepRange(), from);
    qsizetype end = next < 0 || next > to ? to : next;
    while (end > from && text[end - 1].isSpace())
        --end;
    m_sentenceStart = from;
    showSentence(from, end);
}

void ReadAloudController::setReading(bool reading)
{
    // The focus goes to the next step: from the control that started the
    // reading to Stop, and back once reading ends. The control taking it is
    // enabled before the other goes off: a focused control that goes off
    // hands its focus to the next one in the Tab order, which a screen
    // reader would then announce.
    QWidget *focused = QApplication::focusWidget();
    QWidget *stopButton = m_controls.stopButton;
    if (reading) {
        stopButton->setEnabled(true);
        if (focused && m_controls.offWhileReading.contains(focused)) {
            m_focusBefore = focused;
            stopButton->setFocus(Qt::OtherFocusReason);
        }
    }
    for (QWidget *control : std::as_const(m_controls.offWhileReading))
        control->setEnabled(!reading);
    if (!reading && focused == stopButton) {
        QWidget *back = m_focusBefore ? m_focusBefore.data() : nullptr;
        if (back && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
    }
    if (!reading)
        m_focusBefore.clear();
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
    const qsizetype start = m_range.toBox(position);
    const qsizetype end = m_range.toBoxEnd(position + length);
    m_sentenceStart = start;
    showSentence(start, end);
}

void ReadAloudController::showSentence(qsizetype start, qsizetype end)
{
    QPlainTextEdit *box = m_controls.textEdit;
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
    keepInView(start, end);
}

void ReadAloudController::keepInView(qsizetype start, qsizetype end)
{
    QPlainTextEdit *box = m_controls.textEdit;
    QTextCursor first(box->document());
    first.setPosition(int(start));
    QTextCursor last(box->document());
    last.setPosition(int(end));
    const int height = box->viewport()->height();
    const int lineHeight = std::max(1, box->cursorRect(first).height());
    const int margin = 2 * lineHeight;
    const int top = box->cursorRect(first).top();
    const int bottom = box->cursorRect(last).bottom();
    const bool fits = bottom - top + 2 * margin <= height;
    if (fits ? top >= margin && bottom <= height - margin : top == margin)
        return;
    // Out of its place, the sentence goes to the top (below the margin):
    // the box then moves once a screen, not at every sentence. The scroll
    // bar counts lines, each as high as the cursor.
    QScrollBar *bar = box->verticalScrollBar();
    const int lines = int(std::floor(double(top - margin) / lineHeight));
    bar->setValue(bar->value() + lines);
}

void ReadAloudController::showPlace(qsizetype position)
{
    QPlainTextEdit *box = m_controls.textEdit;
    position = std::clamp<qsizetype>(position, 0, box->document()->characterCount() - 1);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(position));
    box->setTextCursor(cursor);
    keepInView(position, position);
}

void ReadAloudController::onFinished()
{
    // Read to its end; a stop has told its place already.
    const bool ended = m_reading && !m_stopAsked && !m_textChanged;
    if (m_reading) {
        m_reading = false;
        // Read to its end, the cursor goes to the end of what was read, so
        // that the next "Llegir" goes on from there (the top again after the
        // end of the text); stopped, it stays at the sentence being read.
        if (!m_stopAsked && !m_textChanged) {
            QPlainTextEdit *box = m_controls.textEdit;
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(int(qMin<qsizetype>(m_range.toBoxEnd(m_range.spokenText().size()),
                                                   box->document()->characterCount() - 1)));
            box->setTextCursor(cursor);
        }
    }
    setReading(false);
    if (ended)
        emit readingStopped(m_controls.textEdit->textCursor().position());
    emit stateChanged();
}

void ReadAloudController::stop()
{
    if (m_reading) {
        const bool first = !m_stopAsked;
        m_stopAsked = true;
        if (m_sentenceStart >= 0 && !m_textChanged) {
            QPlainTextEdit *box = m_controls.textEdit;
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(int(m_sentenceStart));
            box->setTextCursor(cursor);
        }
        // Told at once: the window may be closing.
        if (first && !m_textChanged)
            emit readingStopped(m_controls.textEdit->textCursor().position());
    }
    m_reader->stop();
}

} // namespace veltrano
