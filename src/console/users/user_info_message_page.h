#pragma once

#include <QDateEdit>
#include <QDialog>

#include "console/shell/context.h"
#include "console/shell/lists/message_list.h"
#include "console/users/message_lines.h"
#include "ui/report_list.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The messages that terminals show to one user, one per day. Every change reaches the server at once, so the page
/// has nothing to save.
class CUserInfoMessagePage final : public ui::CPropPage {
    Q_OBJECT

public:
    CUserInfoMessagePage(const Context& context, QString userId);

protected:
    bool Load() override;

private:
    void RefreshMessages();
    void Add();
    void Delete();

    const Context& m_context;
    const QString m_userId;
    ui::CReportList<MessageRow>* m_list;
};

/// A new message of the user for a day of the operator's choice.
class CMessageAddDlg final : public QDialog {
    Q_OBJECT

public:
    CMessageAddDlg(const Context& context, QString userId, QWidget* parent);

private:
    void Apply();

    const Context& m_context;
    const QString m_userId;
    CMessageLines* m_lines;
    QDateEdit* m_date;
};

}  // namespace gk::console
