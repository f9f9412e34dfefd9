#include "console/shell/frame/search_settings.h"

#include "console/shell/session/server_session.h"
#include "protocol/login_log_records.h"
#include "protocol/system_events.h"
#include "protocol/user_lists.h"

namespace gk::console {
namespace {

constexpr int kNameLength = 50;
constexpr int kEmployeeNoLength = 20;
constexpr int kGroupDigits = 4;
constexpr int kNodeDigits = 3;
constexpr int kFunctionKeyDigits = 3;

SearchChoice ByText(const QString& text, auto type, int limit) {
    return {.text = text, .type = static_cast<std::int32_t>(type), .keywordLimit = limit};
}

SearchChoice WithoutKeyword(const QString& text, auto type) {
    return ByText(text, type, 0);
}

SearchChoice ByNumber(const QString& text, auto type, int digits) {
    SearchChoice choice = ByText(text, type, digits);
    choice.characters = ui::Characters::Digits;
    return choice;
}

SearchChoice ByUserId(const Context& context, auto type) {
    SearchChoice choice = ByNumber(QObject::tr("User ID"), type, context.session.UserIdLength());
    choice.byUserId = true;
    return choice;
}

std::vector<SearchChoice> UserChoices(const Context& context) {
    return {WithoutKeyword(QObject::tr("User all"), UserSearch::All),
            ByUserId(context, UserSearch::UserIdPrefix),
            ByText(QObject::tr("User Name"), UserSearch::NamePrefix, kNameLength),
            ByNumber(QObject::tr("Group ID"), UserSearch::GroupId, kGroupDigits),
            ByNumber(QObject::tr("Terminal ID"), UserSearch::Node, kNodeDigits),
            ByText(QObject::tr("Social ID/Empl NO."), UserSearch::EmployeeNoPrefix, kEmployeeNoLength)};
}

std::vector<SearchChoice> LoginLogChoices(const Context& context) {
    SearchChoice department = ByText(QObject::tr("Department"), LoginLogSearch::DepartmentPrefix, kNameLength);
    department.needsKeyword = false;
    return {WithoutKeyword(QObject::tr("All"), LoginLogSearch::All),
            ByUserId(context, LoginLogSearch::UserIdPrefix),
            ByNumber(QObject::tr("Terminal ID"), LoginLogSearch::Node, kNodeDigits),
            department,
            ByText(QObject::tr("User Name"), LoginLogSearch::UserNamePrefix, kNameLength),
            ByText(QObject::tr("Terminal Name"), LoginLogSearch::NodeNamePrefix, kNameLength),
            ByText(QObject::tr("Social ID/Empl NO."), LoginLogSearch::EmployeeNoPrefix, kNameLength),
            ByNumber(QObject::tr("Function Key"), LoginLogSearch::FunctionNo, kFunctionKeyDigits)};
}

std::vector<SearchChoice> SystemLogChoices() {
    return {WithoutKeyword(QObject::tr("All"), SystemCategory::All),
            WithoutKeyword(QObject::tr("User"), SystemCategory::User),
            WithoutKeyword(QObject::tr("Terminal"), SystemCategory::Terminal),
            WithoutKeyword(QObject::tr("System"), SystemCategory::System)};
}

}  // namespace

std::vector<SearchChoice> SearchChoices(const Context& context, ViewId view) {
    switch (view) {
        case ViewId::Users: return UserChoices(context);
        case ViewId::LoginLog: return LoginLogChoices(context);
        case ViewId::SystemLog: return SystemLogChoices();
        default: return {};
    }
}

QStringList ResultChoices(ViewId view) {
    if (!IsLog(view)) return {};
    return {QObject::tr("All"), QObject::tr("Success"),
            view == ViewId::LoginLog ? QObject::tr("FAIL") : QObject::tr("Fail")};
}

bool CheckSearchAllowed(const Context& context, const SearchChoice& choice) {
    if (!choice.byUserId || !context.edition.MasksUserIds()) return true;
    context.messages.Warn(QObject::tr("You can't search user by user ID."));
    return false;
}

}  // namespace gk::console
