#pragma once

#include <cstdint>
#include <vector>

#include <QTimer>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/edition.h"
#include "protocol/terminal_model.h"
#include "ui/report_list.h"

namespace gk::monitor {

/// Somebody's attempt at a door.
struct AccessEvent {
    OleDate time;
    FixedText<16> userId;  ///< The real one, in every edition.
    QString userName;
    NodeId node = 0;
    QString nodeName;
    std::int32_t authType = 0;
    std::int32_t authResult = 0;
};

/// The accesses as they happen, the latest on top.
class CRealEventView final : public ui::CReportList<AccessEvent> {
    Q_OBJECT

public:
    /// Months of a busy site, in some 40 MB. Beyond it the oldest rows go; the server's log has them all.
    static constexpr int kMaxRows = 250'000;

    explicit CRealEventView(CEdition edition, QWidget* parent = nullptr);

    /// The row appears a moment later, together with the others of a burst, so that a flood costs few repaints.
    void Add(AccessEvent event);

    /// Drops the rows that are still to appear too.
    void Clear();

signals:
    void RowsAppeared();

private:
    static ui::TableLayout<AccessEvent> Layout(CEdition edition);
    void ShowPending();

    std::vector<AccessEvent> m_pending;  ///< The latest last.
    QTimer m_gathering;
};

}  // namespace gk::monitor
