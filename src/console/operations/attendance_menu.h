#pragma once

#include <vector>

#include <QString>

#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

namespace gk::sdk {
class CNodeInfo;
}

namespace gk::console {

/// The two custom menus of a time-and-attendance terminal, whose function keys a person picks when passing.
enum class AttendanceMenu : std::int32_t { Attendance = 0, ClosingTime = 1 };

inline constexpr int kMenuEntries = 10;
/// Each item carries the number that the terminal shows, with its point, before the name.
inline constexpr int kMenuNameLength = 12;

/// An entry as the console lists it: the number that the terminal shows, 1 to 10 for attendance and 11 to 20 for
/// closing time, and the name.
struct MenuEntry {
    int number = 0;
    QString name;

    /// "%d." of the number.
    QString NumberText() const { return QString("%1.").arg(number); }
};

/// The number that a menu's first entry shows.
constexpr int FirstMenuNumber(AttendanceMenu menu) {
    return menu == AttendanceMenu::Attendance ? 1 : kMenuEntries + 1;
}

/// The items in the terminal's form: numbered from 1 in each menu, the text the shown number and the name.
std::vector<GKCustomMenuItem> ToMenuItems(const std::vector<MenuEntry>& entries);

/// The entries of the items, numbered in the list's order; the shown number is taken off each name.
std::vector<MenuEntry> FromMenuItems(const std::vector<GKCustomMenuItem>& items, AttendanceMenu menu);

/// Reads one menu of a terminal; `entries` is left alone after a failure.
ResultCode ReadMenu(sdk::CNodeInfo& info, NodeId node, AttendanceMenu menu, std::vector<MenuEntry>& entries);

}  // namespace gk::console
