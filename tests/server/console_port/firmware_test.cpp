#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

class FirmwareTest : public ConsolePortTest {
protected:
    static constexpr ResultCode kRefused = GKSERVER_ERROR_DOWNLOADFIRMWARE;

    static ResultCode Upload(CRawConsole& console, int offset, std::string_view chunk, int total = 9) {
        return console.Ask(PVREQ_UPLOAD_FIRMWARE_TO_SERVER, total, offset, chunk.size(), TextAsBytes(chunk)).result;
    }

    std::string Installed() const { return std::string(BytesAsText(m_door.State().firmware)); }

    CVirtualTerminal& m_door = m_site.AddTerminal({.hardwareType = 263});
    CRawConsole m_other = SecondManager();
};

TEST_F(FirmwareTest, OnlyContiguousOrRepeatedChunksMakeAnImage) {
    EXPECT_EQ(Upload(m_console, 3, "def"), kRefused);
    EXPECT_EQ(Upload(m_console, 0, "abc"), kOk);
    EXPECT_EQ(Upload(m_console, 0, "abc"), kOk);
    EXPECT_EQ(Upload(m_console, 6, "ghi"), kRefused);
    EXPECT_EQ(Upload(m_console, 3, "def", 6), kRefused);
    EXPECT_EQ(Upload(m_console, 3, "def"), kOk);
    EXPECT_EQ(Upload(m_console, 3, "def"), kOk);
    EXPECT_EQ(Upload(m_console, 3, "xyz"), kRefused);
    EXPECT_EQ(Upload(m_console, 6, "ghij"), kRefused);
    EXPECT_EQ(Upload(m_console, -1, "gh"), kRefused);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE, 1).result, GKSERVER_ERROR_NOFIRMWARE);

    EXPECT_EQ(Upload(m_console, 6, "ghi"), kOk);
    CSettings().Set(GK_CHUNKSIZE_TERMINAL, 4).MergeInto(m_site.Home());
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE_EX, 1).result, kOk);
    EXPECT_EQ(Installed(), "abcdefghi");
    EXPECT_EQ(m_door.Commands(TerminalCommand::FirmwareChunk).size(), 3U);
    EXPECT_EQ(m_door.Commands(TerminalCommand::InstallExtendedFirmware).size(), 1U);

    EXPECT_EQ(m_console.Ask(PVREQ_END_UPDATE_FIRMWARE).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE, 1).result, GKSERVER_ERROR_NOFIRMWARE);
}

TEST_F(FirmwareTest, AnImageBelongsToItsConsoleUntilThatFallsSilent) {
    ASSERT_EQ(Upload(m_console, 0, "abc"), kOk);
    m_clock.Advance(4s);
    EXPECT_EQ(Upload(m_other, 0, "xyz"), kRefused);
    EXPECT_EQ(Upload(m_other, 3, "defghi"), kRefused);
    EXPECT_EQ(m_other.Ask(PVREQ_END_UPDATE_FIRMWARE).result, kRefused);

    m_clock.Advance(1s);
    EXPECT_EQ(Upload(m_other, 3, "defghi"), kRefused);
    EXPECT_EQ(Upload(m_other, 0, "rstuvwxyz"), kOk);
    EXPECT_EQ(Upload(m_console, 3, "defghi"), kRefused);
    EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE, 1).result, kRefused);
}

TEST_F(FirmwareTest, AnImageIsFrozenForAsLongAsItsTransferTakes) {
    ASSERT_EQ(Upload(m_console, 0, "abcdefghi"), kOk);
    m_door.Hold(TerminalCommand::BeginFirmware);
    m_console.Begin(CRawConsole::Compose(PVREQ_UPDATE_FIRMWARE_TO_NODE, 1));
    ASSERT_TRUE(m_door.WaitForCommand(TerminalCommand::BeginFirmware));
    m_clock.Advance(6s);
    EXPECT_EQ(Upload(m_other, 0, "rstuvwxyz"), kRefused);

    m_door.Recover();
    EXPECT_EQ(m_console.Await(PVREQ_UPDATE_FIRMWARE_TO_NODE).result, kOk);
    EXPECT_EQ(Installed(), "abcdefghi");
}

}  // namespace
}  // namespace gk::server::console_port
