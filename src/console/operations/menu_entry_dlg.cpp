#include "console/operations/menu_entry_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "console/operations/attendance_menu.h"
#include "ui/forms.h"

namespace gk::console {

CMenuEntryDlg::CMenuEntryDlg(Mode mode, int number, QWidget* parent)
    : QDialog(parent), m_name(new ui::CFilteredEdit(ui::Characters::TerminalName, kMenuNameLength)) {
    const bool adding = mode == Mode::Add;
    setWindowTitle(adding ? tr("Add Menu") : tr("Modify Menu"));

    QLineEdit* numberEdit = ui::MakeShownField(QString::number(number));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(adding ? tr("Add") : tr("Modify"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(tr("Menu No."), numberEdit);
    form->addRow(tr("Menu Name"), m_name);
    form->addRow(buttons);
    m_name->setFocus();
}

}  // namespace gk::console
