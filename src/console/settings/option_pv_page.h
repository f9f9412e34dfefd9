#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>

#include "console/shell/context.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The console's own settings, which stay on this machine. Its check boxes take effect in the running console at the
/// first check, before its numbers are checked; they reach the settings file with the next save.
class COptionPvPage final : public ui::CPropPage {
    Q_OBJECT

public:
    explicit COptionPvPage(const Context& context);

protected:
    bool Load() override;
    bool Validate() override;
    bool Save() override;

private:
    QGroupBox* MakeUserIdGroup();
    QGroupBox* MakeLogListGroup();
    QGroupBox* MakeTimeoutGroup();
    QGroupBox* MakeGateGroup();
    QGroupBox* MakeFingerprintGroup();

    const Context& m_context;
    QCheckBox* m_saveUserId;
    QCheckBox* m_autoUserId;
    QSpinBox* m_logRange;
    QSpinBox* m_logMaxCount;
    QSpinBox* m_timeout;
    QCheckBox* m_gateControl;
};

}  // namespace gk::console
