#include "console/terminals/stored_user_rules.h"

#include <algorithm>

#include "console/shared/link_jobs.h"
#include "console/shell/dates.h"
#include "console/shell/session/server_session.h"
#include "console/terminals/node_wizard_user_pages.h"

namespace gk::console {

std::optional<std::vector<UserRow>> LoadLinkCandidates(const Context& context, bool takesFingerprints,
                                                       QSet<QString> excluded) {
    UserListQuery query{.privilege = UserScopeOf(context), .excluded = std::move(excluded)};
    if (context.session.IsSuperManager()) {
        query.search = takesFingerprints ? UserSearch::All : UserSearch::NotFingerprintOnly;
    } else {
        query.search = takesFingerprints ? UserSearch::ScopeMembers : UserSearch::InScopeNotFingerprintOnly;
    }
    auto users = CUserListLoader(context).Start(query);
    if (!users) return users;
    std::erase_if(*users, [&](const UserRow& user) { return IsBeforeNow(user.expireDate, context.clock); });
    for (UserRow& user : *users) {
        user.reserved = IsReserved(user, context.clock);
        user.master = false;
    }
    return users;
}

bool CheckStoredCapacity(const Context& context, CTerminalModel model, std::size_t count) {
    const int capacity = model.Capacity(std::max(context.session.FingerCount(), 1));
    const auto excess = static_cast<std::ptrdiff_t>(count) - capacity;
    if (excess <= 0) return true;
    context.messages.Warn(
        QObject::tr("You can't add selected users.\n\nThis terminal limit of %1 users.\nThe selection exceeded by %2 "
                    "users.")
            .arg(capacity)
            .arg(excess));
    return false;
}

bool CheckStoredMasters(const Context& context, const std::vector<UserRow>& stored) {
    for (const UserRow& user : stored) {
        if (user.master && !CheckMayBeMaster(context, user.privilege, user.reserved)) return false;
    }
    if (stored.empty() || std::ranges::any_of(stored, &UserRow::master)) return true;
    context.messages.Warn(QObject::tr("At least 1 user must be a master in each terminal (Recommend)."));
    return false;
}

}  // namespace gk::console
