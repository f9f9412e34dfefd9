#include "crypto/hx_cryptor.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>

#include "crypto/aes/stream.h"
#include "crypto/rsa/key_file.h"
#include "crypto/rsa/message.h"
#include "crypto/sha1.h"

namespace gk::crypto {
namespace {

/// Anything longer has a padded length that does not fit in 32 bits.
constexpr std::uint32_t kLongestAesInput = std::numeric_limits<std::uint32_t>::max() - kAesBlockSize;

/// A missing buffer holds nothing, whatever length comes with it.
ByteSpan View(const std::uint8_t* bytes, std::uint32_t length) {
    return bytes ? ByteSpan(bytes, length) : ByteSpan();
}

/// A missing name is one that no file has.
Path PathOf(const char* name) {
    return name ? name : "";
}

template <class Context>
CryptoResult Create(Context** context) {
    if (!context) return CryptoResult::Failed;
    *context = new (std::nothrow) Context();
    return *context ? CryptoResult::Ok : CryptoResult::Failed;
}

template <class Operation>
CryptoResult WithAesBuffers(const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                            std::uint32_t* outputLength, Operation operation) {
    if ((inputLength > 0 && (!input || !output)) || inputLength > kLongestAesInput || !outputLength)
        return CryptoResult::Failed;

    // An empty buffer often has no address. That is fine unless no input still gives a block of padding.
    AesBlock spare;
    const AesOutcome outcome = operation(View(input, inputLength), output ? output : spare.data());
    if (!output && outcome.written > 0) return CryptoResult::Failed;
    if (outcome.result == CryptoResult::Ok) *outputLength = outcome.written;
    return outcome.result;
}

template <class Operation>
CryptoResult WithRsaContext(HxRsaContext context, Operation operation) {
    if (!context) return CryptoResult::NoRsaKey;
    try {
        return operation();
    } catch (const std::exception&) {
        return CryptoResult::Failed;
    }
}

}  // namespace

CryptoResult HxCryptor_AESEncrypt(AesDirection direction, AesMode mode, AesPadding padding, const std::uint8_t* key,
                                  std::uint32_t keyLength, const std::uint8_t* input, std::uint32_t inputLength,
                                  std::uint8_t* output, std::uint32_t* outputLength) {
    if (direction != AesDirection::Encrypt) direction = AesDirection::Decrypt;
    return WithAesBuffers(input, inputLength, output, outputLength, [&](ByteSpan from, std::uint8_t* to) {
        return RunAes(View(key, keyLength), {.direction = direction, .mode = mode, .padding = padding}, from, to);
    });
}

CryptoResult HxCryptor_AESEncrypt(AesMode mode, AesPadding padding, const std::uint8_t* key, std::uint32_t keyLength,
                                  const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                                  std::uint32_t* outputLength) {
    return HxCryptor_AESEncrypt(AesDirection::Encrypt, mode, padding, key, keyLength, input, inputLength, output,
                                outputLength);
}

CryptoResult HxCryptor_AESDecrypt(AesMode mode, AesPadding padding, const std::uint8_t* key, std::uint32_t keyLength,
                                  const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                                  std::uint32_t* outputLength) {
    return HxCryptor_AESEncrypt(AesDirection::Decrypt, mode, padding, key, keyLength, input, inputLength, output,
                                outputLength);
}

std::uint32_t HxCryptor_GetAESEncryptSize(std::uint32_t length) {
    return (length / kAesBlockSize + 1) * kAesBlockSize;
}

CryptoResult HxCryptor_AESEncrypt2(const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* input,
                                   std::uint32_t inputLength, std::uint8_t* output, std::uint32_t* outputLength) {
    return WithAesBuffers(input, inputLength, output, outputLength, [&](ByteSpan from, std::uint8_t* to) {
        return RunFrameCbc(View(key, keyLength), AesDirection::Encrypt, from, to);
    });
}

CryptoResult HxCryptor_AESDecrypt2(const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* input,
                                   std::uint32_t inputLength, std::uint8_t* output, std::uint32_t* outputLength) {
    return WithAesBuffers(input, inputLength, output, outputLength, [&](ByteSpan from, std::uint8_t* to) {
        return RunFrameCbc(View(key, keyLength), AesDirection::Decrypt, from, to);
    });
}

std::uint32_t HxCryptor_GetAESEncryptSize2(std::uint32_t length) {
    return HxCryptor_GetAESEncryptSize(length);
}

CryptoResult HxCryptor_RSAInit(HxRsaContext* context) {
    return Create(context);
}

CryptoResult HxCryptor_RSATerminate(HxRsaContext context) {
    delete context;
    return CryptoResult::Ok;
}

CryptoResult HxCryptor_RSACreateKeyFile(HxRsaContext context, const char* publicKeyPath, const char* privateKeyPath) {
    return WithRsaContext(context, [&] {
        *context = CreateKeyPair();
        return WriteKeyFiles(*context, PathOf(publicKeyPath), PathOf(privateKeyPath));
    });
}

CryptoResult HxCryptor_RSASetPublicKeyFile(HxRsaContext context, const char* path) {
    return WithRsaContext(context, [&] { return ReadKeyFile(PathOf(path), context->publicKey); });
}

CryptoResult HxCryptor_RSASetPrivateKeyFile(HxRsaContext context, const char* path) {
    return WithRsaContext(context, [&] { return ReadKeyFile(PathOf(path), context->privateKey); });
}

CryptoResult HxCryptor_RSASetPublicKey(HxRsaContext context, const std::uint8_t* buffer, std::uint32_t length) {
    return WithRsaContext(context, [&] { return ReadKey(View(buffer, length), context->publicKey); });
}

CryptoResult HxCryptor_RSASetPrivateKey(HxRsaContext context, const std::uint8_t* buffer, std::uint32_t length) {
    return WithRsaContext(context, [&] { return ReadKey(View(buffer, length), context->privateKey); });
}

CryptoResult HxCryptor_RSAEncrypt(HxRsaContext context, const std::uint8_t* input, std::uint32_t inputLength,
                                  std::uint8_t* output, std::uint32_t* outputLength) {
    return WithRsaContext(context, [&] {
        if (!outputLength) return CryptoResult::Failed;
        return EncryptMessage(context->publicKey, View(input, inputLength), output, *outputLength);
    });
}

CryptoResult HxCryptor_RSADecrypt(HxRsaContext context, const std::uint8_t* input, std::uint32_t inputLength,
                                  std::uint8_t* output, std::uint32_t* outputLength) {
    return WithRsaContext(context, [&] {
        if (!outputLength) return CryptoResult::Failed;
        return DecryptMessage(context->privateKey, View(input, inputLength), output, *outputLength);
    });
}

std::uint32_t HxCryptor_GetSHA1HashSize() {
    return sizeof(Sha1Digest);
}

CryptoResult HxCryptor_SHA1Hash(const std::uint8_t* data, std::uint32_t length, std::uint8_t* digest) {
    if ((!data && length > 0) || !digest) return CryptoResult::Failed;
    std::ranges::copy(CSha1::Of(View(data, length)), digest);
    return CryptoResult::Ok;
}

CryptoResult HxCryptor_SHA1Hash_Init(HxSha1Context* context) {
    return Create(context);
}

CryptoResult HxCryptor_SHA1Hash_Update(HxSha1Context context, const std::uint8_t* data, std::uint32_t length) {
    if (!context || (!data && length > 0)) return CryptoResult::Failed;
    context->Feed(View(data, length));
    return CryptoResult::Ok;
}

CryptoResult HxCryptor_SHA1Hash_Final(HxSha1Context context, std::uint8_t* digest) {
    const std::unique_ptr<CSha1> hash(context);
    if (!hash || !digest) return CryptoResult::Failed;
    std::ranges::copy(hash->Finish(), digest);
    return CryptoResult::Ok;
}

}  // namespace gk::crypto
