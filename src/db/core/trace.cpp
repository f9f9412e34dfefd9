#include "db/core/trace.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace gk::db {

void Trace(const CHome& home, std::string_view file, std::string_view line) {
    std::string text(line);
    std::replace_if(
        text.begin(), text.end(), [](unsigned char character) { return std::iscntrl(character); }, ' ');
    try {
        const Path path = home.Folder(kTraceFolder) / file;
        std::error_code missing;
        if (std::filesystem::file_size(path, missing) >= kMaxTraceSize && !missing) {
            std::filesystem::rename(path, path.string() + ".old");
        }
        AppendToFile(path, text + '\n');
    } catch (const std::system_error&) {
        // The work that is being traced must not fail with its trace.
    }
}

}  // namespace gk::db
