#pragma once

#include "console/sync/user_lists.h"
#include "ui/report_list.h"

namespace gk::console {

/// The user ID under `title`, with a box that is ticked for a user on this side only when `withBox`, and the group
/// when `withGroup`.
ui::TableLayout<SyncUserRow> SyncUserColumns(const QString& title, bool withBox, bool withGroup);

/// Puts the rows into the list, selects the marked ones and scrolls the first into view with the nine below it.
void ShowCompared(ui::CReportList<SyncUserRow>& list, std::vector<SyncUserRow> rows);

/// As the operator scrolls the list that has the keyboard, the other one follows: it brings the same user to its top,
/// or else the last one before him.
void CoupleScrolling(ui::CReportListCtrl& first, ui::CReportListCtrl& second);

}  // namespace gk::console
