#include "console/users/user_wizard_node_pages.h"

namespace gk::console {
namespace {

QString Description() {
    return QObject::tr(
        "Please select terminals to download user information.\nAll users downloaded successfully can access from the "
        "terminals. You can add or delete terminals form user properties page.");
}

ui::TableLayout<NodeRow> CandidateColumns() {
    return NodeColumns(NodeLayout::Candidates);
}

/// With the ID first and the master box last.
ui::TableLayout<NodeRow> StoredColumns() {
    ui::TableLayout<NodeRow> layout = NodeColumns(NodeLayout::StoredLinks);
    std::swap(layout.columns.front(), layout.columns.back());
    return layout;
}

}  // namespace

CUserWizardNodePage::CUserWizardNodePage(CCandidatePool<NodeRow>& pool)
    : CChooserPage(tr("Terminal List"), Description(),
                   new CChooser(tr("List of terminals can be added"), CandidateColumns(), CandidateColumns()), pool) {}

CUserWizardSavedNodePage::CUserWizardSavedNodePage(CCandidatePool<NodeRow>& pool)
    : CChooserPage(tr("Terminal List"), Description(),
                   new CChooser(tr("List of terminals can be stored"), CandidateColumns(), StoredColumns()), pool) {}

}  // namespace gk::console
