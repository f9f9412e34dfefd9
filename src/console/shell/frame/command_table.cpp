#include "console/shell/frame/command_table.h"

#include <algorithm>

#include "console/shell/frame/command_handlers.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

using State = CommandState;

bool Always(const State&) {
    return true;
}
bool LoggedIn(const State& state) {
    return state.loggedIn;
}
bool SuperManager(const State& state) {
    return state.superManager;
}
bool ListReady(const State& state) {
    return state.loggedIn && state.idle;
}
bool GateControl(const State& state) {
    return state.loggedIn && state.context.settings.gateControl;
}

bool IsUnregistered(ui::NodeState terminal) {
    return terminal.status == NodeStatus::NotRegistered;
}

bool CanSearch(const State& state) {
    return state.loggedIn && state.operations.search && !state.context.views.IsAnyBusy();
}

bool CanEnroll(const State& state) {
    return ListReady(state) && state.operations.enroll;
}
bool CanExport(const State& state) {
    return ListReady(state) && state.operations.exportList;
}
bool CanExportLoginLog(const State& state) {
    return CanExport(state) && state.view == ViewId::LoginLog;
}

bool CanDelete(const State& state) {
    return ListReady(state) && state.operations.remove && state.selected > 0 &&
           std::ranges::none_of(state.terminals, IsUnregistered);
}

bool CanShowProperties(const State& state) {
    if (!state.loggedIn || state.selected != 1) return false;
    return state.operations.properties || (CanEnroll(state) && std::ranges::any_of(state.terminals, IsUnregistered));
}

bool OneTerminal(const State& state) {
    return state.loggedIn && state.terminals.size() == 1;
}

/// It answers commands, even if its settings do not fit the server's.
bool OneLiveTerminal(const State& state) {
    if (!OneTerminal(state)) return false;
    const NodeStatus status = state.terminals.front().status;
    return IsConnected(state.terminals.front()) || status == NodeStatus::UserIdLengthDiffers ||
           status == NodeStatus::FingerCountDiffers || status == NodeStatus::HardwareAddressDiffers;
}

bool CanSyncList(const State& state) {
    return state.superManager && OneTerminal(state) &&
           ui::ConditionOf(state.terminals.front()) == ui::NodeCondition::OutOfStep;
}

bool CanSyncDatabase(const State& state) {
    return OneLiveTerminal(state) && state.screens.synchronizeNode;
}
bool CanSyncAllData(const State& state) {
    return state.superManager && CanSyncDatabase(state);
}

bool CanCompareUsers(const State& state) {
    return state.superManager && OneTerminal(state) && IsConnected(state.terminals.front());
}

bool CanDropTerminal(const State& state) {
    return state.superManager && !state.terminals.empty();
}
bool CanOpenDoor(const State& state) {
    return GateControl(state) && OneLiveTerminal(state);
}
bool SomeUsers(const State& state) {
    return state.view == ViewId::Users && state.selected > 0;
}
bool CanExportUserNodes(const State& state) {
    return GateControl(state) && state.screens.exportUserNodes;
}
bool CanEditSettings(const State& state) {
    return static_cast<bool>(state.screens.settings);
}

template <Command command>
bool HasDialog(const State& state) {
    return state.screens.dialogs.contains(command);
}

template <bool (CEdition::*has)() const>
bool InEdition(const State& state) {
    return (state.context.edition.*has)();
}

bool HasOwnLogFormat(const State& state) {
    return state.context.edition.ExportsDaybook() || state.context.edition.ExportsAttendanceData();
}

bool HasDoorControl(const State& state) {
    return !state.context.edition.ExportsUsersByTerminal();
}

bool CanRunSyncDialog(const State& state) {
    return CanSyncList(state) && HasDialog<Command::SyncList>(state);
}

using enum Command;

constexpr CommandSpec kCommands[] = {
    {.command = Search,
     .text = QT_TRANSLATE_NOOP("QObject", "S&earch..."),
     .icon = "edit-find",
     .enabled = CanSearch,
     .handler = OnSearch,
     .key = "Ctrl+F"},
    {.command = Enroll,
     .text = QT_TRANSLATE_NOOP("QObject", "E&nroll..."),
     .icon = "list-add",
     .enabled = CanEnroll,
     .handler = OnEnroll,
     .key = "Ctrl+N"},
    {.command = Delete,
     .text = QT_TRANSLATE_NOOP("QObject", "&Delete"),
     .icon = "edit-delete",
     .enabled = CanDelete,
     .handler = OnDelete},
    {.command = Properties,
     .text = QT_TRANSLATE_NOOP("QObject", "P&roperties..."),
     .icon = "document-properties",
     .enabled = CanShowProperties,
     .handler = OnProperties},
    {.command = Refresh,
     .text = QT_TRANSLATE_NOOP("QObject", "&Refresh"),
     .icon = "view-refresh",
     .enabled = ListReady,
     .handler = OnRefresh,
     .key = "F5"},
    {.command = ExportExcel,
     .text = QT_TRANSLATE_NOOP("QObject", "Export E&xcel"),
     .icon = "document-export",
     .enabled = CanExport,
     .handler = OnExportExcel},
    {.command = ExportOem,
     .text = QT_TRANSLATE_NOOP("QObject", "Export &Daybook"),
     .icon = "document-save-as",
     .enabled = CanExportLoginLog,
     .handler = OnExportOem,
     .shown = HasOwnLogFormat},

    {.command = ViewUsers, .text = QT_TRANSLATE_NOOP("QObject", "&User Management"), .view = ViewId::Users},
    {.command = ViewGroups, .text = QT_TRANSLATE_NOOP("QObject", "&Group Management"), .view = ViewId::Groups},
    {.command = ViewTerminals, .text = QT_TRANSLATE_NOOP("QObject", "&Terminal Management"), .view = ViewId::Terminals},
    {.command = ViewAuthLog, .text = QT_TRANSLATE_NOOP("QObject", "Authentication &Log"), .view = ViewId::LoginLog},
    {.command = ViewSysLog, .text = QT_TRANSLATE_NOOP("QObject", "&System Log"), .view = ViewId::SystemLog},
    {.command = ViewPrivileges,
     .text = QT_TRANSLATE_NOOP("QObject", "&Privilege Management"),
     .shown = SuperManager,
     .view = ViewId::Privileges},
    {.command = Reconnect,
     .text = QT_TRANSLATE_NOOP("QObject", "Rec&onnect"),
     .icon = "network-connect",
     .enabled = Always,
     .handler = OnReconnect},
    {.command = Close,
     .text = QT_TRANSLATE_NOOP("QObject", "&Close"),
     .icon = "application-exit",
     .enabled = Always,
     .handler = OnCloseFrame,
     .key = "Ctrl+Q"},
    {.command = About,
     .text = QT_TRANSLATE_NOOP("QObject", "&Version"),
     .icon = "help-about",
     .enabled = Always,
     .handler = OnAppAbout},

    {.command = NodeOption,
     .text = QT_TRANSLATE_NOOP("QObject", "Terminal &Options..."),
     .icon = "configure",
     .enabled = LoggedIn},
    {.command = NodeDevice,
     .text = QT_TRANSLATE_NOOP("QObject", "Finger&print Settings..."),
     .icon = "fingerprint",
     .enabled = LoggedIn},
    {.command = NodeTime,
     .text = QT_TRANSLATE_NOOP("QObject", "&Time Settings..."),
     .icon = "clock",
     .enabled = LoggedIn},
    {.command = NodeLogo,
     .text = QT_TRANSLATE_NOOP("QObject", "Download &Logo..."),
     .icon = "insert-image",
     .enabled = LoggedIn},
    {.command = NodeFirmware,
     .text = QT_TRANSLATE_NOOP("QObject", "Update &Firmware..."),
     .icon = "download",
     .enabled = LoggedIn},
    {.command = TAMenu,
     .text = QT_TRANSLATE_NOOP("QObject", "T/A Menu Edit"),
     .icon = "document-edit",
     .enabled = Always,
     .shown = InEdition<&CEdition::HasAttendanceMenus>},
    {.command = TimezoneUpdate,
     .text = QT_TRANSLATE_NOOP("QObject", "Update Time&zone..."),
     .icon = "view-calendar-week",
     .enabled = Always,
     .shown = HasDialog<TimezoneUpdate>},
    {.command = DoorControl,
     .text = QT_TRANSLATE_NOOP("QObject", "Door control"),
     .icon = "object-unlocked",
     .enabled = GateControl,
     .shown = HasDoorControl},

    {.command = SyncList,
     .text = QT_TRANSLATE_NOOP("QObject", "Run &Synchronize"),
     .icon = "folder-sync",
     .enabled = CanRunSyncDialog,
     .handler = OnSyncList,
     .right = Right::Edit},
    {.command = SyncAllData,
     .text = QT_TRANSLATE_NOOP("QObject", "Synchronize &All Data"),
     .icon = "folder-sync",
     .enabled = CanSyncAllData,
     .handler = OnSyncAllData,
     .right = Right::Edit},
    {.command = NodeSyncAll,
     .text = QT_TRANSLATE_NOOP("QObject", "Synchronize D&atabase"),
     .icon = "folder-sync",
     .enabled = CanSyncDatabase,
     .handler = OnNodeSyncAll},
    {.command = UserListCompare,
     .text = QT_TRANSLATE_NOOP("QObject", "&Compare User Lists..."),
     .icon = "view-split-left-right",
     .enabled = CanCompareUsers,
     .shown = HasDialog<UserListCompare>},
    {.command = NodeReconnect,
     .text = QT_TRANSLATE_NOOP("QObject", "Re&connect Terminal"),
     .icon = "network-connect",
     .enabled = CanDropTerminal,
     .handler = OnNodeReconnect},
    {.command = OpenDoor,
     .text = QT_TRANSLATE_NOOP("QObject", "Open &Door Temporarily"),
     .icon = "object-unlocked",
     .enabled = CanOpenDoor,
     .handler = OnOpenDoor},
    {.command = NodeUserTimezone,
     .text = QT_TRANSLATE_NOOP("QObject", "Setting of the user time &Zone code"),
     .icon = "clock",
     .enabled = Always},
    {.command = RegisterUser,
     .text = QT_TRANSLATE_NOOP("QObject", "&User Registration"),
     .icon = "list-add-user",
     .enabled = Always},

    {.command = ResetApbStatus,
     .text = QT_TRANSLATE_NOOP("QObject", "&Change Anti Pass Back Status"),
     .icon = "edit-undo",
     .enabled = SomeUsers,
     .handler = OnResetApbStatus},
    {.command = UserTimezone,
     .text = QT_TRANSLATE_NOOP("QObject", "Setting of the user time &Zone code"),
     .icon = "clock",
     .enabled = Always},

    {.command = Monitoring,
     .text = QT_TRANSLATE_NOOP("QObject", "&Monitoring..."),
     .icon = "view-visible",
     .enabled = LoggedIn,
     .handler = OnMonitoring},
    {.command = Settings,
     .text = QT_TRANSLATE_NOOP("QObject", "&Settings..."),
     .icon = "configure",
     .enabled = CanEditSettings,
     .handler = OnSettings},
    {.command = ApbSetting,
     .text = QT_TRANSLATE_NOOP("QObject", "&Anti Pass Back Setting"),
     .icon = "exchange-positions",
     .enabled = SuperManager},
    {.command = MessageSetting,
     .text = QT_TRANSLATE_NOOP("QObject", "&Default Message Settings"),
     .icon = "mail-message",
     .enabled = Always,
     .shown = InEdition<&CEdition::HasTerminalMessages>},
    {.command = TimezoneSetting,
     .text = QT_TRANSLATE_NOOP("QObject", "Timezone Setting"),
     .icon = "view-calendar-week",
     .enabled = Always},
    {.command = ExportUserNodes,
     .text = QT_TRANSLATE_NOOP("QObject", "User / Terminal List Information "),
     .icon = "document-export",
     .enabled = CanExportUserNodes,
     .handler = OnUserNodeExport,
     .shown = InEdition<&CEdition::ExportsUsersByTerminal>},
};

}  // namespace

CommandState CommandState::Take(const Context& context, const Screens& screens) {
    CommandState state{.context = context,
                       .screens = screens,
                       .loggedIn = context.session.IsLoggedIn(),
                       .superManager = context.session.IsSuperManager(),
                       .view = context.views.CurrentId()};
    CView* const view = context.views.Current();
    if (!view) return state;

    state.operations = view->Operations();
    state.idle = !view->IsBusy();
    // By ranges: this runs for every row that a job removes from a selection of thousands.
    for (const QItemSelectionRange& range : view->List().selectionModel()->selection()) {
        if (range.left() == 0) state.selected += range.height();
    }
    if (state.view == ViewId::Terminals) {
        for (const int row : view->List().SelectedRows()) {
            state.terminals.push_back(context.views.Terminals()->At(row).state);
        }
    }
    return state;
}

std::span<const CommandSpec> CommandTable() {
    return kCommands;
}

}  // namespace gk::console
