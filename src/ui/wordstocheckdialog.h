// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/wordcheck.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace veltrano {

// The words of the text the voice is likely to say wrongly, before hours of
// it are spoken: each can be heard as the voice says it, and given a
// pronunciation rule, after which the list is made again.
class WordsToCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // Says a text with the window's voice and speed.
    using Speaker = std::function<void(const QString &text)>;
    // Opens the pronunciation rules with a new one for the word (of the
    // language) filled in; the rules may have changed when it returns.
    using RuleEditor = std::function<void(const QString &word, const QString &language)>;

    WordsToCheckDialog(Speaker speaker, RuleEditor ruleEditor, QWidget *parent = nullptr);

    // Lists the words of `text` as it would be spoken in `language`, with
    // the rules of a conversion from the window.
    void check(const QString &text, const QString &language);
    const QList<WordToCheck> &words() const { return m_words; }

protected:
    void changeEvent(QEvent *event) override;

private:
    enum Column { WordColumn, CountColumn, KindColumn, ContextColumn };
    void fill();
    void retranslate();
    void updateButtons();
    QString selectedWord() const;

    Speaker m_speaker;
    RuleEditor m_ruleEditor;
    QString m_text;
    QString m_language;
    QList<WordToCheck> m_words;
    QLabel *m_summary;
    QTableWidget *m_table;
    QPushButton *m_hear;
    QPushButton *m_rule;
    QPushButton *m_close;
};

} // namespace veltrano
