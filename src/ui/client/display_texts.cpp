#include "ui/client/display_texts.h"

#include <QObject>
#include <QStringList>

#include "protocol/auth_type.h"
#include "protocol/privilege_records.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

using enum AccessResult;

constexpr std::int32_t kEitherFactor = 128;

}  // namespace

QString GetAuthTypeText(std::int32_t type, Product product) {
    const QString finger = product == Product::Monitor ? QObject::tr("FingerPrint") : QObject::tr("Fingerprint");
    const auto is = [type](AuthRequestKind kind) { return type == static_cast<std::int32_t>(kind); };
    if (is(AuthRequestKind::Identify)) return QObject::tr("%1(All)").arg(finger);
    if (is(AuthRequestKind::IdentifyByPrefix)) return QObject::tr("%1(SID)").arg(finger);
    if (is(AuthRequestKind::IdentifyInGroup)) return QObject::tr("%1(Group)").arg(finger);
    if (!IsValidAuthType(type)) return {};

    const auto has = [type](AuthType factor) { return HasFactor(static_cast<AuthType>(type), factor); };
    QStringList factors;
    if (has(AuthType::Fingerprint)) factors.append(finger);
    if (has(AuthType::Password)) factors.append(QObject::tr("Password"));
    if (has(AuthType::Card)) factors.append(QObject::tr("RF"));
    return factors.join(type > kEitherFactor ? " / " : " + ");
}

bool IsAuthSuccess(std::int32_t result) {
    const auto is = [result](AccessResult kind) { return result == static_cast<std::int32_t>(kind); };
    return is(Granted) || is(SecurePasswordGranted) || is(GrantedAtExitReader);
}

QString GetAuthResultText(std::int32_t result, Product product) {
    switch (static_cast<AccessResult>(result)) {
        case Granted:
        case GrantedAtExitReader: return QObject::tr("Success");
        case Denied:
        case DeniedByServer: return QObject::tr("Access denied");
        case AuthenticationTimedOut: return QObject::tr("Time out - Authentication");
        case CaptureTimedOut: return QObject::tr("Time out - Fingerprint capture");
        case PassBack:
        case PassBackByServer: return QObject::tr("Pass back denied");
        case SecurePasswordGranted:
            return product == Product::Monitor ? QObject::tr("Success - seure password")
                                               : QObject::tr("Success - secure password");
        case SecurePasswordRefused: return QObject::tr("Fail - secure password");
        default: return QObject::tr("Fail");
    }
}

QString GetAuthResultTextWithCode(std::int32_t result, Product product) {
    const QString code = QString::asprintf(" [0x%x]", static_cast<std::uint32_t>(result));
    return GetAuthResultText(result, product) + (result == static_cast<std::int32_t>(Granted) ? QString() : code);
}

QString GetPrivilegeText(std::int32_t privilege) {
    switch (privilege) {
        case kAdminPrivilege: return QObject::tr("Manager");
        case kUserPrivilege: return QObject::tr("User");
        case kGuestPrivilege: return QObject::tr("Visitor");
        default: return {};
    }
}

std::string_view StripLeadingZeros(std::string_view text) {
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? text : text.substr(first);
}

QString MaskedUserId(std::string_view userId, CEdition edition) {
    return edition.MasksUserIds() ? "****" : ToQString(userId);
}

QString LoggedUserId(std::string_view userId, CEdition edition) {
    return MaskedUserId(edition.ShowsIdsWithoutLeadingZeros() ? StripLeadingZeros(userId) : userId, edition);
}

QString FormatFirmwareVersion(std::int32_t version, std::int32_t minorVersion) {
    return QString::asprintf("%d.%03d - %02d", version / 1000, version % 1000, minorVersion);
}

}  // namespace gk::ui
