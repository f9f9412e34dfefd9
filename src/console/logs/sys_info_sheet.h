#pragma once

#include <QDialog>

#include "console/shell/context.h"
#include "sdk/system_event_log.h"

namespace gk::console {

/// One entry of the system log in full. Nothing here can be changed.
class CSysInfoSheet final : public QDialog {
    Q_OBJECT

public:
    /// Waits until the operator closes it. An entry that cannot be read is reported instead.
    static void Show(const Context& context, std::int32_t logIndex, QWidget* parent);

private:
    CSysInfoSheet(const Context& context, const sdk::CSystemEventLog& event, QWidget* parent);
};

}  // namespace gk::console
