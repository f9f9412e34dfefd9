#pragma once

#include <cstdint>

#include <QComboBox>

#include "console/shell/context.h"

namespace gk::console {

// The combos of a user's record. Each item carries its number as its data. Each function reads the choices from the
// server and selects `current`, which is offered by its bare number when its name could not be read: an unreadable
// list must not change a user.

/// A group that no longer exists counts as none.
void FillGroupCombo(const Context& context, QComboBox& combo, std::int32_t current);
void FillTimezoneCombo(const Context& context, QComboBox& combo, std::int32_t current);
/// Only the super manager makes or unmakes operators.
void FillPrivilegeCombo(const Context& context, QComboBox& combo, std::int32_t current);

/// Selects the item that has the number, and adds one if there is none.
void SelectNumber(QComboBox& combo, std::int32_t number);

}  // namespace gk::console
