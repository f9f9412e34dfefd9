#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/auth_type.h"
#include "protocol/edition.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "protocol/user_records.h"

namespace gk::server {

/// Lets a user use a terminal.
struct TerminalLink {
    bool master = false;
    bool reserved = false;          ///< The user's validity had not begun when the link was made.
    bool saved = false;             ///< The terminal is to store the user and decide for itself.
    std::uint8_t timezoneCode = 0;  ///< 0 for the user's own.

    /// Whether the terminal should hold the user now.
    bool IsStored() const { return saved && !reserved; }

    bool operator==(const TerminalLink&) const = default;
};

/// One user's links, by terminal. A node id that is not valid has none.
class CTerminalLinks {
public:
    std::optional<TerminalLink> Find(NodeId node) const;

    /// Nothing removes the link. The node id must be valid.
    void Set(NodeId node, const std::optional<TerminalLink>& link);

    /// The linked terminals, in ascending order.
    std::vector<NodeId> Nodes() const;

    bool AnyReserved() const { return m_reserved.any(); }

private:
    using NodeSet = std::bitset<kMaxNodeId + 1>;

    NodeSet m_linked;
    NodeSet m_master;
    NodeSet m_reserved;
    NodeSet m_saved;
    std::array<std::uint8_t, kMaxNodeId + 1> m_timezoneCodes{};
};

/// A user as the server keeps him in memory. It is cheap to copy, and a copy does not follow later changes.
struct UserCacheEntry {
    GKDB_USERINFO record;
    CTerminalLinks links;
    std::shared_ptr<const std::string> fingerprint;  ///< The engine's text; null for none.
    std::optional<std::uint32_t> indexPosition;      ///< Nothing when the fingerprint index does not hold him.
    std::uint64_t serial = 0;                        ///< Higher for a user who entered the cache later.

    std::string_view FingerprintText() const { return fingerprint ? *fingerprint : std::string_view(); }

    /// Whether his authentication type has `Fingerprint`, `Password` or `Card`.
    bool Uses(AuthType factor) const { return HasFactor(static_cast<AuthType>(record.authtype), factor); }

    bool HasExpired(OleDate now) const { return now > record.expdate; }
    bool IsValidAt(OleDate now) const { return now >= record.regdate && !HasExpired(now); }

    bool IsStoredOn(NodeId node) const { return links.Find(node).value_or(TerminalLink{}).IsStored(); }

    /// The terminals that are to hold him.
    std::vector<NodeId> NodesStoring() const {
        std::vector<NodeId> nodes = links.Nodes();
        std::erase_if(nodes, [this](NodeId node) { return !IsStoredOn(node); });
        return nodes;
    }

    /// The timezone that holds for him at the terminal.
    std::uint16_t TimezoneCodeAt(NodeId node, CEdition edition) const;

    /// The user as that terminal is to know him.
    GKUserProperty PropertyAt(NodeId node, CEdition edition) const;
};

}  // namespace gk::server
