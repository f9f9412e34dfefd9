#include "console/shell/forms/fields.h"

#include <QKeyEvent>

namespace gk::console {

void CNameEdit::keyPressEvent(QKeyEvent* event) {
    if (event->text() != "\"") CFilteredEdit::keyPressEvent(event);
}

QDateEdit* MakeDateEdit(const QString& name, CEdition edition) {
    auto* edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(edition.ShowsDayFirst() ? "dd/MM/yyyy" : "yyyy-MM-dd");
    return edit;
}

bool RefuseInput(ui::CMessageBoxes& messages, const QString& text, QWidget& field) {
    messages.Warn(text);
    field.setFocus();
    if (auto* const edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
    return false;
}

}  // namespace gk::console
