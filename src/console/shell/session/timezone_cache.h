#pragma once

#include <array>

#include <QCoreApplication>

#include "protocol/timezone_records.h"
#include "sdk/portiva.h"

namespace gk::console {

class CErrorReporter;

/// The rows of the grids, of the client library and of the minute table run from the holiday through Monday to Sunday.
/// A timezone record has Sunday second: this is its row for each of those.
inline constexpr std::array<std::size_t, kTimezoneRows> kRecordRows = {0, 2, 3, 4, 5, 6, 7, 1};

/// The console's one working copy of the timezones, the holiday lists and the minute table. It holds whatever was
/// loaded last, from the server or from a terminal, and the edits made since: so every screen loads it first.
class CTimezoneCache {
    Q_DECLARE_TR_FUNCTIONS(gk::console::CTimezoneCache)

public:
    /// Stands for the server where a terminal could be named.
    static constexpr NodeId kServer = 0;

    CTimezoneCache(sdk::CPortiva& portiva, CErrorReporter& errors);

    /// Both report their failure, except that of a terminal whose firmware has no timezones. A failed load leaves the
    /// set empty.
    ResultCode LoadTimezones(NodeId node = kServer);

    /// Stores the copy in the server. A terminal is sent what the server has stored, not the copy.
    ResultCode SaveTimezones(NodeId node = kServer);

    GKTimezoneTable2& Set() { return m_tzSet; }
    GKTZMinuteTable& Minutes() { return m_tzMinutes; }

    /// Empty for a code that the set does not have.
    QString NameOf(std::int32_t code) const;

private:
    ResultCode Fetch(NodeId node);
    ResultCode Send(NodeId node);
    void TakeSet();
    void PutSet();
    ResultCode Report(ResultCode code, const QString& text);

    sdk::CPortiva& m_portiva;
    CErrorReporter& m_errors;
    GKTimezoneTable2 m_tzSet;
    GKTZMinuteTable m_tzMinutes;
};

}  // namespace gk::console
