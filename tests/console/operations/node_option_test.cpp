// Giving several terminals the same options or timezone code, against the real server and virtual terminals.

#include "console/operations/node_option_dlg.h"
#include "console/shell/session/server_session.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr std::uint32_t kLowLightModel = 9;  // Whose own lists name other card types and languages

class NodeOption : public COperationTest {
protected:
    NodeOption() : COperationTest({1, 2}) {
        Door(1).Edit([](TerminalState& state) {
            state.settings.basic.useBeep = 2;
            state.settings.basic.doorOpenTime = 7;
            state.settings.basic.daysAllowed = 0x15;
        });
        Door(2).Edit([](TerminalState& state) {
            state.settings.basic.useRF = 5;  // EM, which the list of this model lacks
            state.settings.basic.terminalMode = 3;
            state.settings.basic.useBeep = 1;
            state.settings.basic.useVoice = 1;
            state.settings.basic.useLog = 1;
            state.settings.basic.useFunction = 2;
            state.settings.basic.doorOpenTime = 9;
            state.settings.basic.networkTimeout = 10;
            state.settings.basic.language = 3;
            state.settings.basic.encType = 1;
            state.settings.useTimezone = 1;
            state.settings.useServerAuthentication = 2;
            state.settings.shortIdLength = 2;
        });
    }

    void InDialog(const std::vector<NodeId>& selected, const std::function<void(CNodeOptionDlg&)>& script) {
        ShowTerminals(selected);
        In<CNodeOptionDlg>("Terminal Options...", [&](CNodeOptionDlg& dialog) {
            script(dialog);
            dialog.reject();
        });
    }
};

TEST_F(NodeOption, ATimezoneCodeAloneChangesOnlyThatFieldOfEachRecord) {
    const GKTerminalSettings2 first = Door(1).State().settings;
    const GKTerminalSettings2 second = Door(2).State().settings;
    InDialog({1, 2}, [&](CNodeOptionDlg& dialog) {
        // Two selected: both ticked, and no terminal's options shown.
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [x]", "2 [x]"));
        Click(dialog, "Option setting");
        EXPECT_FALSE(Button(dialog, "Apply").isEnabled());
        Click(dialog, "Timezone code setting");
        auto& code = Field<QComboBox>(dialog, "Timezone code:");
        code.setCurrentIndex(code.findData(5));
        ASSERT_EQ(code.currentData().toInt(), 5);
        SaveScreenshot(dialog, "node_option");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
    });
    for (auto [door, before] : {std::pair{&Door(1), first}, std::pair{&Door(2), second}}) {
        GKTerminalSettings2 expected = before;
        expected.basic.timezoneCode = 5;
        EXPECT_EQ(door->State().settings, expected);
    }
}

// What the form shows is what every ticked terminal is given: a value that the form could not show as stored is sent
// as shown, and nothing of the shown terminal's survives unseen in another's record.
TEST_F(NodeOption, EveryValueTheFormShowsGoesToEveryTickedTerminal) {
    Door(2).Edit([](TerminalState& state) {
        state.settings.basic.useBeep = 0;
        state.settings.basic.useFunction = 0;
        state.settings.basic.doorOpenTime = 0;  // Below the field's range
        state.settings.basic.networkTimeout = 0;
        state.settings.useTimezone = 0;
    });
    Door(1).Edit([](TerminalState& state) {
        state.settings.useTimezone = 1;
        state.settings.basic.useFunction = 1;
        state.settings.basic.terminalMode = 2;
    });
    const GKTerminalSettings2 first = Door(1).State().settings;
    InDialog({2}, [&](CNodeOptionDlg& dialog) {
        EXPECT_EQ(Field<QComboBox>(dialog, "RF card type: ").currentText(), "13.56MHz(34bit)");
        EXPECT_FALSE(Button(dialog, "Use beep").isChecked());
        EXPECT_FALSE(Button(dialog, "Use timezone").isChecked());
        EXPECT_EQ(Field<QSpinBox>(dialog, "Door open(sec): ").value(), 1);
        const auto& timeout = Field<QSpinBox>(dialog, "Comm timeout(sec): ");
        EXPECT_EQ(timeout.value(), 0);
        EXPECT_EQ(timeout.minimum(), 0);
        EXPECT_EQ(timeout.maximum(), 20);
        SaveScreenshot(dialog, "node_option_shown");
        Click(dialog, "Select all");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
    });
    for (CVirtualTerminal* door : {&Door(1), &Door(2)}) {
        const GKTerminalSettings2& held = door->State().settings;
        EXPECT_EQ(held.basic.useBeep, 2);
        EXPECT_EQ(held.basic.useVoice, 1);
        EXPECT_EQ(held.basic.useLog, 1);
        EXPECT_EQ(held.basic.useFunction, 2);
        EXPECT_EQ(held.useTimezone, 2);
        EXPECT_EQ(held.basic.doorOpenTime, 1);
        EXPECT_EQ(held.basic.networkTimeout, 0);
        EXPECT_EQ(held.basic.useRF, 3);
        EXPECT_EQ(held.basic.terminalMode, 3);
        EXPECT_EQ(held.basic.language, 3);
        EXPECT_EQ(held.basic.encType, 1);
    }
    // What the dialog does not govern stays each terminal's own, the shown terminal's identification on the server too.
    const GKTerminalSettings2& kept = Door(1).State().settings;
    EXPECT_EQ(kept.basic.daysAllowed, first.basic.daysAllowed);
    EXPECT_EQ(kept.basic.timezoneCode, first.basic.timezoneCode);
    EXPECT_EQ(kept.useServerAuthentication, first.useServerAuthentication);
    EXPECT_EQ(kept.shortIdLength, first.shortIdLength);
    EXPECT_EQ(Door(2).State().settings.useServerAuthentication, 2);
}

// A language or encryption that no item names leaves its list blank, and the blank is sent as what it stands for.
TEST_F(NodeOption, AStoredValueThatNoItemNamesIsSentAsTheBlankListStandsFor) {
    Door(2).Edit([](TerminalState& state) {
        state.settings.basic.language = 12;
        state.settings.basic.encType = 7;
        state.settings.basic.terminalMode = 9;
    });
    InDialog({2}, [&](CNodeOptionDlg& dialog) {
        EXPECT_EQ(Field<QComboBox>(dialog, "Language: ").currentIndex(), -1);
        EXPECT_EQ(Field<QComboBox>(dialog, "Encryption: ").currentIndex(), -1);
        Click(dialog, "Select all");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
    });
    for (CVirtualTerminal* door : {&Door(1), &Door(2)}) {
        EXPECT_EQ(door->State().settings.basic.language, 0);
        EXPECT_EQ(door->State().settings.basic.encType, 0);
        EXPECT_EQ(door->State().settings.basic.terminalMode, 1);
    }
}

TEST_F(NodeOption, TheTimeoutReachesItsEditionsLimitFromNothing) {
    for (const auto& [edition, limit] : {std::pair{0, 20}, {6, 60}}) {
        SCOPED_TRACE(edition);
        ShowTerminals({}, {.edition = edition});
        In<CNodeOptionDlg>("Terminal Options...", [&](CNodeOptionDlg& dialog) {
            const auto& timeout = Field<QSpinBox>(dialog, "Comm timeout(sec): ");
            EXPECT_EQ(timeout.minimum(), 0);
            EXPECT_EQ(timeout.maximum(), limit);
            dialog.reject();
        });
    }
}

TEST_F(NodeOption, TheListsAndSwitchesAreTheSameWhateverModelIsShown) {
    m_site.AddTerminal({.node = 9, .hardwareType = kLowLightModel}).Edit([](TerminalState& state) {
        state.settings.basic.useRF = 5;  // EM, which only its own model's list names
        state.settings.basic.language = 4;
    });
    const QStringList later{"Japanese / Portuguese", "Chinese / Polish", "Spanish / Swedish",
                            "French / Arabic",       "Thai / Iranian",   "Indonesian"};
    // Neither an edition's extra card type nor its other name of the second language is offered here.
    for (const auto& [edition, second] : {std::pair{0, "Korean"}, {20, "Spanish"}, {28, "Korean"}}) {
        SCOPED_TRACE(edition);
        ShowTerminals({9}, {.edition = edition});
        In<CNodeOptionDlg>("Terminal Options...", [&](CNodeOptionDlg& dialog) {
            const auto& cards = Field<QComboBox>(dialog, "RF card type: ");
            EXPECT_EQ(ItemTexts(cards), (QStringList{"Not used", "125KHz(26bit)", "13.56MHz(34bit)"}));
            EXPECT_EQ(cards.currentText(), "13.56MHz(34bit)");
            const auto& languages = Field<QComboBox>(dialog, "Language: ");
            EXPECT_EQ(ItemTexts(languages), QStringList({"English", second}) + later);
            EXPECT_EQ(languages.currentText(), "Chinese / Polish");
            EXPECT_TRUE(Button(dialog, "Use voice").isEnabled());
            EXPECT_TRUE(Labels(dialog).contains("Door waining(sec): "));
            dialog.reject();
        });
    }
}

TEST_F(NodeOption, TheChosenLanguageAndCardTypeGoToEveryTickedTerminalWhateverItsModel) {
    CVirtualTerminal& eight = m_site.AddTerminal({.node = 4, .hardwareType = 4});
    CVirtualTerminal& lowLight = m_site.AddTerminal({.node = 9, .hardwareType = kLowLightModel});
    InDialog({}, [&](CNodeOptionDlg& dialog) {
        Click(dialog, "Select all");
        Choose(dialog, "Language: ", "Spanish / Swedish");
        Choose(dialog, "RF card type: ", "13.56MHz(34bit)");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()),
                    ElementsAre("1 [ ] Success", "2 [ ] Success", "4 [ ] Success", "9 [ ] Success"));
    });
    for (CVirtualTerminal* door : {&Door(1), &Door(2), &eight, &lowLight}) {
        EXPECT_EQ(door->State().settings.basic.language, 5);
        EXPECT_EQ(door->State().settings.basic.useRF, 3);
    }
}

TEST_F(NodeOption, ApplyFollowsTheGroupsAndTheTicksAlsoAfterARunWithFailures) {
    for (const TerminalCommand command : {TerminalCommand::SetSettings, TerminalCommand::SetSettings2}) {
        Door(2).Refuse(command, GKTERMINAL_ERR_SAVE_OPT, 1);
    }
    InDialog({1, 2}, [&](CNodeOptionDlg& dialog) {
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [x] Fail"));
        EXPECT_TRUE(Labels(dialog).contains("100%"));
        const QAbstractButton& retry = Button(dialog, "Retry");
        EXPECT_TRUE(retry.isEnabled());
        SaveScreenshot(dialog, "node_option_retry");

        // Enabled exactly when a group and a row are ticked, whatever the operator changes first.
        ui::CReportListCtrl& list = dialog.Runner().List();
        const auto tickSecond = [&] {
            ASSERT_TRUE(list.SelectId(2));
            Press(list, Qt::Key_Space);
        };
        const struct {
            std::function<void()> change;
            bool enabled;
        } steps[] = {
            {[&] { Click(dialog, "Option setting"); }, false},
            {[&] { Click(dialog, "Timezone code setting"); }, true},
            {tickSecond, false},
            {tickSecond, true},
            {[&] { Click(dialog, "Timezone code setting"); }, false},
            {[&] { Click(dialog, "Option setting"); }, true},
        };
        for (std::size_t step = 0; step < std::size(steps); ++step) {
            steps[step].change();
            EXPECT_EQ(retry.isEnabled(), steps[step].enabled) << step;
        }

        Click(dialog, "Retry");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
        EXPECT_FALSE(retry.isEnabled());
    });
    EXPECT_EQ(Door(2).State().settings.basic.doorOpenTime, 5);
}

TEST_F(NodeOption, AModelWithoutTimezonesShowsTheSwitchOffAndEveryTickedTerminalIsGivenThat) {
    // Its option record has no timezone switch, so the switch shows neither on nor off: unticked.
    CVirtualTerminal& early = m_site.AddTerminal({.node = 7, .hardwareType = 1});
    Door(1).Edit([](TerminalState& state) { state.settings.useTimezone = 1; });
    Door(2).Edit([](TerminalState& state) { state.settings.useTimezone = 1; });
    InDialog({7}, [&](CNodeOptionDlg& dialog) {
        const QAbstractButton& timezone = Button(dialog, "Use timezone");
        EXPECT_FALSE(timezone.isChecked());
        EXPECT_TRUE(timezone.isEnabled());

        // A double click shows that terminal's options and code, but leaves the switch as it is.
        DoubleClickCell(dialog.Runner().List(), dialog.Runner().List().Model().FindRow(1));
        EXPECT_EQ(Field<QSpinBox>(dialog, "Door open(sec): ").value(), 7);
        EXPECT_FALSE(timezone.isChecked());

        Click(dialog, "Option setting");
        EXPECT_FALSE(Button(dialog, "Use beep").isEnabled());
        EXPECT_FALSE(FieldWidget(dialog, "Language: ").isEnabled());
        EXPECT_TRUE(timezone.isEnabled());
        Click(dialog, "Option setting");

        Click(dialog, "Select all");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success", "7 [ ] Success"));
    });
    EXPECT_EQ(Door(1).State().settings.useTimezone, 2);
    EXPECT_EQ(Door(2).State().settings.useTimezone, 2);
    EXPECT_EQ(early.State().settings.basic.doorOpenTime, 7);
}

TEST_F(NodeOption, TheTimezoneSwitchOfAPreselectedTerminalGoesToEveryTickedOne) {
    Door(1).Edit([](TerminalState& state) { state.settings.useTimezone = 2; });
    InDialog({2}, [&](CNodeOptionDlg& dialog) {
        EXPECT_TRUE(Button(dialog, "Use timezone").isChecked());
        Click(dialog, "Select all");
        Click(dialog, "Apply");
    });
    EXPECT_EQ(Door(1).State().settings.useTimezone, 1);
}

TEST_F(NodeOption, NoCardOnAnRfTerminalIsPointedOutOnceAndStillSent) {
    CVirtualTerminal& rf = m_site.AddTerminal({.node = 5, .hardwareType = 5});
    CVirtualTerminal& otherRf = m_site.AddTerminal({.node = 6, .hardwareType = 5});
    InDialog({5, 6}, [&](CNodeOptionDlg& dialog) {
        Click(dialog, "Apply");
        EXPECT_THAT(Messages().Take(), ElementsAre("Because it is a RF terminal, you have to select a RF card type."));
    });
    EXPECT_EQ(rf.State().settings.basic.useRF, 2);
    EXPECT_EQ(otherRf.State().settings.basic.useRF, 2);
}

TEST_F(NodeOption, AMissingRightEndsTheRunOnlyWhenTheReadIsRefused) {
    AddScopedOperator(Right::View, {1, 2});
    AddScopedOperator(Right::Edit, {1, 2}, "0003");
    const GKTerminalSettings2 first = Door(1).State().settings;
    const GKTerminalSettings2 second = Door(2).State().settings;
    struct Case {
        const char* what;
        std::string_view operatorAtApply;  // The one who lists the terminals may view them
        std::vector<const char*> messages;
        std::vector<const char*> rows;
        QString apply;
    };
    const Case cases[] = {
        {"write refused", "0002", {}, {"1 [x] Fail", "2 [x] Fail"}, "&Retry"},
        {"read refused",
         "0003",
         {"you don't have the privilege about this function. \n\nPlease ask the system administrator."},
         {"1 [x]", "2 [x]"},
         "&Apply"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ShowTerminals({1, 2}, {}, "0002");
        In<CNodeOptionDlg>("Terminal Options...", [&](CNodeOptionDlg& dialog) {
            ASSERT_EQ(m_console->Context().session.Portiva().CheckAdmin(test.operatorAtApply, CSite::kManagerPassword,
                                                                        CredentialKind::Password),
                      kOk);
            Click(dialog, "Apply");
            EXPECT_THAT(Messages().Take(), testing::ElementsAreArray(test.messages));
            EXPECT_THAT(Rows(dialog.Runner()), testing::ElementsAreArray(test.rows));
            EXPECT_EQ(Button(dialog, test.apply.mid(1)).text(), test.apply);
            dialog.reject();
        });
    }
    EXPECT_EQ(Door(1).State().settings, first);
    EXPECT_EQ(Door(2).State().settings, second);
}

// By keyboard alone: Tab goes from the list down its side, through the fields, and then along the buttons.
TEST_F(NodeOption, TabWalksTheListTheFieldsAndThenTheButtonsInTheirOrder) {
    InDialog({1}, [&](CNodeOptionDlg& dialog) {
        Click(dialog, "Option setting");
        Click(dialog, "Timezone code setting");
        dialog.Runner().List().setFocus();
        QStringList stops;
        for (QWidget* at = QApplication::focusWidget(); stops.size() < 40;) {
            Press(*at, Qt::Key_Tab);
            at = QApplication::focusWidget();
            if (at == &dialog.Runner().List()) break;
            const auto* button = qobject_cast<QAbstractButton*>(at);
            stops.append(button ? button->text().remove('&') : QString(at->metaObject()->className()));
        }
        ASSERT_GE(stops.size(), 5) << stops.join(", ").toStdString();
        EXPECT_EQ(stops.mid(0, 2), (QStringList{"Select all", "Option setting"})) << stops.join(", ").toStdString();
        EXPECT_EQ(stops.mid(stops.size() - 3), (QStringList{"Apply", "Initialize", "Close"}))
            << stops.join(", ").toStdString();
    });
}

}  // namespace
}  // namespace gk::console
