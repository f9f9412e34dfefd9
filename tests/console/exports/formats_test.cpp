// The texts of the export files: the lists that come with other views, the cleaning of cells and the encodings.

#include <QStandardItemModel>

#include "console/exports/day_exports.h"
#include "console/exports/list_export.h"
#include "console/exports/log_queries.h"
#include "testkit/base/daylight_saving_zone.h"
#include "testkit/base/manual_clock.h"
#include "tests/console/exports/export_test.h"

namespace gk::console {
namespace {

using namespace testkit;

QStandardItemModel* Rows(const std::vector<QStringList>& rows) {
    auto* model = new QStandardItemModel;
    for (const QStringList& texts : rows) {
        QList<QStandardItem*> cells;
        for (const QString& text : texts) {
            cells.append(new QStandardItem(text));
        }
        model->appendRow(cells);
    }
    return model;
}

class ListFormats : public CExportTest {
protected:
    std::string Write(ListExport format, const std::vector<QStringList>& rows) {
        const std::unique_ptr<QStandardItemModel> model(Rows(rows));
        ExportList(m_console->Context(), format, {*model}, QString::fromStdString(PathOf("list.xls")), &Frame());
        return Bytes("list.xls");
    }
};

TEST_F(ListFormats, GroupsAndPrivilegesHaveTheirOwnTitlesAndEnds) {
    Open("User Management");
    EXPECT_EQ(Write(ListExport::Groups, {{"3", "@Night", "Back\ndoor"}, {"12", "Day", ""}}),
              "\r\n\r\n\tGroup Information\t\r\n\r\n\r\nGroup ID\tGroup Name\tDescription\r\n\r\n"
              "3\t'@Night\tBack door\t\r\n"
              "12\tDay\t\t\r\n");
    EXPECT_EQ(Write(ListExport::Privileges, {{"4", "+Guards"}}),
              "\r\n\r\n\tPrivilege Information\t\r\n\r\n\r\nPrivilege ID\tPrivilege Name\t\r\n"
              "4\t'+Guards\t\r\n");
    EXPECT_EQ(Write(ListExport::Groups, {}),
              "\r\n\r\n\tGroup Information\t\r\n\r\n\r\nGroup ID\tGroup Name\tDescription\r\n\r\n");
}

TEST(CleanCell, KeepsEveryTypedTextInItsCellAndOutOfFormulas) {
    const std::pair<QString, QString> cases[] = {
        {"Ann", "Ann"},
        {"=1+1\tx", "'=1+1 x"},
        {"-5", "'-5"},
        {"+1", "'+1"},
        {"@me", "'@me"},
        {"a=b", "a=b"},
        {"two\r\nlines", "two  lines"},
        {"bell\a", "bell "},
        {QString::fromUtf8("next\u2028"), "next "},
        {"", ""},
    };
    for (const auto& [typed, written] : cases) {
        EXPECT_EQ(CleanCell(typed), written) << typed.toStdString();
    }
}

TEST(Encode, WritesKoreanInItsCodePageAndMarksWhatItLacks) {
    EXPECT_EQ(Encode(QString::fromUtf8("성명,Ann"), Encoding::Cp949), "\xbc\xba\xb8\xed,Ann");
    EXPECT_EQ(Encode(QString::fromUtf8("a€b😀c"), Encoding::Cp949),
              "a\xa2\xe6"
              "b?c");
    EXPECT_EQ(Encode(QString::fromUtf8("é"), Encoding::Utf8), "\xc3\xa9");
}

TEST(DayFilePath, PutsTheDayBeforeTheExtension) {
    const QDate day(2024, 1, 31);
    EXPECT_EQ(DayFilePath("/att/log.csv", day), "/att/log_20240131.csv");
    EXPECT_EQ(DayFilePath("/att/log", day), "/att/log_20240131");
    EXPECT_EQ(DayFilePath("/at.t/log.2024.txt", day), "/at.t/log.2024_20240131.txt");
}

TEST(LoggedTime, KeepsTheTimeThatATerminalLoggedInTheHourThatDaylightSavingSkips) {
    const CDaylightSavingZone zone;
    // Clocks in that zone went from 02:00 to 03:00 that night; a terminal's clock need not have.
    const OleDate skipped = At(2024, 3, 31, 2, 30);
    EXPECT_EQ(LoggedTime(skipped, "yyMMdd", "HHmm"), "2403310230");
    EXPECT_EQ(LoggedTime(skipped, "yyyy-MM-dd ", "HH:mm"), "2024-03-31 02:30");
    EXPECT_EQ(LoggedTime(skipped, {}, "HHmm"), "0230");
}

}  // namespace
}  // namespace gk::console
