#include <gmock/gmock.h>

#include "testkit/gui/client/desk_reader.h"
#include "testkit/gui/client/logging_in.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "testkit/site/site.h"

namespace gk::ui {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr FingerNumber kAnnsFinger = 11;
constexpr FingerNumber kBobsFinger = 12;

TEST(FingerprintModule, MissingLibraryOnlyFailsItsOwnSteps) {
    CScriptedMessageBoxes messages;
    CFingerprintModule module(messages, "/nowhere/library.so");
    EXPECT_FALSE(module.InitFingerprintModule());
    module.SetMaxFingers(1);
    EXPECT_EQ(module.CaptureFingerprint(nullptr), std::nullopt);
    EXPECT_THAT(messages.Take(), ElementsAre("Failed to initialize HxBioBSP module.",
                                             "Failed to capture fingerprint image from the device. "));
}

class Enrolment : public testing::Test {
protected:
    void SetUp() override {
        m_site.AddManager();
        m_site.AddUser({.id = "0002", .fingers = {kAnnsFinger}});
        ASSERT_EQ(m_session.Connect(), kOk);
        ASSERT_EQ(m_session.CheckAdmin({"0001", "1234"}, CredentialKind::Password), kOk);
        ASSERT_TRUE(m_module.InitFingerprintModule());
        m_module.SetMaxFingers(1);
    }

    bool EnrollBob(std::string& text) { return m_module.EnrollFingerprint(m_session.Portiva(), "0003", text, nullptr); }

    CVirtualReader m_reader;
    CSite m_site{{.options = [](GKDB_SERVEROPTION& options) { options.check_fp = 100; }}};
    CScriptedMessageBoxes m_messages;
    CClientSession m_session{Product::Console, m_site.Home(), ClientSettings(m_site.ConsolePort()), m_messages};
    CFingerprintModule m_module{m_messages};
};

TEST_F(Enrolment, OnlyAnAcceptedFingerChangesTheText) {
    std::string text;
    const auto own = WillPresent(m_reader, {kBobsFinger, kBobsFinger});
    EXPECT_TRUE(EnrollBob(text));
    const std::string enrolled = text;
    EXPECT_NE(enrolled, "");

    const auto borrowed = WillPresent(m_reader, {kAnnsFinger, kAnnsFinger});
    EXPECT_FALSE(EnrollBob(text));
    m_site.Stop();
    const auto unchecked = WillPresent(m_reader, {kBobsFinger, kBobsFinger});
    EXPECT_FALSE(EnrollBob(text));
    EXPECT_EQ(text, enrolled);
    EXPECT_THAT(m_messages.Take(),
                ElementsAre("Failed to enroll because database has similer fingerprint, use the other fingerprint.",
                            "Failed to check similar Fingerprint, try again"));
}

TEST_F(Enrolment, CancellingSucceedsOnlyForAUserWhoHasFingers) {
    for (const std::string& before : {std::string(), EnrolledText({kBobsFinger})}) {
        const auto operatorAtWork = WhenShown<CCaptureDlg>([&](CCaptureDlg& dialog) {
            PresentWhenAsked(dialog, m_reader, FingerImage(kBobsFinger));
            PresentWhenAsked(dialog, m_reader, FingerImage(kAnnsFinger));
            EXPECT_THAT(Labels(dialog),
                        testing::Contains("The two impressions do not match. This finger starts again."));
            SaveScreenshot(dialog, "enrolment");
            Click(dialog, "Cancel");
        });
        std::string text = before;
        EXPECT_EQ(EnrollBob(text), !before.empty());
        EXPECT_EQ(text, before);
    }
}

TEST_F(Enrolment, FinishSettlesForTheFirstFinger) {
    m_module.SetMaxFingers(2);
    const auto operatorAtWork = WhenShown<CCaptureDlg>([&](CCaptureDlg& dialog) {
        EXPECT_FALSE(Button(dialog, "Finish").isEnabled());
        PresentWhenAsked(dialog, m_reader, FingerImage(kBobsFinger, 0));
        PresentWhenAsked(dialog, m_reader, FingerImage(kBobsFinger, 1));
        ASSERT_TRUE(RunUntil([&] { return Button(dialog, "Finish").isEnabled(); }));
        Click(dialog, "Finish");
        EXPECT_TRUE(RunUntil([&] { return !dialog.isVisible(); }));
    });
    std::string text;
    EXPECT_TRUE(EnrollBob(text));
    EXPECT_NE(text, "");
}

}  // namespace
}  // namespace gk::ui
