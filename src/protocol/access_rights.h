#pragma once

#include <cstdint>

namespace gk::inline protocol {

struct GKDB_PRIVINFO;

/// The five masks of a privilege record.
enum class Area { System = 0, User = 1, Group = 2, Terminal = 3, Log = 4 };

/// The bits of a mask. Several joined by `|` mean that any one of them will do.
enum class Right : std::uint32_t {
    Register = 0x1,
    Edit = 0x2,
    Delete = 0x4,
    View = 0x8,
    AssignUsers = 0x10,  ///< In the terminal area.
    ControlDoor = 0x20,  ///< In the terminal area.

    Administer = 0x1,  ///< The one bit of the system area: backups and anti-passback zones.
    LoginLog = 0x1,    ///< In the log area.
    SystemLog = 0x2,   ///< In the log area.
};

constexpr Right operator|(Right a, Right b) {
    return static_cast<Right>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

/// Whether the record's mask of that area has the right. A number that names no area forbids nothing.
bool HasRight(const GKDB_PRIVINFO& privilege, Area area, Right right);

/// What an operator must be or hold to be allowed something.
class CRequirement {
public:
    enum class Standing { Anyone, Operator, Manager };

    constexpr explicit CRequirement(Standing standing) : m_standing(standing) {}
    constexpr CRequirement(Area area, Right right) : m_standing(Standing::Operator), m_area(area), m_right(right) {}

    constexpr bool NeedsLogin() const { return m_standing != Standing::Anyone; }

    /// Whether an operator who has logged in with this privilege meets it.
    bool IsMetBy(const GKDB_PRIVINFO& privilege) const;

    bool operator==(const CRequirement&) const = default;

private:
    static constexpr Right kNoRight{};

    Standing m_standing;
    Area m_area = Area::System;
    Right m_right = kNoRight;
};

inline constexpr CRequirement kAnyone{CRequirement::Standing::Anyone};
inline constexpr CRequirement kAnyOperator{CRequirement::Standing::Operator};

/// Only operators of privilege 1, whatever the masks say.
inline constexpr CRequirement kManagerOnly{CRequirement::Standing::Manager};

}  // namespace gk::inline protocol
