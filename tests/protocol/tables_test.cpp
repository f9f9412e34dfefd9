#include <gtest/gtest.h>

#include "protocol/database_kind.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk {
namespace {

TEST(ResultCodes, AreNamedAsClientsKnowThem) {
    const std::pair<ResultCode, std::string_view> cases[] = {
        {0, "GKPVAPI_ERROR_NONE"},
        {60, "GKCOMSVR_ERR_CONVERTLOGO_BMPTOLCD"},
        {0x10010038, "GKDBSVR_ERR_TERMIMAL_NOTREGISTERED"},
        {0x20010103, "GKPVAPI_ERROR_TIMEOUT"},
        {0x30010002, "GKSERVER_ERROR_HXBIOAPI"},
        {7, "GKPVAPI_ERROR_UNKNOWN"},
        {GKPVAPI_ERROR_NOPRIVILEGE, "GKPVAPI_ERROR_UNKNOWN"},
        {GKDBSVR_ERR_CONNECTION_LOST, "GKPVAPI_ERROR_UNKNOWN"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(ResultCodeName(code), name) << code;
    }
}

TEST(TerminalModel, CapacityDependsOnTheFamilyAndTheFingerCount) {
    const struct {
        std::uint32_t type;
        int fingers;
        int capacity;
    } cases[] = {{2, 1, 780},   {258, 2, 400}, {2, 3, 0},       {261, 2, 10'000}, {264, 2, 1'250},
                 {1, 2, 2'000}, {7, 0, 0},     {256, 1, 4'000}, {517, 1, 4'000}};
    for (const auto& test : cases) {
        EXPECT_EQ(CTerminalModel(test.type).Capacity(test.fingers), test.capacity) << test.type;
    }
}

TEST(TerminalModel, EightLanguagesAreTheLaterModelsAndTheCardModelWithItsOlderFirmwareDownload) {
    for (const std::uint32_t type : {4U, 260U, 5U, 8U, 264U}) {
        EXPECT_TRUE(CTerminalModel(type).TakesEightLanguages()) << type;
    }
    for (const std::uint32_t type : {0U, 2U, 3U, 261U, 7U, 9U, 265U}) {
        EXPECT_FALSE(CTerminalModel(type).TakesEightLanguages()) << type;
    }
}

TEST(DatabaseKind, TheEditionOverrulesTheSetting) {
    const auto kind = [](int edition, int chosen) {
        return DatabaseKindOf(CSettings().Set(GK_OEM_VALUE, edition).Set(GK_DB_CASE, chosen));
    };
    EXPECT_EQ(DatabaseKindOf(CSettings()), DatabaseKind::File);
    EXPECT_EQ(kind(0, 1), DatabaseKind::SqlServer);
    EXPECT_EQ(kind(0, 2), DatabaseKind::MultiServer);
    EXPECT_EQ(kind(4, 2), DatabaseKind::SqlServer);
    EXPECT_EQ(kind(0, 3), DatabaseKind::File);
}

}  // namespace
}  // namespace gk
