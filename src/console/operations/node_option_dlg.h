#pragma once

#include <QCheckBox>
#include <QComboBox>

#include "console/operations/operation_dlg.h"
#include "console/terminals/option_form.h"

namespace gk::console {

/// Gives the ticked terminals the same options, the same timezone code, or both. Each terminal's record is read
/// first, so that what the dialog does not govern keeps that terminal's own; every value that the form shows is sent.
class CNodeOptionDlg final : public COperationDlg {
    Q_OBJECT

public:
    CNodeOptionDlg(const Context& context, QWidget* parent);

    /// Also loads the server's timezones; with one terminal selected in the terminal view, its options are shown.
    bool Fill() override;

private:
    bool BeforeRun() override;
    void AfterInitialize() override;
    void ShowDefaults();
    /// Shows a terminal's options; with `withCode` its timezone code instead of its timezone switch. A terminal that
    /// cannot be read changes nothing.
    void ShowNode(NodeId node, bool withCode);
    /// Reads the terminal's record and writes it back with the dialog's values. A missing right ends the run only when
    /// the read was refused; a refused write is that terminal's failure.
    CNodeRunner::Outcome Write(NodeId node);
    void EnableApply();

    COptionForm* m_form;
    QCheckBox* m_optionSetting;
    QCheckBox* m_codeSetting;
    QComboBox* m_code;
    /// An RF terminal told to use no card is pointed out once a run.
    bool m_rfWarningArmed = false;
};

}  // namespace gk::console
