#include "console/users/user_record.h"

#include "ui/text.h"

namespace gk::console {

UserRecord UserRecord::From(const sdk::CUserInfo& user) {
    return {.id = ui::ToQString(user.get_UserID()),
            .name = ui::ToQString(user.get_UserName()),
            .groupId = user.get_GroupID(),
            .privilege = user.get_Privilege(),
            .timezoneCode = user.get_TimezoneCode(),
            .department = ui::ToQString(user.get_Department()),
            .employeeNo = ui::ToQString(user.get_EmployeeNo()),
            .description = ui::ToQString(user.get_Description()),
            .registerDate = user.get_RegistDate(),
            .expireDate = user.get_ExpireDate(),
            .authType = user.get_AuthType(),
            .password = ui::ToQString(user.get_Password()),
            .card = static_cast<std::uint32_t>(user.get_RFCardID())};
}

void UserRecord::StoreIn(sdk::CUserInfo& user) const {
    user.put_UserID(id.toStdString());
    user.put_UserName(name.toStdString());
    user.put_GroupID(groupId);
    user.put_Privilege(privilege);
    user.put_TimezoneCode(timezoneCode);
    user.put_Department(department.toStdString());
    user.put_EmployeeNo(employeeNo.toStdString());
    user.put_Description(description.toStdString());
    user.put_RegistDate(registerDate);
    user.put_ExpireDate(expireDate);
    user.put_AuthType(authType);
    user.put_Password(password.toStdString());
    user.put_RFCardID(static_cast<std::int32_t>(card));
}

void UserRecord::StoreIn(UserRow& row) const {
    row.id = id;
    row.name = name;
    row.groupId = groupId;
    row.privilege = privilege;
    row.registerDate = registerDate;
    row.expireDate = expireDate;
}

}  // namespace gk::console
