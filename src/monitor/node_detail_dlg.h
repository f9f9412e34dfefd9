#pragma once

#include <QDialog>

#include "sdk/portiva.h"

class QGroupBox;

namespace gk::monitor {

/// A terminal's record and state, to read only.
class CNodeDetailDlg final : public QDialog {
    Q_OBJECT

public:
    /// Asks the server and shows the dialog. Shows nothing for a terminal that cannot be read.
    static void Show(sdk::CPortiva& portiva, NodeId node, QWidget* parent);

private:
    CNodeDetailDlg(const sdk::CNodeInfo& node, const QString& timezoneCode, QWidget* parent);

    static QGroupBox* MakeStatusDetail(std::uint32_t flags);
};

}  // namespace gk::monitor
