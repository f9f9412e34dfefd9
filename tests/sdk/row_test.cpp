#include <sstream>

#include <fmt/format.h>

#include "scripted_server.h"

namespace gk::sdk {
namespace {

/// What one property reads under each list type: `n`, `w`, `b`, `t` or `d` with the offset of a number, a 16-bit word,
/// a byte, a text or a date; `0` for zero or empty; `-` for no value.
struct ColumnCase {
    std::string_view name;
    std::string_view cells;
};

struct ListCase {
    std::string_view child;
    std::string_view fetch;
    ConsoleRequestId request;
    std::vector<std::pair<std::int32_t, std::size_t>> typesAndSizes;
    std::vector<ColumnCase> columns;
    VariantArray arguments = {0, 1};
};

const ListCase kLists[] = {
    {"UserInfo",
     "GetUserList",
     PVREQ_GET_USER_LIST,
     {{0, 104}, {1, 112}, {2, 32}, {3, 4272}, {4, 4272}, {5, 80}, {7, 112}, {8, 136}, {9, 144}},
     {
         {"ListIndex", "n0 n0 n0 n0 - - n0 n0 n0"},
         {"UserID", "t4 t8 t8 t8 t8 t4 t8 t4 t8"},
         {"UserName", "t20 t24 0 t24 t24 t20 t24 t20 t24"},
         {"GroupID", "n72 n76 0 w76 - n76 n76 n72 n76"},
         {"NodeID", "0 n4 n4 0 - - n4 0 n4"},
         {"Privilege", "n76 n80 0 n80 n80 n72 n80 n76 n80"},
         {"Master", "0 n84 0 0 - - n84 0 n84"},
         {"Description", "0 0 0 t164 - - 0 0 0"},
         {"EventTime", "0 0 d24 0 - - 0 0 0"},
         {"ExpireDate", "d80 d88 0 d248 - - d88 d80 d88"},
         {"Reserve", "0 n96 0 0 - - n96 0 n96"},
         {"RegisterDate", "d88 0 0 d240 - - 0 d88 0"},
         {"Saved", "0 n100 0 0 - - n100 0 n100"},
         {"AuthType", "0 0 0 n216 - - 0 0 0"},
         {"Department", "0 0 0 t84 - - 0 0 0"},
         {"EmployeeNo", "0 0 0 t134 - - 0 t100 t108"},
         {"FIR", "0 0 0 t268 - - 0 0 0"},
         {"FIRSize", "0 0 0 n264 - - 0 0 0"},
         {"Password", "0 0 0 t220 - - 0 0 0"},
         {"RFCardID", "0 0 0 n232 - - 0 0 0"},
         {"TimezoneCode", "0 0 0 w78 - - 0 0 0"},
         {"ApbStatus", "n96 n104 0 n256 - - n104 n96 n104"},
         {"UserNodeTimezoneCode", "0 0 0 0 - - n108 0 0"},
     }},
    {"NodeInfo",
     "GetNodeList",
     PVREQ_GET_NODE_LIST,
     {{0, 152}, {1, 88}, {2, 40}, {3, 160}, {4, 20}, {5, 100}, {6, 72}, {7, 72}, {8, 104}},
     {
         {"ListIndex", "n0 n0 n0 n0 n0 n0 - - n0"},
         {"NodeID", "n4 n20 n20 n4 n4 n20 n4 n4 n20"},
         {"NodeName", "t8 t24 0 t8 0 t24 t8 t8 t24"},
         {"UserID", "0 t4 t4 0 0 0 - - t4"},
         {"IPAddress", "t109 0 0 t109 0 0 - - 0"},
         {"NodeStatus", "n128 n80 n32 n128 0 n80 n60 n60 n80"},
         {"Master", "0 n76 0 0 0 n76 - - n76"},
         {"Description", "t59 0 0 t59 0 0 - - 0"},
         {"EventTime", "0 0 d24 0 0 0 - - 0"},
         {"FirmwareVersion", "n132 0 0 n136 0 0 - - -"},
         {"NodeStatusExt", "0 0 0 n132 0 n92 n64 n64 n92"},
         {"FwMinorVersion", "n136 0 0 n140 0 0 - - 0"},
         {"Reserve", "0 n84 0 0 0 n84 - - n84"},
         {"ApbValue", "n140 0 0 n148 0 0 0 0 0"},
         {"ApbValue2", "n144 0 0 n152 0 0 0 0 0"},
         {"HardwareID", "n148 0 0 n156 0 n96 n68 n68 n100"},
         {"UserTimezoneCode", "0 - 0 0 0 - - - n96"},
     }},
    {"NodeInfo",
     "GetNodeUserList",
     PVREQ_GET_NODE_USER_LIST,
     {{0, 20}},
     {{"UserID", "t0"}, {"GroupID", "w18"}, {"Master", "b16"}, {"AuthType", "b17"}},
     {1, 1, ""}},
    {"LoginEventLog",
     "GetLoginLogList",
     PVREQ_GET_LOGIN_LOG_LIST,
     {{0, 104}, {1, 152}, {2, 168}, {3, 216}, {4, 272}, {5, 216}},
     {
         {"index", "n4 n4 n4 n4 n4 n4"},
         {"UserName", "t32 t32 t32 t32 t32 t32"},
         {"NodeID", "n84 n136 n136 n136 n136 n136"},
         {"AuthType", "n88 n140 n140 n140 n140 n140"},
         {"AuthResult", "n92 n144 n144 n144 n144 n144"},
         {"FunctionNo", "n96 n148 n148 n148 n148 n148"},
         {"Department", "0 t83 t83 t83 t83 t83"},
         {"SaveTime", "0 0 d152 d152 d152 d152"},
         {"Checked", "0 0 n160 n160 n160 n160"},
         {"NodeName", "0 0 0 t164 t164 t164"},
         {"Reserved", "0 0 0 0 t215 0"},
     }},
    {"SystemEventLog",
     "GetSystemLogList",
     PVREQ_GET_SYSTEM_LOG_LIST,
     {{0, 104}},
     {{"EventTime", "d8"},
      {"UserID", "t16"},
      {"Source", "n84"},
      {"Category", "n88"},
      {"Action", "n92"},
      {"Result", "n96"}}},
    {"MessageInfo",
     "GetMessageList",
     PVREQ_GET_MESSAGE_LIST,
     {{0, 136}},
     {{"UserID", "t4"}, {"TargetDate", "d24"}, {"MessageLine1", "t36"}, {"MessageLine5", "t116"}}},
};

/// A row that is zero except for the cell, and the value that the cell then has. Without an offset it is the other way
/// round: the row is full, so that reading any part of it would show.
std::pair<Bytes, Variant> RowFor(const std::string& cell, std::size_t size) {
    if (cell.size() == 1) return {Bytes(size, 'x'), {}};
    Bytes row(size);
    const auto place = [&](ByteSpan bytes) { std::ranges::copy(bytes, row.begin() + std::stoi(cell.substr(1))); };
    if (cell[0] == 't') return place(TextAsBytes("text")), std::pair(row, Variant("text"));
    if (cell[0] == 'd') return place(AsBytes(45000.5)), std::pair(row, Variant(OleDate(45000.5)));
    if (cell[0] == 'w') return place(AsBytes(std::uint16_t{0xFFFE})), std::pair(row, Variant(0xFFFE));
    return place(AsBytes(std::uint8_t{1})), std::pair(row, Variant(1));
}

using Row = ScriptedServer;

TEST_F(Row, EveryColumnIsReadFromItsPlaceInEveryList) {
    LogIn();
    for (const ListCase& list : kLists) {
        const auto object = ChildByName(*client, list.child);
        for (const ColumnCase& column : list.columns) {
            std::istringstream cells{std::string(column.cells)};
            for (const auto& [type, size] : list.typesAndSizes) {
                std::string cell;
                cells >> cell;
                SCOPED_TRACE(fmt::format("{} of type {}: {}", list.fetch, type, column.name));
                const auto [bytes, expected] = RowFor(cell, size);
                CallByName(*object, "ListType", {Variant(type)}, InvokeKind::Put);
                AnswerRows(list.request, 1, bytes);
                ASSERT_EQ(CallByName(*object, list.fetch, list.arguments).status, HResult::Ok);

                const Variant value = CallByName(*ChildByName(*object, "Item", {Variant(1)}), column.name).value;
                EXPECT_TRUE(cell == "0" ? value == Variant(0) || value == Variant("") || value == Variant(OleDate())
                                        : value == expected);
            }
        }
    }
}

TEST_F(Row, ATextWithoutATerminatorEndsWithItsField) {
    LogIn();
    const auto users = client->get_UserInfo();
    AnswerRows(PVREQ_GET_USER_LIST, 1, Bytes(sizeof(GKDB_USERLISTROW), '7'));
    ASSERT_EQ(users->GetUserList(0, 1), kOk);
    EXPECT_EQ(users->Rows()[0].get_UserID(), std::string(16, '7'));
}

TEST_F(Row, ATerminalObjectKeepsTwoPagesAndCountsTheLastOne) {
    LogIn();
    const auto nodes = client->get_NodeInfo();
    nodes->put_ListType(NodeListType::States);
    const NodeStateRow states[] = {{.status_ext = 2}, {.status_ext = 1}};
    AnswerRows(PVREQ_GET_NODE_LIST, 2, AsBytes(states));
    AnswerRows(PVREQ_GET_NODE_USER_LIST, 3, Bytes(3 * sizeof(GKTerminalUserRow)));
    AnswerRows(PVREQ_GET_NODE_LIST, 1, Bytes(sizeof(GKDB_NODELISTROW)));

    ASSERT_EQ(nodes->GetNodeList(0, 9), kOk);
    ASSERT_EQ(nodes->GetNodeUserList(1, TerminalUserSearch::All, nullptr), kOk);
    EXPECT_EQ(nodes->get_Count(), 3);
    EXPECT_EQ(CallByName(*nodes, "_NewEnum").value.If<VariantArray>()->size(), 3);
    EXPECT_EQ(nodes->Rows()[0].get_NodeStatusExtCard(), 86);
    EXPECT_EQ(nodes->Rows()[1].get_NodeStatusExtCard(), 87);

    nodes->put_ListType(NodeListType::Terminals);
    ASSERT_EQ(nodes->GetNodeList(0, 9), kOk);
    EXPECT_EQ(nodes->get_Count(), 1);
    EXPECT_EQ(nodes->UserRows().size(), 3);
    EXPECT_EQ(nodes->Rows()[0].get_NodeStatusExtCard(), 0);
}

}  // namespace
}  // namespace gk::sdk
