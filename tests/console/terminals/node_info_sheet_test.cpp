// A terminal's properties, against the real server and virtual terminals.

#include "console/terminals/node_info_sheet.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSlider>
#include <QTreeWidget>

#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr NodeId kDoor = 2;

void ShowPage(CNodeInfoSheet& sheet, const QString& caption) {
    auto& tree = Find<QTreeWidget>(sheet);
    const auto items = tree.findItems(caption, Qt::MatchFixedString | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    tree.setCurrentItem(items.front());
}

class NodeProperties : public CScreenTest {
protected:
    CVirtualTerminal& AddDoor(const TerminalSetup& setup = {.node = kDoor}) {
        m_door = &m_site.AddTerminal(setup);
        return *m_door;
    }

    void InSheet(const std::function<void(CNodeInfoSheet&)>& script, int edition = 0) {
        Open("Terminal Management", {.edition = edition});
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(m_door->Node()));
        In<CNodeInfoSheet>("Properties...", script);
    }

    CVirtualTerminal* m_door = nullptr;
};

TEST_F(NodeProperties, AnOptionChangesOnlyItsOwnFieldOfTheRecord) {
    CVirtualTerminal& door = AddDoor();
    door.Edit([](TerminalState& state) {
        state.settings.basic.terminalMode = 0;
        state.settings.shortIdLength = 0;
        state.settings.basic.useFunction = 2;
    });
    const GKTerminalSettings2 before = door.State().settings;
    const GKSensorSettings sensor = door.State().sensor;

    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Terminal Options");
        SaveScreenshot(sheet, "terminal_options");
        Button(sheet, "Use function key").click();
        ShowPage(sheet, "Fingerprint Settings");
        SaveScreenshot(sheet, "terminal_sensor");
        Click(sheet, "OK");
    });

    GKTerminalSettings2 expected = before;
    expected.basic.useFunction = 1;
    EXPECT_EQ(door.State().settings, expected);
    EXPECT_EQ(door.State().sensor, sensor);
    EXPECT_THAT(door.Commands(TerminalCommand::SetSensor), IsEmpty());
}

// A terminal as it comes, as the test kit connects one to try the system: each list names its setting.
TEST_F(NodeProperties, AFreshTerminalShowsAChoiceInEveryOptionList) {
    AddDoor();
    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Terminal Options");
        EXPECT_EQ(Field<QComboBox>(sheet, "RF card type:").currentText(), "125KHz(26bit)");
        EXPECT_EQ(Field<QComboBox>(sheet, "Language:").currentText(), "English");
        EXPECT_EQ(Field<QComboBox>(sheet, "Encryption:").currentText(), "None");
        Click(sheet, "Cancel");
    });
}

TEST_F(NodeProperties, RenamingSendsTheTerminalNothing) {
    CVirtualTerminal& door = AddDoor();
    InSheet([&](CNodeInfoSheet& sheet) {
        SaveScreenshot(sheet, "terminal_basic");
        door.ForgetCommands();
        Fill(sheet, "Terminal name", "");
        ExpectRefusal(sheet, "Apply", "Please enter terminal name.");
        Fill(sheet, "Terminal name", "Cellar");
        Click(sheet, "OK");
    });
    EXPECT_THAT(RowTexts(m_console->Context().views.Current()->List(), 0).first(2), ElementsAre("2", "Cellar"));
    EXPECT_THAT(door.Commands(TerminalCommand::SetSettings2), IsEmpty());
    EXPECT_THAT(door.Commands(TerminalCommand::SetSensor), IsEmpty());
}

TEST_F(NodeProperties, AGainOfZeroStaysWhileTheBrightnessChanges) {
    CVirtualTerminal& door = AddDoor();
    door.Edit([](TerminalState& state) { state.sensor.gain = 0; });
    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Fingerprint Settings");
        auto sliders = sheet.findChildren<QSlider*>();
        ASSERT_EQ(sliders.size(), 3);
        EXPECT_EQ(sliders[2]->value(), 0);
        sliders[0]->setValue(55);
        emit sliders[0]->sliderMoved(55);
        Click(sheet, "OK");
    });
    EXPECT_EQ(door.State().sensor.brightness, 55);
    EXPECT_EQ(door.State().sensor.gain, 0);
}

TEST_F(NodeProperties, AFailedOptionWriteKeepsTheRestPendingForTheSameTerminal) {
    CVirtualTerminal& other = m_site.AddTerminal({.node = 7});
    CVirtualTerminal& door = AddDoor();
    door.Refuse(TerminalCommand::SetSettings2, GKTERMINAL_ERR_DELETE_FP, 1);
    const std::uint8_t beepBefore = door.State().settings.basic.useBeep;
    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Terminal Options");
        Button(sheet, "Use beep on key press").click();
        ShowPage(sheet, "Fingerprint Settings");
        auto* brightness = sheet.findChildren<QSlider*>().front();
        brightness->setValue(brightness->value() == 50 ? 51 : 50);
        emit brightness->sliderMoved(brightness->value());
        Click(sheet, "OK");
        const QStringList shown = Messages().Take();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_THAT(shown.front().toStdString(),
                    testing::HasSubstr("Failed to update terminal options. (Terminal ID: 2)"));
        EXPECT_THAT(door.Commands(TerminalCommand::SetSensor), IsEmpty());
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());

        const int brightnessSent = brightness->value();
        Click(sheet, "Apply");
        EXPECT_THAT(Messages().Take(), IsEmpty());
        EXPECT_EQ(door.State().sensor.brightness, brightnessSent);
        EXPECT_NE(door.State().settings.basic.useBeep, beepBefore);
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Click(sheet, "Cancel");
    });
    EXPECT_THAT(other.Commands(TerminalCommand::SetSettings2), IsEmpty());
    EXPECT_THAT(other.Commands(TerminalCommand::SetSensor), IsEmpty());
}

TEST_F(NodeProperties, TheTimezonePageChoosesTheCodeOfTheOptionRecord) {
    CVirtualTerminal& door = AddDoor();
    door.Edit([](TerminalState& state) {
        state.settings.basic.timezoneCode = 3;
        state.timezones.timezones[2].name = FixedText<20>("Night");
        state.timezones.timezones[2].holidayCode = 5;
        state.timezones.holidays[4].name = FixedText<20>("Feasts");
        state.timezones.holidays[4].dates = {1225, 101};
    });
    const GKTerminalSettings2 before = door.State().settings;

    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Timezone");
        EXPECT_EQ(Field<QComboBox>(sheet, "Timezone code:").currentText(), "3");
        EXPECT_EQ(FieldText(sheet, "Timezone name:"), "Night");
        EXPECT_EQ(FieldText(sheet, "Holiday list name:"), "Feasts");
        EXPECT_THAT(ColumnTexts(Find<QListWidget>(sheet), 0), ElementsAre("12 - 25", "01 - 01"));
        SaveScreenshot(sheet, "terminal_timezone");
        Choose(sheet, "Timezone code:", "Not selected");
        EXPECT_TRUE(Button(sheet, "Apply").isEnabled());
        EXPECT_EQ(FieldText(sheet, "Timezone name:"), "");
        ShowPage(sheet, "Logo/Firmware");
        EXPECT_EQ(FieldText(sheet, "Version: "), "2.576 - 01");
        SaveScreenshot(sheet, "terminal_logo");
        Click(sheet, "OK");
    });

    GKTerminalSettings2 expected = before;
    expected.basic.timezoneCode = 0;
    EXPECT_EQ(door.State().settings, expected);
}

TEST_F(NodeProperties, APageThatTheTerminalRefusesStaysIdleAndTheRestIsSaved) {
    CVirtualTerminal& door = AddDoor();
    door.Refuse(TerminalCommand::GetSensor, GKTERMINAL_ERR_DELETE_FP);
    InSheet([&](CNodeInfoSheet& sheet) {
        ShowPage(sheet, "Fingerprint Settings");
        ASSERT_TRUE(RunUntil([&] { return sheet.CurrentPage()->Title() == "Basic Information"; }));
        EXPECT_THAT(Messages().Take().value(0).toStdString(),
                    testing::HasSubstr("Failed to retrieve terminal information. (Terminal ID: 2)"));
        Fill(sheet, "Terminal name", "Cellar");
        Click(sheet, "OK");
    });
    EXPECT_THAT(RowTexts(m_console->Context().views.Current()->List(), 0).first(2), ElementsAre("2", "Cellar"));
    EXPECT_THAT(door.Commands(TerminalCommand::SetSensor), IsEmpty());
}

}  // namespace
}  // namespace gk::console
