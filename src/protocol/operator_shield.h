#pragma once

#include "protocol/privilege_records.h"
#include "protocol/result_codes.h"
#include "protocol/user_records.h"

// No operator can raise himself. Whoever knows or sets an operator's password or fingerprints can log in as him, and
// whoever knows or sets his card and auth type passes every door that he may pass, so they are for that operator and
// for privilege 1 alone.

namespace gk::inline protocol {

/// The operator who reads or changes a user.
struct UserEditor {
    bool isManager = false;
    bool isThatUser = false;

    /// Whether he must neither see nor change the user's password, card and fingerprints, nor change his auth type.
    bool IsShieldedFrom(const GKDB_USERINFO& user) const {
        return IsOperatorPrivilege(user.privilege) && !isManager && !isThatUser;
    }

    /// Blanks what he must not see of the user. The fingerprints travel apart, and their readers leave them out.
    void Conceal(GKDB_USERINFO& user) const {
        if (!IsShieldedFrom(user)) return;
        user.password = "";
        user.rfid = 0;
    }

    /// Whether he may turn `stored`, which is empty for a new user, into `wanted`. The empty password and card that he
    /// was shown in place of shielded ones become the stored ones again.
    ResultCode ReviewChange(const GKDB_USERINFO& stored, GKDB_USERINFO& wanted) const {
        if (isManager) return kOk;
        const bool shielded = IsShieldedFrom(stored);
        if (wanted.privilege != stored.privilege && (shielded || IsOperatorPrivilege(wanted.privilege))) {
            return GKSERVER_ERROR_USERNOTADMIN;
        }
        if (!shielded) return kOk;

        // The stored password and card are refused like any others: an answer that depended on them would give them
        // away. The auth type is shown as it is, so any other is a change.
        if (!wanted.password.Empty() || wanted.rfid != 0 || wanted.authtype != stored.authtype) {
            return GKSERVER_ERROR_USERNOTADMIN;
        }
        wanted.password = stored.password;
        wanted.rfid = stored.rfid;
        return kOk;
    }
};

}  // namespace gk::inline protocol
