#include "console/privileges/privilege_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace gk::console {
namespace {

/// The record's name field, with its terminating byte.
constexpr int kMaxNameBytes = 19;

}  // namespace

CPrivilegeForm::CPrivilegeForm(RightsRules rules)
    : m_id(new QLineEdit), m_name(new CNameEdit(kMaxNameBytes)), m_rights(new CRightsForm(rules)) {
    m_id->setEnabled(false);
    auto* basic = new QGroupBox(tr("Basic Information"));
    auto* form = new QFormLayout(basic);
    form->addRow(tr("Privilege ID:"), m_id);
    form->addRow(tr("Privilege Name:"), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(basic);
    layout->addWidget(m_rights);
    layout->addStretch();

    connect(m_name, &QLineEdit::textEdited, this, &CPrivilegeForm::Edited);
    connect(m_rights, &CRightsForm::Clicked, this, &CPrivilegeForm::Edited);
}

void CPrivilegeForm::Show(const GKDB_PRIVINFO& privilege) {
    m_id->setText(privilege.privid == 0 ? QString() : QString::number(privilege.privid));
    m_name->setText(QString::fromStdString(privilege.privname.String()));
    m_rights->Show(privilege);
}

void CPrivilegeForm::StoreIn(GKDB_PRIVINFO& privilege) const {
    privilege.privid = Privilege();
    privilege.privname = Name().toStdString();
    m_rights->StoreIn(privilege);
}

bool CPrivilegeForm::Validate(ui::CMessageBoxes& messages) {
    return !Name().isEmpty() || RefuseInput(messages, tr("Please input privilege name."), *m_name);
}

}  // namespace gk::console
