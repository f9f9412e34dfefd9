// Giving several terminals the same fingerprint-sensor settings, against the real server and virtual terminals.

#include <QSlider>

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
        EXPECT_FALSE(Button(dialog, "Use 1:N Identify Timeout: ").isChecked());
        EXPECT_EQ(Field<QComboBox>(dialog, "Capture Mode:").currentText(), "Latent");

        Click(dialog, "Select all");
        sliders[0]->setValue(60);
        SaveScreenshot(dialog, "fp_device_setting");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ] Success", "2 [ ] Success"));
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

}  // namespace
}  // namespace gk::console
