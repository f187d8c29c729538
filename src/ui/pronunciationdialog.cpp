// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pronunciationdialog.h"
#include "ui_pronunciationdialog.h"

#include "conversion/partfile.h"
#include "ui/accessibility.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>

namespace veltrano {

namespace {

// The rule keeps "case" although the table has no column for it: a rule
// written by hand with it is saved back as it was.
constexpr int MatchCaseRole = Qt::UserRole + 1;

// Edits the user's pronunciation rules in a table that is itself the working copy: addRow() turns
// a rule into cells and rules() reads the cells back. The constructor puts no rules in, so load()
// or setRules() follows it. setRules() also remembers what it filled in, and reject() compares the
// table with that before it lets changes go. accept() closes the dialog only after save() has
// checked the rules and replaced the file. Along the way the check boxes and language boxes get
// texts for screen readers, which have to be renewed when a row is added or the language changes.
QTableWidgetItem *checkItem(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// An empty speaker is allowed; the button that speaks a rule then stays disabled.
PronunciationDialog::PronunciationDialog(Speaker speaker, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PronunciationDialog>()),
      m_speaker(std::move(speaker))
{
    ui->setupUi(this);
    QHeaderView *header = ui->rulesTable->horizontalHeader();
    // The two text columns share the width that the other three, sized to their contents, leave
    // over.
    header->setSectionResizeMode(MatchColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ReplacementColumn, QHeaderView::Stretch);
    for (const int column : {WordColumn, RegexColumn, LanguageColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    ui->problemsLabel->hide();
    connect(ui->addButton, &QPushButton::clicked, this, &PronunciationDialog::addEmptyRow);
    connect(ui->removeButton, &QPushButton::clicked, this, &PronunciationDialog::removeSelectedRow);
    connect(ui->speakButton, &QPushButton::clicked, this, &PronunciationDialog::speakSelectedRow);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &PronunciationDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &PronunciationDialog::reject);
    connect(ui->rulesTable, &QTableWidget::itemSelectionChanged, this,
            &PronunciationDialog::updateButtons);
    // Tab goes on to the buttons, the arrows move through the cells.
    ui->rulesTable->setTabKeyNavigation(false);
    m_announcer = new Announcer(this);
    // Space on a check box cell: its new state is said.
    connect(ui->rulesTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != WordColumn && item->column() != RegexColumn)
            return;
        // The text from before tells a real toggle from a first description: it is empty in a cell
        // not yet described, and nothing is said then. A change in a cell that is not the current
        // one is silent too.
        const QString before = item->data(Qt::AccessibleTextRole).toString();
        describeCheckCell(item);
        const QString now = item->data(Qt::AccessibleTextRole).toString();
        if (now != before && !before.isEmpty() && item->tableWidget()->currentItem() == item)
            m_announcer->announce(now);
    });
    describeTable();
    updateButtons();
}

// Joins the column's header and the state, so a ticked box under a header "Word" reads "Word
// checked". Without a header only the state is left.
void PronunciationDialog::describeCheckCell(QTableWidgetItem *item)
{
    const QTableWidgetItem *header = ui->rulesTable->horizontalHeaderItem(item->column());
    const QString state = item->checkState() == Qt::Checked ? AccessibleTexts::tr("checked")
                                                            : AccessibleTexts::tr("not checked");
    const QString text = (header ? header->text() + u' ' : QString()) + state;
    if (item->data(Qt::AccessibleTextRole).toString() != text) {
        // Writing the text is itself a change of the item. With the table's signals blocked it
        // does not run the itemChanged handler again, and describing a whole table announces
        // nothing.
        const QSignalBlocker quiet(ui->rulesTable);
        item->setData(Qt::AccessibleTextRole, text);
    }
}

// Goes over all rows again each time. This is cheap to repeat, as describeCheckCell() writes only
// texts that differ.
void PronunciationDialog::describeTable()
{
    QTableWidget *table = ui->rulesTable;
    table->setAccessibleName(windowTitle());
    const QTableWidgetItem *languageHeader = table->horizontalHeaderItem(LanguageColumn);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (const int column : {WordColumn, RegexColumn}) {
            if (QTableWidgetItem *item = table->item(row, column))
                describeCheckCell(item);
        }
        // A box's name is the choice in it: its column goes in its description.
        if (auto *language = table->cellWidget(row, LanguageColumn); language && languageHeader)
            language->setAccessibleDescription(languageHeader->text());
    }
}

PronunciationDialog::~PronunciationDialog() = default;

void PronunciationDialog::load()
{
    PronunciationRules rules;
    const QString path = PronunciationRules::userFile();
    QStringList problems;
    // No file yet is the normal state before the first save: the table is empty and no problem is
    // shown.
    if (QFileInfo::exists(path)) {
        const Result<void> added = rules.addFile(path);
        if (!added)
            problems.append(added.error());
    }
    // Problems do not stop the loading: the rules that could be read are shown in the table, with
    // the problems listed in the label.
    problems += rules.problems();
    setRules(rules.rules());
    ui->problemsLabel->setText(problems.join(u'\n'));
    ui->problemsLabel->setVisible(!problems.isEmpty());
}

// Returns one rule per row, in row order and with empty rows included, so an index here is also a
// table row. The check cells and the language box are used without a null test: each row has to
// come from addRow(), which makes them.
QList<PronunciationRule> PronunciationDialog::rules() const
{
    QList<PronunciationRule> rules;
    const QTableWidget *table = ui->rulesTable;
    for (int row = 0; row < table->rowCount(); ++row) {
        PronunciationRule rule;
        const QTableWidgetItem *match = table->item(row, MatchColumn);
        const QTableWidgetItem *replacement = table->item(row, ReplacementColumn);
        rule.match = match ? match->text() : QString();
        rule.replacement = replacement ? replacement->text() : QString();
        // Comes from the data hidden in the match cell, so editing that cell's text leaves it
        // alone.
        rule.matchCase = match && match->data(MatchCaseRole).toBool();
        rule.wholeWord = table->item(row, WordColumn)->checkState() == Qt::Checked;
        rule.regex = table->item(row, RegexColumn)->checkState() == Qt::Checked;
        const auto *language = qobject_cast<QComboBox *>(table->cellWidget(row, LanguageColumn));
        // The data is read and not the text, because "All" is translated and stands for an empty
        // language.
        rule.language = language->currentData().toString();
        rules.append(rule);
    }
    return rules;
}

void PronunciationDialog::setRules(const QList<PronunciationRule> &rules)
{
    ui->rulesTable->setRowCount(0);
    for (const PronunciationRule &rule : rules)
        addRow(rule);
    // Read back from the table instead of copied from the argument: a language that is not in the
    // list turns into "All" in its box, and that alone must not count as a change by the user.
    m_filled = this->rules();
    updateButtons();
}

void PronunciationDialog::addRow(const PronunciationRule &rule)
{
    QTableWidget *table = ui->rulesTable;
    const int row = table->rowCount();
    table->insertRow(row);
    auto *match = new QTableWidgetItem(rule.match);
    match->setData(MatchCaseRole, rule.matchCase);
    table->setItem(row, MatchColumn, match);
    table->setItem(row, ReplacementColumn, new QTableWidgetItem(rule.replacement));
    table->setItem(row, WordColumn, checkItem(rule.wholeWord));
    table->setItem(row, RegexColumn, checkItem(rule.regex));
    auto *language = new QComboBox(table);
    language->setObjectName(QStringLiteral("languageCombo"));
    language->addItem(tr("All"), QString());
    for (QStringView code : PronunciationRules::Languages)
        language->addItem(code.toString(), code.toString());
    // findData() gives -1 for a language that is not listed; qMax() turns that into 0, the "All"
    // entry.
    language->setCurrentIndex(qMax(0, language->findData(rule.language)));
    table->setCellWidget(row, LanguageColumn, language);
    // The new cells have no screen reader texts until this runs, and it needs the language box in
    // its place.
    describeTable();
}

void PronunciationDialog::addEmptyRow()
{
    addRow(PronunciationRule());
    QTableWidget *table = ui->rulesTable;
    const int row = table->rowCount() - 1;
    table->setCurrentCell(row, MatchColumn);
    table->editItem(table->item(row, MatchColumn));
    // The editor opens without a word from the screen reader: say where it is.
    const QTableWidgetItem *header = table->horizontalHeaderItem(MatchColumn);
    // With three rules in the table the new one is announced as rule 4 of 4, followed by the
    // header of the column being edited.
    m_announcer->announce(AccessibleTexts::tr("New rule %1 of %2: %3")
                              .arg(row + 1)
                              .arg(table->rowCount())
                              .arg(header ? header->text() : QString()));
}

// The first rule whose match is exactly this word is opened for editing, whatever its language or
// options. A new rule is added only when there is none, so the same word does not get a second
// row.
void PronunciationDialog::addRuleFor(const QString &word, const QString &language)
{
    QTableWidget *table = ui->rulesTable;
    int row = -1;
    for (int i = 0; i < table->rowCount() && row < 0; ++i) {
        if (table->item(i, MatchColumn) && table->item(i, MatchColumn)->text() == word)
            row = i;
    }
    if (row < 0) {
        PronunciationRule rule;
        rule.match = word;
        // Starts as the word itself, so the user changes a spelling instead of typing it anew.
        rule.replacement = word;
        rule.matchCase = true;
        rule.language = language;
        addRow(rule);
        row = table->rowCount() - 1;
    }
    // Either way the editor opens on the replacement, as the match is already known.
    table->setCurrentCell(row, ReplacementColumn);
    table->editItem(table->item(row, ReplacementColumn));
    updateButtons();
}

void PronunciationDialog::removeSelectedRow()
{
    const int row = ui->rulesTable->currentRow();
    // Without a current row currentRow() is -1, and nothing is removed.
    if (row >= 0)
        ui->rulesTable->removeRow(row);
    updateButtons();
}

void PronunciationDialog::speakSelectedRow()
{
    const int row = ui->rulesTable->currentRow();
    if (row < 0 || !m_speaker)
        return;
    // Taken from the table as it stands, so a rule can be heard before it is saved.
    const PronunciationRule rule = rules().at(row);
    // A replacement that names groups is heard as it is written.
    m_speaker(rule.replacement);
}

void PronunciationDialog::updateButtons()
{
    const bool selected = ui->rulesTable->currentRow() >= 0;
    ui->removeButton->setEnabled(selected);
    // The speaker is a callable that may be empty, so it is tested here as well as before the
    // call.
    ui->speakButton->setEnabled(selected && m_speaker != nullptr);
}

// The whole text is built and checked before anything on disk is touched, so a rule that is
// refused leaves the old file as it was.
Result<void> PronunciationDialog::save()
{
    QString text = QStringLiteral("# Veltrano: pronunciation rules\n"
                                  "# match<TAB>replacement[<TAB>options[<TAB>language]]\n");
    const QList<PronunciationRule> table = rules();
    for (qsizetype i = 0; i < table.size(); ++i) {
        const PronunciationRule &rule = table[i];
        // Rows without a match are left out but still counted: if row 2 is empty and row 3 is
        // faulty, the message names rule 3, as the user sees it.
        if (rule.match.isEmpty())
            continue;
        // A tab or a line break would end the field or the line.
        const auto breaksLine = [](const QString &field) {
            return field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r');
        };
        if (breaksLine(rule.match) || breaksLine(rule.replacement))
            return Error{
                tr("Rule %1 holds a tab or a line break; take it out before saving.").arg(i + 1)};
        // The line is parsed as it will be written, so a rule the parser refuses is reported now
        // and not at the next loading.
        const Result<PronunciationRule> checked = PronunciationRule::parse(rule.line());
        if (!checked)
            return Error{tr("Rule %1 cannot be saved: %2.").arg(i + 1).arg(checked.error())};
        text += rule.line() + u'\n';
    }

    const QString path = PronunciationRules::userFile();
    const QString folder = QFileInfo(path).absolutePath();
    const auto failed = [&path](const QString &reason) {
        return Error{tr("Could not save the pronunciation rules to %1: %2").arg(path, reason)};
    };
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return failed(tr("the folder %1 could not be created").arg(folder));
    // The text goes into a separate part file that takes the place of the real one at the end; a
    // write that fails halfway leaves the old rules intact.
    const Result<QString> part = PartFile::create(path);
    if (!part)
        return failed(part.error());
    QFile file(*part);
    const QByteArray bytes = text.toUtf8();
    // The count catches a short write. QFile buffers what it is given, so a full disk may show
    // only at flush().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        // Read before close(), which can clear the error. The file is closed before it is removed,
        // because Windows does not delete a file that is open.
        const QString reason = file.errorString();
        file.close();
        QFile::remove(*part);
        return failed(reason);
    }
    // Closed before the replacement for the same reason: an open file may not be movable.
    file.close();
    const Result<void> replaced = PartFile::replace(*part, path);
    if (!replaced) {
        // The part file is of no use after a failed replacement and would be left lying in the
        // folder.
        QFile::remove(*part);
        return failed(replaced.error());
    }
    return {};
}

void PronunciationDialog::accept()
{
    const Result<void> saved = save();
    // On failure the dialog stays open with the table untouched, so the user can correct the rule
    // or try again.
    if (!saved) {
        MessageBox::show(this, MessageBox::Icon::Warning, windowTitle(), saved.error());
        return;
    }
    QDialog::accept();
}

// Cancel, Esc and closing the window all come through here. The question is asked only if the
// table differs from what setRules() filled in; a change that was undone by hand does not count.
void PronunciationDialog::reject()
{
    if (rules() != m_filled &&
        !MessageBox::ask(this, windowTitle(),
                         AccessibleTexts::tr("Throw away the changes to the pronunciation rules?")))
        return;
    QDialog::reject();
}

void PronunciationDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        QTableWidget *table = ui->rulesTable;
        for (int row = 0; row < table->rowCount(); ++row) {
            // Only the first entry is a translated word; the others are language codes. Changing
            // its text keeps the choice and its data.
            if (auto *language = qobject_cast<QComboBox *>(table->cellWidget(row, LanguageColumn)))
                language->setItemText(0, tr("All"));
        }
        // Has to follow retranslateUi(), since the descriptions are made from the window title and
        // the column headers it has just translated.
        describeTable();
    }
    QDialog::changeEvent(event);
}

} // namespace veltrano
