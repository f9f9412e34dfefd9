#include "console/exports/day_exports.h"

#include <filesystem>
#include <functional>
#include <map>

#include "console/exports/log_queries.h"
#include "console/shell/lists/user_list_loader.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

constexpr std::int32_t kClockIn = 1;
constexpr std::int32_t kClockOut = 2;
constexpr std::int32_t kGoOutStart = 3;
constexpr std::int32_t kGoOutEnd = 4;

/// Written as it is stored: in the Korean code page it is 102 bytes.
const char* const kAttendanceHeader =
    "근태년월일,사원번호,성명,출입카드번호,근태구분,출근년월일시간,퇴근년월일시간,외출시작시간,외출종료시간\n";

/// The users of the export in the server's order, and where each one's ID stands among them.
struct UserIndex {
    std::vector<UserRow> users;
    std::map<std::string, std::size_t> places;

    /// Nothing for an entry of someone who is not in the list.
    std::optional<std::size_t> Find(const std::string& userId) const {
        const auto found = places.find(userId);
        return found == places.end() ? std::nullopt : std::optional(found->second);
    }
};

/// The text of one day's file, or nothing when its entries could not be read.
using DayWriter = std::function<std::optional<QString>(QDate day)>;

/// The one day loop of both exports. A day whose file cannot be written does not stop the days after it; they are
/// named together at the end. A day that cannot be read ends the export, and the files already written stay.
void RunDays(CExportDlg& dialog, const UserIndex& index, QDate from, QDate to, const QString& path, Encoding encoding,
             const DayWriter& write) {
    const auto days = static_cast<int>(from.daysTo(to) + 1);
    if (days <= 0) return;
    dialog.SetRange(static_cast<int>(index.users.size()) * days);

    QStringList failures;
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const std::optional<QString> text = write(day);
        if (!text) break;
        CExportFile file(DayFilePath(path, day), encoding);
        file.Write(*text);
        for (std::size_t user = 0; user < index.users.size(); ++user) {
            dialog.Step();
        }
        if (!file.Commit()) failures.append(QString("%1: %2").arg(file.Path(), file.Error()));
    }
    if (!failures.isEmpty()) {
        dialog.GetContext().messages.Warn(
            QObject::tr("Failed to write the files of these days:\n\n%1").arg(failures.join('\n')));
    }
}

/// Every user whom the operator may see. Nothing when there is none, or after a failure, which has been reported.
std::optional<UserIndex> ReadUsers(const Context& context) {
    auto users = CUserListLoader(context).Start({.privilege = UserScopeOf(context)});
    if (!users || users->empty()) return std::nullopt;

    UserIndex index{.users = std::move(*users)};
    for (std::size_t place = 0; place < index.users.size(); ++place) {
        index.places.emplace(index.users[place].id.toStdString(), place);
    }
    return index;
}

struct Attendance {
    std::optional<OleDate> clockIn;
    std::optional<OleDate> clockOut;
    std::optional<OleDate> goOutStart;
    std::optional<OleDate> goOutEnd;
};

/// The entries come newest first, so that of each key but the clock-out the earliest of the day stays.
std::vector<Attendance> CollectAttendance(const UserIndex& index, const std::vector<DayLogEntry>& entries,
                                          bool latestClockOut) {
    std::vector<Attendance> records(index.users.size());
    for (const DayLogEntry& entry : entries) {
        const std::optional<std::size_t> user = index.Find(entry.userId);
        if (!user) continue;
        Attendance& record = records[*user];
        switch (entry.functionKey) {
            case kClockIn: record.clockIn = entry.time; break;
            case kClockOut:
                if (!record.clockOut ||
                    (latestClockOut ? entry.time > *record.clockOut : entry.time < *record.clockOut)) {
                    record.clockOut = entry.time;
                }
                break;
            case kGoOutStart: record.goOutStart = entry.time; break;
            case kGoOutEnd: record.goOutEnd = entry.time; break;
            default: break;
        }
    }
    return records;
}

QString AttendanceTime(const std::optional<OleDate>& time) {
    return time ? LoggedTime(*time, "yyyy-MM-dd ", "HH:mm") : QString();
}

/// A field that holds a comma or a quote is quoted, with its quotes doubled, so that it stays one field.
QString CsvField(const QString& text) {
    QString field = CleanCell(text);
    if (!field.contains(',') && !field.contains('"')) return field;
    return '"' + field.replace('"', "\"\"") + '"';
}

QString AttendanceText(const UserIndex& index, QDate day, std::vector<Attendance> today,
                       const std::vector<Attendance>& tomorrow) {
    QString text = QString::fromUtf8(kAttendanceHeader);
    const QString date = day.toString("yyyyMMdd");
    for (std::size_t place = 0; place < index.users.size(); ++place) {
        Attendance& record = today[place];
        if (!record.clockIn) {
            record.clockOut.reset();
        } else if (!record.clockOut || *record.clockOut < *record.clockIn) {
            record.clockOut = tomorrow[place].clockOut;
        }
        const UserRow& user = index.users[place];
        text += QStringList{date,
                            user.id,
                            CsvField(user.name),
                            {},
                            {},
                            AttendanceTime(record.clockIn),
                            AttendanceTime(record.clockOut),
                            AttendanceTime(record.goOutStart),
                            AttendanceTime(record.goOutEnd)}
                    .join(',') +
                '\n';
    }
    return text;
}

/// The parity is that of the pieces on the line, not of the events: a piece with a gap counts as one.
QString InOutPiece(std::int32_t key, int piecesSoFar, const QString& time) {
    const bool even = piecesSoFar % 2 == 0;
    if (key == kClockIn) return (even ? " IN " : " OUT ---- IN ") + time;
    return (even ? " IN ---- OUT " : " OUT ") + time;
}

QString DailyText(const UserIndex& index, QDate day, const std::vector<DayLogEntry>& entries) {
    std::vector<QStringList> pieces(index.users.size());
    for (const DayLogEntry& entry : entries) {
        const std::optional<std::size_t> user = index.Find(entry.userId);
        if (!user || (entry.functionKey != kClockIn && entry.functionKey != kClockOut)) continue;
        QStringList& line = pieces[*user];
        line.append(InOutPiece(entry.functionKey, static_cast<int>(line.size()), LoggedTime(entry.time, {}, "HHmm")));
    }

    QString text;
    const QString date = day.toString("dd/MM/yyyy");
    for (std::size_t place = 0; place < index.users.size(); ++place) {
        text += date + ' ' + index.users[place].id;
        if (!pieces[place].isEmpty()) text += pieces[place].join(QString()) + "\tYES";
        text += '\n';
    }
    return text;
}

}  // namespace

QString DayFilePath(const QString& path, QDate day) {
    std::filesystem::path target = path.toStdString();
    target.replace_filename(target.stem().string() + "_" + day.toString("yyyyMMdd").toStdString() +
                            target.extension().string());
    return QString::fromStdString(target.string());
}

void ExportAttendanceCsv(CExportDlg& dialog, QDate from, QDate to, const QString& path) {
    const Context& context = dialog.GetContext();
    const std::optional<UserIndex> index = ReadUsers(context);
    if (!index) return;

    // Each day's entries serve twice: for the day itself, and for the shifts of the day before that end in it.
    std::optional<std::vector<DayLogEntry>> next;
    RunDays(dialog, *index, from, to, path, Encoding::Cp949, [&](QDate day) -> std::optional<QString> {
        std::optional<std::vector<DayLogEntry>> today =
            next ? std::move(next) : ReadDay(context, day, SortOrder::Descending);
        if (!today) return std::nullopt;
        next = ReadDay(context, day.addDays(1), SortOrder::Descending);
        if (!next) return std::nullopt;
        return AttendanceText(*index, day, CollectAttendance(*index, *today, true),
                              CollectAttendance(*index, *next, false));
    });
}

void ExportDailyText(CExportDlg& dialog, QDate from, QDate to, const QString& path) {
    const Context& context = dialog.GetContext();
    const std::optional<UserIndex> index = ReadUsers(context);
    if (!index) return;

    RunDays(dialog, *index, from, to, path, Encoding::Utf8, [&](QDate day) -> std::optional<QString> {
        const auto entries = ReadDay(context, day, SortOrder::Ascending);
        if (!entries) return std::nullopt;
        return DailyText(*index, day, *entries);
    });
}

}  // namespace gk::console
