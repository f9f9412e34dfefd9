#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"

namespace gk::inline protocol {

// Every user id of an installation has the same length, which its options fix.
inline constexpr std::int32_t kMinUserIdLength = 4;
inline constexpr std::int32_t kMaxUserIdLength = 15;

struct GKDB_USERINFO {
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::uint16_t groupid = 0;  ///< 0 for no group.
    std::int16_t tzcode = 0;
    std::int32_t privilege = 0;
    FixedText<50> department;
    FixedText<30> employeeno;
    FixedText<50> description;
    std::array<std::uint8_t, 2> padding2{};
    std::int32_t authtype = 0;  ///< The factors that the user must present.
    FixedText<10> password;
    std::array<std::uint8_t, 2> padding3{};
    std::int32_t rfid = 0;  ///< The card number; 0 for no card.
    std::int32_t padding4 = 0;
    OleDate regdate;              ///< The start of the user's validity.
    OleDate expdate;              ///< Its end.
    std::int32_t apb_status = 0;  ///< The anti-passback zone that the user is in.
    std::int32_t padding5 = 0;
};
static_assert(sizeof(GKDB_USERINFO) == 256 && offsetof(GKDB_USERINFO, groupid) == 68 &&
              offsetof(GKDB_USERINFO, employeeno) == 126 && offsetof(GKDB_USERINFO, authtype) == 208 &&
              offsetof(GKDB_USERINFO, rfid) == 224 && offsetof(GKDB_USERINFO, regdate) == 232 &&
              offsetof(GKDB_USERINFO, apb_status) == 248);

/// A user's fingerprints, in the text form of the fingerprint engine.
struct GKDB_USERFPINFO {
    std::int32_t length = 0;  ///< Of the text. The database sets it and never reads it.
    FixedText<4000> fir;
};
static_assert(sizeof(GKDB_USERFPINFO) == 4'004);

/// A user with the fingerprints.
struct GKDB_USERREGINFO {
    GKDB_USERINFO user;
    GKDB_USERFPINFO fingerprint;
};
static_assert(sizeof(GKDB_USERREGINFO) == 4'260 && offsetof(GKDB_USERREGINFO, fingerprint) == 256);

/// A picture of a user's finger. The database keeps both counts and `count1 + count2` bytes of the data.
struct GKDB_USERIMAGE {
    std::uint32_t count1 = 0;
    std::uint32_t count2 = 0;
    std::array<std::uint8_t, 144'832> data{};
};
static_assert(sizeof(GKDB_USERIMAGE) == 144'840);

/// A picture's data begins with its width and height, 32 bits each, before its pixels of one byte each.
inline constexpr std::size_t kUserImageSizeBytes = 2 * sizeof(std::uint32_t);

/// The most pixels that a user's picture can have, for it is kept in one record.
inline constexpr std::size_t kMaxUserImagePixels = sizeof(GKDB_USERIMAGE::data) - kUserImageSizeBytes;

}  // namespace gk::inline protocol
