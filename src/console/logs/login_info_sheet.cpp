#include "console/logs/login_info_sheet.h"

#include <QGridLayout>

#include "console/logs/log_detail_frame.h"
#include "console/shell/dates.h"
#include "console/shell/display_texts.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/client/display_texts.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

QString Hexadecimal(std::int32_t code) {
    return QString::asprintf("0x%x", static_cast<std::uint32_t>(code));
}

/// Without leading zeros.
QString ShortDate(OleDate date, CEdition edition) {
    return ui::ToQDate(date).toString(edition.ShowsDayFirst() ? "d/M/yyyy" : "yyyy-M-d");
}

QString FactorsText(AuthType type) {
    QStringList factors;
    for (const AuthType factor : {AuthType::Fingerprint, AuthType::Password, AuthType::Card}) {
        if (HasFactor(type, factor)) factors << ui::GetAuthTypeText(static_cast<int>(factor), ui::Product::Console);
    }
    return factors.join(type > AuthType::FingerprintPasswordAndCard ? QObject::tr(" OR ") : QObject::tr(" AND "));
}

}  // namespace

CLoginInfoBasicPage::CLoginInfoBasicPage(const Context& context, const sdk::CLoginEventLog& event) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->addWidget(MakeEventGroup(event, context.edition), 0, 0);
    grid->addWidget(MakeUserGroup(context, event.get_UserID()), 0, 1);
    grid->addWidget(ui::MakeValueGroup(tr("Description"), {{}}), 1, 0, 1, 2);
}

QWidget* CLoginInfoBasicPage::MakeEventGroup(const sdk::CLoginEventLog& event, CEdition edition) {
    return ui::MakeValueGroup(tr("Basic information"),
                              {{tr("Event time: "), ui::FormatDateTime(event.get_EventTime(), edition)},
                               {tr("User ID: "), ui::LoggedUserId(event.get_UserID(), edition)},
                               {tr("Terminal ID: "), QString::number(event.get_NodeID())},
                               {tr("Type: "), ui::GetAuthTypeText(event.get_AuthType(), ui::Product::Console)},
                               {tr("Function no: "), GetFunctionKeyText(event.get_FunctionNo())},
                               {tr("Result: "), Hexadecimal(event.get_AuthResult())},
                               {tr("Door error: "), Hexadecimal(event.get_OpenResult())}});
}

QWidget* CLoginInfoBasicPage::MakeUserGroup(const Context& context, const std::string& userId) {
    const auto user = context.session.Portiva().get_UserInfo();
    const bool known = !userId.empty() && user->GetUserInfo(userId) == kOk;
    const OleDate expiry = user->get_ExpireDate();

    std::vector<std::pair<QString, QString>> rows = {
        {tr("User Name: "), ui::ToQString(user->get_UserName())},
        {tr("Department:"), ui::ToQString(user->get_Department())},
        {tr("Authentication: "), FactorsText(user->get_AuthType())},
        {tr("Privilege: "), context.session.GetPrivilegeText(user->get_Privilege())},
        {tr("Group: "), QString::number(user->get_GroupID())},
        {tr("Registered: "), ShortDate(user->get_RegistDate(), context.edition)},
        {tr("Expires: "), EverExpires(expiry) ? ShortDate(expiry, context.edition) : QString()}};
    for (auto& row : rows) {
        if (!known) row.second.clear();
    }
    return ui::MakeValueGroup(tr("User Information"), rows);
}

void CLoginInfoSheet::Show(const Context& context, std::int32_t logIndex, QWidget* parent) {
    const auto event = context.session.Portiva().get_LoginEventLog();
    if (const ResultCode code = event->GetLoginEventLog(logIndex); code != kOk) {
        context.errors.ShowError(tr("Failed to retrieve log information."), code);
        return;
    }
    CLoginInfoSheet(new CLoginInfoBasicPage(context, *event), parent).exec();
}

CLoginInfoSheet::CLoginInfoSheet(CLoginInfoBasicPage* page, QWidget* parent) : QDialog(parent) {
    FrameLogDetail(*this, tr("Authentication Log"),
                   tr("This page shows detail information for the authentication log."), page);
}

}  // namespace gk::console
