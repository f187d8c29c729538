// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pausesdialog.h"

#include "ui/veltranoapplication.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace veltrano {

namespace {

// Edits the four pause lengths in spin boxes, which hold the only working copy while the dialog is
// open. The static edit() fills them from the stored pauses, runs the dialog and stores what they
// hold once it is accepted. Values go in through setPauses() and come out through pauses(), and
// the button for the defaults takes the same way in.
QSpinBox *msBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The box clamps whatever it is given to this range, so a stored value outside it shows as the
    // nearest limit and is stored as that limit on OK.
    box->setRange(0, Pauses::Max);
    box->setSingleStep(100);
    box->setSuffix(QStringLiteral(" ms"));
    return box;
}

} // namespace

PausesDialog::PausesDialog(QWidget *parent)
    : QDialog(parent), m_sentence(msBox(this, QStringLiteral("sentencePause"))),
      m_paragraph(msBox(this, QStringLiteral("paragraphPause"))),
      m_chapter(msBox(this, QStringLiteral("chapterPause"))),
      m_heading(msBox(this, QStringLiteral("headingPause")))
{
    setObjectName(QStringLiteral("PausesDialog"));
    setWindowTitle(tr("Pauses"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("Silence added before each sentence, in milliseconds, by what "
                                "parts it from the one before, on top of the voice's own pause "
                                "after every sentence. 0 adds none."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    form->addRow(tr("Between &sentences of a paragraph:"), m_sentence);
    form->addRow(tr("Between &paragraphs:"), m_paragraph);
    form->addRow(tr("Before a &chapter:"), m_chapter);
    form->addRow(tr("After a &heading:"), m_heading);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This button emits neither accepted nor rejected: it only refills the boxes, and the defaults
    // are stored if OK follows. Cancel still leaves the settings as they were.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { setPauses(Pauses()); });
    layout->addWidget(buttons);
}

void PausesDialog::setPauses(const Pauses &pauses)
{
    m_sentence->setValue(pauses.sentence);
    m_paragraph->setValue(pauses.paragraph);
    m_chapter->setValue(pauses.chapter);
    m_heading->setValue(pauses.heading);
}

Pauses PausesDialog::pauses() const
{
    // The values go in by position, so this order has to stay sentence, paragraph, chapter,
    // heading, as Pauses takes them.
    return {m_sentence->value(), m_paragraph->value(), m_chapter->value(), m_heading->value()};
}

bool PausesDialog::edit(QWidget *parent)
{
    PausesDialog dialog(parent);
    dialog.setPauses(Pauses::stored());
    // Esc and closing the window end here too, with nothing stored.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const Result<void> stored = dialog.pauses().store();
    if (!stored)
        VeltranoApplication::showError(stored.error());
    return stored.ok();
}

} // namespace veltrano
