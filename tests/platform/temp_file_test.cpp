#include "platform/temp_file.h"

#include <system_error>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testkit/base/temp_home.h"

namespace gk {
namespace {

namespace fs = std::filesystem;

TEST(TempFile, IsPrivateAndNewAndGoesWhateverWasWrittenInIt) {
    const testkit::CTempHome home;
    const Path folder = home.Folder("temp");
    Path kept;
    {
        const CTempFile first(folder, ".bmp");
        const CTempFile second(folder, ".bmp");
        kept = first.GetPath();
        EXPECT_NE(first.GetPath(), second.GetPath());
        EXPECT_EQ(first.GetPath().parent_path(), folder);
        EXPECT_EQ(first.GetPath().extension(), ".bmp");

        struct stat status {};
        ASSERT_EQ(stat(first.GetPath().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, kPrivateFile);

        // A writer may replace the file rather than fill it.
        fs::remove(first.GetPath());
        ReplaceFile(first.GetPath(), "picture");
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(TempFile, AFolderThatIsNotThereIsReported) {
    const testkit::CTempHome home;
    EXPECT_THROW(CTempFile(home.Root() / "missing"), std::system_error);
}

}  // namespace
}  // namespace gk
