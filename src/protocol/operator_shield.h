#pragma once

#include "protocol/privilege_records.h"
#include "protocol/result_codes.h"
#include "protocol/user_records.h"

// No operator can raise himself. Whoever knows or sets an operator's password or fingerprints can log in as him, so
// they are for that operator and for privilege 1 alone.

namespace gk::inline protocol {

/// The operator who reads or changes a user.
struct UserEditor {
    bool isManager = false;
    bool isThatUser = false;

    /// Whether he must neither see nor change the user's password and fingerprints.
    bool IsShieldedFrom(const GKDB_USERINFO& user) const {
        return IsOperatorPrivilege(user.privilege) && !isManager && !isThatUser;
    }

    /// Whether he may turn `stored`, which is empty for a new user, into `wanted`. The empty password that he was shown
    /// in place of a shielded one becomes the stored one again.
    ResultCode ReviewChange(const GKDB_USERINFO& stored, GKDB_USERINFO& wanted) const {
        if (isManager) return kOk;
        const bool shielded = IsShieldedFrom(stored);
        if (wanted.privilege != stored.privilege && (shielded || IsOperatorPrivilege(wanted.privilege))) {
            return GKSERVER_ERROR_USERNOTADMIN;
        }
        if (!shielded) return kOk;

        // The stored password is refused like any other: an answer that depended on it would give it away.
        if (!wanted.password.Empty()) return GKSERVER_ERROR_USERNOTADMIN;
        wanted.password = stored.password;
        return kOk;
    }
};

}  // namespace gk::inline protocol
