#include "server/logs/image_dumps.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "platform/bytes.h"
#include "platform/file.h"

namespace gk::server {
namespace {

constexpr int kMaxDumpsPerUser = 1000;

/// A terminal may send dumps as fast as the link carries them, under as many names as it likes, so the folder takes
/// this many files and then nothing until somebody empties it.
constexpr std::ptrdiff_t kMaxDumpFiles = 1000;

bool IsFull(const Path& folder) {
    const std::filesystem::directory_iterator files(folder);
    return std::distance(begin(files), end(files)) >= kMaxDumpFiles;
}

std::string SafeName(std::string_view userId) {
    const bool safe = std::ranges::all_of(userId, [](unsigned char byte) { return byte < 0x80 && std::isalnum(byte); });
    return safe ? std::string(userId) : std::string();
}

void SaveUnderFreeNumber(const Path& folder, std::string_view name, ByteSpan content) {
    for (int number = 0; number < kMaxDumpsPerUser; ++number) {
        const Path path = folder / fmt::format("{}.{:03}", name, number);
        if (std::filesystem::exists(path)) continue;
        ReplaceFile(path, BytesAsText(content));
        return;
    }
}

}  // namespace

ResultCode CImageDumps::OnAuthImageDump(NodeId /*node*/, const GKAuthImageDump& dump) const {
    const std::string userId = SafeName(dump.userId);
    const std::string name = userId.empty() ? "IdentifyData" : userId;
    Bytes record;
    Append(record, AsBytes(dump));
    if (const auto user = m_services.users.Find(userId)) {
        Append(record, AsBytes(m_services.distribution.TemplatesOf(*user)));
    }

    try {
        const Path folder = m_services.home.Folder("actest") / "isp_debug";
        std::filesystem::create_directories(folder);
        if (IsFull(folder)) return kOk;
        ReplaceFile(folder / fmt::format("Auth_{}.raw", name), BytesAsText(dump.pixels));
        ReplaceFile(folder / fmt::format("Auth_{}.min", name), BytesAsText(dump.captured.data));
        SaveUnderFreeNumber(folder, name, record);
    } catch (const std::system_error& error) {
        WriteErrorLine(error.what());
    }
    return kOk;
}

}  // namespace gk::server
