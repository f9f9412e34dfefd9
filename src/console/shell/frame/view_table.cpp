#include "console/shell/frame/view_table.h"

#include "ui/icons.h"

namespace gk::console {

const std::vector<ViewSpec>& ViewTable() {
    using enum Command;
    static const std::vector<ViewSpec> table = {
        {.id = ViewId::Start,
         .name = ui::ProductName(ui::Product::Console),
         .icon = ui::ProductIcon(ui::Product::Console),
         .menu = {Settings}},
        {.id = ViewId::Users,
         .name = QObject::tr("User Management"),
         .icon = QIcon::fromTheme("im-user"),
         .area = Area::User,
         .enrollText = QObject::tr("E&nroll User..."),
         .tools = {Search, Enroll, Delete, ExportExcel},
         .menuTitle = QObject::tr("Users"),
         .menu = {Refresh, Separator, Enroll, Separator, Search},
         .countCaption = QObject::tr("No. of all users"),
         .description = QObject::tr("This page lists up all users under following condition. "
                                    "It provides all user management and terminal downloads.")},
        {.id = ViewId::Groups,
         .name = QObject::tr("Group Management"),
         .icon = QIcon::fromTheme("system-users"),
         .area = Area::Group,
         .enrollText = QObject::tr("E&nroll Group..."),
         .tools = {Enroll, Delete, ExportExcel},
         .menuTitle = QObject::tr("Groups"),
         .menu = {Refresh, Separator, Enroll},
         .countCaption = QObject::tr("No. of all groups"),
         .description = QObject::tr("This page lists up all groups registered in server. Including users in groups, "
                                    "it provides faster and more convenient fingerprint authentication.")},
        {.id = ViewId::Terminals,
         .name = QObject::tr("Terminal Management"),
         .icon = ui::OwnIcon("terminal-standard"),
         .area = Area::Terminal,
         .enrollText = QObject::tr("E&nroll Terminal..."),
         .tools = {Enroll, Delete, ExportExcel},
         .menuTitle = QObject::tr("Terminals"),
         .menu = {Refresh, Separator, Enroll, Separator, NodeOption, NodeDevice, Separator, NodeTime, NodeLogo,
                  NodeFirmware, TAMenu},
         .countCaption = QObject::tr("No. of all terminals"),
         .description = QObject::tr("This page lists up all terminals registered or connected to server. "
                                    "It provides all terminal management and user downloads.")},
        {.id = ViewId::LoginLog,
         .name = QObject::tr("Authentication Log"),
         .icon = QIcon::fromTheme("view-history"),
         .tools = {Search, ExportExcel},
         .menuTitle = QObject::tr("Events"),
         .menu = {Refresh, Separator, Search, Separator, ExportExcel, ExportOem},
         .countCaption = QObject::tr("No. of logs listed")},
        {.id = ViewId::SystemLog,
         .name = QObject::tr("System Log"),
         .icon = QIcon::fromTheme("view-list-text"),
         .tools = {Search, ExportExcel},
         .menuTitle = QObject::tr("Events"),
         .menu = {Refresh, Separator, Search, Separator, ExportExcel},
         .countCaption = QObject::tr("No. of logs listed")},
        {.id = ViewId::Privileges,
         .name = QObject::tr("Privilege Management"),
         .icon = QIcon::fromTheme("lock"),
         .enrollText = QObject::tr("E&nroll Privilege..."),
         .tools = {Enroll, Delete, ExportExcel},
         .menuTitle = QObject::tr("Privilege"),
         .menu = {Refresh, Separator, Enroll}},
    };
    return table;
}

}  // namespace gk::console
