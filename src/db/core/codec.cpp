#include "db/core/codec.h"

#include <algorithm>

namespace gk::db {
namespace {

constexpr std::size_t kFingerprintTextOffset = offsetof(GKDB_USERFPINFO, fir);

std::string TextOf(ByteSpan field, std::size_t unusedBytes = 1) {
    const std::string_view text = BytesAsText(field);
    return std::string(CutText(text.substr(0, text.find('\0')), field.size() - unusedBytes));
}

/// Returns the length of what it stored.
std::int32_t PutText(MutableByteSpan field, std::string_view text) {
    const std::string_view cut = CutText(text, field.size() - 1);
    std::ranges::copy(TextAsBytes(cut), field.begin());
    return static_cast<std::int32_t>(cut.size());
}

template <Record T>
void Put(MutableByteSpan field, const T& value) {
    std::ranges::copy(AsBytes(value), field.begin());
}

Value Encode(CInstallation& installation, FieldType type, ByteSpan field) {
    switch (type) {
        case FieldType::Number: return ReadPaddedRecord<std::int32_t>(field);
        case FieldType::Signed16: return ReadPaddedRecord<std::int16_t>(field);
        case FieldType::Unsigned16: return ReadPaddedRecord<std::uint16_t>(field);
        case FieldType::Date: return ReadPaddedRecord<OleDate>(field);
        case FieldType::Day: return ReadPaddedRecord<OleDate>(field).StartOfDay();
        case FieldType::Binary: return field;
        case FieldType::Text: return TextOf(field);
        case FieldType::FullText: return TextOf(field, 0);
        case FieldType::Path: return TextOf(field, 2);
        case FieldType::UserId: return field.front() == 0 ? "" : PadUserId(TextOf(field));
        case FieldType::Password:
            if (field.front() == 0 || installation.GetProfile().kind != DatabaseKind::File) return TextOf(field);
            return installation.Seal().Seal(TextOf(field));
        case FieldType::Fingerprint: return TextOf(field.subspan(kFingerprintTextOffset));
    }
    throw CFailure(GKDBSVR_ERR_UNKNOWN);
}

std::string OpenPassword(CInstallation& installation, const std::string& stored) {
    return CPasswordSeal::IsSealed(stored) ? installation.Seal().Open(stored) : stored;
}

void Decode(CInstallation& installation, FieldType type, CStatement& row, MutableByteSpan field) {
    switch (type) {
        case FieldType::Number: Put(field, row.ReadNumber()); break;
        case FieldType::Signed16:
        case FieldType::Unsigned16: Put(field, static_cast<std::uint16_t>(row.ReadNumber())); break;
        case FieldType::Date: Put(field, row.ReadDate()); break;
        case FieldType::Day: Put(field, row.ReadDate().StartOfDay()); break;
        case FieldType::Binary: row.ReadBytes(field); break;
        case FieldType::Text:
        case FieldType::FullText:
        case FieldType::Path: PutText(field, row.ReadText()); break;
        case FieldType::UserId: PutText(field, row.ReadText().substr(0, installation.UserIdLength())); break;
        case FieldType::Password: PutText(field, OpenPassword(installation, row.ReadText())); break;
        case FieldType::Fingerprint: Put(field, PutText(field.subspan(kFingerprintTextOffset), row.ReadText())); break;
    }
}

}  // namespace

std::string PadUserId(std::string_view userid) {
    Require(userid.size() <= kMaxUserIdLength);
    return std::string(userid).append(kMaxUserIdLength - userid.size(), '0');
}

ColumnValues EncodeRecord(CInstallation& installation, const Fields& fields, ByteSpan record) {
    ColumnValues values;
    values.reserve(fields.size());
    for (const Field& field : fields) {
        values.push_back({field.column, Encode(installation, field.type, record.subspan(field.offset, field.size))});
    }
    return values;
}

void DecodeRecord(CInstallation& installation, const Fields& fields, CStatement& row, MutableByteSpan record) {
    for (const Field& field : fields)
        Decode(installation, field.type, row, record.subspan(field.offset, field.size));
}

}  // namespace gk::db
