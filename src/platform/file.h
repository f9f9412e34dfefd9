#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/descriptor.h"
#include "platform/export.h"

// Failures are thrown as `std::system_error`, with the path in the text.

namespace gk::inline platform {

using Path = std::filesystem::path;

inline constexpr mode_t kPrivateFile = 0600;
inline constexpr mode_t kOrdinaryFile = 0666;

/// Opens with the flags of open(2). The descriptor is not inherited by other programs.
GK_EXPORT CDescriptor OpenFile(const Path& path, int flags, mode_t mode = kPrivateFile);

/// The whole file, or nothing when it does not exist.
GK_EXPORT std::optional<std::string> ReadFile(const Path& path);

/// Writes everything, or throws. `path` only names the file in the error.
GK_EXPORT void WriteAll(const CDescriptor& file, std::string_view content, const Path& path);

/// Appends to the file, creating it when it is missing.
GK_EXPORT void AppendToFile(const Path& path, std::string_view content, mode_t mode = kPrivateFile);

/// Puts the content in place durably: readers, and the next boot, find either the old file or the whole new one.
GK_EXPORT void ReplaceFile(const Path& path, std::string_view content, mode_t mode = kPrivateFile);

/// What other users may do with a file or folder that an installation trusts.
inline constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
inline constexpr mode_t kOthersAnyAccess = S_IRWXG | S_IRWXO;

/// Whether the file or folder exists, belongs to the effective user or to root, and grants nobody else `forbidden`. The
/// rights of a group that is the owner's alone, as many systems give each user, grant nobody else anything.
GK_EXPORT bool IsGuarded(const Path& path, mode_t forbidden);

/// Throws unless the file or folder is guarded against others' writes. Whoever may replace what an installation reads
/// could choose its settings, keys and the folders that it writes into.
GK_EXPORT void ThrowUnlessPrivate(const Path& path);

/// Moves a finished file over `path` with the same guarantee. Both must lie in one file system.
GK_EXPORT void CommitFile(const Path& finished, const Path& path);

}  // namespace gk::inline platform
