#pragma once

#include <cstdint>

#include "crypto/aes/mode.h"
#include "crypto/result.h"
#include "platform/export.h"

// The interface of GKHxCryptor: AES, RSA and SHA-1 in the formats that existing peers and key files use. A zero
// initialisation vector, unpadded RSA and SHA-1 are no protection on an untrusted network; build nothing new on them.
//
// Lengths count bytes. Buffers are the caller's, and `*outputLength` is set only on success. The library has no state
// outside its contexts: any thread may call it, and a context belongs to one thread at a time.

namespace gk::crypto {

struct RsaKeyPair;
class CSha1;

using HxRsaContext = RsaKeyPair*;
using HxSha1Context = CSha1*;

/// AES with a key of 16, 24 or 32 bytes and a zero initialisation vector. Any direction but `Encrypt` decrypts. The
/// output needs room for the input's length, or for `HxCryptor_GetAESEncryptSize` of it when padding is added, and may
/// be the input's own buffer.
GK_EXPORT CryptoResult HxCryptor_AESEncrypt(AesDirection direction, AesMode mode, AesPadding padding,
                                            const std::uint8_t* key, std::uint32_t keyLength, const std::uint8_t* input,
                                            std::uint32_t inputLength, std::uint8_t* output,
                                            std::uint32_t* outputLength);
GK_EXPORT CryptoResult HxCryptor_AESEncrypt(AesMode mode, AesPadding padding, const std::uint8_t* key,
                                            std::uint32_t keyLength, const std::uint8_t* input,
                                            std::uint32_t inputLength, std::uint8_t* output,
                                            std::uint32_t* outputLength);
GK_EXPORT CryptoResult HxCryptor_AESDecrypt(AesMode mode, AesPadding padding, const std::uint8_t* key,
                                            std::uint32_t keyLength, const std::uint8_t* input,
                                            std::uint32_t inputLength, std::uint8_t* output,
                                            std::uint32_t* outputLength);

/// The length with padding: the next multiple of 16 above it.
GK_EXPORT std::uint32_t HxCryptor_GetAESEncryptSize(std::uint32_t length);

extern "C" {

/// AES in CBC mode with padding, as the packet framing uses it. No input gives no output. Decryption needs room for
/// the whole input, and drops as many bytes as the last one says, 0 to 16, without looking at them.
GK_EXPORT CryptoResult HxCryptor_AESEncrypt2(const std::uint8_t* key, std::uint32_t keyLength,
                                             const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                                             std::uint32_t* outputLength);
GK_EXPORT CryptoResult HxCryptor_AESDecrypt2(const std::uint8_t* key, std::uint32_t keyLength,
                                             const std::uint8_t* input, std::uint32_t inputLength, std::uint8_t* output,
                                             std::uint32_t* outputLength);
GK_EXPORT std::uint32_t HxCryptor_GetAESEncryptSize2(std::uint32_t length);

/// Makes a context without keys.
GK_EXPORT CryptoResult HxCryptor_RSAInit(HxRsaContext* context);

/// Wipes and frees the context, which may be null.
GK_EXPORT CryptoResult HxCryptor_RSATerminate(HxRsaContext context);

/// Puts a new key pair into the context and writes it: first the public file, then the private one with mode 0600.
GK_EXPORT CryptoResult HxCryptor_RSACreateKeyFile(HxRsaContext context, const char* publicKeyPath,
                                                  const char* privateKeyPath);

/// Each replaces one key of the context, from a key file or from its bytes. After a failure the old key remains.
GK_EXPORT CryptoResult HxCryptor_RSASetPublicKeyFile(HxRsaContext context, const char* path);
GK_EXPORT CryptoResult HxCryptor_RSASetPrivateKeyFile(HxRsaContext context, const char* path);
GK_EXPORT CryptoResult HxCryptor_RSASetPublicKey(HxRsaContext context, const std::uint8_t* buffer,
                                                 std::uint32_t length);
GK_EXPORT CryptoResult HxCryptor_RSASetPrivateKey(HxRsaContext context, const std::uint8_t* buffer,
                                                  std::uint32_t length);

/// Encrypts with the public key, and decrypts with the private one. A null output only asks for its length. The
/// output must not overlap the input. The wrong key of the right size is not noticed: it gives other bytes.
GK_EXPORT CryptoResult HxCryptor_RSAEncrypt(HxRsaContext context, const std::uint8_t* input, std::uint32_t inputLength,
                                            std::uint8_t* output, std::uint32_t* outputLength);
GK_EXPORT CryptoResult HxCryptor_RSADecrypt(HxRsaContext context, const std::uint8_t* input, std::uint32_t inputLength,
                                            std::uint8_t* output, std::uint32_t* outputLength);

/// The room that a digest needs: 20 bytes.
GK_EXPORT std::uint32_t HxCryptor_GetSHA1HashSize();
GK_EXPORT CryptoResult HxCryptor_SHA1Hash(const std::uint8_t* data, std::uint32_t length, std::uint8_t* digest);

/// The same digest for a message that comes in pieces. The final step always frees the context.
GK_EXPORT CryptoResult HxCryptor_SHA1Hash_Init(HxSha1Context* context);
GK_EXPORT CryptoResult HxCryptor_SHA1Hash_Update(HxSha1Context context, const std::uint8_t* data, std::uint32_t length);
GK_EXPORT CryptoResult HxCryptor_SHA1Hash_Final(HxSha1Context context, std::uint8_t* digest);

}  // extern "C"

}  // namespace gk::crypto
