// The anti-passback zones and each terminal's entry and exit zone, against the real server and virtual terminals.

#include "console/shell/session/server_session.h"
#include "console/zones/apb_zone_add_dlg.h"
#include "console/zones/apb_zone_dlg.h"
#include "console/zones/apb_zone_select_dlg.h"
#include "console/zones/apb_zone_setting_dlg.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kEntryColumn = 2;
constexpr int kResultColumn = 4;
/// After the terminal's ID, name, status, address and description.
constexpr int kViewEntryColumn = 5;

class Zones : public CScreenTest {
protected:
    /// Terminals A (1) and B (2) connected, C (3) of a model without zones; zones 2 and 3 besides the outdoors.
    Zones() {
        m_a = &m_site.AddTerminal({.node = 1});
        m_b = &m_site.AddTerminal({.node = 2});
        m_site.AddTerminal({.node = 3, .hardwareType = 1});
        m_site.RegisterTerminal({.node = 4});
        Open("Terminal Management");
        for (const auto& [id, name] : {std::pair{2, "Hall"}, std::pair{3, "Vault"}}) {
            const auto zones = Portiva().get_ApbZoneInfo();
            zones->put_ZoneID(id);
            zones->put_ZoneName(name);
            EXPECT_EQ(zones->RegisterApbZoneInfo(), kOk);
        }
    }

    sdk::CPortiva& Portiva() { return m_console->Context().session.Portiva(); }

    std::optional<std::string> ServerName(std::int32_t zone) {
        const auto zones = Portiva().get_ApbZoneInfo();
        if (zones->GetApbZoneInfo(zone) != kOk) return std::nullopt;
        return zones->get_ZoneName();
    }

    /// Picks a zone for the selected terminals.
    void Pick(CApbZoneSettingDlg& dialog, const QString& button, int pickerRow) {
        const auto pick = WhenShown<CApbZoneSelectDlg>([&](CApbZoneSelectDlg& picker) {
            SaveScreenshot(picker, "apb_zone_select");
            DoubleClickCell(Find<ui::CReportListCtrl>(picker), pickerRow);
        });
        Click(dialog, button);
    }

    void SetZones(CApbZoneSettingDlg& dialog, int row, int entryPickerRow, int exitPickerRow) {
        ClickCell(Find<ui::CReportListCtrl>(dialog), row);
        Pick(dialog, "Set Entry Zone", entryPickerRow);
        Pick(dialog, "Set Exit Zone", exitPickerRow);
    }

    CVirtualTerminal* m_a = nullptr;
    CVirtualTerminal* m_b = nullptr;
};

TEST_F(Zones, ApplySendsEveryListedTerminalOnceTheSetIsConsistent) {
    In<CApbZoneSettingDlg>("Anti Pass Back Setting", [&](CApbZoneSettingDlg& dialog) {
        auto& list = Find<ui::CReportListCtrl>(dialog);
        // Not the terminal without zones, nor the one that is not connected.
        EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("1", "2"));
        EXPECT_THAT(RowTexts(list, 0), ElementsAre("1", "Door 1", "Init value", "Init value", ""));

        // Picker rows: Init value, the outdoors, zone 2, zone 3.
        SetZones(dialog, 0, 2, 2);
        ExpectRefusal(dialog, "Apply", "You don't have to set the terminal's Zone Entry and Zone Exit the same.");
        EXPECT_EQ(m_a->State().apbValue, 0u);

        SetZones(dialog, 0, 2, 1);
        ExpectRefusal(dialog, "Apply", "If you set Zone Entry,  you have to set Zone Exit.");
        SetZones(dialog, 1, 1, 0);
        ExpectRefusal(dialog, "Apply", "If you set Entry(Exit) , you have to set Exit(Entry).");
        SetZones(dialog, 1, 1, 2);
        EXPECT_THAT(RowTexts(list, 1).mid(kEntryColumn, 2), ElementsAre("Out door Zone", "    2Zone"));
        SaveScreenshot(dialog, "apb_zone_setting");
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(list, kResultColumn), ElementsAre("Success", "Success"));
    });
    EXPECT_NE(m_a->State().apbValue, 0u);
    EXPECT_NE(m_b->State().apbValue, 0u);
}

// The terminal view's zone columns follow what the terminals took, and only that.
TEST_F(Zones, TheTerminalViewShowsTheZonesThatWereApplied) {
    In<CApbZoneSettingDlg>("Anti Pass Back Setting", [&](CApbZoneSettingDlg& dialog) {
        SetZones(dialog, 0, 2, 1);
        SetZones(dialog, 1, 1, 2);
        m_b->Drop();
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(Find<ui::CReportListCtrl>(dialog), kResultColumn), ElementsAre("Success", "Fail"));
    });
    const auto& view = m_console->Context().views.Current()->List();
    const auto zonesShown = [&](NodeId node) {
        return RowTexts(view, m_console->Context().views.Terminals()->FindRow(node)).mid(kViewEntryColumn, 2);
    };
    EXPECT_THAT(zonesShown(1), ElementsAre("    2Zone", "Out door Zone"));
    EXPECT_THAT(zonesShown(2), ElementsAre("Init value", "Init value"));
}

TEST_F(Zones, ADroppedTerminalFailsAloneAndCancelInThePickerChangesNothing) {
    In<CApbZoneSettingDlg>("Anti Pass Back Setting", [&](CApbZoneSettingDlg& dialog) {
        auto& list = Find<ui::CReportListCtrl>(dialog);
        {
            const auto cancel =
                WhenShown<CApbZoneSelectDlg>([](CApbZoneSelectDlg& picker) { Click(picker, "Cancel"); });
            ClickCell(list, 0);
            Click(dialog, "Set Entry Zone");
        }
        EXPECT_EQ(RowTexts(list, 0)[kEntryColumn], "Init value");
        m_b->Drop();
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(list, kResultColumn), ElementsAre("Success", "Fail"));
    });
}

TEST_F(Zones, AZoneInUseStaysAndTheOutdoorsKeepsItsName) {
    ASSERT_EQ(Portiva().get_NodeInfo()->UpdateAPBValue(1, 2, 1), kOk);
    In<CApbZoneSettingDlg>("Anti Pass Back Setting", [&](CApbZoneSettingDlg& dialog) {
        const auto zones = WhenShown<CApbZoneDlg>([&](CApbZoneDlg& zone) {
            auto& list = Find<ui::CReportListCtrl>(zone);
            EXPECT_THAT(ColumnTexts(list, 1), ElementsAre("Out door Zone", "Hall", "Vault"));
            EXPECT_EQ(FieldText(zone, "Zone ID:"), "1");
            SaveScreenshot(zone, "apb_zone");

            ClickCell(list, 1);
            ExpectRefusal(zone, "Delete", "You can't delete the zone including terminal.");
            EXPECT_EQ(list.model()->rowCount(), 3);

            ClickCell(list, 0);
            Fill(zone, "Zone Name:", "Street");
            ExpectRefusal(zone, "Modify", "Because zone 1 is default zone, it can't be modified.");
            Fill(zone, "Zone ID:", "0");
            EXPECT_EQ(FieldText(zone, "Zone ID:"), "");
            ExpectRefusal(zone, "Delete", "Please enter zone id.");
            Click(zone, "Close");
        });
        Click(dialog, "Setting Zone");
    });
}

TEST_F(Zones, ModifyRenamesTheZoneWhoseIdWasTypedAndItsRow) {
    {
        const auto zones = Portiva().get_ApbZoneInfo();
        zones->put_ZoneID(4);
        zones->put_ZoneName("Yard");
        ASSERT_EQ(zones->RegisterApbZoneInfo(), kOk);
    }
    CApbZoneDlg dialog(m_console->Context(), &Frame());
    ShowWindow(dialog);
    auto& list = Find<ui::CReportListCtrl>(dialog);
    ClickCell(list, 2);
    EXPECT_EQ(FieldText(dialog, "Zone Name:"), "Vault");
    Fill(dialog, "Zone ID:", "4");
    Fill(dialog, "Zone Name:", "Garden");
    Click(dialog, "Modify");
    EXPECT_EQ(ServerName(4), "Garden");
    EXPECT_EQ(ServerName(3), "Vault");
    EXPECT_THAT(ColumnTexts(list, 1), ElementsAre("Out door Zone", "Hall", "Vault", "Garden"));

    Fill(dialog, "Zone ID:", "2");
    Fill(dialog, "Zone Name:", "Hall");
    Click(dialog, "Delete");
    EXPECT_EQ(ServerName(2), std::nullopt);
    EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("1", "3", "4"));
    EXPECT_EQ(FieldText(dialog, "Zone ID:"), "");
}

TEST_F(Zones, AddZoneKeepsTheTypedIdAndStaysOpenWhenRefused) {
    CApbZoneDlg dialog(m_console->Context(), &Frame());
    ShowWindow(dialog);
    auto& list = Find<ui::CReportListCtrl>(dialog);
    const auto add = WhenShown<CApbZoneAddDlg>([&](CApbZoneAddDlg& adding) {
        SaveScreenshot(adding, "apb_zone_add");
        Fill(adding, "Zone ID:", "3");
        Fill(adding, "Zone Name:", "Again");
        ExpectRefusal(adding, "OK", "This zone ID already exists. You have to input the other.");
        EXPECT_EQ(FieldText(adding, "Zone Name:"), "Again");
        Fill(adding, "Zone ID:", "007");
        Click(adding, "OK");
    });
    Click(dialog, "Register");
    EXPECT_EQ(ServerName(7), "Again");
    EXPECT_THAT(RowTexts(list, 3), ElementsAre("007", "Again"));
    EXPECT_THAT(list.SelectedIds(), ElementsAre(7));
}

// Twenty letters of three bytes each are more than the zone's record holds: the box stops where the record ends.
TEST_F(Zones, AZoneNameStopsWhereItsRecordEnds) {
    CApbZoneDlg dialog(m_console->Context(), &Frame());
    ShowWindow(dialog);
    const QString held(16, QChar(0x6771));
    const auto add = WhenShown<CApbZoneAddDlg>([&](CApbZoneAddDlg& adding) {
        Fill(adding, "Zone ID:", "5");
        Fill(adding, "Zone Name:", QString(20, QChar(0x6771)));
        EXPECT_EQ(FieldText(adding, "Zone Name:"), held);
        Click(adding, "OK");
    });
    Click(dialog, "Register");
    EXPECT_EQ(ServerName(5), held.toStdString());
}

}  // namespace
}  // namespace gk::console
