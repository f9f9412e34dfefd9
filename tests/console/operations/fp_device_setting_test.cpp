// Giving several terminals the same fingerprint-sensor settings, against the real server and virtual terminals.

#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QStyleOptionSpinBox>
#include <QTest>

#include "console/operations/fp_device_setting_dlg.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr std::uint32_t kLowLightModel = 9;  // Whose capture modes are none and "LFD - Low"

class FPDeviceSetting : public COperationTest {
protected:
    FPDeviceSetting() : COperationTest({1}) {
        m_doors[2] = &m_site.AddTerminal({.node = 2, .hardwareType = kLowLightModel});
        Door(1).Edit([](TerminalState& state) {
            state.sensor = {.gain = 4,
                            .brightness = 30,
                            .contrast = 25,
                            .verifySecurityLevel = 6,
                            .identifySecurityLevel = 7,
                            .latent = 1,
                            .captureTimeout = 8,
                            .identifyTimeout = 0};
        });
        Door(2).Edit([](TerminalState& state) {
            state.sensor = {.gain = 3,
                            .brightness = 70,
                            .contrast = 50,
                            .verifySecurityLevel = 4,
                            .identifySecurityLevel = 9,
                            .latent = 5,
                            .captureTimeout = 10,
                            .identifyTimeout = 4};
        });
    }
};

TEST_F(FPDeviceSetting, SendsTheShownValuesButACaptureModeOnlyWhereTheModelHasIt) {
    const GKSensorSettings second = Door(2).State().sensor;
    ShowTerminals({1});
    In<CFPDeviceSettingDlg>("Fingerprint Settings...", [&](CFPDeviceSettingDlg& dialog) {
        // Terminal 1's settings are on show, without the 1:N time-out.
        auto sliders = dialog.findChildren<QSlider*>();
        ASSERT_EQ(sliders.size(), 3);
        EXPECT_EQ(sliders[0]->value(), 30);
        EXPECT_EQ(sliders[2]->value(), 2);
        EXPECT_FALSE(Button(dialog, "Use 1:N Identify Timeout :").isChecked());
        EXPECT_EQ(Field<QComboBox>(dialog, "Capture Mode:").currentText(), "Latent");

        Click(dialog, "Select all");
        sliders[0]->setValue(60);
        SaveScreenshot(dialog, "fp_device_setting");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));

        // The modes on offer are the same whatever model is shown, so its own mode shows none.
        DoubleClickCell(dialog.Runner().List(), dialog.Runner().List().Model().FindRow(2));
        const auto& modes = Field<QComboBox>(dialog, "Capture Mode:");
        EXPECT_EQ(ItemTexts(modes), (QStringList{"None", "Latent", "Adaptive Capture"}));
        EXPECT_EQ(modes.currentIndex(), -1);
        dialog.reject();
    });
    const GKSensorSettings sent{.gain = 4,
                                .brightness = 60,
                                .contrast = 25,
                                .verifySecurityLevel = 6,
                                .identifySecurityLevel = 7,
                                .latent = 1,
                                .captureTimeout = 8,
                                .identifyTimeout = 0};
    EXPECT_EQ(Door(1).State().sensor, sent);
    GKSensorSettings expected = sent;
    expected.latent = second.latent;  // "Latent" is no mode of its model
    EXPECT_EQ(Door(2).State().sensor, expected);
}

TEST_F(FPDeviceSetting, KeepsEachTerminalsImageOutOfRangeAndSendsTheRestAsShown) {
    m_doors[3] = &m_site.AddTerminal({.node = 3});
    Door(1).Edit([](TerminalState& state) {
        state.sensor = {.gain = 3, .brightness = 150, .contrast = 101, .captureTimeout = 0, .identifyTimeout = 6};
    });
    Door(3).Edit([](TerminalState& state) { state.sensor = {.brightness = 55, .contrast = 45}; });
    ShowTerminals({1});
    In<CFPDeviceSettingDlg>("Fingerprint Settings...", [&](CFPDeviceSettingDlg& dialog) {
        // The image stays at its defaults; the gain and a capture time-out of 0 are shown as they are.
        const QList<QSlider*> sliders = dialog.findChildren<QSlider*>();
        EXPECT_EQ(sliders[0]->value(), 40);
        EXPECT_EQ(sliders[1]->value(), 20);
        EXPECT_EQ(sliders[2]->value(), 1);
        auto& captureTimeout = Field<QSpinBox>(dialog, "Capture timeout(sec): ");
        EXPECT_EQ(captureTimeout.value(), 0);
        EXPECT_EQ(captureTimeout.maximum(), 20);
        EXPECT_TRUE(Labels(dialog).contains("1:1 Level: "));
        EXPECT_TRUE(Labels(dialog).contains("1:N Level: "));

        // Ticked again, the 1:N time-out starts anew at 3.
        Click(dialog, "Use 1:N Identify Timeout :");
        Click(dialog, "Use 1:N Identify Timeout :");
        EXPECT_EQ(Find<QSpinBox>(dialog, "identifyTimeout").value(), 3);

        sliders[1]->setValue(30);
        Click(dialog, "Select all");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success", "3 [ ] Success"));
        dialog.reject();
    });
    for (const auto& [node, brightness] : {std::pair{1, 150}, {2, 70}, {3, 55}}) {
        SCOPED_TRACE(node);
        const GKSensorSettings& sent = Door(node).State().sensor;
        EXPECT_EQ(sent.brightness, brightness);
        EXPECT_EQ(sent.contrast, 30);
        EXPECT_EQ(sent.gain, 3);
        EXPECT_EQ(sent.captureTimeout, 0);
        EXPECT_EQ(sent.identifyTimeout, 3);
    }
}

TEST_F(FPDeviceSetting, TheIdentifyLevelsArrowsAlwaysWorkAndCtrlAloneOpensItsText) {
    ShowTerminals({2});
    In<CFPDeviceSettingDlg>("Fingerprint Settings...", [&](CFPDeviceSettingDlg& dialog) {
        ShowWindow(dialog);
        auto& level = Field<QSpinBox>(dialog, "1:N Level: ");
        const QWidget& text = *level.findChild<QLineEdit*>();
        EXPECT_EQ(level.value(), 9);
        EXPECT_FALSE(text.isEnabled());

        // A key pressed with Ctrl opens the text and the release of Ctrl closes it; a mouse button counts for
        // nothing, and Initialize leaves the text as it is.
        const auto sendA = [&](QEvent::Type type) {
            QKeyEvent event(type, Qt::Key_A, Qt::ControlModifier);
            QApplication::sendEvent(&dialog, &event);
        };
        const auto ctrlClick = [&] { QTest::mouseClick(&dialog, Qt::LeftButton, Qt::ControlModifier, {1, 1}); };
        const struct {
            const char* what;
            std::function<void()> act;
            bool open;
        } steps[] = {
            {"click with Ctrl", ctrlClick, false},
            {"Ctrl down", [&] { QTest::keyPress(&dialog, Qt::Key_Control, Qt::ControlModifier); }, true},
            {"Initialize", [&] { Click(dialog, "Initialize"); }, true},
            {"Ctrl up", [&] { QTest::keyRelease(&dialog, Qt::Key_Control); }, false},
            {"A", [&] { QTest::keyClick(&dialog, Qt::Key_A); }, false},
            // Ctrl held down since before the dialog had the keyboard, so that only the other key comes.
            {"A down with Ctrl", [&] { sendA(QEvent::KeyPress); }, true},
            {"A up with Ctrl", [&] { sendA(QEvent::KeyRelease); }, true},
            {"click without Ctrl",
             [&] {
                 QTest::mouseClick(&dialog, Qt::LeftButton, {}, {1, 1});
             },
             true},
            {"Ctrl up again", [&] { QTest::keyRelease(&dialog, Qt::Key_Control); }, false},
        };
        for (const auto& step : steps) {
            step.act();
            EXPECT_EQ(text.isEnabled(), step.open) << step.what;
            EXPECT_TRUE(level.isEnabled()) << step.what;
        }
        EXPECT_EQ(level.value(), 8);

        // With the text closed, the up arrow and the arrow keys change the value.
        QStyleOptionSpinBox option;
        option.initFrom(&level);
        option.subControls = QStyle::SC_SpinBoxUp;
        const QRect up = level.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &level);
        QTest::mouseClick(&level, Qt::LeftButton, {}, up.center());
        EXPECT_EQ(level.value(), 9);
        level.setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QApplication::focusWidget());
        for (int press = 0; press < 2; ++press) {
            Press(*QApplication::focusWidget(), Qt::Key_Down);
        }
        EXPECT_EQ(level.value(), 7);
        EXPECT_FALSE(text.isEnabled());

        Click(dialog, "Select all");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
        dialog.reject();
    });
    // Terminal 2's gain of 3, shown before Initialize, is no longer on show, so the default goes.
    for (const NodeId node : {1, 2}) {
        EXPECT_EQ(Door(node).State().sensor.identifySecurityLevel, 7) << node;
        EXPECT_EQ(Door(node).State().sensor.gain, 2) << node;
    }
}

}  // namespace
}  // namespace gk::console
