#pragma once

#include <functional>

#include <QRadioButton>

#include "console/shell/forms/basic_options_form.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The server's options that are not about backups, and the anti-passback level. The initial information can only
/// grow while there are users, and not change at all while any of them is on a terminal.
class COptionBasicPage final : public ui::CPropPage {
    Q_OBJECT

public:
    COptionBasicPage(const Context& context, const GKDB_SERVEROPTION& options, int userCount);

    /// Asks the operator to accept what growing the initial information does. False leaves the focus on the value.
    bool ConfirmGrowth();

    void StoreIn(GKDB_SERVEROPTION& options) const;

    /// After the server has taken the options: they are the new lower bounds while there are users.
    void OnStored();

protected:
    bool Load() override;
    bool Validate() override { return m_form->Validate(); }

private:
    QGroupBox* MakeApbGroup();
    void KeepWhileOnTerminals(QSpinBox& field, std::function<int()> stored);
    /// While users are on terminals, the initial information differs from the server's only until it is put back.
    bool ChangesLockedInformation() const;
    void OnHighLevel();

    const Context& m_context;
    int m_nUserCount;
    int m_nTerminalUserCount = 0;
    CBasicOptionsForm* m_form;
    QRadioButton* m_highLevel;
    QRadioButton* m_lowLevel;
    bool m_bApbHighLevel;
};

}  // namespace gk::console
