#pragma once

#include "ui/edits.h"

// What the console lets an operator enter for a user, in bytes.

namespace gk::console {

inline constexpr int kMaxUserNameLength = 50;
inline constexpr int kMaxDepartmentLength = 48;
inline constexpr int kMaxEmployeeNoLength = 20;
inline constexpr int kMaxUserDescriptionLength = 48;
inline constexpr int kMinPasswordLength = ui::CPasswordEdit::kMinLength;

}  // namespace gk::console
