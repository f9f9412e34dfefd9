#pragma once

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/file.h"
#include "platform/process.h"
#include "testkit/site/site.h"

namespace gk::sdk {

/// Runs a build of docs/sdk.md's example against a site with a user and a door: it lists the users, and shows the
/// next access.
inline void ExpectTheExampleToWork(const Path& program) {
    testkit::CSite site;
    site.AddManager();
    site.AddUser({.id = "0002", .name = "Ada", .card = 4711, .links = {{3, testkit::kLinked}}});
    testkit::CVirtualTerminal& door = site.AddTerminal({.node = 3});

    const Path output = site.Home().File("output");
    CProcess example = CProcess::Start(
        {.program = program, .input = fmt::format("127.0.0.1 {} 0001 1234", site.ConsolePort()), .output = output});
    ASSERT_TRUE(testkit::Eventually(
        [&] { return !example.IsRunning() || ReadFile(output).value_or("").ends_with("Watching\n"); }));
    EXPECT_EQ(door.UploadAccess("0002", AuthRequestKind::Card), kOk);

    ASSERT_TRUE(example.Wait(testkit::kPatience));
    EXPECT_EQ(example.ExitCode(), 0);
    EXPECT_EQ(ReadFile(output).value(), "0002 Ada\n0001 Manager\nWatching\nAda at door 3\n");
}

}  // namespace gk::sdk
