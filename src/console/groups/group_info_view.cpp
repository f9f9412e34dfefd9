#include "console/groups/group_info_view.h"

#include "console/exports/list_export.h"
#include "console/groups/delete_groups.h"
#include "console/groups/group_info_sheet.h"
#include "console/groups/group_wizard.h"
#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/rights.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

ui::TableLayout<GroupRow> Columns() {
    const QIcon icon = QIcon::fromTheme("system-users");
    return {.id = &GroupRow::id,
            .columns = {{.title = QObject::tr("Group ID"),
                         .width = 100,
                         .number = &GroupRow::id,
                         .icon = [icon](const GroupRow&) { return icon; }},
                        {.title = QObject::tr("Group Name"), .width = 150, .text = &GroupRow::name},
                        {.title = QObject::tr("Description"), .width = 300, .text = &GroupRow::description}}};
}

}  // namespace

CGroupInfoView::CGroupInfoView(const Context& context) : CListView(context, ViewId::Groups, Columns()) {}

ViewOperations CGroupInfoView::Operations() {
    return {.enroll = [this] { Enroll(); },
            .remove = [this](const QVariantList& ids) { Delete(ids); },
            .properties = [this](const QVariant& id) { ShowProperties(id.toInt()); },
            .exportList =
                [this](const ExportRequest& request) {
                    ExportList(m_context, ListExport::Groups, {Model()}, request.path, window());
                }};
}

void CGroupInfoView::Load() {
    // A refusal leaves the rows as they were.
    if (!CheckPrivilege(m_context, Area::Group, Right::View)) return;
    const auto groups = m_context.session.Portiva().get_GroupInfo();
    auto rows = FetchRows(m_context.errors, *groups, &sdk::CGroupInfo::get_GroupCount, &sdk::CGroupInfo::GetGroupList,
                          [](const sdk::CGroupList& group) {
                              return GroupRow{.id = group.get_GroupID(),
                                              .name = QString::fromStdString(group.get_GroupName()),
                                              .description = QString::fromStdString(group.get_Description())};
                          });
    Model().Assign(std::move(rows).value_or(std::vector<GroupRow>()));
    List().SortColumn(0);
}

void CGroupInfoView::Enroll() {
    CGroupWizard wizard(m_context, window());
    connect(&wizard, &CGroupWizard::GroupRegistered, this, &CGroupInfoView::ShowGroup);
    wizard.exec();
}

void CGroupInfoView::ShowProperties(std::int32_t group) {
    CGroupInfoSheet sheet(m_context, group, window());
    connect(&sheet, &CGroupInfoSheet::GroupSaved, this, &CGroupInfoView::ShowGroup);
    sheet.exec();
}

void CGroupInfoView::Delete(const QVariantList& ids) {
    RunDeletion(DeleteGroups(m_context, ids, [this](std::int32_t group) { Model().Remove(group); }));
}

void CGroupInfoView::ShowGroup(const GroupRow& group) {
    // A new group comes last, where the operator sees it arrive; a changed one keeps its place.
    if (const int place = Model().FindRow(group.id); place >= 0) {
        Model().Replace(place, group);
    } else {
        Model().Append({group});
    }
    List().SelectId(group.id);
}

}  // namespace gk::console
