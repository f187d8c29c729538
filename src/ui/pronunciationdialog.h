// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/pronunciation.h"
#include "platform/result.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTableWidgetItem;

namespace veltrano {

namespace Ui {
class PronunciationDialog;
}

class Announcer;

// The user's pronunciation rules as a table to add to, edit and remove from,
// saved to PronunciationRules::userFile(). A rule's replacement can be heard
// with the window's voice before it is kept.
class PronunciationDialog : public QDialog
{
    Q_OBJECT

public:
    // Says a text with the current voice; the dialog does not own the voice.
    using Speaker = std::function<void(const QString &text)>;

    explicit PronunciationDialog(Speaker speaker, QWidget *parent = nullptr);
    ~PronunciationDialog() override;

    // The table filled from the user's file (empty when there is none); the
    // file's bad lines are shown under the table.
    void load();
    // The table written to the user's file, through a part file renamed into
    // place. A row without a text to find is left out; a row that is no
    // rule (a bad regular expression) keeps the file as it was.
    Result<void> save();

    QList<PronunciationRule> rules() const;
    void setRules(const QList<PronunciationRule> &rules);
    // A new row for `word` (a whole word, of `language` when one is given),
    // said as it is written until the user writes how; its replacement is
    // being edited. A word that has a rule already gets that row instead.
    void addRuleFor(const QString &word, const QString &language = QString());

public slots:
    // Save, then close; a failure is shown and the dialog stays open.
    void accept() override;
    // Close without saving; a table changed since it was filled is thrown
    // away only after the user's yes.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    enum Column { MatchColumn, ReplacementColumn, WordColumn, RegexColumn, LanguageColumn };
    void addRow(const PronunciationRule &rule);
    void addEmptyRow();
    void removeSelectedRow();
    void speakSelectedRow();
    void updateButtons();
    // What a screen reader says of the table: its name, each check box's
    // state, the language box's label.
    void describeTable();
    void describeCheckCell(QTableWidgetItem *item);

    std::unique_ptr<Ui::PronunciationDialog> ui;
    Speaker m_speaker;
    // The rules as filled in, to tell a changed table.
    QList<PronunciationRule> m_filled;
    Announcer *m_announcer = nullptr;
};

} // namespace veltrano
