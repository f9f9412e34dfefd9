#include "console/timezones/node_user_timezones.h"

#include "console/shared/link_timezone_editor.h"
#include "console/shared/user_columns.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

BatchJob NodeUserTimezonesJob(const Context& context, NodeId node, const std::vector<UserRow>& links) {
    BatchPhase phase{.status = QObject::tr("Setting of the user Timezone (User  ID: %s)"),
                     .policy = {.onlyCounts = true}};
    for (const UserRow& link : links) {
        phase.items.push_back({.user = link.id, .node = node, .value = link.timezoneCode});
    }
    phase.call = [users = context.session.Portiva().get_UserInfo()](const BatchItem& item, bool) {
        const std::string user = item.user.toStdString();
        const bool ownDefault = item.value == 0;
        std::int32_t code = item.value;
        if (ownDefault) {
            // A user who has gone meanwhile has no default to send.
            if (const ResultCode read = users->GetUserInfo(user); read != kOk) return BatchReply{.code = read};
            code = users->get_TimezoneCode();
        }
        return BatchReply{.code = users->UpdateUserTimezoneCode(item.node, user, code, ownDefault)};
    };
    return {.phases = {std::move(phase)}};
}

void RunNodeUserTimezoneDlg(const Context& context, NodeId node, QWidget* parent) {
    const UserListQuery query{.search = UserSearch::Node,
                              .keyword = QString::number(node),
                              .listType = UserListType::LinksWithTimezone,
                              .withoutReserved = true};
    LinkTimezoneSetup<UserRow> setup{
        .title = QObject::tr("Setting of the user Timezone (Terminal  ID: %1)").arg(node),
        .caption = QObject::tr("User list"),
        .layout = {.id = &UserRow::id, .columns = {UserIdColumn(context), UserNameColumn()}},
        .code = &UserRow::timezoneCode,
        .load = [&context, query] { return CUserListLoader(context).Start(query); },
        .job = [&context,
                node](const std::vector<UserRow>& links) { return NodeUserTimezonesJob(context, node, links); }};
    CLinkTimezoneEditor<UserRow>(context, std::move(setup), parent).exec();
}

}  // namespace gk::console
