#include "platform/temp_file.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace gk::inline platform {

CTempFile::CTempFile(const Path& folder, std::string_view suffix) {
    std::string name = (folder / "preview-XXXXXX").string();
    name += suffix;
    // mkstemps creates the file 0600 under a name that nothing else had.
    const int descriptor = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "Cannot create a file in " + folder.string());
    CDescriptor(descriptor).Close();
    m_path = name;
}

CTempFile::~CTempFile() {
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

}  // namespace gk::inline platform
