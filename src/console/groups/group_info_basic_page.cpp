#include "console/groups/group_info_basic_page.h"

#include <QVBoxLayout>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

CGroupInfoBasicPage::CGroupInfoBasicPage(const Context& context, std::int32_t group)
    : CPropPage(tr("Basic Information"),
                tr("This page shows group information enrolled in server.\nYou can change group information.")),
      m_context(context),
      m_group(group),
      m_form(new CGroupForm) {
    (new QVBoxLayout(this))->addWidget(m_form);
    connect(m_form, &CGroupForm::Edited, this, [this] {
        m_modified = true;
        emit Changed();
    });
}

bool CGroupInfoBasicPage::Load() {
    const auto server = m_context.session.Portiva().get_GroupInfo();
    if (const ResultCode code = server->GetGroupInfo(m_group); code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to retrieve group information. (Group ID: %1)").arg(m_group), m_group,
                                       code);
        return false;
    }
    m_form->Show(m_group, QString::fromStdString(server->get_GroupName()),
                 QString::fromStdString(server->get_Description()));
    return true;
}

bool CGroupInfoBasicPage::Save() {
    if (!m_modified) return true;

    const auto server = m_context.session.Portiva().get_GroupInfo();
    server->put_GroupID(m_group);
    server->put_GroupName(m_form->Name().toStdString());
    server->put_Description(m_form->Description().toStdString());
    if (const ResultCode code = server->UpdateGroupInfo(m_group); code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to update group information. (Group ID: %1)").arg(m_group), m_group,
                                       code);
        return false;
    }
    m_modified = false;
    emit Saved({.id = m_group, .name = m_form->Name(), .description = m_form->Description()});
    return true;
}

}  // namespace gk::console
