#pragma once

#include "console/shell/frame/command.h"

// What the commands do. Each relies on its enabling rule in the command table.

namespace gk::console {

// On the view that is on show
void OnSearch(const Invocation& call);
void OnEnroll(const Invocation& call);
void OnDelete(const Invocation& call);
void OnProperties(const Invocation& call);
void OnRefresh(const Invocation& call);
void OnResetApbStatus(const Invocation& call);

// On the selected terminal
void OnSyncList(const Invocation& call);
void OnSyncAllData(const Invocation& call);
void OnNodeSyncAll(const Invocation& call);
void OnNodeReconnect(const Invocation& call);
void OnOpenDoor(const Invocation& call);

// Exports
void OnExportExcel(const Invocation& call);
void OnExportOem(const Invocation& call);
void OnUserNodeExport(const Invocation& call);

// The program
void OnMonitoring(const Invocation& call);
void OnSettings(const Invocation& call);
void OnReconnect(const Invocation& call);
void OnCloseFrame(const Invocation& call);
void OnAppAbout(const Invocation& call);

}  // namespace gk::console
