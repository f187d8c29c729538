// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chaptersdialog.h"

#include "speech/espeakengine.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace veltrano {

namespace {

// Shows a table of chapters to check, rename and join, and hands the result back as a list of
// choices. The constructor fills the table from the rows, which are not changed afterwards: the
// user's edits live in the table's items until choices reads them out. Each change of an item runs
// updateSummary, which recounts the kept chapters, greys the titles of joined ones and decides
// whether OK can be pressed. A change of language sets the texts again and passes through the same
// recount.
enum Column { TitleColumn, JoinedColumn, LengthColumn, TimeColumn, ColumnCount };

} // namespace

ChaptersDialog::ChaptersDialog(const QList<Row> &rows, int rate, QWidget *parent)
    : QDialog(parent), m_rows(rows), m_rate(rate), m_summary(new QLabel(this)),
      m_table(new QTableWidget(int(rows.size()), ColumnCount, this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("ChaptersDialog"));
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("chaptersTable"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->verticalHeader()->hide();
    // The numbers and their headings whole in any language; the titles take the rest.
    m_table->horizontalHeader()->setSectionResizeMode(TitleColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(JoinedColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(LengthColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(TimeColumn, QHeaderView::ResizeToContents);
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row &r = m_rows[row];
        auto *title = new QTableWidgetItem(r.choice.title);
        title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                        Qt::ItemIsUserCheckable);
        title->setCheckState(r.choice.kept ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, TitleColumn, title);
        auto *joined = new QTableWidgetItem;
        // The first row has nothing before it to join, so its item gets no check state and shows
        // no box.
        if (row == 0) {
            joined->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            joined->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            joined->setCheckState(r.choice.joined ? Qt::Checked : Qt::Unchecked);
        }
        m_table->setItem(row, JoinedColumn, joined);
        auto *length = new QTableWidgetItem(QLocale().toString(qlonglong(r.length)));
        length->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        length->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, LengthColumn, length);
        auto *time = new QTableWidgetItem(duration(seconds(r.length, m_rate)));
        time->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, TimeColumn, time);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only once the table is full: updateSummary reads the items of every row, and would
    // meet missing ones if it ran while they were being set.
    connect(m_table, &QTableWidget::itemChanged, this, [this] { updateSummary(); });
    resize(560, 420);
    // This also makes the first summary, so it has to come after the rows are filled.
    retranslate();
}

QList<ChapterChoices::Choice> ChaptersDialog::choices() const
{
    QList<ChapterChoices::Choice> choices;
    for (int row = 0; row < m_rows.size(); ++row) {
        // Starting from the row's own choice carries the original title over, which matched needs
        // to find the chapter again.
        ChapterChoices::Choice choice = m_rows[row].choice;
        const QTableWidgetItem *item = m_table->item(row, TitleColumn);
        // Spaces at the ends go and runs of them or line breaks become one space, so a title of
        // blanks alone counts as emptied.
        const QString title = item->text().simplified();
        // A title emptied is the document's again.
        choice.title = title.isEmpty() ? choice.original : title;
        // A joined row reports its own box even though it is greyed; ChapterChoices::apply puts
        // the state of the chapter before in its place.
        choice.kept = item->checkState() == Qt::Checked;
        choice.joined = row > 0 && m_table->item(row, JoinedColumn)->checkState() == Qt::Checked;
        choices.append(choice);
    }
    return choices;
}

double ChaptersDialog::seconds(qsizetype characters, int rate)
{
    // About six characters a word, the space after it included.
    const double perSecond = EspeakEngine::wordsPerMinute(rate) * 6.0 / 60.0;
    // At 180 words a minute, for example, that is 18 characters a second, so 1800 characters take
    // 100 seconds, shown as 1:40.
    return double(characters) / perSecond;
}

QString ChaptersDialog::duration(double seconds)
{
    // Rounding comes before the split, so 59.6 seconds give 1:00 and not 0:60. For 3729 seconds, h
    // is 1, m is 62 % 60 = 2 and s is 9, which reads 1:02:09.
    const qint64 whole = qint64(std::llround(seconds));
    const qint64 h = whole / 3600;
    const qint64 m = whole / 60 % 60;
    const qint64 s = whole % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h == 0)
        return QStringLiteral("%1:%2").arg(m).arg(ss);
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
}

void ChaptersDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void ChaptersDialog::retranslate()
{
    setWindowTitle(tr("Chapters"));
    m_table->setHorizontalHeaderLabels(
        {tr("Chapter"), tr("Joined to the one before"), tr("Characters"), tr("Time")});
    m_table->setAccessibleName(tr("Chapters"));
    m_table->setAccessibleDescription(
        tr("Checked chapters are converted; edit a title to change the chapter's title. A "
           "chapter joined to the one before is part of it."));
    updateSummary();
}

void ChaptersDialog::updateSummary()
{
    // setFlags below emits itemChanged, which calls this method again; the guard ends that inner
    // call at once.
    if (m_updating)
        return;
    m_updating = true;
    int kept = 0;
    int total = 0;
    qsizetype characters = 0;
    bool keptBefore = false;
    for (int row = 0; row < m_rows.size(); ++row) {
        QTableWidgetItem *title = m_table->item(row, TitleColumn);
        const bool joined =
            row > 0 && m_table->item(row, JoinedColumn)->checkState() == Qt::Checked;
        // A joined chapter goes with the one before: its own box and title
        // are not used.
        Qt::ItemFlags flags = title->flags();
        // Only the enabled flag changes, so the check mark and the title stay in the item and are
        // back in use when the row is no longer joined.
        flags.setFlag(Qt::ItemIsEnabled, !joined);
        title->setFlags(flags);
        total += !joined;
        // keptBefore carries the state down a whole run of joined rows. With A checked at 1000
        // characters, B joined at 500 and C unchecked at 300, total is 2, kept is 1 and characters
        // is 1500: B adds its length but is not counted as a chapter.
        const bool isKept = joined ? keptBefore : title->checkState() == Qt::Checked;
        keptBefore = isKept;
        if (!isKept)
            continue;
        kept += !joined;
        characters += m_rows[row].length;
    }
    m_summary->setText(tr("%1 of %2 chapters are converted, about %3 of audio. Uncheck a "
                          "chapter to leave it out; double-click a title to edit it.")
                           .arg(kept)
                           .arg(total)
                           .arg(duration(seconds(characters, m_rate))));
    // A joined row is kept only along with the row heading its run, so a count of 0 means that no
    // text at all is left to convert.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(kept > 0);
    m_updating = false;
}

} // namespace veltrano
