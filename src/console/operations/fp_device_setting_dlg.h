#pragma once

#include "console/operations/operation_dlg.h"
#include "console/terminals/sensor_form.h"

namespace gk::console {

/// Gives the ticked terminals the same fingerprint-sensor settings. Each terminal's record is read first, so that
/// a value the form shows none for, or a capture mode that the terminal's model lacks, keeps the terminal's own.
class CFPDeviceSettingDlg final : public COperationDlg {
    Q_OBJECT

public:
    CFPDeviceSettingDlg(const Context& context, QWidget* parent);

    /// With one terminal selected in the terminal view, its settings are shown.
    bool Fill() override;

private:
    void AfterInitialize() override { ShowDefaults(); }
    void ShowDefaults();
    /// A terminal that cannot be read changes nothing.
    void ShowNode(NodeId node);
    ResultCode Write(NodeId node);

    CSensorForm* m_form;
};

}  // namespace gk::console
