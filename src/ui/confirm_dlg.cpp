#include "ui/confirm_dlg.h"

#include <QPushButton>

namespace gk::ui {

CConfirmDlg::CConfirmDlg(const QString& message, Alternative alternative, QWidget* parent)
    : QMessageBox(Question, tr("Confirm"), message, NoButton, parent) {
    setTextFormat(Qt::PlainText);
    // One role for the three keeps them in this order on every desktop.
    AddChoice(tr("&Yes"), YesRole, Choice::Yes);
    AddChoice(tr("Yes &All"), YesRole, Choice::YesAll);
    if (alternative == Alternative::Retry) {
        AddChoice(tr("&Retry"), YesRole, Choice::Retry);
    } else {
        AddChoice(tr("&No"), YesRole, Choice::No);
    }
    AddChoice(tr("Cancel"), RejectRole, Choice::Cancel);
}

CConfirmDlg::Choice CConfirmDlg::Ask() {
    m_choice = Choice::Cancel;
    exec();
    return m_choice;
}

void CConfirmDlg::AddChoice(const QString& text, ButtonRole role, Choice choice) {
    QPushButton* const button = addButton(text, role);
    connect(button, &QPushButton::clicked, this, [this, choice] { m_choice = choice; });
    if (choice == Choice::Yes) setDefaultButton(button);
    if (choice == Choice::Cancel) setEscapeButton(button);
}

}  // namespace gk::ui
