#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFormInformacio;
}

namespace veltrano {

// The working window. Created at start-up with the other windows and not yet
// shown: it is the place where a conversion's progress will be reported.
class TFormInformacio : public QDialog
{
    Q_OBJECT

public:
    explicit TFormInformacio(QWidget *parent = nullptr);
    ~TFormInformacio() override;

private:
    std::unique_ptr<Ui::TFormInformacio> ui;
};

} // namespace veltrano
