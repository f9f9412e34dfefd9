#include "console/shell/forms/sys_log_option_dlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "protocol/system_events.h"
#include "ui/forms.h"

namespace gk::console {

CSysLogOptionDlg::CSysLogOptionDlg(std::uint16_t logMask, QWidget* parent) : QDialog(parent), m_wLogMask(logMask) {
    setWindowTitle(tr("System Log Save Option"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    layout->addWidget(new QLabel(tr("Check choicely if you want to save system log.")));
    layout->addLayout(groups);

    const auto addGroup = [&](const QString& title, std::initializer_list<std::pair<LogKind, QString>> kinds) {
        auto* group = new QGroupBox(title);
        groups->addWidget(group);
        auto* boxes = new QVBoxLayout(group);
        for (const auto& [kind, text] : kinds) {
            auto* box = new QCheckBox(text);
            box->setChecked(PassesLogFilter(logMask, kind));
            connect(box, &QCheckBox::toggled, this,
                    [this, bit = static_cast<std::uint16_t>(kind)] { m_wLogMask ^= bit; });
            boxes->addWidget(box);
        }
        boxes->addStretch();
    };
    addGroup(tr("Terminal log"), {{LogKind::TerminalConnection, tr("Connect log")},
                                  {LogKind::TerminalOption, tr("Option log")},
                                  {LogKind::TerminalUser, tr("User log")},
                                  {LogKind::Firmware, tr("Firmware log")},
                                  {LogKind::Gate, tr("Gate log")}});
    addGroup(tr("System log"), {{LogKind::SystemOption, tr("Option log")},
                                {LogKind::Operator, tr("Portiva log")},
                                {LogKind::TerminalManagement, tr("Terminal manage log")}});
    addGroup(tr("User log"),
             {{LogKind::UserManagement, tr("User manage log")}, {LogKind::GroupManagement, tr("Group  manage log")}});
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

}  // namespace gk::console
