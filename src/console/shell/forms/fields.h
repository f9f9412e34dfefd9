#pragma once

#include <QDateEdit>

#include "protocol/edition.h"
#include "ui/edits.h"
#include "ui/message_boxes.h"

namespace gk::console {

/// An edit for a name or a description, into which no double quote can be typed.
class CNameEdit final : public ui::CFilteredEdit {
public:
    explicit CNameEdit(int maxBytes) : CFilteredEdit(ui::Characters::Any, maxBytes) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// With a calendar, and the date in the edition's order. `name` is its object name.
QDateEdit* MakeDateEdit(const QString& name, CEdition edition);

/// Tells the operator what is wrong and sends him to the field, where typing replaces its text. Always false, for a
/// check to return.
bool RefuseInput(ui::CMessageBoxes& messages, const QString& text, QWidget& field);

}  // namespace gk::console
