#pragma once

#include <optional>

#include "console/terminals/node_settings.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// A page of a terminal's properties that stands on its settings copy. A page whose data the terminal refused stays
/// idle and read-only, so the rest of the sheet can still be saved; each time it comes on show it says why, and hands
/// the operator back to the first page.
class CNodeSettingsPage : public ui::CPropPage {
    Q_OBJECT

public:
    /// `failure` is the text of a refusal; %1 stands for the terminal.
    CNodeSettingsPage(const Context& context, CNodeSettingsCopy& copy, const QString& title, const QString& description,
                      QString failure);

    /// Copies the controls into the settings copy, before the sheet sends it. Only called on a loaded page.
    virtual void Commit() {}

signals:
    /// The page has shown its refusal.
    void Refused();

protected:
    /// Makes the page read-only and keeps the code to show. Without one, the operator has been told already.
    void Refuse(std::optional<ResultCode> code);
    bool IsRefused() const { return m_refused; }

    void OnSetActive() override;

    const Context& m_context;
    CNodeSettingsCopy& m_copy;

private:
    void ShowRefusal();

    QString m_failure;
    bool m_refused = false;
    std::optional<ResultCode> m_refusal;
};

}  // namespace gk::console
