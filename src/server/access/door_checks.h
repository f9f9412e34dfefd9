#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string_view>

#include "protocol/terminal_records.h"
#include "server/services.h"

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

/// Decides who may pass, from memory alone. Any number of threads may use it.
class CDoorChecks {
public:
    explicit CDoorChecks(const Services& services) : m_services(services) {}

    /// The user for whom the door opens: his factor matches, he is valid and linked to the terminal, and the time lies
    /// in his timezone. A stop request ends a search with nobody.
    std::optional<GKUserID> Decide(const AuthRequest& request, const std::stop_token& stop = {}) const;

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
