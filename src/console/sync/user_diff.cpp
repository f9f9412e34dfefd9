#include "console/sync/user_diff.h"

#include <algorithm>

namespace gk::console {

std::uint64_t UserIdValue(const QString& id) {
    std::uint64_t value = 0;
    for (const QChar c : id) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<std::uint64_t>(c.unicode() - '0');
    }
    return value;
}

UserListMarks CompareUserLists(const QStringList& server, const QStringList& terminal) {
    UserListMarks marks{std::vector<bool>(server.size()), std::vector<bool>(terminal.size())};
    qsizetype j = 0;
    for (qsizetype i = 0; i < server.size(); ++i) {
        const std::uint64_t a = UserIdValue(server[i]);
        // The terminal's rows below this server ID are on its side only.
        while (j < terminal.size() && UserIdValue(terminal[j]) < a) {
            marks.terminal[j++] = true;
        }
        if (j < terminal.size() && UserIdValue(terminal[j]) == a) {
            ++j;
        } else {
            marks.server[i] = true;
        }
    }
    for (; j < terminal.size(); ++j) {
        marks.terminal[j] = true;
    }
    return marks;
}

QStringList MarkedUsers(const QStringList& server, const std::vector<bool>& serverMarks, const QStringList& terminal,
                        const std::vector<bool>& terminalMarks) {
    QStringList ids;
    for (qsizetype i = 0; i < server.size(); ++i) {
        if (serverMarks[i]) ids.append(server[i]);
    }
    for (qsizetype j = 0; j < terminal.size(); ++j) {
        if (terminalMarks[j] && !ids.contains(terminal[j])) ids.append(terminal[j]);
    }
    return ids;
}

void SortUserIds(QStringList& ids) {
    std::ranges::stable_sort(ids, {}, UserIdValue);
}

}  // namespace gk::console
