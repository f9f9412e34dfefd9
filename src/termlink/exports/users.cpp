#include <optional>

#include "termlink/command.h"
#include "termlink/terminal_link.h"

namespace gk::termlink {
namespace {

using enum TerminalCommand;
using msg::CNetReader;

using PasswordField = FixedText<10>;

/// The one type of card terminal for which a changed property loses its fingerprint too.
constexpr std::uint32_t kPlainCardTerminal = 5;

bool IsComplete(const GKUserProperty* property) {
    return property && !property->userId.Empty() && IsValidAuthType(property->authType);
}

bool IsCardTerminal(std::uint32_t hardwareType) {
    return !CTerminalModel(hardwareType).TakesFingerprints();
}

/// A copy for a terminal without a sensor: the caller may go on to send its own record to one that has.
std::optional<GKUserProperty> ForCardTerminal(const GKUserProperty* property) {
    const std::optional<AuthType> type = property ? WithoutFingerprint(property->authType) : std::nullopt;
    if (!type) return std::nullopt;
    GKUserProperty copy = *property;
    copy.authType = *type;
    return copy;
}

ResultCode Register(NodeId node, const GKUserProperty* property, const GKFingerprintBlock* templates,
                    TemplatePacking packing) {
    return CCommand(node, RegisterUser)
        .Require(IsComplete(property))
        .Records(property)
        .Templates(templates, packing)
        .Send();
}

}  // namespace

ResultCode GKCOM_RegisterUser(NodeId node, const GKUserProperty* property, const GKFingerprintBlock* templates) {
    return Register(node, property, templates, TemplatePacking::PerTemplate);
}

ResultCode GKCOM_RegisterUser2(NodeId node, const GKUserProperty* property, const GKFingerprintBlock* templates) {
    return Register(node, property, templates, TemplatePacking::PerFinger);
}

ResultCode GKCOM_RegisterUserEx(NodeId node, std::uint32_t hardwareType, const GKUserProperty* property,
                                const GKFingerprintBlock* templates) {
    if (!IsCardTerminal(hardwareType)) return GKCOM_RegisterUser(node, property, templates);
    const std::optional<GKUserProperty> copy = ForCardTerminal(property);
    if (!copy) return GKCOMSVR_ERR_INVALID_PARAM;
    return CCommand(node, RegisterCardUser).Require(IsComplete(&*copy)).Records(&*copy).Send();
}

ResultCode GKCOM_RegisterCommand(NodeId node, std::string_view name, const GKUserProperty* property, std::uint32_t kind,
                                 std::uint32_t value) {
    const bool valid = !name.empty() && IsComplete(property) && HasFactor(property->authType, AuthType::Fingerprint) &&
                       !HasFactor(property->authType, AuthType::Card) && (kind == 1 || kind == 2);
    return CCommand(node, RegisterCommand).Require(valid).Records(property).Number(kind).Number(value).Send();
}

ResultCode GKCOM_GetUser(NodeId node, std::string_view userId, GKUserProperty* property,
                         GKFingerprintBlock* templates) {
    return CCommand(node, GetUser).UserId(userId).Require(property && templates).Send([&](CNetReader& reader) {
        const ByteSpan record = reader.ReadBuffer();
        const auto unpacked = UnpackTemplates(reader.ReadBuffer(), TemplatePacking::PerTemplate);
        if (!unpacked || TakeRecord(record, *property) != kOk) return GKCOMSVR_ERR_PARAM_OVERFLOW;
        *templates = *unpacked;
        return kOk;
    });
}

ResultCode GKCOM_GetUserProperty(NodeId node, std::string_view userId, GKUserProperty* property) {
    return CCommand(node, GetUserProperty).UserId(userId).Fetch(property);
}

ResultCode GKCOM_UpdateUserProperty(NodeId node, std::string_view userId, const GKUserProperty* property) {
    return CCommand(node, UpdateUserProperty).UserId(userId).Records(property).Send();
}

ResultCode GKCOM_UpdateUserPropertyEx(NodeId node, std::uint32_t hardwareType, std::string_view userId,
                                      const GKUserProperty* property) {
    if (hardwareType != kPlainCardTerminal) return GKCOM_UpdateUserProperty(node, userId, property);
    const std::optional<GKUserProperty> copy = ForCardTerminal(property);
    return copy ? GKCOM_UpdateUserProperty(node, userId, &*copy) : GKCOMSVR_ERR_INVALID_PARAM;
}

ResultCode GKCOM_UpdateUserFingerprint(NodeId node, std::string_view userId, const GKFingerprintBlock* templates) {
    return CCommand(node, UpdateUserFingerprint)
        .UserId(userId)
        .Require(templates)
        .Templates(templates, TemplatePacking::PerTemplate)
        .Send();
}

ResultCode GKCOM_UpdateUserPassword(NodeId node, std::string_view userId, std::string_view password) {
    return CCommand(node, UpdateUserPassword).UserId(userId).Text<PasswordField>(password).Send();
}

ResultCode GKCOM_UpdateUserPrivilege(NodeId node, std::string_view userId, std::uint32_t level) {
    return CCommand(node, UpdateUserPrivilege).UserId(userId).Number(level).Send();
}

ResultCode GKCOM_UpdateUserAuthType(NodeId node, std::string_view userId, std::uint32_t authType) {
    return CCommand(node, UpdateUserAuthType).UserId(userId).Require(IsValidAuthType(authType)).Number(authType).Send();
}

ResultCode GKCOM_UpdateUserAuthTypeEx(NodeId node, std::uint32_t hardwareType, std::string_view userId,
                                      std::uint32_t authType) {
    if (IsCardTerminal(hardwareType) && IsValidAuthType(authType)) {
        authType =
            static_cast<std::uint32_t>(WithoutFingerprint(static_cast<AuthType>(authType)).value_or(AuthType::None));
    }
    return GKCOM_UpdateUserAuthType(node, userId, authType);
}

ResultCode GKCOM_UpdateUserGroup(NodeId node, std::string_view userId, std::uint32_t groupId) {
    return CCommand(node, UpdateUserGroup).UserId(userId).Number(groupId).Send();
}

ResultCode GKCOM_UpdateUserFRID(NodeId node, std::string_view userId, std::uint32_t cardNumber) {
    return CCommand(node, UpdateUserCard).UserId(userId).Number(cardNumber).Send();
}

ResultCode GKCOM_UpdateUserTimezoneCode(NodeId node, std::string_view userId, std::uint32_t code) {
    return CCommand(node, UpdateUserTimezoneCode).UserId(userId).Number(code).Send();
}

ResultCode GKCOM_GetUserRFID(NodeId node, std::string_view userId, std::uint32_t value) {
    return CCommand(node, GetUserCard).UserId(userId).Number(value).Send();
}

ResultCode GKCOM_Entrymenu_EnrollUser(NodeId node, std::string_view userId) {
    return CCommand(node, EnrollFromMenu).UserId(userId).Send();
}

ResultCode GKCOM_DeleteUser(NodeId node, std::string_view userId) {
    return CCommand(node, DeleteUser).UserId(userId).Send();
}

ResultCode GKCOM_DeleteUserAll(NodeId node, const GKProgressTarget* target) {
    return CCommand(node, DeleteAllUsers).WatchedBy(target).Send();
}

ResultCode GKCOM_GetUserCount(NodeId node, const GKTerminalListQuery* query, std::uint32_t* count) {
    return CCommand(node, GetUserCount).Records(query).FetchNumber(count);
}

ResultCode GKCOM_GetUserList(NodeId node, const GKTerminalListQuery* query, GKTerminalUserRow* rows,
                             std::uint32_t capacity, std::uint32_t* count) {
    return CCommand(node, GetUserList).Records(query).FetchList(rows, capacity, count);
}

}  // namespace gk::termlink
