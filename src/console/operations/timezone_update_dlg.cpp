#include "console/operations/timezone_update_dlg.h"

#include "console/shell/frame/views.h"
#include "console/shell/session/timezone_cache.h"

namespace gk::console {

CTimezoneUpdateDlg::CTimezoneUpdateDlg(const Context& context, QWidget* parent)
    : COperationDlg(context,
                    {.title = tr("Timezone Update"),
                     .runner = {.layout = NodeLayout::TimezoneUpdate,
                                .initializeLayout = NodeLayout::Operation,
                                .failureText = CNodeRunner::FailTextWithCode}},
                    parent) {
    SetOperation([this](NodeId node) { return Update(node); });
}

ResultCode CTimezoneUpdateDlg::Update(NodeId node) {
    // The server sends the set and minute table that it has stored; the console's working copy stays as it is.
    const ResultCode code = m_context.timezones.SaveTimezones(node);
    if (CView* const view = m_context.views.Find(ViewId::Terminals)) view->ReloadRow(node);
    return code;
}

}  // namespace gk::console
