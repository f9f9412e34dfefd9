#include "console/sync/sync_screens.h"

#include "console/shared/batch_job_dlg.h"
#include "console/sync/sync_dlg.h"
#include "console/sync/sync_node_job.h"
#include "console/sync/user_list_compare_dlg.h"

namespace gk::console {

void AddSyncScreens(Screens& screens) {
    screens.dialogs[Command::UserListCompare] = [](const Invocation& call) {
        CUserListCompareDlg(call.context, call.marked.toInt(), &call.window).Run();
    };
    screens.dialogs[Command::SyncList] = [](const Invocation& call) {
        CSyncDlg(call.context, call.marked.toInt(), &call.window).Run();
    };
    screens.synchronizeNode = [](const Invocation& call, NodeId node) {
        CBatchJobDlg::Run(call.context, SynchronizeNodeJob(call.context, node), &call.window);
    };
}

}  // namespace gk::console
