#include "console/privileges/priv_info_view.h"

#include "console/exports/list_export.h"
#include "console/privileges/delete_privileges.h"
#include "console/privileges/priv_info_sheet.h"
#include "console/privileges/priv_wizard.h"
#include "protocol/access_rights.h"

namespace gk::console {
namespace {

ui::TableLayout<PrivilegeEntry> Columns() {
    const QIcon icon = QIcon::fromTheme("lock");
    return {.id = &PrivilegeEntry::id,
            .columns = {{.title = QObject::tr("Privilege ID"),
                         .width = 100,
                         .number = &PrivilegeEntry::id,
                         .icon = [icon](const PrivilegeEntry&) { return icon; }},
                        {.title = QObject::tr("Privilege Name"), .width = 120, .text = &PrivilegeEntry::name}}};
}

/// The built-in privileges have no properties of their own.
bool IsUserDefined(const QVariant& id) {
    return id.toInt() > kGuestPrivilege;
}

QString NotUserDefined() {
    return QObject::tr("This ID is not Power User ID.\nSelect power user ID.");
}

}  // namespace

CPrivInfoView::CPrivInfoView(const Context& context) : CListView(context, ViewId::Privileges, Columns()) {}

ViewOperations CPrivInfoView::Operations() {
    return {.enroll = [this] { Enroll(); },
            .remove = [this](const QVariantList& ids) { Delete(ids); },
            .properties = [this](const QVariant& id) { ShowProperties(id.toInt()); },
            .exportList =
                [this](const ExportRequest& request) {
                    ExportList(m_context, ListExport::Privileges, {Model()}, request.path, window());
                }};
}

void CPrivInfoView::Load() {
    m_context.session.LoadPrivilegeList();
    const std::vector<PrivilegeEntry>& privileges = m_context.session.Privileges();
    Model().Assign({privileges.begin(), privileges.end()});
    List().SortColumn(0);
}

std::vector<MenuItem> CPrivInfoView::SelectionMenu() {
    if (IsUserDefined(MarkedId())) return CListView::SelectionMenu();
    m_context.messages.Warn(NotUserDefined());
    return {};
}

void CPrivInfoView::Enroll() {
    CPrivWizard wizard(m_context, window());
    connect(&wizard, &CPrivWizard::PrivilegeRegistered, this, [this](std::int32_t privilege) {
        Refresh();
        List().SelectId(privilege);
    });
    wizard.exec();
}

void CPrivInfoView::ShowProperties(std::int32_t privilege) {
    if (!IsUserDefined(privilege)) {
        m_context.messages.Warn(NotUserDefined());
        return;
    }
    CPrivInfoSheet sheet(m_context, privilege, window());
    connect(&sheet, &CPrivInfoSheet::PrivilegeSaved, this, [this, privilege] {
        Refresh();
        List().SelectId(privilege);
    });
    sheet.exec();
}

void CPrivInfoView::Delete(const QVariantList& ids) {
    RunDeletion(DeletePrivileges(m_context, ids, [this](std::int32_t privilege) { Model().Remove(privilege); }));
}

}  // namespace gk::console
