#include "db/storage/password_seal.h"

#include <array>
#include <memory>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "db/storage/tables.h"
#include "platform/fixed_text.h"

namespace gk::db {
namespace {

constexpr std::string_view kPrefix = "aes256gcm:";
constexpr std::size_t kKeySize = 32;

/// Every password is padded to one size, which hides its length.
using PaddedPassword = FixedText<16>;

/// Stored behind the prefix, in hexadecimal.
struct SealedPassword {
    std::array<std::uint8_t, 12> nonce{};
    std::array<std::uint8_t, sizeof(PaddedPassword)> cipherText{};
    std::array<std::uint8_t, 16> tag{};
};

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void CheckOpenSsl(bool succeeded) {
    if (!succeeded) throw CFailure(GKDBSVR_ERR_UNKNOWN, "OpenSSL failed while sealing or opening a password");
}

void FillAtRandom(MutableByteSpan bytes) {
    CheckOpenSsl(RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1);
}

enum class Direction { Decipher = 0, Encipher = 1 };

/// False when the tag does not fit the key. Enciphering writes the tag, deciphering reads it.
bool Transform(Direction direction, ByteSpan key, SealedPassword& sealed, PaddedPassword& password) {
    const bool encipher = direction == Direction::Encipher;
    std::uint8_t* const clearText = AsMutableBytes(password).data();
    std::uint8_t* const input = encipher ? clearText : sealed.cipherText.data();
    std::uint8_t* const output = encipher ? sealed.cipherText.data() : clearText;
    const Cipher cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto transferTag = [&](int request) {
        CheckOpenSsl(EVP_CIPHER_CTX_ctrl(cipher.get(), request, sizeof sealed.tag, sealed.tag.data()) == 1);
    };

    int length = 0;
    CheckOpenSsl(cipher &&
                 EVP_CipherInit(cipher.get(), EVP_aes_256_gcm(), key.data(), sealed.nonce.data(), encipher) == 1 &&
                 EVP_CipherUpdate(cipher.get(), output, &length, input, sizeof password) == 1);
    if (!encipher) transferTag(EVP_CTRL_AEAD_SET_TAG);
    if (EVP_CipherFinal_ex(cipher.get(), output + length, &length) != 1) return false;
    if (encipher) transferTag(EVP_CTRL_AEAD_GET_TAG);
    return true;
}

CFailure KeyFailure(const Path& keyFile, std::string_view problem) {
    return CFailure(
        GKDBSVR_ERR_UNKNOWN,
        fmt::format("The key file {} {}. Restore the one that belongs to the database.", keyFile.string(), problem));
}

}  // namespace

CPasswordSeal::CPasswordSeal(const Path& keyFile) : m_keyFile(keyFile) {
    const std::optional<std::string> content = ReadFile(keyFile);
    if (!content) throw KeyFailure(keyFile, "is missing");
    // Whoever reads it reads every sealed password; whoever writes it could have new ones sealed under his own key.
    if (!IsGuarded(keyFile, kOthersAnyAccess)) throw KeyFailure(keyFile, "is open to other users (chmod 600 it)");
    m_key = FromHex(Trim(*content)).value_or(Bytes());
    if (m_key.size() != kKeySize) throw KeyFailure(keyFile, "is damaged");
}

void CPasswordSeal::CreateKey(const Path& keyFile) {
    Bytes key(kKeySize);
    FillAtRandom(key);
    ReplaceFile(keyFile, ToHex(key) + "\n", kPrivateFile);
}

std::optional<std::string> CPasswordSeal::FindSealed(const CConnection& connection) {
    Sql select = SelectStatement("password", HVGK_USERINFO, {"password LIKE ?", {fmt::format("{}%", kPrefix)}});
    CStatement rows = connection.Query(select.Append({" ORDER BY userid " + connection.GetDialect().Window(0, 1)}));
    if (!rows.Next()) return std::nullopt;
    return rows.ReadText();
}

bool CPasswordSeal::IsSealed(std::string_view stored) {
    return stored.starts_with(kPrefix);
}

std::string CPasswordSeal::Seal(std::string_view password) const {
    PaddedPassword padded(password);
    SealedPassword sealed;
    FillAtRandom(sealed.nonce);
    CheckOpenSsl(Transform(Direction::Encipher, m_key, sealed, padded));
    return std::string(kPrefix) + ToHex(AsBytes(sealed));
}

std::string CPasswordSeal::Open(std::string_view sealed) const {
    std::optional<SealedPassword> record =
        ReadRecord<SealedPassword>(FromHex(sealed.substr(kPrefix.size())).value_or(Bytes()));
    PaddedPassword password;
    if (!record || !Transform(Direction::Decipher, m_key, *record, password)) {
        throw KeyFailure(m_keyFile, "does not open the stored passwords");
    }
    return password.String();
}

}  // namespace gk::db
