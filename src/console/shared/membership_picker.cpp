#include "console/shared/membership_picker.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr QSize kUsualSize{560, 520};

}  // namespace

CMembershipPickerBase::CMembershipPickerBase(const QString& title, QWidget* chooser, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser, 1);
    layout->addWidget(buttons);
    // Wider where the lists' columns need it, so that none of them is cut, where the screen has the room.
    ui::ResizeWithinScreen(*this, kUsualSize.expandedTo(sizeHint()));
}

void CMembershipPickerBase::accept() {
    if (Accepts()) QDialog::accept();
}

}  // namespace gk::console
