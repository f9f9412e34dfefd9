#include "crypto/rsa/key_file.h"

#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace gk::crypto {
namespace {

using WordCount = std::uint32_t;

constexpr auto StoredFields(const RsaPublicKey&) {
    return std::array{&RsaPublicKey::e, &RsaPublicKey::n};
}

constexpr auto StoredFields(const RsaPrivateKey&) {
    using Key = RsaPrivateKey;
    return std::array{&Key::p, &Key::q, &Key::d, &Key::u, &Key::dP, &Key::dQ};
}

/// Takes one number off the front of the bytes.
std::optional<CBigNumber> TakeNumber(ByteSpan& bytes) {
    const std::optional<WordCount> count = ReadRecord<WordCount>(bytes);
    if (!count || *count > (bytes.size() - sizeof(WordCount)) / sizeof(Word)) return std::nullopt;
    const ByteSpan words = bytes.subspan(sizeof(WordCount), *count * sizeof(Word));
    bytes = bytes.subspan(sizeof(WordCount) + words.size());
    return CBigNumber::FromLittleEndian(words);
}

template <class Key>
Words StoredForm(const Key& key) {
    Words stored;
    for (const auto field : StoredFields(key)) {
        const WordSpan words = (key.*field).Magnitude();
        stored.push_back(static_cast<WordCount>(words.size()));
        stored.insert(stored.end(), words.begin(), words.end());
    }
    return stored;
}

/// The mode given to open(2) counts only for a new file. A pipe or a device is not ours to change.
bool RestrictToOwner(const CDescriptor& file) {
    struct stat status {};
    return fstat(file.Get(), &status) == 0 && (!S_ISREG(status.st_mode) || fchmod(file.Get(), kPrivateFile) == 0);
}

CryptoResult WriteKeyFile(const Path& path, const Words& stored, mode_t mode) {
    CDescriptor file;
    try {
        file = OpenFile(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
        if (mode == kPrivateFile && !RestrictToOwner(file)) return CryptoResult::CannotCreateKeyFile;
        WriteAll(file, {reinterpret_cast<const char*>(stored.data()), stored.size() * sizeof(Word)}, path);
    } catch (const std::system_error&) {
        return file ? CryptoResult::CannotWriteKeyFile : CryptoResult::CannotCreateKeyFile;
    }
    return CryptoResult::Ok;
}

std::optional<SecretBytes> ReadSecretFile(const Path& path) {
    try {
        std::optional<std::string> content = ReadFile(path);
        if (!content) return std::nullopt;
        std::string& text = *content;
        SecretBytes bytes(text.begin(), text.end());
        Wipe(text.data(), text.size());
        return bytes;
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace

template <class Key>
CryptoResult ReadKey(ByteSpan bytes, Key& key) {
    Key read;
    for (const auto field : StoredFields(read)) {
        std::optional<CBigNumber> number = TakeNumber(bytes);
        if (!number) return CryptoResult::TruncatedKey;
        read.*field = std::move(*number);
    }
    key = std::move(read);
    return CryptoResult::Ok;
}

template <class Key>
CryptoResult ReadKeyFile(const Path& path, Key& key) {
    const std::optional<SecretBytes> bytes = ReadSecretFile(path);
    return bytes ? ReadKey(*bytes, key) : CryptoResult::CannotOpenKeyFile;
}

template CryptoResult ReadKey(ByteSpan, RsaPublicKey&);
template CryptoResult ReadKey(ByteSpan, RsaPrivateKey&);
template CryptoResult ReadKeyFile(const Path&, RsaPublicKey&);
template CryptoResult ReadKeyFile(const Path&, RsaPrivateKey&);

CryptoResult WriteKeyFiles(const RsaKeyPair& keys, const Path& publicPath, const Path& privatePath) {
    const CryptoResult result = WriteKeyFile(publicPath, StoredForm(keys.publicKey), kOrdinaryFile);
    if (result != CryptoResult::Ok) return result;
    return WriteKeyFile(privatePath, StoredForm(keys.privateKey), kPrivateFile);
}

}  // namespace gk::crypto
