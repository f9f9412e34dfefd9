#include "db/api/users.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "db/exports/node_key.h"
#include "db/lists/user_fields.h"
#include "protocol/auth_type.h"
#include "protocol/privilege_records.h"
#include "protocol/zone_records.h"

namespace gk::db {
namespace {

void RequireValid(const GKDB_USERINFO& user) {
    Require(IsValidAuthType(user.authtype) && user.privilege >= kAdminPrivilege);
    Require(user.regdate.IsValid() && user.expdate.IsValid());
}

void RequireFreeCard(const CStore& store, std::int32_t rfid) {
    Require(!store.Exists(HVGK_USERINFO, {{"rfid", rfid}}), GKDBSVR_ERR_RFID_EXIST);
}

Fields FingerprintField() {
    return {{"fir", FieldType::Fingerprint, 0, sizeof(GKDB_USERFPINFO)}};
}

ResultCode CheckUserExist(GKDB_HANDLE handle, const char* userid, const NodeKey& node, std::int32_t* exists,
                          GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        const ColumnValues user = store.UserKey(userid);
        Required(exists) = 0;
        *exists = node.nodeid == kAnyNode ? store.Exists(HVGK_USERINFO, user)
                                          : store.Exists(HVGK_TERMINALUSER, node.One() + user);
    });
}

/// The number that the text begins with; 0 when there is none.
std::uint64_t LeadingDigits(std::string_view text) {
    std::uint64_t number = 0;
    const auto outcome = std::from_chars(text.data(), text.data() + text.size(), number);
    return outcome.ec == std::errc::result_out_of_range ? std::numeric_limits<std::uint64_t>::max() : number;
}

std::string NextFreeUserId(const CStore& store, std::string_view start) {
    const std::size_t length = store.Installation().UserIdLength();
    const auto asId = [&](std::uint64_t number) { return fmt::format("{:0{}}", number, length); };
    const std::uint64_t highest = LeadingDigits(std::string(length, '9'));
    std::uint64_t candidate = LeadingDigits(Trim(start));
    Require(candidate <= highest);
    if (candidate == highest) candidate = 0;

    Sql select = SelectStatement("userid", HVGK_USERINFO, {"userid >= ?", {PadUserId(asId(candidate))}});
    CStatement users = store.Connection().Query(select.Append({" ORDER BY userid"}));
    while (users.Next()) {
        const std::string id = users.ReadText().substr(0, length);
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        if (LeadingDigits(id) > candidate) break;
        if (LeadingDigits(id) == candidate) ++candidate;
    }
    Require(candidate <= highest);
    return asId(candidate);
}

}  // namespace

ResultCode GKDB_RegisterUserInfo(GKDB_HANDLE handle, const GKDB_USERREGINFO* record, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const GKDB_USERINFO& user = Required(record).user;
        if (user.rfid != 0) RequireFreeCard(store, user.rfid);
        RequireValid(user);
        store.Insert(HVGK_USERINFO, ColumnValues{{"userid", store.UserId(user.userid)}} +
                                        store.Values(UserDataFields(), user) +
                                        store.Values(FingerprintField(), record->fingerprint));
    });
}

ResultCode GKDB_UpdateUserInfo(GKDB_HANDLE handle, const char* userid, const GKDB_USERINFO* user, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(userid && user);
        Require(user->groupid == 0 || store.Exists(HVGK_GROUP, {{"groupid", user->groupid}}),
                GKDBSVR_ERR_GROUP_NOTEXIST);
        const ColumnValues key = store.UserKey(userid);
        if (user->rfid != 0) {
            std::int32_t heldCard = 0;
            store.LoadNumbers(HVGK_USERINFO, {{"rfid", &heldCard}}, key);
            if (heldCard != user->rfid) RequireFreeCard(store, user->rfid);
        }
        Require(user->userid == std::string_view(userid));
        RequireValid(*user);
        store.UpdateExisting(HVGK_USERINFO, store.Values(UserDataFields(), *user), key);
    });
}

ResultCode GKDB_UpdateUserApbInfo(GKDB_HANDLE handle, const char* userid, std::int32_t zoneid, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(zoneid >= kNoZone && zoneid <= kMaxZoneId);
        store.UpdateExisting(HVGK_USERINFO, {{"apb_status", zoneid}}, store.UserKey(userid));
    });
}

ResultCode GKDB_UpdateUserFPInfo(GKDB_HANDLE handle, const char* userid, const GKDB_USERFPINFO* fingerprint,
                                 GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.UpdateExisting(HVGK_USERINFO, store.Values(FingerprintField(), Required(fingerprint)),
                             store.UserKey(userid));
    });
}

ResultCode GKDB_UpdateUserImage(GKDB_HANDLE handle, const char* userid, const GKDB_USERIMAGE* image,
                                GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(image != nullptr);
        const std::size_t size = offsetof(GKDB_USERIMAGE, data) + std::size_t{image->count1} + image->count2;
        Require(size <= sizeof *image);
        store.UpdateExisting(HVGK_USERINFO, {{"image", AsBytes(*image).first(size)}}, store.UserKey(userid));
    });
}

ResultCode GKDB_DeleteUserInfo(GKDB_HANDLE handle, const char* userid, std::int32_t force, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = store.UserKey(userid);
        ReleaseLinks(store, key, force, {HVGK_UPDATE_LIST});
        store.Delete(HVGK_USERINFO, key);
    });
}

ResultCode GKDB_GetUserInfo(GKDB_HANDLE handle, const char* userid, GKDB_USERINFO* user, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        const Fields fixed = {Column("userid", &GKDB_USERINFO::userid, FieldType::UserId),
                              Column("apb_status", &GKDB_USERINFO::apb_status)};
        store.Load(HVGK_USERINFO, fixed + UserDataFields(), store.UserKey(userid), user);
    });
}

ResultCode GKDB_GetUserAPBStatus(GKDB_HANDLE handle, const char* userid, std::int32_t* zoneid, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.LoadNumbers(HVGK_USERINFO, {{"apb_status", zoneid}}, store.UserKey(userid));
    });
}

ResultCode GKDB_GetUserFPInfo(GKDB_HANDLE handle, const char* userid, GKDB_USERFPINFO* fingerprint,
                              GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_USERINFO, FingerprintField(), store.UserKey(userid), fingerprint);
    });
}

ResultCode GKDB_GetUserImage(GKDB_HANDLE handle, const char* userid, GKDB_USERIMAGE* image, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_USERINFO, {{"image", FieldType::Binary, 0, sizeof *image}}, store.UserKey(userid), image);
    });
}

ResultCode GKDB_CheckUserExist(GKDB_HANDLE handle, const char* userid, std::int32_t nodeid, std::int32_t* exists,
                               GKDB_ERRORINFO* error) {
    return CheckUserExist(handle, userid, {nodeid}, exists, error);
}

ResultCode GKDB_CheckUserExistENT(GKDB_HANDLE handle, const char* userid, std::int32_t serverid, std::int32_t nodeid,
                                  std::int32_t* exists, GKDB_ERRORINFO* error) {
    return CheckUserExist(handle, userid, {nodeid, serverid}, exists, error);
}

ResultCode GKDB_GetValidUserID(GKDB_HANDLE handle, const char* start, std::int32_t, char* userid,
                               GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(userid != nullptr);
        const std::string id = NextFreeUserId(store, TextOrEmpty(start));
        std::copy_n(id.c_str(), id.size() + 1, userid);
    });
}

ResultCode GKDB_GetMasterUserCountENT(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO*) {
    return Read(handle, nullptr, [&](const CStore& store) {
        Require(count != nullptr);
        *count = store.Count(HVGK_USERINFO, Matching({{"privilege", kAdminPrivilege}}));
    });
}

ResultCode GKDB_GetLatestLogUserInTerminal(GKDB_HANDLE handle, const char* userid, std::int32_t* nodeid,
                                           GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Sql select = SelectStatement("nodeid", HVGK_LOG, Matching(store.UserKey(userid)).And({"authresult = 0"}));
        select.text += " ORDER BY logtime DESC, logindex DESC " + store.Connection().GetDialect().Window(0, 1);
        const std::int32_t latest = store.SelectOne(select).ReadNumber();
        if (nodeid) *nodeid = latest;
    });
}

}  // namespace gk::db
