#include "console/users/user_info_sheet.h"

#include "console/shell/display_texts.h"
#include "console/users/user_info_basic_page.h"
#include "ui/icons.h"

namespace gk::console {

CUserInfoSheet::CUserInfoSheet(const Context& context, const QString& userId, QWidget* parent)
    : CTreeSheet(tr("User Properties (ID: %1)").arg(ShownUserId(userId, context.edition)), ui::OwnIcon("user"),
                 parent) {
    auto* basicPage = new CUserInfoBasicPage(context, userId);
    AddPage(basicPage, {.caption = tr("Basic Information"), .icon = ui::OwnIcon("user")});
    connect(basicPage, &CUserInfoBasicPage::Saved, this, &CUserInfoSheet::UserSaved);
}

}  // namespace gk::console
