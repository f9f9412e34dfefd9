#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>

#include "protocol/terminal_records.h"
#include "server/services.h"
#include "server/users/user_cache_entry.h"
#include "termlink/terminal_link.h"

namespace gk::server {

/// What somebody presented at a terminal.
struct AuthRequest {
    NodeId node = 0;
    std::uint32_t tag = 0;
    AuthRequestKind kind{};
    GKUserID userId;  ///< Or the beginning of an id, or a group's number.
    GKTemplateSlot factor;

    /// Whether the answer needs the fingerprint engine, and so takes time.
    bool HasFingerprint() const;
};

/// The answer to a terminal's request.
struct Verdict {
    termlink::AuthOutcome outcome = termlink::kAuthRefused;
    GKUserID userId;  ///< Empty when the outcome is `kAuthRefused`.

    bool operator==(const Verdict&) const = default;
};

/// Decides who may pass, from memory alone. Any number of threads may use it.
class CDoorChecks {
public:
    explicit CDoorChecks(const Services& services) : m_services(services) {}

    /// The door opens for the user whose factor matches, who is valid and linked to the terminal, and in whose
    /// timezone the time lies. One who is refused only for the time is named all the same. A stop request ends a
    /// search with nobody.
    Verdict Decide(const AuthRequest& request, const std::stop_token& stop = {}) const;

private:
    using Match = std::optional<UserCacheEntry>;

    Match Check(const AuthRequest& request, const std::stop_token& stop) const;
    Match VerifyFingerprint(const AuthRequest& request) const;
    Match VerifyPassword(const AuthRequest& request) const;
    Match VerifyCard(const AuthRequest& request) const;
    Match IdentifyFingerprint(const AuthRequest& request, const std::stop_token& stop) const;

    /// The user, if he may present that factor at the terminal now.
    Match Eligible(Match user, NodeId node, AuthType factor) const;

    const Services& m_services;
};

}  // namespace gk::server
