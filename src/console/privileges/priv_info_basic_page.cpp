#include "console/privileges/priv_info_basic_page.h"

#include <QVBoxLayout>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

bool SameRights(const GKDB_PRIVINFO& one, const GKDB_PRIVINFO& other) {
    return one.privname == other.privname && one.user_function == other.user_function &&
           one.group_function == other.group_function && one.node_function == other.node_function &&
           one.log_function == other.log_function;
}

}  // namespace

CPrivInfoBasicPage::CPrivInfoBasicPage(const Context& context, std::int32_t privilege)
    : CPropPage(tr("Basic Information"),
                tr("This page shows poweruser privilege settings.\nYou can change the privilege.")),
      m_context(context),
      m_privilege(privilege),
      m_form(new CPrivilegeForm(RightsRules::PrivilegeSheet)) {
    (new QVBoxLayout(this))->addWidget(m_form);
    connect(m_form, &CPrivilegeForm::Edited, this, [this] {
        if (HasChanges()) {
            emit Changed();
        } else {
            emit Unchanged();
        }
    });
}

bool CPrivInfoBasicPage::HasChanges() const {
    return !SameRights(Current(), m_loaded);
}

bool CPrivInfoBasicPage::Load() {
    const auto server = m_context.session.Portiva().get_PrivInfo();
    if (const ResultCode code = server->GetPrivInfo(m_privilege); code != kOk) {
        m_context.errors.ShowNodeError(
            tr("Failed to retrieve privilege information. (privilege ID: %1)").arg(m_privilege), m_privilege, code);
        return false;
    }
    GKDB_PRIVINFO stored{.privid = m_privilege,
                         .system_function = server->get_System_Function(),
                         .user_function = server->get_User_Function(),
                         .group_function = server->get_Group_Function(),
                         .node_function = server->get_Node_Function(),
                         .log_function = server->get_Log_Function()};
    stored.privname = server->get_PrivName();
    m_storedSystem = stored.system_function;
    m_form->Show(stored);
    // Bits that no box stands for do not count as changes: the update clears them.
    m_loaded = Current();
    return true;
}

bool CPrivInfoBasicPage::Save() {
    if (!HasChanges()) return true;

    const GKDB_PRIVINFO changed = Current();
    const auto server = m_context.session.Portiva().get_PrivInfo();
    server->put_PrivID(m_privilege);
    server->put_PrivName(changed.privname.View());
    server->put_System_Function(m_storedSystem);
    server->put_User_Function(changed.user_function);
    server->put_Group_Function(changed.group_function);
    server->put_Node_Function(changed.node_function);
    server->put_Log_Function(changed.log_function);
    if (const ResultCode code = server->UpdatePrivInfo(); code != kOk) {
        m_context.errors.ShowNodeError(
            tr("Failed to update privilege information. (privilege ID: %1)").arg(m_privilege), m_privilege, code);
        return false;
    }
    m_loaded = changed;
    emit Saved();
    return true;
}

GKDB_PRIVINFO CPrivInfoBasicPage::Current() const {
    GKDB_PRIVINFO privilege;
    m_form->StoreIn(privilege);
    return privilege;
}

}  // namespace gk::console
