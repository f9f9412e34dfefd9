#include "console/terminals/node_options_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLocale>

#include "console/shell/session/error_reporter.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {

CNodeInfoHWPage::CNodeInfoHWPage(const Context& context, CNodeSettingsCopy& copy)
    : CNodeSettingsPage(context, copy, tr("Terminal Options"),
                        tr("This page shows basic terminal options.\nYou can configure following settings here."),
                        tr("Failed to retrieve terminal information. (Terminal ID: %1)")),
      m_form(new COptionForm(context)),
      m_clock(ui::MakeUnfocusedField()),
      m_timeRead(context.clock.LocalNow()),
      m_readAt(context.clock.Now()) {
    auto* clockGroup = new QGroupBox(tr("Time setting (read-only)"));
    auto* clockForm = new QFormLayout(clockGroup);
    clockForm->addRow(tr("Terminal time: "), m_clock);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addWidget(clockGroup);
    layout->addStretch();

    connect(m_form, &COptionForm::Edited, this, [this] {
        m_copy.MarkModified(CNodeSettingsCopy::Group::Options);
        emit Changed();
    });
    connect(&m_ticks, &QTimer::timeout, this, &CNodeInfoHWPage::ShowClock);
}

bool CNodeInfoHWPage::Load() {
    if (!m_copy.LoadOptions()) {
        Refuse(m_copy.LastError());
        return true;
    }
    m_form->Show(m_copy.Record(), m_copy.HardwareId());
    ReadClock();
    return true;
}

void CNodeInfoHWPage::Commit() {
    if (m_copy.IsLoaded(CNodeSettingsCopy::Group::Options)) m_form->Put(m_copy.Record());
}

void CNodeInfoHWPage::ReadClock() {
    sdk::CNodeInfo& record = m_copy.Record();
    const ResultCode code = record.GetNodeCurrentTime(m_copy.Node());
    if (code != kOk) {
        // The options stay usable; only the clock is unknown. Said once the page is on show.
        ShowClock();
        QTimer::singleShot(0, this, [this, code] {
            m_context.errors.ShowNodeError(
                tr("Failed to retrieve terminal information. (Terminal ID: %1)").arg(m_copy.Node()), m_copy.Node(),
                code);
        });
        return;
    }
    m_timeRead = record.get_CurrentTime();
    m_readAt = m_context.clock.Now();
    ShowClock();
    m_ticks.start(std::chrono::seconds(1));
}

void CNodeInfoHWPage::ShowClock() {
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(m_context.clock.Now() - m_readAt);
    m_clock->setText(QLocale().toString(ui::ToQDateTime(m_timeRead + elapsed), QLocale::ShortFormat));
}

}  // namespace gk::console
