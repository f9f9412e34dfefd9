#include "sdk/user_info.h"

#include <utility>

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/twins.h"

namespace gk::sdk {
namespace {

constexpr std::int32_t kLastApbStatus = 2;

bool IsAllDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsFingerprintText(TextArgument fir) {
    return fir.Given() && decltype(GKDB_USERFPINFO::fir)::Fits(fir.View());
}

/// A text that does not fit leaves only its length.
GKDB_USERFPINFO ToFingerprint(TextArgument fir) {
    GKDB_USERFPINFO fingerprint{.length = static_cast<std::int32_t>(fir.View().size())};
    if (IsFingerprintText(fir)) fir.StoreIn(fingerprint.fir);
    return fingerprint;
}

bool IsWhole(const GKDB_USERFPINFO& fingerprint) {
    return static_cast<std::size_t>(fingerprint.length) <= decltype(fingerprint.fir)::kMaxLength;
}

}  // namespace

template <class Engine>
std::int32_t CBasicUserInfo<Engine>::get_UserCount() {
    return CountRows(m_engine, &Engine::GetUserCount);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::GetUserList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, PVREQ_GET_USER_LIST, {index, count}, &Engine::GetUserList);
}

template <class Engine>
void CBasicUserInfo<Engine>::put_UserID(TextArgument id) {
    id.StoreWholeIn(m_user.userid, m_idFits);
}

template <class Engine>
void CBasicUserInfo<Engine>::put_Password(TextArgument password) {
    password.StoreWholeIn(m_user.password, m_passwordFits);
}

template <class Engine>
void CBasicUserInfo<Engine>::put_GroupID(std::int32_t group) {
    // Its low bits would put the user into another group.
    m_groupFits = std::in_range<std::uint16_t>(group);
    m_user.groupid = static_cast<std::uint16_t>(group);
}

template <class Engine>
void CBasicUserInfo<Engine>::put_TimezoneCode(std::int32_t code) {
    if (code >= 0 && std::cmp_less_equal(code, kTimezoneCount)) m_user.tzcode = static_cast<std::int16_t>(code);
}

template <class Engine>
void CBasicUserInfo<Engine>::put_FIR(TextArgument fir) {
    if (!fir.Given()) return;
    m_fingerprint = ToFingerprint(fir);
    if (!IsWhole(m_fingerprint)) Report(GKPVAPI_ERROR_INVALIDPARAMETER);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::GetUserInfo(TextArgument userId) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_GET_USER_INFO).Check(userId.Filled() && GKUserID::Fits(userId.View()));
    return Run(m_engine, rule, [&](Engine& engine) {
        m_user = {};
        m_idFits = m_passwordFits = m_groupFits = true;
        m_fingerprint = {};
        return engine.GetUserInfo(userId.View(), m_user);
    });
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::GetUserFPData(TextArgument userId) {
    m_counts = {};
    return Run(m_engine, CCallRule(PVREQ_GET_USER_FP_DATA).Check(userId.Filled()), [&](Engine& engine) {
        m_fingerprint = {};
        return engine.GetUserFPData(userId.View(), m_fingerprint);
    });
}

template <class Engine>
CCallRule CBasicUserInfo<Engine>::CheckDigits(CCallRule rule) const {
    return rule.Check(m_idFits && IsAllDigits(m_user.userid), GKPVAPI_ERROR_INVALIDUSERID)
        .Check(m_passwordFits && IsAllDigits(m_user.password), GKPVAPI_ERROR_INVALIDPASSWORD);
}

template <class Engine>
CCallRule CBasicUserInfo<Engine>::CheckValidity(CCallRule rule) const {
    // A date outside the calendar, such as NaN, would be stored as it is and then compare false with every moment.
    const bool inCalendar = m_user.regdate.IsValid() && m_user.expdate.IsValid();
    return rule.Check(inCalendar && (!Engine::kChecksValidity || m_user.regdate <= m_user.expdate),
                      GKPVAPI_ERROR_INVALIDEXPIREDATE);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::RegisterUserInfo() {
    m_counts = {};
    const CRequirement toGivePrivilege = IsOperatorPrivilege(m_user.privilege) ? kManagerOnly : kAnyone;
    const auto rule = CheckDigits(PVREQ_REGISTER_USER_INFO)
                          .Also(toGivePrivilege)
                          .OrFirstRun()
                          .Check(IsWhole(m_fingerprint))
                          .Check(m_groupFits);
    return Run(m_engine, CheckValidity(rule), &Engine::RegisterUserInfo, m_user, m_fingerprint);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::UpdateUserInfo(TextArgument oldUserId) {
    m_counts = {};
    const auto rule = CheckDigits(CCallRule(PVREQ_UPDATE_USER_INFO).Check(oldUserId.Filled())).Check(m_groupFits);
    return Run(m_engine, CheckValidity(rule), &Engine::UpdateUserInfo, oldUserId.View(), m_user, m_counts);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::UpdateUserFPData(TextArgument oldUserId, TextArgument fir) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_UPDATE_USER_FP_DATA).Check(oldUserId.Filled() && IsFingerprintText(fir));
    return Run(m_engine, rule, &Engine::UpdateUserFPData, oldUserId.View(), ToFingerprint(fir), m_counts);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::DeleteUserInfo(TextArgument userId, bool force) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_DELETE_USER_INFO).Check(userId.Filled());
    return Run(m_engine, rule, &Engine::DeleteUserInfo, userId.View(), force, m_counts);
}

template <class Engine>
std::string CBasicUserInfo<Engine>::get_GetValidUserID(TextArgument searchFrom) {
    GKUserID userId;
    const auto rule = CCallRule(PVREQ_GET_VALID_USER_ID).Check(searchFrom.Filled());
    Run(m_engine, rule, &Engine::GetValidUserID, searchFrom.View(), userId);
    return userId.String();
}

template <class Engine>
bool CBasicUserInfo<Engine>::get_CheckUserExist(TextArgument userId) {
    bool exists = false;
    const auto rule = CCallRule(PVREQ_CHECK_USER_EXIST).Check(userId.Filled());
    Run(m_engine, rule, &Engine::CheckUserExist, userId.View(), exists);
    return exists;
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::CheckEnrollFP(TextArgument userId, TextArgument fir, bool& unique) {
    m_counts = {};
    const auto rule = RuleToAsk<Engine>().Check(IsFingerprintText(fir));
    return Run(m_engine, rule, &Engine::CheckEnrollFP, userId.View(), ToFingerprint(fir), unique);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::GetUserFPImage(TextArgument userId, std::int32_t finger, ImageFormat format,
                                                  TextArgument path) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_GET_USER_FP_IMAGE).Check(userId.Filled());
    return Run(m_engine, rule, &Engine::GetUserFPImage, userId.View(), finger, ImageFile{path.View(), format},
               m_imageSize);
}

template <class Engine>
ResultCode CBasicUserInfo<Engine>::SetUserFPImage(TextArgument userId, std::int32_t finger, std::int32_t width,
                                                  std::int32_t height, TextArgument path) {
    m_counts = {};
    const ImageSize size{width, height};
    const auto rule = CCallRule(PVREQ_SET_USER_FP_IMAGE).Check(path.Filled() && size.PixelCount() > 0);
    return Run(m_engine, rule, &Engine::SetUserFPImage, userId.View(), finger, size, path.View());
}

template class CBasicUserInfo<CSdkRequestEngine>;
template class CBasicUserInfo<CEntRequestEngine>;

ResultCode CUserInfo::SynchronizeUserInfo(TextArgument userId, NodeId node) {
    m_counts = {};
    return Send(m_engine, CCallRule(PVREQ_SYNCHRONIZE_USER_INFO).Check(userId.Filled()), node, userId);
}

ResultCode CUserInfo::DeleteSyncInfo(TextArgument userId, NodeId node) {
    m_counts = {};
    return Send(m_engine, CCallRule(PVREQ_DELETE_SYNC_INFO).Check(userId.Filled()), node, userId);
}

ResultCode CUserInfo::UpdateUserFPDataInPriv(TextArgument oldUserId, TextArgument fir, std::int32_t /*privilege*/) {
    return UpdateUserFPData(oldUserId, fir);
}

ResultCode CUserInfo::DeleteUserInfoInPriv(TextArgument userId, std::int32_t privilege, bool force) {
    m_counts = {};
    const CRequirement toOutrank = privilege == kAdminPrivilege ? kManagerOnly : kAnyone;
    const auto rule = CCallRule(PVREQ_DELETE_USER_INFO).Also(toOutrank).Check(userId.Filled());
    return Run(m_engine, rule, &CSdkRequestEngine::DeleteUserInfo, userId.View(), force, m_counts);
}

ResultCode CUserInfo::DeleteUserInfoSE(bool start, std::int32_t count) {
    return Send(m_engine, PVREQ_DELETE_USER_INFO_SE, start, count);
}

ResultCode CUserInfo::UpdateAPBStatus(TextArgument userId, std::int32_t status) {
    const auto rule =
        CCallRule(PVREQ_UPDATE_APB_STATUS).Check(userId.Given() && status >= 0 && status <= kLastApbStatus);
    return Send(m_engine, rule, userId, status);
}

ResultCode CUserInfo::UpdateUserTimezoneCode(NodeId node, TextArgument userId, std::int32_t code, bool useDefault) {
    const auto rule = CCallRule(PVREQ_UPDATE_USER_TIMEZONE_CODE).Check(node != 0 && userId.Given());
    return Send(m_engine, rule, node, userId, code, useDefault);
}

}  // namespace gk::sdk
