#include "tests/sdk/example_run.h"

namespace gk::sdk {
namespace {

// The builds that a client project makes from an installation, through find_package and through pkg-config.
TEST(InstalledExample, ListsTheUsersAndShowsADecisionBuiltEitherWay) {
    for (const char* build : {"example_cmake", "example_pkgconfig"}) {
        SCOPED_TRACE(build);
        ExpectTheExampleToWork(Path(GK_INSTALLED_EXAMPLES) / build);
    }
}

}  // namespace
}  // namespace gk::sdk
