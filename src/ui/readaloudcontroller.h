// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/document.h"

#include "speech/voicetoken.h"
#include "ui/readingrange.h"

#include <QList>
#include <QObject>

#include <QPointer>
#include <functional>

#include <optional>

class QPlainTextEdit;
class QWidget;

namespace veltrano {

class ReadAloud;

// Reading the main window's text aloud: what is read (from the cursor, or
// the selection), the sentence highlighted as it is heard with the cursor
// following it, and which controls may be used meanwhile.
class ReadAloudController : public QObject
{
    Q_OBJECT
public:
    struct Controls
    {
        QPlainTextEdit *textEdit = nullptr;
        QWidget *stopButton = nullptr;
        QWidget *voiceCombo = nullptr;
        // Off while reading: they would start something else.
        QList<QWidget *> offWhileReading;
        // The book's passages in another language, placed in the box's
        // text; may be empty.
        std::function<QList<LanguagePassage>()> passages;
    };

    explicit ReadAloudController(const Controls &controls, QObject *parent = nullptr);

    ReadAloud *reader() const { return m_reader; }
    bool isReading() const { return m_reading; }
    // Reading, but held where it is.
    bool isPaused() const;

    // From the next sentence while reading; for the next reading anyway.
    void setVoice(const VoiceToken &voice);
    VoiceToken voice() const { return m_voice; }
    void setRate(int rate);
    int rate() const { return m_rate; }

    // Puts the cursor at `position` and keeps it in view as the sentence
    // being read is kept: a place found again.
    void showPlace(qsizetype position);

public slots:
    // From the start of the word at the cursor to the end, or the selection
    // only; from the very end (or after the last word), the whole text again.
    // The pronunciation rules are read afresh each time, so that what was
    // just saved in their dialog is heard.
    void speak();
    // Stops; the cursor stays at the sentence being read.
    void stop();
    // Holds the voice where it is, and goes on from the same place.
    void pause();
    void resume();
    void togglePause();
    // While reading or paused: reads on from the start of the sentence or
    // paragraph before or after the one being read, paused still if it was.
    // Back from the first one reads it again; forward from the last one does
    // nothing. A selection being read is not left.
    void previousSentence();
    void nextSentence();
    void previousParagraph();
    void nextParagraph();

signals:
    // Reading began or ended, paused or went on.
    void stateChanged();

signals:
    // A reading ended, stopped or read to its end: the cursor's place then
    // (the start of the sentence being read, or the end of what was read).
    void readingStopped(qsizetype position);

private:
    // Reads the stretch [from, to) of the box; held: paused from the start.
    void readStretch(qsizetype from, qsizetype to, bool held = false);
    // Reads on from `from` in the box, to the end of the stretch being read.
    void readOnFrom(qsizetype from);
    // Where the sentence being heard starts in the box (where the reading
    // starts before the first one).
    qsizetype placeHeard() const;
    // The whole stretch "Llegir" asked for, as spoken, for the sentence
    // steps: made at the first step, not at the start of a reading.
    const ReadingRange &stepRange();
    // The sentence [start, end) shown as the one heard.
    void showSentence(qsizetype start, qsizetype end);
    void onSentenceReached(qsizetype position, qsizetype length);
    void onFinished();
    // Scrolls so that the sentence [start, end) of the box is wholly in view
    // with a margin above and below; one too tall for the box shows its
    // start, with the margin above.
    void keepInView(qsizetype start, qsizetype end);
    // While reading aloud the text box stays readable and scrollable, but
    // read-only; the buttons that would start something else are off.
    void setReading(bool reading);

    Controls m_controls;
    // The control that had the focus when reading began (Read, most often),
    // given it back when reading ends.
    QPointer<QWidget> m_focusBefore;
    ReadAloud *m_reader;
    VoiceToken m_voice;
    int m_rate = 0;
    bool m_reading = false;
    // The stretch of the box being read, and where the sentence being heard
    // starts in the box (-1 before the first).
    ReadingRange m_range;
    qsizetype m_sentenceStart = -1;
    // The stretch "Llegir" asked for in the box: steps stay inside it.
    qsizetype m_stretchStart = 0;
    qsizetype m_stretchEnd = 0;
    std::optional<ReadingRange> m_stepRange;
    bool m_stopAsked = false;
    // The box's text changed while reading: positions no longer fit it.
    bool m_textChanged = false;
};

} // namespace veltrano
