#include <gtest/gtest.h>

#include "testkit/gui/printing.h"
#include "ui/client/display_texts.h"
#include "ui/client/error_text.h"
#include "ui/client/node_status.h"

namespace gk::ui {
namespace {

struct Wording {
    std::uint32_t code;
    QString console;
    QString monitor = console;
};

template <class Describe>
void ExpectWordings(Describe describe, std::initializer_list<Wording> cases) {
    for (const Wording& each : cases) {
        EXPECT_EQ(describe(each.code, Product::Console), each.console) << each.code;
        EXPECT_EQ(describe(each.code, Product::Monitor), each.monitor) << each.code;
    }
}

TEST(DisplayTexts, AuthTypes) {
    ExpectWordings(GetAuthTypeText, {{2, "Password"},
                                     {7, "Fingerprint + Password + RF", "FingerPrint + Password + RF"},
                                     {129, "Fingerprint(SID)", "FingerPrint(SID)"},
                                     {134, "Password / RF"},
                                     {17, ""},
                                     {132, ""},
                                     {257, ""}});
}

TEST(DisplayTexts, AuthResults) {
    ExpectWordings(GetAuthResultTextWithCode, {{0, "Success"},
                                               {3, "Access denied [0x3]"},
                                               {8, "Success - secure password [0x8]", "Success - seure password [0x8]"},
                                               {77, "Fail [0x4d]"},
                                               {256, "Success [0x100]"},
                                               {257, "Fail [0x101]"}});
    for (int result = 0; result < 300; ++result) {
        EXPECT_EQ(IsAuthSuccess(result), GetAuthResultText(result, Product::Console).startsWith("Success")) << result;
    }
}

TEST(DisplayTexts, ErrorNames) {
    ExpectWordings(GetErrorText, {{0x20010103, "Code: GKPVAPI_ERROR_TIMEOUT\nNo: 0x20010103"},
                                  {0x3C, "Code: GKTERMINAL_ERR_MALLOC\nNo: 0x3c"},
                                  {0x30010204, "Code: GKSERVER_ERROR_NOUSER\nNo: 0x30010204", "Code: \nNo: 0x30010204"},
                                  {0x30010207, "Code: \nNo: 0x30010207"}});

    int consoleNames = 0;
    int monitorNames = 0;
    for (const ResultCode layer : {0x0, 0x10010000, 0x10020000, 0x20010000, 0x30010000}) {
        for (ResultCode code = layer; code < layer + 0x1100; ++code) {
            const QString text = GetErrorText(code, Product::Console);
            EXPECT_FALSE(text.contains("GKPVAPI_ERROR_UNKNOWN")) << code;
            consoleNames += text.contains("GK");
            monitorNames += GetErrorText(code, Product::Monitor).contains("GK");
        }
    }
    EXPECT_EQ(consoleNames, 99);
    EXPECT_EQ(monitorNames, 83);
}

TEST(DisplayTexts, UserIdsFollowTheEdition) {
    EXPECT_EQ(LoggedUserId("00120", CEdition()), "00120");
    EXPECT_EQ(LoggedUserId("00120", CEdition(2)), "****");
    EXPECT_EQ(LoggedUserId("00120", CEdition(35)), "120");
    EXPECT_EQ(LoggedUserId("0000", CEdition(35)), "0000");
}

TEST(NodeStatus, TextsAndConditions) {
    const auto describe = [](std::uint32_t status, Product product) {
        return GetNodeStatusText({static_cast<NodeStatus>(status)}, product);
    };
    ExpectWordings(describe, {{0, "Normal"},
                              {4, "Invalid Terminal ID", "Invalid Node ID"},
                              {9, "Time Restricted", "Synchronize Error"},
                              {13, "Unknown"},
                              {14, "Firmware Version Error", "Firmware version Error"},
                              {255, "None"},
                              {256, "Unknown"}});

    EXPECT_EQ(GetNodeStatusText({NodeStatus::Normal, 0x100}, Product::Console), "Synchronization  Error");
    EXPECT_EQ(ConditionOf({NodeStatus::Normal, 0x801}), NodeCondition::Normal);
    EXPECT_EQ(ConditionOf({NodeStatus::NotConnected, 0x200}), NodeCondition::NotConnected);
    for (int status = 0; status < 16; ++status) {
        const bool onLine = status == 0 || status == 8 || status == 9 || status == 14;
        EXPECT_EQ(IsOnLine({static_cast<NodeStatus>(status)}), onLine) << status;
    }
}

}  // namespace
}  // namespace gk::ui
