#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QSpinBox>

#include "monitor/warning_dlg.h"
#include "monitor/warning_setting_dlg.h"
#include "protocol/setting_names.h"
#include "testkit/base/temp_home.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "tests/monitor/noting_player.h"
#include "ui/text.h"

namespace gk::monitor {
namespace {

using namespace testkit;

class Warning : public testing::Test {
protected:
    QStringList Lines() const { return ColumnTexts(Find<ui::CReportListCtrl>(m_dialog), 0); }

    /// Whether the sound starts again within two periods.
    bool Repeats() {
        const qsizetype before = m_player.played.size();
        return RunUntil([&] { return m_player.played.size() > before; }, 2 * m_settings.RepeatPeriod());
    }

    bool AwaitRepeat() {
        const qsizetype before = m_player.played.size();
        return RunUntil([&] { return m_player.played.size() > before; });
    }

    const CTempHome m_home;
    WarningSettings m_settings = WarningSettings::Load(CSettings().Set(GK_WARNING_SNDCYCLE, 1));
    CNotingPlayer m_player;
    CWarningDlg m_dialog{m_settings, m_player};
};

TEST_F(Warning, EscapeKeepsLinesAndSoundWhileOkEndsBoth) {
    m_dialog.AddWarning("first");
    m_dialog.AddWarning("second");
    Press(m_dialog, Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(AwaitRepeat());

    m_dialog.AddWarning("third");
    EXPECT_EQ(Lines(), (QStringList{"third", "second", "first"}));
    Click(m_dialog, "OK");
    EXPECT_EQ(Lines(), QStringList());
    EXPECT_FALSE(m_player.playing);
    EXPECT_FALSE(Repeats());
}

TEST_F(Warning, SettingsDecideOnWindowAndSound) {
    m_settings.popup = false;
    m_dialog.AddWarning("hidden");
    EXPECT_FALSE(m_dialog.isVisible());

    m_settings.popup = true;
    m_settings.sound = false;
    m_dialog.AddWarning("silent");
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_player.played, QStringList());

    m_settings.sound = m_settings.soundOnce = true;
    m_dialog.AddWarning("once");
    EXPECT_FALSE(Repeats());
    EXPECT_EQ(m_player.played, QStringList{m_settings.soundFile});

    m_settings.soundOnce = false;
    m_settings.soundFile = "/nowhere/missing.wav";
    m_dialog.AddWarning("no file");
    EXPECT_EQ(m_player.played.size(), 1);
    EXPECT_EQ(Lines().size(), 4);
}

TEST_F(Warning, RealPlayerIsHarmlessWhateverTheMachineHas) {
    CDeviceSoundPlayer player;
    player.Stop();
    player.Play(m_settings.soundFile);
    player.Play("/dev/null");
    RunPending();
    player.Stop();
}

TEST_F(Warning, SettingsDialogKeepsTheChosenFileAndIsStored) {
    const Path siren = m_home.File("siren.wav");
    ReplaceFile(siren, "RIFF");
    CWarningSettingDlg dialog(WarningSettings::Load(CSettings().Set(GK_WARNING_SNDCYCLE, 99)));
    ShowWindow(dialog);
    SaveScreenshot(dialog, "warning_settings");
    const auto browse = WhenShown<QFileDialog>([&](QFileDialog& files) {
        Find<QLineEdit>(files, "fileNameEdit").setText(ui::ToQString(siren.native()));
        Click(files, "Open");
    });
    Click(dialog, "...");

    // The cycle matters only while the window pops up and the sound repeats.
    const QWidget& cycle = Find<QSpinBox>(dialog);
    auto& popup = Find<QGroupBox>(dialog);
    popup.setChecked(false);
    EXPECT_FALSE(cycle.isEnabled());
    popup.setChecked(true);
    EXPECT_TRUE(cycle.isEnabled());
    Click(dialog, "Do not play sound periodically");
    popup.setChecked(false);
    popup.setChecked(true);
    EXPECT_FALSE(cycle.isEnabled());

    dialog.Settings().ToSettings().MergeInto(m_home);
    const WarningSettings stored = WarningSettings::Load(CSettings::Load(m_home));
    EXPECT_TRUE(stored.popup && stored.sound && stored.soundOnce);
    EXPECT_EQ(stored.RepeatPeriod(), Duration(6000));
    EXPECT_EQ(stored.soundFile.toStdString(), siren);
}

}  // namespace
}  // namespace gk::monitor
