#include "console/terminals/node_wizard_user_pages.h"

#include "console/shared/user_columns.h"
#include "platform/clock.h"

namespace gk::console {
namespace {

constexpr int kMasterColumn = 3;

ui::TableLayout<UserRow> CandidateColumns(const Context& context) {
    const auto reservation = [&context](const UserRow& user) {
        return IsReserved(user, context.clock) ? QObject::tr("Reserve Enable") : QString();
    };
    return {.id = &UserRow::id,
            .columns = {UserIdColumn(context),
                        UserNameColumn(),
                        {.title = QObject::tr("Group ID"), .width = 80, .number = &UserRow::groupId},
                        {.title = QObject::tr("Reservation Status"), .width = 140, .text = reservation}}};
}

ui::TableLayout<UserRow> StoredColumns(const Context& context) {
    ui::TableLayout<UserRow> layout = CandidateColumns(context);
    layout.columns.insert(layout.columns.begin() + kMasterColumn,
                          {.title = QObject::tr("Master"), .width = 70, .checked = &UserRow::master});
    return layout;
}

}  // namespace

bool IsReserved(const UserRow& user, const CClock& clock) {
    return user.registerDate > clock.LocalNow().StartOfDay();
}

CNodeWizardUserPage::CNodeWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool)
    : CChooserPage(
          tr("User List"),
          tr("Please select users to download to the terminal.\nIf compeletely downloaed, the users can access from "
             "the terminals. You can add or delete users in terminal properties."),
          new CChooser(tr("List of users can be added"), CandidateColumns(context), CandidateColumns(context)), pool) {}

CNodeWizardSavedUserPage::CNodeWizardSavedUserPage(const Context& context, CCandidatePool<UserRow>& pool)
    : CChooserPage(
          tr("User List"),
          tr("Please select users about authenticatication and download in  this terminal.\nIf compeletely downloaed, "
             "the users can access from the terminals. You can add or delete users in terminal properties.\n"),
          new CChooser(tr("List of users can be stored"), CandidateColumns(context), StoredColumns(context)), pool) {}

}  // namespace gk::console
