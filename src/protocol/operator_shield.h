#pragma once

#include "protocol/privilege_records.h"
#include "protocol/result_codes.h"
#include "protocol/user_records.h"

// No operator can raise himself. Whoever knows or sets an operator's password or fingerprints can log in as him, and
// whoever knows or sets his card and auth type passes every door that he may pass, so they are for that operator and
// for privilege 1 alone. His validity is for privilege 1 alone, and deleting him for privilege 1 and himself.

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
        if (IsShieldedFrom(user)) Blank(user);
    }

    /// Blanks the user's password and card.
    static void Blank(GKDB_USERINFO& user) {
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
        if (IsOperatorPrivilege(stored.privilege) && !KeepsValidity(stored, wanted)) return GKSERVER_ERROR_USERNOTADMIN;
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

    /// Whether he may delete `stored`. Deleting an operator shuts him out as demoting him does, so it is for a manager
    /// or for that operator himself. Whether he is the last manager is for whoever knows all the managers to check.
    ResultCode ReviewDeletion(const GKDB_USERINFO& stored) const {
        return IsShieldedFrom(stored) ? GKSERVER_ERROR_USERNOTADMIN : kOk;
    }

private:
    /// An operator's validity decides when he may log in, so whoever moves it raises him or shuts him out; he may not
    /// move his own either. Consoles send the days that they showed, at the hours that they give every validity, so
    /// only the days count, and the stored hours stay.
    static bool KeepsValidity(const GKDB_USERINFO& stored, GKDB_USERINFO& wanted) {
        if (wanted.regdate.StartOfDay() != stored.regdate.StartOfDay()) return false;
        if (wanted.expdate.StartOfDay() != stored.expdate.StartOfDay()) return false;
        wanted.regdate = stored.regdate;
        wanted.expdate = stored.expdate;
        return true;
    }
};

}  // namespace gk::inline protocol
