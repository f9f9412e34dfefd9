#pragma once

#include "console/shared/chooser_page.h"
#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Whether his validity has not begun yet.
bool IsReserved(const UserRow& user, const CClock& clock);

/// The users about whom the new terminal is to ask the server.
class CNodeWizardUserPage final : public CChooserPage<UserRow> {
    Q_OBJECT

public:
    CNodeWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool);
};

/// The users whom it is to store, and which of them are its masters.
class CNodeWizardSavedUserPage final : public CChooserPage<UserRow> {
    Q_OBJECT

public:
    CNodeWizardSavedUserPage(const Context& context, CCandidatePool<UserRow>& pool);
};

}  // namespace gk::console
