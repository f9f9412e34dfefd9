// The default terminal message and a user's own messages, against the real server.

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

#include "console/shell/frame/views.h"
#include "console/users/message_setting_dlg.h"
#include "console/users/user_info_message_page.h"
#include "console/users/user_info_sheet.h"
#include "platform/clock.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"
#include "ui/text.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kEdition = 20;

class TerminalMessages : public CScreenTest {
protected:
    TerminalMessages() { m_site.AddUser({.id = "0002", .password = "4711"}); }

    /// The first lines of the user's messages as the server holds them, in date order.
    std::vector<std::string> FirstLines(const std::string& user) {
        CSiteClient manager(m_site);
        const auto messages = manager->get_MessageInfo();
        messages->put_SearchType(MessageSearch::UserId);
        messages->put_SearchKeyword(user);
        const std::int32_t count = messages->get_MessageCount();
        std::vector<std::string> lines;
        if (count == 0) return lines;
        EXPECT_EQ(messages->GetMessageList(0, count), kOk);
        for (const auto& row : messages->Rows()) {
            lines.push_back(row.get_MessageLine1());
        }
        return lines;
    }
};

TEST_F(TerminalMessages, TheDefaultMessageIsShownAndStoredAsEdited) {
    {
        CSiteClient manager(m_site);
        const auto message = manager->get_MessageInfo();
        message->put_MessageLine1("HELLO");
        message->put_MessageLine5("BYE.");
        message->put_TargetDate(At(2020, 1, 1));
        ASSERT_EQ(message->RegisterCustomMessage(), kOk);
    }
    Open("User Management", {.edition = kEdition});
    In<CMessageSettingDlg>("Default Message Settings", [&](CMessageSettingDlg& dialog) {
        EXPECT_EQ(FieldText(dialog, "1 :"), "HELLO");
        EXPECT_EQ(FieldText(dialog, "5 :"), "BYE.");
        Fill(dialog, "1 :", "WELCOME%#");
        EXPECT_EQ(FieldText(dialog, "1 :"), "WELCOME");
        SaveScreenshot(dialog, "default_message");
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre("The message is registered successful."));
        // Enter on Apply applies, and the dialog stays for the next message.
        Fill(dialog, "2 :", "AB");
        auto& apply = Button(dialog, "Apply");
        apply.setFocus();
        Press(apply, Qt::Key_Return);
        EXPECT_THAT(Messages().Take(), ElementsAre("The message is registered successful."));
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "Close");
    });
    EXPECT_THAT(FirstLines(""), testing::AllOf(testing::Not(IsEmpty()), testing::Each("WELCOME")));
}

// A new database holds an empty default message; one that has lost it gets it back.
TEST_F(TerminalMessages, ApplyStoresTheDefaultMessageWhenNoneIsStored) {
    ASSERT_EQ(CSiteClient(m_site)->get_MessageInfo()->DeleteMessageInfo("", ""), kOk);
    ASSERT_THAT(FirstLines(""), IsEmpty());
    Open("User Management", {.edition = kEdition});
    In<CMessageSettingDlg>("Default Message Settings", [&](CMessageSettingDlg& dialog) {
        EXPECT_EQ(FieldText(dialog, "1 :"), "");
        for (const char* first : {"WELCOME", "HELLO"}) {
            Fill(dialog, "1 :", first);
            ExpectRefusal(dialog, "Apply", "The message is registered successful.");
        }
        Click(dialog, "Close");
    });
    EXPECT_THAT(FirstLines(""), ElementsAre("HELLO"));
}

// A line takes, as it is typed, what the server takes for a new message or for a change of the default one: the SDK
// would otherwise refuse the whole message on Apply.
TEST_F(TerminalMessages, TheLinesRefuseAsTypedWhatTheServerWouldRefuse) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case changes[] = {{"Welcome Bruno", "WelcomeBruno"}, {"a.*-/_:!,%b", "a.*-/_b"}, {"\u00fcber", "ber"}};
    const Case additions[] = {{"Welcome Bruno", "WelcomeBruno"}, {"a.*-/_:!,%b", "a.*-/_:!b"}};
    Open("User Management", {.edition = kEdition});
    In<CMessageSettingDlg>("Default Message Settings", [&](CMessageSettingDlg& dialog) {
        for (const Case& test : changes) {
            Fill(dialog, "1 :", QString::fromUtf8(test.typed));
            EXPECT_EQ(FieldText(dialog, "1 :"), test.kept) << test.typed;
        }
        Click(dialog, "Close");
    });
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0002"));
    In<CUserInfoSheet>("Properties...", [&](CUserInfoSheet& sheet) {
        auto& tree = Find<QTreeWidget>(sheet);
        tree.setCurrentItem(tree.findItems("Message list", Qt::MatchFixedString | Qt::MatchRecursive).value(0));
        const auto adding = WhenShown<CMessageAddDlg>([&](CMessageAddDlg& dialog) {
            for (const Case& test : additions) {
                Fill(dialog, "1 :", test.typed);
                EXPECT_EQ(FieldText(dialog, "1 :"), test.kept) << test.typed;
            }
            ExpectRefusal(dialog, "Apply", "The message is registered successful.");
        });
        Click(*sheet.CurrentPage(), "Add");
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(FirstLines("0002"), ElementsAre("a.*-/_:!b"));
}

// A stored line that a change may not hold, such as a new message's "!", shows what Apply can store: shown as stored,
// it would have the SDK refuse the message however the operator edited it.
TEST_F(TerminalMessages, AStoredLineThatAChangeCannotHoldShowsWhatApplyCanStore) {
    {
        CSiteClient manager(m_site);
        const auto message = manager->get_MessageInfo();
        message->put_MessageLine1("HI!");
        message->put_TargetDate(At(2020, 1, 1));
        ASSERT_EQ(message->RegisterCustomMessage(), kOk);
    }
    Open("User Management", {.edition = kEdition});
    In<CMessageSettingDlg>("Default Message Settings", [&](CMessageSettingDlg& dialog) {
        EXPECT_EQ(FieldText(dialog, "1 :"), "HI");
        QLineEdit& first = *dialog.findChildren<QLineEdit*>().at(0);
        first.setFocus();
        Press(first, Qt::Key_End);
        Type(first, "YA");
        EXPECT_EQ(FieldText(dialog, "1 :"), "HIYA");
        ExpectRefusal(dialog, "Apply", "The message is registered successful.");
        Click(dialog, "Close");
    });
    EXPECT_THAT(FirstLines(""), testing::Each("HIYA"));
}

TEST_F(TerminalMessages, AUserHasOneMessageADayWhichThePageAddsAndDeletes) {
    Open("User Management", {.edition = kEdition});
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0002"));
    In<CUserInfoSheet>("Properties...", [&](CUserInfoSheet& sheet) {
        auto& tree = Find<QTreeWidget>(sheet);
        tree.setCurrentItem(tree.findItems("Message list", Qt::MatchFixedString | Qt::MatchRecursive).value(0));
        QWidget& page = *sheet.CurrentPage();
        ExpectRefusal(page, "Delete", "Selete a message that you want to delete.");
        for (const QString& complaint : {QString(), QString("The date is already exist.")}) {
            const auto adding = WhenShown<CMessageAddDlg>([&](CMessageAddDlg& dialog) {
                // The day reads as it will in the list.
                EXPECT_EQ(Find<QDateEdit>(dialog, "date").text(),
                          ui::FormatDate(m_console->Context().clock.LocalNow(), CEdition(kEdition)));
                Fill(dialog, "1 :", "OPEN");
                SaveScreenshot(dialog, "add_message");
                if (complaint.isEmpty()) {
                    ExpectRefusal(dialog, "Apply", "The message is registered successful.");
                } else {
                    ExpectRefusal(dialog, "Apply", complaint);
                    Click(dialog, "Cancel");
                }
            });
            Click(page, "Add");
        }
        auto& list = Find<ui::CReportListCtrl>(page);
        EXPECT_THAT(ColumnTexts(list, 0),
                    ElementsAre(ui::FormatDate(m_console->Context().clock.LocalNow(), CEdition(kEdition))));
        EXPECT_THAT(ColumnTexts(list, 1), ElementsAre("OPEN"));
        SaveScreenshot(sheet, "user_messages");
        EXPECT_THAT(FirstLines("0002"), ElementsAre("OPEN"));
        ClickCell(list, 0);
        Click(page, "Delete");
        EXPECT_THAT(ColumnTexts(list, 0), IsEmpty());
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(FirstLines("0002"), IsEmpty());
}

}  // namespace
}  // namespace gk::console
