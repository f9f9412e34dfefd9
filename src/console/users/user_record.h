#pragma once

#include <cstdint>

#include <QString>

#include "console/shell/lists/user_list_loader.h"
#include "sdk/user_info.h"

namespace gk::console {

/// A user as the console edits him, without his fingerprints.
struct UserRecord {
    QString id;
    QString name;
    std::int32_t groupId = 0;
    std::int32_t privilege = 0;
    std::int32_t timezoneCode = 0;
    QString department;
    QString employeeNo;
    QString description;
    OleDate registerDate;
    OleDate expireDate;
    AuthType authType = AuthType::None;
    QString password;
    std::uint32_t card = 0;

    /// From and to the current record of a user object.
    static UserRecord From(const sdk::CUserInfo& user);
    void StoreIn(sdk::CUserInfo& user) const;
    /// Writes what a list shows of him. The row's anti-passback status stays.
    void StoreIn(UserRow& row) const;

    bool operator==(const UserRecord&) const = default;
};

/// Whether a user of this type could be let in by a terminal that has no sensor.
inline bool HasOtherFactor(AuthType type) {
    return WithoutFingerprint(type).has_value();
}

}  // namespace gk::console
