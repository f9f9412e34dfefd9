#pragma once

#include <functional>

#include "console/shared/membership_page.h"
#include "console/shell/lists/node_list.h"
#include "console/users/user_record.h"

namespace gk::console {

using CUserNodePage = CMembershipPage<NodeRow>;

/// The two lists of a user's terminals, which know each other: a terminal is on at most one of them, and a terminal
/// moved from one to the other in one edit keeps its assignment. The registered list is saved first.
class UserNodePages {
public:
    struct Links;

    /// `record` gives the user as the basic page shows him now.
    UserNodePages(const Context& context, QString userId, std::function<UserRecord()> record);

    CUserNodePage* Registered() const { return m_registered; }
    CUserNodePage* Stored() const { return m_stored; }

    /// Whether the masters ticked since the last load may be stored. If not, the operator has been told.
    bool CheckMasters() const;

    /// Before the registered list is saved: the stored list's job leaves alone the terminals that the operator moved to
    /// the registered list, even when that list reloads after its own job failed.
    void BeginSave();

private:
    CUserNodePage* m_registered;
    CUserNodePage* m_stored;
    std::shared_ptr<Links> m_links;
};

}  // namespace gk::console
