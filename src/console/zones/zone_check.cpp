#include "console/zones/zone_check.h"

#include <algorithm>

#include <QCoreApplication>

namespace gk::console {

ZoneFault CheckZones(std::span<const TerminalZones> terminals) {
    const auto same = [](const TerminalZones& t) { return t.entry != 0 && t.entry == t.exit; };
    const auto half = [](const TerminalZones& t) { return (t.entry == 0) != (t.exit == 0); };
    if (std::ranges::any_of(terminals, same)) return ZoneFault::SameZones;
    if (std::ranges::any_of(terminals, half)) return ZoneFault::HalfSet;

    // A terminal without zones matches another without zones, so it never fails these two.
    const auto usedAs = [&](std::int32_t TerminalZones::*side) {
        return [=](std::int32_t zone) { return std::ranges::find(terminals, zone, side) != terminals.end(); };
    };
    const auto isExit = usedAs(&TerminalZones::exit);
    const auto isEntry = usedAs(&TerminalZones::entry);
    if (!std::ranges::all_of(terminals, isExit, &TerminalZones::entry)) return ZoneFault::EntryWithoutExit;
    if (!std::ranges::all_of(terminals, isEntry, &TerminalZones::exit)) return ZoneFault::ExitWithoutEntry;
    return ZoneFault::None;
}

QString ZoneFaultText(ZoneFault fault) {
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("gk::console::CApbZoneSettingDlg", text);
    };
    switch (fault) {
        case ZoneFault::None: return {};
        case ZoneFault::SameZones: return tr("You don't have to set the terminal's Zone Entry and Zone Exit the same.");
        case ZoneFault::HalfSet: return tr("If you set Entry(Exit) , you have to set Exit(Entry).");
        case ZoneFault::EntryWithoutExit: return tr("If you set Zone Entry,  you have to set Zone Exit.");
        case ZoneFault::ExitWithoutEntry: return tr("If you set Zone Exit, you have to set Zone Entry. ");
    }
    return {};
}

}  // namespace gk::console
