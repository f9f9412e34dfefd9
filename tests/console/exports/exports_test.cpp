// The exports of the lists, the users and the user-terminal matrix, against the real server and virtual terminals.

#include <sys/fsuid.h>

#include "console/exports/list_export.h"
#include "testkit/client/site_client.h"
#include "tests/console/exports/export_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kCardType26 = 0;

class Exports : public CExportTest {};

TEST_F(Exports, TerminalListIsWrittenAsShownWithTypedTextsCleaned) {
    m_site.AddTerminal({.node = 3});
    CSiteClient manager(m_site);
    const auto nodes = manager->get_NodeInfo();
    ASSERT_EQ(nodes->GetNodeInfo(3, sdk::NodeInfoType::Basic), kOk);
    nodes->put_Description("=1+1\tx");
    ASSERT_EQ(nodes->UpdateNodeInfo(3, sdk::NodeInfoType::Basic), kOk);
    manager.AddTerminal(5, "Annex");
    Open("Terminal Management");

    Export("Export Excel", PathOf("doors.xls"));
    EXPECT_EQ(Bytes("doors.xls"),
              "\r\n\r\n\tTerminal Inforamation\t\r\n\r\n\r\n"
              "Terminal ID\tTerminal Name\tStatus\tIP Address\tDescription\r\n\r\n"
              "\r\n3\tDoor 3\tNormal\t127.0.0.1\t'=1+1 x\t"
              "\r\n5\tAnnex\tNot Connected\t\t\t");
}

class UserExport : public CExportTest {
protected:
    UserExport() : CExportTest({.options = [](GKDB_SERVEROPTION& options) { options.userf = kCardType26; }}) {
        m_site.AddUser({.id = "0002",
                        .name = "=SUM(1)",
                        .password = "77",
                        .card = (1 << 24) + 5,
                        .authType = AuthType::Password,
                        .validFrom = At(2024, 3, 5),
                        .validUntil = At(2030, 1, 1)});
    }

    std::string UserLines(int edition) {
        Open("User Management", {.edition = edition});
        Export("Export Excel", PathOf("users.xls"));
        const std::string bytes = Bytes("users.xls");
        const std::string header = "RF Card No.\r\n\r\n";
        return bytes.substr(bytes.find(header) + header.size());
    }
};

TEST_F(UserExport, WritesEveryFieldOfEveryUser) {
    const std::string lines = UserLines(0);
    EXPECT_EQ(lines.substr(0, lines.find("\r\n") + 2),
              "'0001\tManager\tManager\tNo Group\t0\t\t\t\t2000-01-01\t2999-01-01\tPW\t\t\r\n");
    EXPECT_EQ(lines.substr(lines.find("'0002")),
              "'0002\t'=SUM(1)\tUser\tNo Group\t0\t\t\t\t2024-03-05\t2030-01-01\tPW\t1 - 5\t\r\n");
}

TEST_F(UserExport, HidesTheIdsWhereTheEditionDoes) {
    const std::string lines = UserLines(2);
    EXPECT_TRUE(lines.starts_with("****\tManager\t")) << lines;
    EXPECT_NE(lines.find("\r\n****\t'=SUM(1)\t"), std::string::npos) << lines;
}

TEST_F(Exports, UserTerminalMatrixHasOneCellForEachTerminal) {
    m_site.AddTerminal({.node = 3});
    m_site.AddTerminal({.node = 7});
    m_site.AddUser({.id = "0002", .name = "Ann", .links = {{7, kLinked}}});
    Open("User Management", {.edition = 5, .settings = CSettings().Set(GK_GATE_CONTROL, 1)});

    Export("User / Terminal List Information ", PathOf("matrix.txt"));
    EXPECT_EQ(Bytes("matrix.xls"),
              "\r\n\r\n\tUser / Terminal List\t\r\n\r\n\r\n"
              "ID\tUser Name\tDoor 3\tDoor 7\r\n"
              "'0001\tManager\tNo\tNo\r\n"
              "'0002\tAnn\tNo\tYes\r\n");
}

TEST_F(Exports, UserTerminalMatrixWithoutTerminalsStillNamesTheUsers) {
    Open("User Management", {.edition = 5, .settings = CSettings().Set(GK_GATE_CONTROL, 1)});

    Export("User / Terminal List Information ", PathOf("matrix.xls"));
    EXPECT_EQ(Bytes("matrix.xls"), "\r\n\r\n\tUser / Terminal List\t\r\n\r\n\r\nID\tUser Name\r\n'0001\tManager\r\n");
}

/// Files are reached as a user who is not their owner, so that even root meets the folder's mode. Only this thread.
class CStranger {
public:
    CStranger() : m_own(setfsuid(kNobody)) {}
    ~CStranger() { setfsuid(m_own); }
    CStranger(const CStranger&) = delete;
    CStranger& operator=(const CStranger&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int m_own;
};

TEST_F(Exports, AFileThatCannotBeWrittenIsNamedAndTheOldOneKept) {
    const std::string folder = PathOf("locked");
    std::filesystem::create_directory(folder);
    ReplaceFile(folder + "/doors.xls", "old", kOrdinaryFile);
    using enum std::filesystem::perms;
    std::filesystem::permissions(folder, owner_read | owner_exec | others_read | others_exec);
    std::filesystem::permissions(m_site.Home().Root(), others_exec, std::filesystem::perm_options::add);
    Open("Terminal Management");

    {
        const CStranger stranger;
        Export("Export Excel", folder + "/doors.xls", {});
    }
    EXPECT_THAT(Messages().Take(), ElementsAre("Failed to write the file " + QString::fromStdString(folder) +
                                               "/doors.xls.\n\nPermission denied"));
    EXPECT_EQ(Bytes("locked/doors.xls"), "old");
}

}  // namespace
}  // namespace gk::console
