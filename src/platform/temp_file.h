#pragma once

#include <string_view>

#include "platform/file.h"

namespace gk::inline platform {

/// A file of a new name, for its owner alone, that is removed when the object ends: for a file that another part
/// writes by its path and this one reads back.
class CTempFile {
public:
    /// Creates it empty in the folder, with the suffix at the end of its name. Throws `std::system_error`.
    explicit CTempFile(const Path& folder, std::string_view suffix = {});
    ~CTempFile();

    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const Path& GetPath() const { return m_path; }

private:
    Path m_path;
};

}  // namespace gk::inline platform
