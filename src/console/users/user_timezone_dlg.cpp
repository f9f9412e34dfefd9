#include "console/users/user_timezone_dlg.h"

#include "console/shared/link_timezone_editor.h"
#include "console/shell/display_texts.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/users/user_record.h"

namespace gk::console {
namespace {

/// `ownCode` is the user's own code, which a link on "Default(0)" sends with the default flag.
BatchJob UpdateUserNodeTimezones(const Context& context, const QString& userId, std::int32_t ownCode,
                                 const std::vector<NodeRow>& rows) {
    const QString status = QObject::tr("Setting of the user Timezone (User  ID: %s)");
    BatchPhase phase{
        .call =
            [users = context.session.Portiva().get_UserInfo(), ownCode](const BatchItem& item, bool) {
                const bool useDefault = item.value == 0;
                return BatchReply{.code = users->UpdateUserTimezoneCode(item.node, item.user.toStdString(),
                                                                        useDefault ? ownCode : item.value, useDefault)};
            },
        .status = status,
        .policy = {.onlyCounts = true, .lone = LoneFailure::GoesOn}};
    for (const NodeRow& row : rows) {
        phase.items.push_back({.user = userId, .node = row.id, .value = row.timezoneCode});
    }
    // The user's line stands at the end as well.
    return {.phases = {std::move(phase)},
            .result = QString(status).replace("%s", ShownUserId(userId, context.edition))};
}

}  // namespace

void RunUserTimezoneDlg(const Context& context, const QString& userId, QWidget* parent) {
    std::int32_t ownCode = 0;
    if (!userId.isEmpty()) {
        const auto user = context.session.Portiva().get_UserInfo();
        if (const ResultCode code = user->GetUserInfo(userId.toStdString()); code != kOk) {
            context.errors.ShowUserError(QObject::tr("Failed to retrieve user information. (User ID: %1)")
                                             .arg(ShownUserId(userId, context.edition)),
                                         code);
            return;
        }
        const UserRecord record = UserRecord::From(*user);
        if (context.clock.LocalNow().StartOfDay() < record.registerDate) {
            context.messages.Warn(QObject::tr(" You can't modify the user timezone code of the reserved user."));
            return;
        }
        ownCode = record.timezoneCode;
    }

    LinkTimezoneSetup<NodeRow> setup{
        .title = QObject::tr("Setting of the user Timezone (User  ID: %1)").arg(ShownUserId(userId, context.edition)),
        .caption = QObject::tr("Terminal list"),
        .layout = NodeColumns(NodeLayout::Listed),
        .code = &NodeRow::timezoneCode,
        .load = [&context, userId]() -> std::optional<std::vector<NodeRow>> {
            if (userId.isEmpty()) return std::vector<NodeRow>();
            return LoadNodeList(
                context, NodeLayout::UserTimezone,
                {.query = {
                     .listType = NodeListType::LinksWithTimezone, .search = NodeSearch::User, .keyword = userId}});
        },
        .job =
            [&context, userId, ownCode](const std::vector<NodeRow>& rows) {
                return UpdateUserNodeTimezones(context, userId, ownCode, rows);
            }};
    CLinkTimezoneEditor<NodeRow>(context, std::move(setup), parent).exec();
}

}  // namespace gk::console
