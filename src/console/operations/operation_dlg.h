#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include "console/shared/node_runner.h"

namespace gk::console {

/// The frame of a dialog that does one thing to each terminal that the operator ticks: the runner's list, whatever the
/// dialog shows beside it, and a row of buttons that ends with Close. A dialog that acts through one button gets
/// "&Apply" or a caption of its own, which reads "&Retry" after a run with failures, and may get "&Initialize".
///
///     COperationDlg dialog(context, {.title = tr("Time Settings"), .runner = {.progress = true}}, parent);
///     dialog.SetOperation([&](NodeId node) { return SetClock(node); });
///     if (dialog.Fill()) dialog.exec();
class COperationDlg : public QDialog {
    Q_OBJECT

public:
    struct Options {
        QString title;
        CNodeRunner::Options runner;
        bool apply = true;
        QString applyText = tr("&Apply");
        bool initialize = true;
        bool retryCaption = true;
    };

    COperationDlg(const Context& context, const Options& options, QWidget* parent);

    /// Lists the terminals; false when the dialog is to stay closed, which the operator has been told.
    virtual bool Fill();

    /// What Apply does to each ticked terminal.
    void SetOperation(CNodeRunner::Operation operation) { m_operation = std::move(operation); }

    CNodeRunner& Runner() const { return *m_runner; }

protected:
    /// Beside the list, under it with `below`.
    void AddFields(QWidget* fields, bool below = false);

    /// A button before Close.
    QPushButton* AddButton(const QString& text);

    QPushButton* ApplyButton() const { return m_apply; }

    /// The model of a terminal in the list; 0 for one that is not listed.
    std::uint32_t ListedModel(NodeId node) const;

    /// Runs the operation over the ticked terminals, once `BeforeRun` lets it.
    void Apply();
    virtual bool BeforeRun() { return true; }

    /// After Initialize has unticked all, for the dialog's own fields.
    virtual void AfterInitialize() {}

    const Context& m_context;

    void showEvent(QShowEvent* event) override;

private:
    /// In the tab order, after the list and the fields, from left to right.
    void PutButtonsLast();

    CNodeRunner* m_runner;
    QHBoxLayout* m_body;
    QVBoxLayout* m_main;
    QHBoxLayout* m_buttons;
    QPushButton* m_close;
    QPushButton* m_apply = nullptr;
    CNodeRunner::Operation m_operation;
    bool m_buttonsLast = false;
};

}  // namespace gk::console
