#include "console/shared/user_columns.h"

#include "console/shell/dates.h"
#include "console/shell/display_texts.h"
#include "protocol/privilege_records.h"
#include "ui/icons.h"

namespace gk::console {
namespace {

QIcon UserIcon(const UserRow& user, UserPicture picture, const CClock& clock) {
    if (picture == UserPicture::PrivilegeOrExpiry && IsBeforeNow(user.expireDate, clock)) {
        return ui::OwnIcon("user-expired");
    }
    switch (user.privilege) {
        case kAdminPrivilege: return ui::OwnIcon("user-manager");
        case kUserPrivilege: return ui::OwnIcon("user");
        case kGuestPrivilege: return ui::OwnIcon("user-visitor");
        default: return ui::OwnIcon("user-operator");
    }
}

}  // namespace

ui::Column<UserRow> UserIdColumn(const Context& context, UserPicture picture) {
    return {.title = QObject::tr("User ID"),
            .width = 130,
            .text = [&context](const UserRow& user) { return ShownUserId(user.id, context.edition); },
            .icon = [&context, picture](const UserRow& user) { return UserIcon(user, picture, context.clock); }};
}

ui::Column<UserRow> UserNameColumn() {
    return {.title = QObject::tr("User Name"), .width = 170, .text = &UserRow::name};
}

}  // namespace gk::console
