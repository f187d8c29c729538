// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/chapterchoices.h"

#include <QDialog>
#include <QList>

class QLabel;
class QTableWidget;
class QDialogButtonBox;

namespace veltrano {

// The opened book's chapters, one a row: a check box to keep it in the
// conversions and its title to edit, its length in characters and about how
// long it plays at the reading speed; a chapter may be joined to the one
// before. The total of the kept ones shows above.
class ChaptersDialog : public QDialog
{
    Q_OBJECT

public:
    struct Row
    {
        ChapterChoices::Choice choice;
        qsizetype length = 0;
    };

    ChaptersDialog(const QList<Row> &rows, int rate, QWidget *parent = nullptr);

    // The rows as the user left them.
    QList<ChapterChoices::Choice> choices() const;

    // About how long `characters` of text play at `rate` (-10..10).
    static double seconds(qsizetype characters, int rate);
    // "0:42", "12:05", "1:02:09".
    static QString duration(double seconds);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void updateSummary();

    QList<Row> m_rows;
    int m_rate;
    bool m_updating = false;
    QLabel *m_summary;
    QTableWidget *m_table;
    QDialogButtonBox *m_buttons;
};

} // namespace veltrano
