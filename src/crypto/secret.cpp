#include "crypto/secret.h"

#include <stdexcept>

#include <openssl/rand.h>
#include <string.h>

namespace gk::crypto {

void Wipe(void* memory, std::size_t size) {
    explicit_bzero(memory, size);
}

void FillRandom(MutableByteSpan bytes) {
    if (RAND_priv_bytes_ex(nullptr, bytes.data(), bytes.size(), 0) != 1)
        throw std::runtime_error("The system gives no random bytes");
}

}  // namespace gk::crypto
