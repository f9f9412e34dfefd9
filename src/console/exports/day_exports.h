#pragma once

#include <QDate>

#include "console/exports/export_dlg.h"

// The two exports of the authentication log that write one file for each day of a range, with one line for each user:
// what he did that day, for those who keep time and attendance.

namespace gk::console {

/// "log.csv" for 31 January 2024 is "log_20240131.csv" in the same folder, as the server names its own files by day.
QString DayFilePath(const QString& path, QDate day);

/// For each user his clock-in, clock-out and go-out times by the function keys that he pressed. A shift that ends
/// after midnight ends at the first clock-out of the next day.
void ExportAttendanceCsv(CExportDlg& dialog, QDate from, QDate to, const QString& path);

/// For each user his IN and OUT times in turn, with a gap marked where one of a pair is missing.
void ExportDailyText(CExportDlg& dialog, QDate from, QDate to, const QString& path);

}  // namespace gk::console
