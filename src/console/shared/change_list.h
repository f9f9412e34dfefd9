#pragma once

#include <functional>
#include <map>
#include <ranges>
#include <vector>

#include <QVariant>

#include "console/shared/batch_job.h"

namespace gk::console {

// What a membership list has gained, lost and changed since it was loaded, and the batch job that sends that.

/// In the order of their IDs.
template <class Row>
struct ChangeList {
    std::vector<Row> removed;  ///< As they were loaded.
    std::vector<Row> changed;  ///< As they are now.
    std::vector<Row> added;

    bool IsEmpty() const { return removed.empty() && changed.empty() && added.empty(); }
};

/// The rows of a membership list as the server last held them: their real IDs, each with the value that tells a
/// changed member from an unchanged one (a master mark, a status), or with none where only membership counts.
template <class Row>
class CMembershipSnapshot {
public:
    using Id = decltype(Row::id);
    using Compared = std::function<QVariant(const Row&)>;

    explicit CMembershipSnapshot(Compared compared = {}) : m_compared(std::move(compared)) {}

    void Take(const std::ranges::input_range auto& rows) {
        m_rows.clear();
        for (const Row& row : rows) {
            m_rows.insert_or_assign(row.id, row);
        }
    }

    bool Contains(const Id& id) const { return m_rows.contains(id); }

    /// Set differences on the IDs, so the order of `rows` and the way that they are shown do not matter.
    ChangeList<Row> Compare(const std::ranges::input_range auto& rows) const {
        std::map<Id, Row> now;
        for (const Row& row : rows) {
            now.insert_or_assign(row.id, row);
        }
        ChangeList<Row> changes;
        for (const auto& [id, row] : m_rows) {
            if (!now.contains(id)) changes.removed.push_back(row);
        }
        for (const auto& [id, row] : now) {
            const auto loaded = m_rows.find(id);
            if (loaded == m_rows.end()) {
                changes.added.push_back(row);
            } else if (m_compared && m_compared(loaded->second) != m_compared(row)) {
                changes.changed.push_back(row);
            }
        }
        return changes;
    }

private:
    Compared m_compared;
    std::map<Id, Row> m_rows;
};

enum class ChangeKind { Removed, Changed, Added };

/// One phase of a change-list job: the batch phase without its items, which come from the change list.
template <class Row>
struct ChangePhase {
    ChangeKind kind = ChangeKind::Added;
    BatchPhase phase;
    /// Optional: takes only some of the rows of its kind, where a kind is split into phases.
    std::function<bool(const Row&)> takes;
};

/// A job of the phases in the order given, each over the rows of its kind in the order of their IDs. `item` names the
/// request for a row; phases without rows are left out.
template <class Row>
BatchJob ChangeListJob(const ChangeList<Row>& changes, const std::function<BatchItem(const Row&)>& item,
                       std::vector<ChangePhase<Row>> phases) {
    BatchJob job;
    for (ChangePhase<Row>& each : phases) {
        const std::vector<Row>& rows = each.kind == ChangeKind::Removed   ? changes.removed
                                       : each.kind == ChangeKind::Changed ? changes.changed
                                                                          : changes.added;
        for (const Row& row : rows) {
            if (!each.takes || each.takes(row)) each.phase.items.push_back(item(row));
        }
        if (!each.phase.items.empty()) job.phases.push_back(std::move(each.phase));
    }
    return job;
}

}  // namespace gk::console
