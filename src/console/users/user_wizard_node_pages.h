#pragma once

#include "console/shared/chooser_page.h"
#include "console/shell/lists/node_list.h"

namespace gk::console {

/// The terminals that are to ask the server about the new user.
class CUserWizardNodePage final : public CChooserPage<NodeRow> {
    Q_OBJECT

public:
    explicit CUserWizardNodePage(CCandidatePool<NodeRow>& pool);
};

/// The terminals that are to store him, and of which he is a master.
class CUserWizardSavedNodePage final : public CChooserPage<NodeRow> {
    Q_OBJECT

public:
    explicit CUserWizardSavedNodePage(CCandidatePool<NodeRow>& pool);
};

}  // namespace gk::console
