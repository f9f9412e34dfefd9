#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/process.h"
#include "testkit/base/reserved_port.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"
#include "testkit/client/site_client.h"
#include "testkit/terminals/terminal_bench.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

constexpr NodeId kDoor = 4;

/// Keeps the terminals up until one of them says that.
bool Announces(CTerminalBench& bench, const std::string& text) {
    return Eventually([&] {
        for (const std::string& line : bench.KeepUp()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    });
}

TEST(TerminalProgram, RegistersEnrolsAndPresentsAndIsTheSameTerminalOnTheNextRun) {
    CSite site;
    site.AddManager();
    const CTempHome folder;
    const BenchSetup setup{.port = site.TerminalPort(), .nodes = {kDoor}, .folder = folder.Root()};
    std::string firstRun;
    {
        CTerminalBench bench(setup);
        ASSERT_TRUE(Announces(bench, "not registered: register terminal ID 4"));
        CSiteClient(site).AddTerminal(kDoor, "Front door");
        ASSERT_TRUE(Announces(bench, "Terminal 4  ready"));

        EXPECT_THAT(bench.Enrol(kDoor, 1), HasSubstr("enrolled 9001 Alma Reyes: finger, card 880001"));
        EXPECT_THAT(bench.Enrol(kDoor, 2), HasSubstr("password 5838"));
        ASSERT_TRUE(Eventually([&] {
            return bench.Describe().at(0).ends_with("users: 9001 in timezone 0, 9002 in timezone 0");
        })) << bench.Describe().at(0);

        EXPECT_THAT(bench.Present(kDoor, 1, Factor::Finger), HasSubstr("granted to 9001"));
        EXPECT_THAT(bench.Present(kDoor, 1, Factor::Card), HasSubstr("granted to 9001"));
        EXPECT_THAT(bench.Present(kDoor, 2, Factor::Password), HasSubstr("granted to 9002"));
        EXPECT_THAT(bench.Present(kDoor, 2, Factor::Card), HasSubstr("refused"));
        EXPECT_THAT(bench.Present(kDoor, 3, Factor::Finger), HasSubstr("refused"));

        // A timezone and a user's timezone code from a console can be seen to arrive.
        CSiteClient console(site);
        ASSERT_EQ(console->GetTimezone(), kOk);
        const sdk::CPortiva::Hours hours = console->get_TimeZone(2).value();
        console->put_TZTimezoneName("Sundays");
        console->put_TimeZone(2, hours);
        ASSERT_EQ(console->SetTimezone(), kOk);
        ASSERT_EQ(console->get_NodeInfo()->SetTimezone2(kDoor), kOk);
        ASSERT_EQ(console->get_UserInfo()->UpdateUserTimezoneCode(kDoor, "9002", 4, false), kOk);
        EXPECT_TRUE(Eventually([&] {
            const std::string line = bench.Describe().at(0);
            return line.find(": 3 Sundays  users:") != std::string::npos &&
                   line.ends_with("users: 9001 in timezone 0, 9002 in timezone 4");
        })) << bench.Describe().at(0);
        firstRun = bench.Describe().at(0);
    }

    // The server knows it by its address and by the count of its users, which both come back from the folder.
    CTerminalBench again(setup);
    ASSERT_TRUE(Announces(again, "Terminal 4  ready"));
    EXPECT_EQ(again.Describe().at(0), firstRun);
    EXPECT_THAT(again.Trickle(), HasSubstr("Terminal 4"));
    EXPECT_THAT(again.Present(kDoor, 2, Factor::Finger), HasSubstr("granted to 9002"));
}

TEST(TerminalProgram, SaysWhenItCannotReachTheServer) {
    const CTempHome folder;
    const CReservedPort nobody;
    CTerminalBench bench({.port = nobody.Number(), .nodes = {kDoor}, .folder = folder.Root()});
    EXPECT_TRUE(Announces(bench, fmt::format("Terminal 4  cannot reach 127.0.0.1:{}; trying again", nobody.Number())));
    EXPECT_THAT(bench.Describe().at(0), HasSubstr("not connected"));
}

TEST(TerminalProgram, RefusesAFolderThatIsNotItsOwn) {
    const CTempHome folder;
    ReplaceFile(folder.File("terminal-1.state"), "something else");
    EXPECT_THROW(CTerminalBench({.nodes = {1}, .folder = folder.Root()}), std::runtime_error);
}

TEST(TerminalProgram, RunsEachTerminalOfAFolderOnlyOnce) {
    const CTempHome folder;
    const CTerminalBench first({.port = 1, .nodes = {1, 2}, .folder = folder.Root()});
    try {
        CTerminalBench second({.port = 1, .nodes = {3, 2}, .folder = folder.Root()});
        ADD_FAILURE() << "a second program took terminal 2";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Terminal 2 runs already from " + folder.Root().string()));
    }
    // Another folder is another set of terminals, and a terminal is free again once its program has ended.
    const CTempHome elsewhere;
    EXPECT_NO_THROW(CTerminalBench({.port = 1, .nodes = {2}, .folder = elsewhere.Root()}));
    EXPECT_NO_THROW(CTerminalBench({.port = 1, .nodes = {3}, .folder = folder.Root()}));
}

TEST(TerminalProgram, ExplainsItselfAndItsMistakes) {
    const CTempHome folder;
    const std::vector<std::vector<std::string>> cases{{"--help"},
                                                      {},
                                                      {"256"},
                                                      {"--port", "70000", "1"},
                                                      {"--id-length", "3", "1"},
                                                      {"--link-key", "xyz", "1"},
                                                      {"--bogus"},
                                                      {"--port"},
                                                      {"3", "3"}};
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        CProcess program = CProcess::Start(
            {.program = ProgramFolder() / "GKTerminal", .arguments = arguments, .output = folder.File("output.txt")});
        ASSERT_TRUE(program.Wait(kPatience));
        const std::string output = ReadFile(folder.File("output.txt")).value_or("");
        const bool help = arguments == std::vector<std::string>{"--help"};
        EXPECT_EQ(program.ExitCode(), help ? EXIT_SUCCESS : EXIT_FAILURE);
        EXPECT_THAT(output, HasSubstr(help ? "enrol ID PERSON" : "Try GKTerminal --help."));
        if (arguments == std::vector<std::string>{"--bogus"}) {
            EXPECT_THAT(output, HasSubstr("There is no option --bogus"));
        } else if (arguments == std::vector<std::string>{"--port"}) {
            EXPECT_THAT(output, HasSubstr("--port needs a value"));
        } else if (arguments.size() == 2 && arguments[0] == "3") {
            EXPECT_THAT(output, HasSubstr("Terminal 3 is named twice"));
        }
    }
}

}  // namespace
}  // namespace gk::testkit
