#pragma once

#include <QDialog>

#include "console/shell/context.h"
#include "sdk/login_event_log.h"

namespace gk::console {

/// One event of the authentication log in full, and its user as he is now. Nothing here can be changed.
class CLoginInfoBasicPage final : public QWidget {
    Q_OBJECT

public:
    /// `event` holds the entry. The fields of a user who cannot be read stay empty: he may have been deleted since.
    CLoginInfoBasicPage(const Context& context, const sdk::CLoginEventLog& event);

private:
    static QWidget* MakeEventGroup(const sdk::CLoginEventLog& event, CEdition edition);
    static QWidget* MakeUserGroup(const Context& context, const std::string& userId);
};

class CLoginInfoSheet final : public QDialog {
    Q_OBJECT

public:
    /// Waits until the operator closes it. An event that cannot be read is reported instead.
    static void Show(const Context& context, std::int32_t logIndex, QWidget* parent);

private:
    CLoginInfoSheet(CLoginInfoBasicPage* page, QWidget* parent);
};

}  // namespace gk::console
