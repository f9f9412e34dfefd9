#pragma once

#include "console/shell/context.h"
#include "protocol/option_records.h"
#include "protocol/result_codes.h"
#include "ui/tree_sheet.h"

namespace gk::console {

class COptionBasicPage;
class COptionBackupPage;
class COptionPvPage;
class CPathEdit;

/// The console's settings: the server's options, and the console's own. OK and Apply check every page that has been
/// shown before anything is stored, then send the server's options in one request, then write the console's.
class COptionSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    /// `options` as loaded, and the number of users that the server had then.
    COptionSheet(const Context& context, const GKDB_SERVEROPTION& options, int userCount, QWidget* parent = nullptr);

protected:
    bool SaveAllPages(SaveReason reason) override;

private:
    bool SaveSystemOptions();
    void ReportRefusal(ResultCode code);
    void SendBackTo(ui::CPropPage* page, QWidget* field);
    void SendBackTo(ui::CPropPage* page, CPathEdit* path);

    const Context& m_context;
    GKDB_SERVEROPTION m_sysOption;
    COptionBasicPage* m_basicPage;
    COptionBackupPage* m_backupPage = nullptr;  ///< Only where the server keeps its database in a file.
    COptionPvPage* m_pvPage;
};

}  // namespace gk::console
