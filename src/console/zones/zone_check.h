#pragma once

#include <cstdint>
#include <span>

#include <QString>

namespace gk::console {

/// The two anti-passback zones of a terminal; 0 for none.
struct TerminalZones {
    std::int32_t entry = 0;
    std::int32_t exit = 0;
};

/// What makes a set of terminal zones unusable, in the order in which it is looked for.
enum class ZoneFault {
    None,
    SameZones,         ///< A terminal has one zone as both its entry and its exit.
    HalfSet,           ///< A terminal has one zone but not the other.
    EntryWithoutExit,  ///< A zone is entered at some terminal and left at none.
    ExitWithoutEntry,  ///< A zone is left at some terminal and entered at none.
};

/// Over all the terminals that take part: each has both zones or neither, never the same one twice, and the entry zones
/// in use are the exit zones in use.
ZoneFault CheckZones(std::span<const TerminalZones> terminals);

/// Empty for `ZoneFault::None`.
QString ZoneFaultText(ZoneFault fault);

}  // namespace gk::console
