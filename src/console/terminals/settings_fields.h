#pragma once

#include <set>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QSpinBox>

#include "protocol/edition.h"

namespace gk::console {

// The controls of a terminal's settings forms. A form shows a record's values and puts back only what a control
// holds: a value that the control cannot show stays as the terminal gave it until the operator picks another.

/// Driven by its arrows only, so no value outside the range can be typed.
QSpinBox* MakeSpinField(ValueRange range);

/// A drop-down list whose items carry the values that they stand for.
QComboBox* MakeValueList(const std::vector<std::pair<QString, int>>& items);

/// Selects the item of the value; none when no item carries it.
void SelectValue(QComboBox& list, int value);

/// The switches of a terminal's records: 1 on, 2 off.
void ShowSwitch(QCheckBox& box, std::int32_t value);
std::int32_t SwitchOf(const QCheckBox& box);

/// Whether the operator has moved into a field himself, which counts as a change of its group.
bool IsEnteredByOperator(const QEvent& event);

/// The spin fields whose stored value lay outside their range, and which the operator has not moved since.
class CUnmatchedFields {
public:
    void Show(QSpinBox& field, int value);
    /// For a value that is not shown at all: the field stays as it was.
    void Keep(const QSpinBox& field) { m_fields.insert(&field); }
    void Moved(const QSpinBox& field) { m_fields.erase(&field); }
    bool Holds(const QSpinBox& field) const { return m_fields.contains(&field); }

private:
    std::set<const QSpinBox*> m_fields;
};

}  // namespace gk::console
