// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/wordstocheckdialog.h"

#include "documents/spellingdictionary.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veltrano {

WordsToCheckDialog::WordsToCheckDialog(Speaker speaker, RuleEditor ruleEditor, QWidget *parent)
    : QDialog(parent), m_speaker(std::move(speaker)), m_ruleEditor(std::move(ruleEditor)),
      m_summary(new QLabel(this)), m_table(new QTableWidget(0, 4, this)),
      m_hear(new QPushButton(this)), m_rule(new QPushButton(this)), m_close(new QPushButton(this))
{
    setObjectName(QStringLiteral("WordsToCheckDialog"));
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    // Sorting stays off in this table: selectedWord and retranslate take row n for m_words[n].
    m_table->setObjectName(QStringLiteral("wordsTable"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_hear->setObjectName(QStringLiteral("hearButton"));
    m_rule->setObjectName(QStringLiteral("ruleButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_hear);
    buttons->addWidget(m_rule);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    connect(m_hear, &QPushButton::clicked, this, [this] {
        const QString word = selectedWord();
        if (!word.isEmpty() && m_speaker)
            m_speaker(word);
    });
    connect(m_rule, &QPushButton::clicked, this, [this] {
        const QString word = selectedWord();
        if (word.isEmpty() || !m_ruleEditor)
            return;
        // The rules get the bare language, "ca" for "ca-ES", while m_language keeps the region for
        // the next check. The editor has to be done when it returns, since the list is made again
        // right after.
        m_ruleEditor(word, m_language.section(u'-', 0, 0));
        // A rule for it may have been kept: the list as it now stands.
        check(m_text, m_language);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &WordsToCheckDialog::updateButtons);
    // click() does nothing on a disabled button, so a double click obeys the same conditions as
    // the button.
    connect(m_table, &QTableWidget::cellDoubleClicked, m_hear, &QPushButton::click);
    retranslate();
    resize(720, 420);
}

// The order counts: fill makes the table's items and the property records the dictionary, and
// retranslate needs both. It also runs when a rule was edited, with the members themselves as
// arguments.
void WordsToCheckDialog::check(const QString &text, const QString &language)
{
    m_text = text;
    m_language = language;
    const auto dictionary = SpellingDictionary::forLanguage(language);
    // The dictionary may be null and is only held during this call.
    m_words = wordsToCheck(text, language, PronunciationRules::standard(), dictionary.get());
    fill();
    // Kept on the label because a later change of interface language writes the summary again,
    // when the dictionary is no longer at hand.
    m_summary->setProperty("dictionary", dictionary != nullptr);
    retranslate();
}

void WordsToCheckDialog::fill()
{
    // Going through zero rows drops the old items and the old selection before the new rows are
    // made.
    m_table->setRowCount(0);
    m_table->setRowCount(int(m_words.size()));
    for (int row = 0; row < m_words.size(); ++row) {
        const WordToCheck &word = m_words[row];
        m_table->setItem(row, WordColumn, new QTableWidgetItem(word.word));
        auto *count = new QTableWidgetItem;
        // Set as data, the count stays a number; the item's constructor would take only text.
        count->setData(Qt::DisplayRole, word.count);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, CountColumn, count);
        // Left blank here, but it must exist: retranslate sets its text without testing for null.
        m_table->setItem(row, KindColumn, new QTableWidgetItem);
        m_table->setItem(row, ContextColumn, new QTableWidgetItem(word.context));
    }
    if (!m_words.isEmpty())
        m_table->selectRow(0);
    // An empty list selects no row, so the buttons are set here without waiting for a selection
    // signal.
    updateButtons();
}

void WordsToCheckDialog::retranslate()
{
    setWindowTitle(tr("Words to check"));
    // The labels follow the order of the Column enum.
    m_table->setHorizontalHeaderLabels({tr("Word"), tr("Times"), tr("Kind"), tr("First context")});
    // The second bound keeps to rows that exist, as item() gives null beyond them.
    for (int row = 0; row < m_words.size() && row < m_table->rowCount(); ++row) {
        QString kind;
        // There is no default case: a kind not listed here would show as a blank cell.
        switch (m_words[row].kind) {
        case WordToCheck::Kind::Unknown:
            kind = tr("unknown");
            break;
        case WordToCheck::Kind::Capitals:
            kind = tr("acronym");
            break;
        case WordToCheck::Kind::LettersAndDigits:
            kind = tr("letters and digits");
            break;
        case WordToCheck::Kind::Numeral:
            kind = tr("numeral");
            break;
        case WordToCheck::Kind::Symbol:
            kind = tr("symbol");
            break;
        }
        m_table->item(row, KindColumn)->setText(kind);
    }
    // Done after the kinds are written, since their width changes with the language.
    m_table->resizeColumnsToContents();
    QString summary =
        m_words.isEmpty()
            ? tr("There is no word the voice is likely to say wrongly.")
            : tr("Words the voice may say wrongly: %1. Listen to them and, where needed, give "
                 "them a pronunciation rule.")
                  .arg(m_words.size());
    // Before the first check the property is unset and reads as false; the empty language then
    // keeps this sentence out. The language is filled into its own string, apart from the count
    // above.
    if (!m_summary->property("dictionary").toBool() && !m_language.isEmpty())
        summary += u' ' + tr("There is no dictionary of the language “%1”: the words it does not "
                             "know are not shown.")
                              .arg(m_language);
    m_summary->setText(summary);
    m_hear->setText(tr("&Listen"));
    m_rule->setText(tr("Pronunciation &rule..."));
    m_close->setText(tr("&Close"));
}

void WordsToCheckDialog::updateButtons()
{
    const bool selected = !selectedWord().isEmpty();
    // Comparing with nullptr asks whether a function was given at all; without one the button
    // stays off whatever is selected.
    m_hear->setEnabled(selected && m_speaker != nullptr);
    m_rule->setEnabled(selected && m_ruleEditor != nullptr);
}

QString WordsToCheckDialog::selectedWord() const
{
    // The current row can outlive its selection, as when Ctrl+click deselects it, so both are
    // asked. The upper bound matters while check has already replaced m_words and the table still
    // shows the old rows.
    const int row = m_table->currentRow();
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (row < 0 || row >= m_words.size() || selected.isEmpty())
        return QString();
    return m_words[row].word;
}

void WordsToCheckDialog::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed. The words stay as they are;
    // only the texts around them are written again, and the base class still gets the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

} // namespace veltrano
