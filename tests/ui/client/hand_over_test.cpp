#include "ui/client/hand_over.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/ui/client/pipe.h"

namespace gk::ui {
namespace {

using testkit::Pipe;

TEST(HandOver, SplitsAtTheSlashes) {
    const struct {
        std::string text;
        std::string userId;
        std::string password;
    } cases[] = {
        {"0001/1234", "0001", "1234"},
        {"0001/1234/5678", "0001", "1234"},
        {"0001/1234\r\nmore", "0001", "1234"},
        {"0001", "0001", ""},
        {"/", "", ""},
        {std::string(1000, '7'), std::string(256, '7'), ""},
    };
    for (const auto& each : cases) {
        Pipe input;
        input.Write(each.text);
        input.writing.Close();
        const Credentials read = ReadHandOver(input.reading.Get()).value();
        EXPECT_EQ(read.userId, each.userId);
        EXPECT_EQ(read.secret, each.password);
    }
}

TEST(HandOver, NeverWaitsForAnInputThatHasNone) {
    const Pipe silent;
    EXPECT_FALSE(ReadHandOver(silent.reading.Get()));
    EXPECT_FALSE(ReadHandOver(OpenFile("/dev/null", O_RDONLY).Get()));
    EXPECT_FALSE(ReadHandOver(-1));

    // What is typed at a terminal is not for the monitor.
    const CDescriptor keyboard(posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_EQ(unlockpt(keyboard.Get()), 0);
    const CDescriptor terminal = OpenFile(ptsname(keyboard.Get()), O_RDONLY | O_NOCTTY);
    WriteAll(keyboard, "0001/1234\n", "terminal");
    EXPECT_FALSE(ReadHandOver(terminal.Get()));
}

}  // namespace
}  // namespace gk::ui
