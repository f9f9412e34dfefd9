// The parts of the shell that need no server.

#include <gmock/gmock.h>

#include "console/shell/display_texts.h"
#include "console/shell/forms/credentials_form.h"
#include "console/shell/forms/number_fields.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/reconnect_queue.h"
#include "console/shell/session/server_progress.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;
using Cause = CReconnectQueue::Cause;

class Errors : public testing::Test {
protected:
    std::vector<Cause> m_reconnects;
    CReconnectQueue m_queue{[this](Cause cause) { m_reconnects.push_back(cause); }};
    CScriptedMessageBoxes m_messages;
    CErrorReporter m_errors{m_messages, m_queue};
};

TEST_F(Errors, ACodeHasItsOwnWordsOnlyWhereTheyApply) {
    m_errors.ShowError("No.", GKSERVER_ERROR_MAXSERVERUSER);
    m_errors.ShowError("No.", GKDBSVR_ERR_DATA_DUPLICATED);
    m_errors.ShowUserError("No.", GKDBSVR_ERR_DATA_DUPLICATED);
    m_errors.ShowUserError("No.", GKDBSVR_ERR_USER_EXIST);
    m_errors.ShowBatchError("No.", 7, GKCOMSVR_ERR_TIMEOUT);
    m_errors.ShowBatchError("No.", 7, GKDBSVR_ERR_SQLFETCH);
    m_errors.ShowNodeError("No.", 7, GKDBSVR_ERR_ZONE_INUSE, ui::MessageButtons::RetryCancel);
    EXPECT_THAT(
        m_messages.Take(),
        ElementsAre("No.\nCode: \nNo: 0x30010207", "No.\nCode: GKDBSVR_ERR_DATA_DUPLICATED\nNo: 0x10010039",
                    "The user already exists. Please enter another user id.", "No.",
                    "The server has not recieved the response from the terminal. (Terminal ID:7)",
                    "The server is too busy on database operations.", "You can't delete the zone including terminal."));

    m_messages.WillAnswer(ui::Answer::Retry);
    EXPECT_EQ(m_errors.ShowNodeError("No.", 7, GKSERVER_ERROR_LOCKED_NODE, ui::MessageButtons::RetryCancel),
              ui::Answer::Retry);
    m_messages.Take();
}

TEST_F(Errors, BrokenLinkReconnectsOnceAfterTheWork) {
    m_messages.WillAnswer(ui::Answer::No);
    EXPECT_EQ(m_errors.ShowError("No.", GKPVAPI_ERROR_SENDMSGFAIL), ui::Answer::Cancel);
    RunPending();
    {
        const auto work = m_queue.Hold();
        m_messages.WillAnswer(ui::Answer::Yes);
        EXPECT_EQ(m_errors.ShowError("No.", GKPVAPI_ERROR_SENDMSGFAIL), ui::Answer::Cancel);
        m_queue.Request(Cause::ServerClosed);
        RunPending();
        EXPECT_THAT(m_reconnects, IsEmpty());
    }
    EXPECT_TRUE(RunUntil([&] { return !m_reconnects.empty(); }));
    RunPending();
    EXPECT_THAT(m_reconnects, ElementsAre(Cause::SendFailed));
    m_messages.Take();
}

TEST(Cards, PartsStayInTheirBits) {
    struct Case {
        CardType type;
        CardParts limits;
        std::uint32_t oneAndTwo;
    };
    for (const Case& each :
         {Case{CardType::Bits26, {255, 16'777'215}, 0x1000002}, Case{CardType::Bits34, {65'535, 65'535}, 0x10002},
          Case{CardType::Bits27, {8191, 16'383}, 0x80002}}) {
        EXPECT_EQ(EncodeCard({1, 2}, each.type), each.oneAndTwo);
        EXPECT_EQ(DecodeCard(EncodeCard({1, UINT32_MAX}, each.type), each.type), (CardParts{1, each.limits.number}));
        EXPECT_EQ(CardLimits(each.type), each.limits);
    }
}

TEST(Cards, EditCapsItsPartsAndKeepsAnUntouchedCard) {
    CCardEdit edit(CardType::Bits26);
    Type(Find<QLineEdit>(edit, "site"), "300");
    Type(Find<QLineEdit>(edit, "number"), "99999999");
    EXPECT_EQ(edit.Card(), 0xFFFFFFFF);
    edit.SetCardType(CardType::Bits34);
    EXPECT_EQ(edit.Card(), 0x00FFFFFF);

    edit.SetCardType(CardType::Bits27);
    edit.SetCard(0x000FC001);
    EXPECT_EQ(edit.Card(), 0x000FC001);
}

TEST(CredentialsForm, OrNeedsExactlyTwoFactors) {
    CCredentialsForm form(CardType::Bits26);
    ShowWindow(form);
    form.SetType(AuthType::FingerprintOrPassword);
    EXPECT_EQ(form.Type(), AuthType::FingerprintOrPassword);
    Click(form, "RF");
    EXPECT_EQ(form.Type(), AuthType::FingerprintPasswordAndCard);
    Click(form, "PW");
    EXPECT_EQ(form.Type(), AuthType::FingerprintAndCard);
    EXPECT_FALSE(form.Password().isEnabled());
}

TEST(OptionalNumber, IsZeroWhileOffAndRemembersItsValue) {
    COptionalNumber number("Use", {2, 80}, 10);
    ShowWindow(number);
    std::vector<int> values;
    for (const int typed : {10, 0, 42, 0, 42}) {
        Click(number, "Use");
        values.push_back(number.Value());
        Find<QSpinBox>(number).setValue(typed);
    }
    EXPECT_THAT(values, ElementsAre(10, 0, 10, 0, 42));
}

TEST(DisplayTexts, Zones) {
    EXPECT_EQ(GetApbZoneText(12), "   12Zone");
    EXPECT_EQ(GetApbZoneText(100'000), "100000Zone");
    EXPECT_EQ(GetApbZoneTextOrEmpty(1), "Out door Zone");
}

class Progress : public testing::Test {
protected:
    sdk::CSubscription Bind(ServerProgress::Job job) {
        return m_progress.Bind({job, 4, 20, 0, 2, "Sending", &m_bar, &m_status, &m_count});
    }

    /// "position/range status count" after the notices.
    QString After(std::initializer_list<int> notices) {
        for (const int notice : notices) {
            m_progress.OnServerWorking(notice);
        }
        return QString("%1/%2 %3 %4")
            .arg(m_bar.value())
            .arg(m_bar.maximum())
            .arg(m_status.text(), m_count.text())
            .simplified();
    }

    QProgressBar m_bar;
    QLabel m_status;
    QLabel m_count;
    CServerProgress m_progress;
};

TEST_F(Progress, SynchronizationErasesAndThenCountsUsers) {
    auto binding = Bind(ServerProgress::Job::SynchronizeTerminal);
    EXPECT_EQ(After({13, 0, 0}), "2/20");
    EXPECT_EQ(After({-1}), "20/20");
    EXPECT_EQ(After({9}), "1/2 Sending 1 / 2");
    EXPECT_EQ(After({9, 9}), "2/2 Sending 2 / 2");
    binding.Cancel();
    EXPECT_EQ(After({13}), "2/2 Sending 2 / 2");
}

TEST_F(Progress, FirmwareUpdateShowsAPercentage) {
    m_bar.setRange(0, 20);
    const auto binding = Bind(ServerProgress::Job::UpdateFirmware);
    EXPECT_EQ(After({-1, 7}), "1/20 5%");
    EXPECT_EQ(After({0, 0, 0}), "16/20 80%");
    EXPECT_EQ(After({0, -1}), "20/20 100%");
}

TEST_F(Progress, TextLogCountsEachEventOnce) {
    const auto binding = m_progress.BindTextLog(m_bar, m_count);
    m_progress.OnServerSavingTextLog({.total = 10'000, .start = true});
    m_progress.OnServerSavingTextLog({.current = 4000, .total = 10'000});
    m_progress.OnServerSavingTextLog({.current = 4100, .total = 10'000});
    EXPECT_EQ(After({}), "2/5 2000/5000");
    m_progress.OnServerSavingTextLog({.current = 10'000, .total = 10'000});
    EXPECT_EQ(After({}), "5/5 5000/5000");
}

}  // namespace
}  // namespace gk::console
