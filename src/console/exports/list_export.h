#pragma once

#include <functional>
#include <string>

#include <QAbstractItemModel>

#include "console/shell/context.h"
#include "protocol/terminal_model.h"

// The exports that write a list as its view shows it: the rows that it holds, in its order, with the texts of its
// cells.

namespace gk::console {

enum class ListExport {
    Groups,
    Terminals,
    Privileges,
    SystemLog,
    LoginLog,
    LoginLogMasked,          ///< Without user IDs, and with the server's terminal names.
    LoginLogWithEmployeeNo,  ///< With the server's terminal names and the users' employee numbers.
};

/// A view's rows. A format that writes user IDs or asks the server about terminals reads them from the typed rows,
/// never from what a cell shows.
struct ListRows {
    const QAbstractItemModel& model;
    std::function<std::string(int row)> userId = {};
    std::function<NodeId(int row)> node = {};
};

/// Writes the file, with a progress window over `parent`. A file that cannot be written is reported.
void ExportList(const Context& context, ListExport format, const ListRows& rows, const QString& path, QWidget* parent);

}  // namespace gk::console
