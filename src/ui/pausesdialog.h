// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "speech/pauses.h"

#include <QDialog>

class QSpinBox;

namespace veltrano {

// The four pauses, in milliseconds, that reading aloud and the conversions
// from the window add between sentences. Stored when accepted.
class PausesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PausesDialog(QWidget *parent = nullptr);

    void setPauses(const Pauses &pauses);
    Pauses pauses() const;

    // Shows the stored pauses and stores what is accepted; false when the
    // dialog was cancelled or the settings could not be written (said).
    static bool edit(QWidget *parent);

private:
    QSpinBox *m_sentence;
    QSpinBox *m_paragraph;
    QSpinBox *m_chapter;
    QSpinBox *m_heading;
};

} // namespace veltrano
