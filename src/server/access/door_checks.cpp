#include "server/access/door_checks.h"

#include <utility>

#include "fingerprint/engine.h"
#include "platform/bytes.h"
#include "platform/text.h"
#include "server/access/timezone_store.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/users/user_cache.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

using fingerprint::CandidateAction;

constexpr Duration kKeepAlivePeriod = std::chrono::seconds(1);

bool MayPresent(const UserCacheEntry& user, NodeId node, AuthType factor, OleDate now) {
    const auto link = user.links.Find(node);
    return link && !link->reserved && user.Uses(factor) && user.IsValidAt(now);
}

/// Whom a search compares. The terminal has already tried the users that it stores itself.
CUserCache::Filter CandidatesOf(const AuthRequest& request, OleDate now) {
    const std::string_view prefix = request.kind == AuthRequestKind::IdentifyByPrefix ? request.userId.View() : "";
    std::optional<std::int32_t> group;
    if (request.kind == AuthRequestKind::IdentifyInGroup) group = LeadingNumber(request.userId);

    return [node = request.node, prefix, group, now](const UserCacheEntry& user) {
        return MayPresent(user, node, AuthType::Fingerprint, now) && !user.IsStoredOn(node) &&
               (!group || user.record.groupid == *group) &&
               EqualsIgnoringCase(user.record.userid.View().substr(0, prefix.size()), prefix);
    };
}

}  // namespace

bool AuthRequest::HasFingerprint() const {
    using enum AuthRequestKind;
    return kind == Fingerprint || kind == FingerprintAnyTime || (kind >= Identify && kind <= IdentifyInGroup);
}

Verdict CDoorChecks::Decide(const AuthRequest& request, const std::stop_token& stop) const {
    const Match user = Check(request, stop);
    if (!user) return {};

    const std::uint16_t timezone = user->TimezoneCodeAt(request.node, m_services.settings.edition);
    const bool inTime = SkipsTimezoneCheck(request.kind) ||
                        m_services.timezones.CheckTimePermission(timezone, m_services.clock.LocalNow());
    return {.outcome = inTime ? termlink::kAuthAccepted : termlink::kAuthRefusedForTime, .userId = user->record.userid};
}

CDoorChecks::Match CDoorChecks::Check(const AuthRequest& request, const std::stop_token& stop) const {
    switch (request.kind) {
        case AuthRequestKind::Fingerprint:
        case AuthRequestKind::FingerprintAnyTime: return VerifyFingerprint(request);
        case AuthRequestKind::Password:
        case AuthRequestKind::PasswordAnyTime: return VerifyPassword(request);
        case AuthRequestKind::Card:
        case AuthRequestKind::CardAnyTime: return VerifyCard(request);
        case AuthRequestKind::Identify:
        case AuthRequestKind::IdentifyByPrefix:
        case AuthRequestKind::IdentifyInGroup: return IdentifyFingerprint(request, stop);
        default: return std::nullopt;
    }
}

CDoorChecks::Match CDoorChecks::VerifyFingerprint(const AuthRequest& request) const {
    Match user = Eligible(m_services.users.Find(request.userId), request.node, AuthType::Fingerprint);
    fingerprint::SharedFir captured;
    if (!user || m_services.engine.ImportCaptured(request.factor.View(), captured) != kOk) return std::nullopt;

    bool matched = false;
    m_services.engine.SetSecurityLevel(m_services.options.Get().sl_verify);
    m_services.engine.VerifyMatch(captured.get(), user->FingerprintText(), matched);
    return matched ? std::move(user) : std::nullopt;
}

CDoorChecks::Match CDoorChecks::VerifyPassword(const AuthRequest& request) const {
    Match user = Eligible(m_services.users.Find(request.userId), request.node, AuthType::Password);
    const std::string_view typed = BytesAsText(request.factor.View());
    const std::string_view password = typed.substr(0, typed.find('\0'));
    if (!user || password.empty()) return std::nullopt;
    return EqualInConstantTime(TextAsBytes(password), TextAsBytes(user->record.password)) ? std::move(user)
                                                                                          : std::nullopt;
}

CDoorChecks::Match CDoorChecks::VerifyCard(const AuthRequest& request) const {
    const auto card = ReadPaddedRecord<std::int32_t>(request.factor.View());
    return Eligible(m_services.users.FindByCard(card), request.node, AuthType::Card);
}

CDoorChecks::Match CDoorChecks::IdentifyFingerprint(const AuthRequest& request, const std::stop_token& stop) const {
    fingerprint::SharedFir captured;
    if (m_services.engine.ImportCaptured(request.factor.View(), captured) != kOk) return std::nullopt;

    const GKDB_SERVEROPTION options = m_services.options.Get();
    const CUserCache::Filter isCandidate = CandidatesOf(request, m_services.clock.LocalNow());
    const TimePoint start = m_services.clock.Now();
    const TimePoint deadline =
        options.identify_timeout > 0 ? start + std::chrono::seconds(options.identify_timeout) : TimePoint::max();
    TimePoint lastKeepAlive = start;

    const auto beforeEachUser = [&](std::uint32_t position) {
        const TimePoint now = m_services.clock.Now();
        if (now - lastKeepAlive >= kKeepAlivePeriod) {
            termlink::GKCOM_Authenticating(request.node);
            lastKeepAlive = now;
        }
        if (stop.stop_requested() || now > deadline) return CandidateAction::Stop;
        return m_services.users.Matches(position, isCandidate) ? CandidateAction::Compare : CandidateAction::Skip;
    };

    std::uint32_t found = 0;
    if (m_services.engine.Identify(captured.get(), options.sl_identify, found, beforeEachUser) != kOk) {
        return std::nullopt;
    }

    // He may have lost his right while his fingers were being compared.
    return Eligible(m_services.users.FindByPosition(found), request.node, AuthType::Fingerprint);
}

CDoorChecks::Match CDoorChecks::Eligible(Match user, NodeId node, AuthType factor) const {
    if (user && !MayPresent(*user, node, factor, m_services.clock.LocalNow())) user.reset();
    return user;
}

}  // namespace gk::server
