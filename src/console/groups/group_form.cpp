#include "console/groups/group_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kIdDigits = 4;
// The record's fields, each with its terminating byte.
constexpr int kMaxNameBytes = 50;
constexpr int kMaxDescriptionBytes = 49;

}  // namespace

CGroupForm::CGroupForm()
    : m_idLabel(new QLabel(tr("Group ID: (1-9999)"))),
      m_id(new ui::CFilteredEdit(ui::Characters::Digits, kIdDigits)),
      m_name(new CNameEdit(kMaxNameBytes)),
      m_description(new CNameEdit(kMaxDescriptionBytes)) {
    auto* group = new QGroupBox(tr("Basic information"));
    auto* form = new QFormLayout(group);
    form->addRow(m_idLabel, m_id);
    form->addRow(tr("Group name: "), m_name);
    form->addRow(tr("Description: "), m_description);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(group);
    layout->addStretch();

    connect(m_id, &QLineEdit::textEdited, this, &CGroupForm::LimitId);
    connect(m_name, &QLineEdit::textEdited, this, &CGroupForm::Edited);
    connect(m_description, &QLineEdit::textEdited, this, &CGroupForm::Edited);
}

void CGroupForm::Show(std::int32_t group, const QString& name, const QString& description) {
    m_idLabel->setText(tr("Group ID: "));
    m_id->setText(QString::number(group));
    m_id->setReadOnly(true);
    m_name->setText(name);
    m_description->setText(description);
}

void CGroupForm::Clear() {
    m_id->clear();
    m_name->clear();
    m_description->clear();
    FocusId();
}

bool CGroupForm::Validate(ui::CMessageBoxes& messages) {
    if (Group() == 0) return RefuseInput(messages, tr("Please enter group id."), *m_id);
    if (Name().isEmpty()) return RefuseInput(messages, tr("Please enter group name."), *m_name);
    return true;
}

void CGroupForm::FocusId() {
    ui::FocusAndSelect(*m_id);
}

void CGroupForm::LimitId() {
    // Group 0 is no group.
    if (m_id->text() == "0") m_id->clear();
}

}  // namespace gk::console
