#include "console/logs/event_texts.h"

#include <algorithm>
#include <iterator>

#include <QObject>

namespace gk::console {
namespace {

struct EventText {
    std::int32_t action;
    const char* text;
};

// The blanks at the ends belong to the texts, as the terminals' operators know them.
constexpr EventText kEventTexts[] = {
    {32, QT_TRANSLATE_NOOP("QObject", "NOD - Device setting changed")},
    {33, QT_TRANSLATE_NOOP("QObject", "NOD - UI Logo changed")},
    {34, QT_TRANSLATE_NOOP("QObject", "NOD - Door changed")},
    {35, QT_TRANSLATE_NOOP("QObject", "NOD - System changed")},
    {36, QT_TRANSLATE_NOOP("QObject", "NOD - Time changed")},
    {50, QT_TRANSLATE_NOOP("QObject", "NOD - Push indoor open button")},
    {80, QT_TRANSLATE_NOOP("QObject", "NOD - Door warning updated")},
    {81, QT_TRANSLATE_NOOP("QObject", "NOD - System error")},
    {82, QT_TRANSLATE_NOOP("QObject", "NOD - Tamper switch ")},
    {83, QT_TRANSLATE_NOOP("QObject", "NOD - Door Emergency !")},
    {84, QT_TRANSLATE_NOOP("QObject", "NOD - Cleared temper-switch warning ")},
    {85, QT_TRANSLATE_NOOP("QObject", "NOD - Cleared Door open warning")},
    {400, QT_TRANSLATE_NOOP("QObject", "NOD - Connected")},
    {401, QT_TRANSLATE_NOOP("QObject", "NOD - Disconnected")},
    {402, QT_TRANSLATE_NOOP("QObject", "NOD - Ping requested")},
    {403, QT_TRANSLATE_NOOP("QObject", "NOD - Added")},
    {404, QT_TRANSLATE_NOOP("QObject", "NOD - Status updated")},
    {405, QT_TRANSLATE_NOOP("QObject", "NOD - User updated")},
    {406, QT_TRANSLATE_NOOP("QObject", "NOD - Fingerprint updated")},
    {407, QT_TRANSLATE_NOOP("QObject", "NOD - Deleted")},
    {409, QT_TRANSLATE_NOOP("QObject", "NOD - Timezone setting changed")},
    {410, QT_TRANSLATE_NOOP("QObject", "SYS - Update Template to DB")},
    {411, QT_TRANSLATE_NOOP("QObject", "SYS - Update Template(DB->Terminal) ")},
    {412, QT_TRANSLATE_NOOP("QObject", "NOD - User updated")},
    {413, QT_TRANSLATE_NOOP("QObject", "NOD - Fingerprint updated")},
    {1000, QT_TRANSLATE_NOOP("QObject", "PV - Connected")},
    {1001, QT_TRANSLATE_NOOP("QObject", "PV - Disconnected")},
    {1002, QT_TRANSLATE_NOOP("QObject", "PV - Admin checking")},
    {1003, QT_TRANSLATE_NOOP("QObject", "PV - Fingerprint verified")},
    {1004, QT_TRANSLATE_NOOP("QObject", "PV - Password verified")},
    {1005, QT_TRANSLATE_NOOP("QObject", "PV - System settings updated")},
    {1006, QT_TRANSLATE_NOOP("QObject", "PV - User enrolled")},
    {1007, QT_TRANSLATE_NOOP("QObject", "PV - User updated")},
    {1008, QT_TRANSLATE_NOOP("QObject", "PV - Fingerprint updated")},
    {1009, QT_TRANSLATE_NOOP("QObject", "PV - User deleted")},
    {1010, QT_TRANSLATE_NOOP("QObject", "PV - Group enrolled")},
    {1011, QT_TRANSLATE_NOOP("QObject", "PV - Group updated")},
    {1012, QT_TRANSLATE_NOOP("QObject", "PV - Group deleted")},
    {1013, QT_TRANSLATE_NOOP("QObject", "PV - Terminal user added")},
    {1014, QT_TRANSLATE_NOOP("QObject", "PV - Terminal user deleted")},
    {1015, QT_TRANSLATE_NOOP("QObject", "PV - Terminal enrolled")},
    {1016, QT_TRANSLATE_NOOP("QObject", "PV - Terminal updated")},
    {1017, QT_TRANSLATE_NOOP("QObject", "PV - Fingerprint settings updated")},
    {1018, QT_TRANSLATE_NOOP("QObject", "PV - Options updated")},
    {1019, QT_TRANSLATE_NOOP("QObject", "PV - Terminal deleted")},
    {1020, QT_TRANSLATE_NOOP("QObject", "PV - Terminal formatted")},
    {1021, QT_TRANSLATE_NOOP("QObject", "PV - All terminal user deleted")},
    {1022, QT_TRANSLATE_NOOP("QObject", "PV - Terminal master updated")},
    {1023, QT_TRANSLATE_NOOP("QObject", "PV - Logo updated")},
    {1024, QT_TRANSLATE_NOOP("QObject", "PV - Terminal time updated")},
    {1025, QT_TRANSLATE_NOOP("QObject", "PV - Terminial disconnected")},
    {1026, QT_TRANSLATE_NOOP("QObject", "PV - System log deleted")},
    {1027, QT_TRANSLATE_NOOP("QObject", "PV - Authenticate log deleted")},
    {1028, QT_TRANSLATE_NOOP("QObject", "PV - Monitoring started")},
    {1029, QT_TRANSLATE_NOOP("QObject", "PV - Monitoring end")},
    {1030, QT_TRANSLATE_NOOP("QObject", "PV - Database synchronized")},
    {1031, QT_TRANSLATE_NOOP("QObject", "PV - User synchronized")},
    {1032, QT_TRANSLATE_NOOP("QObject", "PV - Synchronize list deleted")},
    {1033, QT_TRANSLATE_NOOP("QObject", "PV - Firmware uploaded")},
    {1034, QT_TRANSLATE_NOOP("QObject", "PV - Firmware downloaded")},
    {1035, QT_TRANSLATE_NOOP("QObject", "PV - Firmware end")},
    {1036, QT_TRANSLATE_NOOP("QObject", "PV - Image updated")},
    {1037, QT_TRANSLATE_NOOP("QObject", "PV - Database backup manually")},
    {1038, QT_TRANSLATE_NOOP("QObject", "PV - Gate opened")},
    {1039, QT_TRANSLATE_NOOP("QObject", "PV - Gate closed")},
    {1040, QT_TRANSLATE_NOOP("QObject", "PV - Timezone setting changed")},
    {1041, QT_TRANSLATE_NOOP("QObject", "PV - User's Anti Pass Back status changed ")},
    {1042, QT_TRANSLATE_NOOP("QObject", "PV - Anti Pass Back termianl value changed")},
    {1503, QT_TRANSLATE_NOOP("QObject", "SYS -Failed to save log text file  ")},
    {2006, QT_TRANSLATE_NOOP("QObject", "PV - Gate opened temporarily")},
    {2007, QT_TRANSLATE_NOOP("QObject", "SYS - Allow in Entry APB temporarily")},
    {2008, QT_TRANSLATE_NOOP("QObject", "SYS - Allow in Exit APB temporarily")},
};
static_assert(std::size(kEventTexts) == 72);

constexpr const char* kCategoryTexts[] = {
    QT_TRANSLATE_NOOP("QObject", "All"),
    QT_TRANSLATE_NOOP("QObject", "User"),
    QT_TRANSLATE_NOOP("QObject", "Terminal"),
    QT_TRANSLATE_NOOP("QObject", "System"),
};

}  // namespace

QString GetEventText(SystemAction action) {
    const auto found = std::ranges::find(kEventTexts, static_cast<std::int32_t>(action), &EventText::action);
    return found == std::end(kEventTexts) ? QString() : QObject::tr(found->text);
}

QString GetCategoryText(SystemCategory category) {
    const auto index = static_cast<std::size_t>(category);
    return index < std::size(kCategoryTexts) ? QObject::tr(kCategoryTexts[index]) : QString();
}

}  // namespace gk::console
