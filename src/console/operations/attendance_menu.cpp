#include "console/operations/attendance_menu.h"

#include <algorithm>

#include "sdk/node_info.h"

namespace gk::console {

std::vector<GKCustomMenuItem> ToMenuItems(const std::vector<MenuEntry>& entries) {
    std::vector<GKCustomMenuItem> items;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        const MenuEntry& entry = entries[place];
        items.push_back({.number = static_cast<std::int32_t>(place + 1),
                         .text = FixedText<16>((entry.NumberText() + entry.name).toStdString())});
    }
    return items;
}

std::vector<MenuEntry> FromMenuItems(const std::vector<GKCustomMenuItem>& items, AttendanceMenu menu) {
    std::vector<MenuEntry> entries;
    for (const GKCustomMenuItem& item : items) {
        const int number = FirstMenuNumber(menu) + static_cast<int>(entries.size());
        const QString text = QString::fromStdString(item.text.String());
        // "9." before the ninth attendance entry, "10." before the tenth and every closing-time entry.
        const int shown = number < kMenuEntries ? 2 : 3;
        entries.push_back({.number = number, .name = text.mid(shown)});
    }
    return entries;
}

ResultCode ReadMenu(sdk::CNodeInfo& info, NodeId node, AttendanceMenu menu, std::vector<MenuEntry>& entries) {
    const auto type = static_cast<std::int32_t>(menu);
    std::int32_t count = 0;
    if (const ResultCode code = info.GetCustomMenuCnt2(node, count, type)) return code;
    std::vector<GKCustomMenuItem> items;
    // An empty menu has no items to ask for; a list holds no more entries than a menu can be written with.
    count = std::min(count, kMenuEntries);
    if (count > 0) {
        if (const ResultCode code = info.GetCustomMenu2(node, count, items, type)) return code;
    }
    entries = FromMenuItems(items, menu);
    return kOk;
}

}  // namespace gk::console
