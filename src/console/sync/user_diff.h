#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

namespace gk::console {

/// A user ID as the number that its leading digits make: "0012" and "12" are one user.
std::uint64_t UserIdValue(const QString& id);

/// Which rows of each list name a user that the other list lacks.
struct UserListMarks {
    std::vector<bool> server;
    std::vector<bool> terminal;
};

/// Walks the server's and the terminal's user IDs together. Both must be sorted ascending by their value.
UserListMarks CompareUserLists(const QStringList& server, const QStringList& terminal);

/// The IDs of the server's marked rows in their order, then those of the terminal's that are not among them yet.
QStringList MarkedUsers(const QStringList& server, const std::vector<bool>& serverMarks, const QStringList& terminal,
                        const std::vector<bool>& terminalMarks);

/// Sorts the IDs ascending by their value, as the walk needs.
void SortUserIds(QStringList& ids);

}  // namespace gk::console
