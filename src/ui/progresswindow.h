// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ProgressWindow;
}

namespace veltrano {

// The working window. Created at start-up with the other windows and not yet
// shown: it is the place where a conversion's progress will be reported.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    ~ProgressWindow() override;

private:
    std::unique_ptr<Ui::ProgressWindow> ui;
};

} // namespace veltrano
