#pragma once

#include <functional>

#include <QVariantList>

#include "console/shell/frame/search_settings.h"

class QWidget;

namespace gk::console {

/// Everything that a menu, a tool bar or the navigation tree offers. command_table.cpp has a row for each.
enum class Command {
    Separator,

    // On the view that is on show
    Search,
    Enroll,
    Delete,
    Properties,
    Refresh,
    ExportExcel,
    ExportOem,

    // The main window
    ViewUsers,
    ViewGroups,
    ViewTerminals,
    ViewAuthLog,
    ViewSysLog,
    ViewPrivileges,
    Reconnect,
    Close,
    About,

    // Dialogs that choose their own terminals
    NodeOption,
    NodeDevice,
    NodeTime,
    NodeLogo,
    NodeFirmware,
    TAMenu,
    TimezoneUpdate,
    DoorControl,

    // On the selected terminal
    SyncList,
    SyncAllData,
    NodeSyncAll,
    UserListCompare,
    NodeReconnect,
    OpenDoor,
    NodeUserTimezone,
    RegisterUser,

    // On the selected users
    ResetApbStatus,
    UserTimezone,

    // Tools
    Monitoring,
    Settings,
    ApbSetting,
    MessageSetting,
    TimezoneSetting,
    ExportUserNodes,
};

struct Screens;

/// One firing of a command.
struct Invocation {
    const Context& context;
    const Screens& screens;
    QWidget& window;             ///< The parent of its dialogs.
    QVariantList ids;            ///< What was selected in the view on show, in the order of the list.
    QVariant marked;             ///< Of these, what a command on one row acts on: see `CView::MarkedId`.
    SearchSettings shownSearch;  ///< What the search panel showed, searched for or not.
};

using CommandHandler = std::function<void(const Invocation&)>;

}  // namespace gk::console
