#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/storage/connection.h"
#include "platform/bytes.h"
#include "platform/file.h"

namespace gk::db {

/// Keeps users' passwords out of the file database's pages. They cannot be hashed, because terminals need them back,
/// so they are enciphered with AES-256-GCM under a key that lies beside the database. Failures are thrown as
/// `CFailure`, with a text that names the key file.
class CPasswordSeal {
public:
    explicit CPasswordSeal(const Path& keyFile);

    /// Writes a new random key, for its owner alone.
    static void CreateKey(const Path& keyFile);

    /// One of the sealed passwords of a database, to try a key on.
    static std::optional<std::string> FindSealed(const CConnection& connection);

    /// A password that was stored in the clear is too short to be taken for a sealed one.
    static bool IsSealed(std::string_view stored);

    std::string Seal(std::string_view password) const;
    std::string Open(std::string_view sealed) const;

private:
    Path m_keyFile;
    Bytes m_key;
};

}  // namespace gk::db
