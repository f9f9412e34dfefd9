#pragma once

#include <initializer_list>

#include <QGroupBox>

namespace gk::console {

/// A line of a form. A field without a label fills the whole line.
struct FormRow {
    QString label;
    QWidget* field = nullptr;
};

/// A frame around a form whose labels take the room that the fields leave.
QGroupBox* MakeGroup(const QString& title, std::initializer_list<FormRow> rows);

}  // namespace gk::console
