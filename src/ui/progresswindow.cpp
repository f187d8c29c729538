// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progresswindow.h"

#include "ui_progresswindow.h"

namespace veltrano {

ProgressWindow::ProgressWindow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ProgressWindow>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(215, 151);

    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    setFont(font);
}

ProgressWindow::~ProgressWindow() = default;

} // namespace veltrano
