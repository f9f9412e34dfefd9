#include "console/users/user_choices.h"

#include <algorithm>

#include "console/shell/display_texts.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "ui/text.h"

namespace gk::console {

void FillGroupCombo(const Context& context, QComboBox& combo, std::int32_t current) {
    combo.addItem(FormatIdName(0, GetGroupText(0)), 0);
    const auto groups = context.session.Portiva().get_GroupInfo();
    const std::int32_t count = groups->get_GroupCount();
    const bool read = groups->get_ErrorCode() == kOk && (count == 0 || groups->GetGroupList(0, count) == kOk);
    for (const sdk::CGroupList& group : *groups) {
        combo.addItem(FormatIdName(group.get_GroupID(), ui::ToQString(group.get_GroupName())), group.get_GroupID());
    }
    SelectNumber(combo, read && combo.findData(current) < 0 ? 0 : current);
}

void FillTimezoneCombo(const Context& context, QComboBox& combo, std::int32_t current) {
    combo.addItem(QObject::tr("Not selected"), 0);
    context.timezones.LoadTimezones();
    const auto count =
        static_cast<std::int32_t>(std::min<std::size_t>(context.timezones.Set().timezoneCount, kTimezoneCount));
    for (std::int32_t code = 1; code <= count; ++code) {
        const QString name = context.timezones.NameOf(code);
        combo.addItem(name.isEmpty() ? QString::number(code) : FormatIdName(code, name), code);
    }
    SelectNumber(combo, current);
}

void FillPrivilegeCombo(const Context& context, QComboBox& combo, std::int32_t current) {
    CServerSession& session = context.session;
    session.LoadPrivilegeList();

    std::vector<std::int32_t> offered = {kUserPrivilege, kGuestPrivilege};
    if (session.IsSuperManager()) {
        offered.insert(offered.begin(), kAdminPrivilege);
        for (const PrivilegeEntry& entry : session.Privileges()) {
            offered.push_back(entry.id);
        }
    } else if (IsOperatorPrivilege(current)) {
        offered = {current};
    }
    for (const std::int32_t privilege : offered) {
        const QString name = session.GetPrivilegeText(privilege);
        combo.addItem(name.isEmpty() ? QString::number(privilege) : name, privilege);
    }
    SelectNumber(combo, current);
}

void SelectNumber(QComboBox& combo, std::int32_t number) {
    if (combo.findData(number) < 0) combo.addItem(QString::number(number), number);
    combo.setCurrentIndex(combo.findData(number));
}

}  // namespace gk::console
