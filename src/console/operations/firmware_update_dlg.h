#pragma once

#include "console/operations/operation_dlg.h"
#include "console/operations/path_field.h"
#include "ui/percent_bar.h"

namespace gk::console {

/// Writes a firmware image into the ticked terminals: the image goes to the server once, the server writes it into one
/// terminal after the other, and drops its copy when the run ends, also when the operator closes the dialog between
/// two terminals. The bar shows how far the terminal in hand is, by the server's notices.
class CFirmwareUpdateDlg final : public COperationDlg {
    Q_OBJECT

public:
    CFirmwareUpdateDlg(const Context& context, QWidget* parent);

    void reject() override;

private:
    void Browse();
    bool BeforeRun() override;
    void AfterInitialize() override;
    ResultCode Update(NodeId node);
    /// In the row's "Firmware Version" column, in place of what the list was filled with.
    void ShowVersion(NodeId node, const QString& text);
    void EndUpdate();

    /// How many notices the writing of the image is expected to take.
    int ProgressEstimate() const;

    PathField m_path;
    ui::CPercentBar* m_bar;
    bool m_uploaded = false;
};

}  // namespace gk::console
