/*
 * Builds a small dialog from its generated form, then fixes its window frame, size and font once
 * the form is set up.
 */
#include "ui/forminformacio.h"

#include "ui_forminformacio.h"

namespace veltrano {

TFormInformacio::TFormInformacio(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormInformacio>())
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

// Defined here, where Ui::TFormInformacio is complete, because the unique_ptr has to delete it.
TFormInformacio::~TFormInformacio() = default;

} // namespace veltrano
