#pragma once

#include "crypto/result.h"
#include "crypto/rsa/keys.h"
#include "platform/file.h"

// A stored key is its numbers in the order of its fields, each as a 32-bit count of words and then the words, lowest
// first. Whatever follows the last number is ignored. A read that fails leaves the key as it was.
//
// `Key` is `RsaPublicKey` or `RsaPrivateKey`.

namespace gk::crypto {

template <class Key>
CryptoResult ReadKey(ByteSpan bytes, Key& key);

template <class Key>
CryptoResult ReadKeyFile(const Path& path, Key& key);

/// Writes the private key only once the public one is written. The private file is for its owner alone, even if it
/// existed with a wider mode.
CryptoResult WriteKeyFiles(const RsaKeyPair& keys, const Path& publicPath, const Path& privatePath);

}  // namespace gk::crypto
