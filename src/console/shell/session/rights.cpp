#include "console/shell/session/rights.h"

#include <algorithm>
#include <iterator>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

struct Refusal {
    Area area;
    Right right;
    const char* text;
};

constexpr Refusal kRefusals[] = {
    {Area::User, Right::Register,
     QT_TRANSLATE_NOOP("QObject", "User Registration privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::User, Right::Delete,
     QT_TRANSLATE_NOOP("QObject", "User deletion privilege is not exist. \n\nPlease ask your program manager.")},
    {Area::User, Right::Edit,
     QT_TRANSLATE_NOOP("QObject", "User edit privilege is not exist . \n\nPlease ask your program manager.")},
    {Area::User, Right::View,
     QT_TRANSLATE_NOOP("QObject", "User view privilege is not exist  \n\nPlease ask your program manager.")},
    {Area::Group, Right::Register,
     QT_TRANSLATE_NOOP("QObject", "Group Registration privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Group, Right::Delete,
     QT_TRANSLATE_NOOP("QObject", "Group deletion privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Group, Right::Edit,
     QT_TRANSLATE_NOOP("QObject", "Group edit privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Group, Right::View,
     QT_TRANSLATE_NOOP("QObject", "Group view privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::Register,
     QT_TRANSLATE_NOOP("QObject",
                       "Terminal Registration privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::Delete,
     QT_TRANSLATE_NOOP("QObject", "Terminal deletion privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::Edit,
     QT_TRANSLATE_NOOP("QObject", "Terminal edit privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::View,
     QT_TRANSLATE_NOOP("QObject", "Terminal view privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::AssignUsers,
     QT_TRANSLATE_NOOP("QObject",
                       "Terminal user's adding privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Terminal, Right::ControlDoor,
     QT_TRANSLATE_NOOP("QObject", "Door control privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Log, Right::SystemLog,
     QT_TRANSLATE_NOOP("QObject", "System log view privilege is not exist. \n\n Please ask your porgram manager. ")},
    {Area::Log, Right::LoginLog,
     QT_TRANSLATE_NOOP("QObject", "Login log view privilege is not exist. \n\n Please ask your porgram manager. ")},
};

}  // namespace

bool CheckPrivilege(const Context& context, Area area, Right right) {
    if (context.session.IsSuperManager() || context.session.HasPrivilege(area, right)) return true;

    const auto* refusal =
        std::ranges::find_if(kRefusals, [&](const Refusal& each) { return each.area == area && each.right == right; });
    if (!context.session.IsLoggedIn()) {
        context.errors.ShowError({}, GKPVAPI_ERROR_CHECKLOGINFAIL);
    } else if (refusal == std::end(kRefusals)) {
        context.errors.ShowError({}, GKPVAPI_ERROR_NOPRIVILEGE);
    } else {
        context.messages.Warn(QObject::tr(refusal->text));
    }
    return false;
}

}  // namespace gk::console
