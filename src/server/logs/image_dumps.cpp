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
#include "server/observer.h"
#include "server/storage/database.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"

namespace gk::server {
namespace {

constexpr int kMaxDumpsPerUser = 1000;

/// A terminal may send dumps as fast as the link carries them, under as many names as it likes, so the folder takes
/// this many files and then nothing until somebody empties it.
constexpr std::ptrdiff_t kMaxDumpFiles = 1000;

/// Whether the files that a dump adds still fit: its record, and the latest image and template unless they exist.
bool HasRoom(const Path& folder, const Path& image, const Path& captured) {
    const std::filesystem::directory_iterator files(folder);
    const std::ptrdiff_t added = 1 + !std::filesystem::exists(image) + !std::filesystem::exists(captured);
    return std::distance(begin(files), end(files)) + added <= kMaxDumpFiles;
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

ResultCode CImageDumps::OnAuthImageDump(NodeId node, const GKAuthImageDump& dump) {
    const std::string userId = SafeName(dump.userId);
    const std::string name = userId.empty() ? "IdentifyData" : userId;
    Bytes record;
    Append(record, AsBytes(dump));
    if (const auto user = m_services.users.Find(userId)) {
        Append(record, AsBytes(m_services.distribution.TemplatesOf(*user)));
    }

    const CLock lock(m_folderMutex);
    try {
        const Path folder = m_services.home.Folder("actest") / "isp_debug";
        const Path image = folder / fmt::format("Auth_{}.raw", name);
        const Path captured = folder / fmt::format("Auth_{}.min", name);
        std::filesystem::create_directories(folder);
        if (!HasRoom(folder, image, captured)) {
            NoteFullFolder(node);
            return kFileUnwritable;
        }
        ReplaceFile(image, BytesAsText(dump.pixels));
        ReplaceFile(captured, BytesAsText(dump.captured.data));
        SaveUnderFreeNumber(folder, name, record);
    } catch (const std::system_error& error) {
        WriteErrorLine(error.what());
        return kFileUnwritable;
    }
    return kOk;
}

// As the failure of a text log line, whatever the options filter out.
void CImageDumps::NoteFullFolder(NodeId node) {
    if (!m_fullFolderPace.Admits(true, m_services.clock.Now())) return;
    GKDB_SYSLOGINFO row{.logtime = m_services.clock.LocalNow(),
                        .source = node,
                        .category = SystemCategory::System,
                        .logaction = SystemAction::TextLogFailed,
                        .result = kFileUnwritable};
    row.detail = "actest/isp_debug is full: image dumps are not kept";
    db::GKDB_WriteSystemEventLog(m_database.Handle(), &row, nullptr, db::kCommit);
}

}  // namespace gk::server
