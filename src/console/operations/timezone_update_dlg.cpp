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

bool CTimezoneUpdateDlg::BeforeRun() {
    // The minute table goes out from the console's copy, so the copy is made the server's first: unsaved edits of
    // another screen are never sent to terminals.
    return m_context.timezones.LoadTimezones() == kOk;
}

ResultCode CTimezoneUpdateDlg::Update(NodeId node) {
    const ResultCode code = m_context.timezones.SaveTimezones(node);
    if (CView* const view = m_context.views.Find(ViewId::Terminals)) view->ReloadRow(node);
    return code;
}

}  // namespace gk::console
