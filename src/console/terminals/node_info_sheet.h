#pragma once

#include <functional>
#include <memory>

#include "console/terminals/node_settings.h"
#include "ui/tree_sheet.h"

namespace gk::console {

class CNodeInfoBasicPage;
class CNodeSettingsPage;
template <class Row>
class CMembershipPage;
struct UserRow;

/// The properties of one terminal: its record, its users, and, for a connected terminal, the options, timezone, logo
/// and sensor settings that it keeps itself. OK and Apply send what was changed: the settings, then the registered
/// users, then the stored users, up to the first that fails.
class CNodeInfoSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    /// `settings` holds the basic record, read already. `connected` is how the terminal stood when the operator opened
    /// its properties; it decides which pages there are.
    CNodeInfoSheet(const Context& context, std::unique_ptr<CNodeSettingsCopy> settings, bool connected,
                   QWidget* parent);
    ~CNodeInfoSheet() override;

signals:
    /// Its settings have been sent, so its row is to be read again.
    void NodeSaved(gk::NodeId node);

protected:
    bool SaveAllPages(SaveReason reason) override;

private:
    void AddSettingsPage(CNodeSettingsPage* page, const QString& caption, const QString& icon);

    const Context& m_context;
    std::unique_ptr<CNodeSettingsCopy> m_settings;
    CNodeInfoBasicPage* m_basicPage;
    std::vector<CNodeSettingsPage*> m_settingsPages;
    CMembershipPage<UserRow>* m_registeredPage;
    CMembershipPage<UserRow>* m_storedPage;
    std::function<void()> m_beginUserSave;
};

}  // namespace gk::console
