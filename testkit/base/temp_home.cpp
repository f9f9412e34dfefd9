#include "testkit/base/temp_home.h"

#include <cstdlib>

namespace gk::testkit {
namespace {

Path NewTemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "gk-XXXXXX";
    if (!mkdtemp(pattern.data())) ThrowSystemError("Cannot create " + pattern);
    return pattern;
}

}  // namespace

CTempHome::CTempHome() : CHome(NewTemporaryFolder()) {}

CTempHome::~CTempHome() {
    std::error_code ignored;
    std::filesystem::remove_all(Root(), ignored);
}

void CTempHome::MakeCurrent() const {
    setenv("GK_HOME", Root().c_str(), 1);
}

}  // namespace gk::testkit
