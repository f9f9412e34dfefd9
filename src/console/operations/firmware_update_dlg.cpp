#include "console/operations/firmware_update_dlg.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>

#include "console/shell/forms/save_file.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_progress.h"
#include "console/shell/session/server_session.h"
#include "platform/settings.h"
#include "protocol/setting_names.h"

namespace gk::console {
namespace {

/// Notices that the server sends before and after the chunks themselves.
constexpr int kNoticesBesideChunks = 40;
/// For an image that can no longer be read.
constexpr int kUnknownEstimate = 1000;
/// The bar's range is 16 bits wide.
constexpr int kLargestEstimate = 0xFFFF;
/// After the terminal's ID and name.
constexpr int kVersionColumn = 2;

/// The size of the server's chunks to a terminal. It is tuned in the home's settings; 0 or less is not a size.
std::int64_t TerminalChunkSize(const CHome& home) {
    try {
        const std::int32_t size = CSettings::Load(home).Get(GK_CHUNKSIZE_TERMINAL);
        return size > 0 ? size : GK_CHUNKSIZE_TERMINAL.fallback;
    } catch (const CSettingsError&) {
        return GK_CHUNKSIZE_TERMINAL.fallback;
    }
}

}  // namespace

CFirmwareUpdateDlg::CFirmwareUpdateDlg(const Context& context, QWidget* parent)
    : COperationDlg(context,
                    {.title = tr("Firmware Updates"),
                     .runner = {.layout = NodeLayout::FirmwareUpdate,
                                .queued = true,
                                .failureText = CNodeRunner::FailTextWithCode,
                                .missingRight = CNodeRunner::MissingRight::FailsRow}},
                    parent),
      m_bar(new ui::CPercentBar) {
    // One row at a time is selected: the terminal in hand while a run is on.
    Runner().List().setSelectionMode(QAbstractItemView::SingleSelection);
    AddFields(m_bar, true);

    auto* group = new QGroupBox(tr("Firmware"));
    auto* form = new QFormLayout(group);
    m_path.AddTo(*form, tr("Location:"));
    AddFields(group, true);

    connect(m_path.browse, &QPushButton::clicked, this, &CFirmwareUpdateDlg::Browse);
    SetOperation([this](NodeId node) { return Update(node); });
    connect(&Runner(), &CNodeRunner::Finished, this, &CFirmwareUpdateDlg::EndUpdate);
    // The version that a terminal states when it logs in again, after the firmware has been written.
    connect(&context.progress, &CServerProgress::FirmwareReported, this, [this](NodeId node, std::int32_t version) {
        ShowVersion(node, QString::asprintf("%d.%03d", version / 1000, version % 1000));
    });
}

void CFirmwareUpdateDlg::reject() {
    // Between two terminals: the rest of the queue is dropped and the server forgets the image.
    Runner().Stop();
    COperationDlg::reject();
}

void CFirmwareUpdateDlg::Browse() {
    const QString path = ChooseSavePath(
        *this,
        {.filter = tr("Binary Files (*.bin)"), .extension = "bin", .onlyExtension = true, .confirmOverwrite = false});
    if (!path.isEmpty()) m_path.location->setText(path);
}

bool CFirmwareUpdateDlg::BeforeRun() {
    m_bar->Clear();
    if (m_path.location->text().isEmpty()) {
        m_context.messages.Warn(tr("Please enter the file path."));
        return false;
    }
    // Busy from the upload on, which for a large image is a long wait of its own.
    setCursor(Qt::WaitCursor);
    const ResultCode code =
        m_context.session.Portiva().get_NodeInfo()->UploadFirmwareToServer(m_path.location->text().toStdString());
    if (code != kOk) {
        m_context.errors.ShowError(tr("Failed to send firmware file to server."), code);
        unsetCursor();
        return false;
    }
    m_uploaded = true;
    return true;
}

void CFirmwareUpdateDlg::AfterInitialize() {
    m_bar->Clear();
    m_path.location->clear();
}

ResultCode CFirmwareUpdateDlg::Update(NodeId node) {
    // The version that the list shows is about to be replaced.
    ShowVersion(node, {});
    const int estimate = ProgressEstimate();
    m_bar->Start(estimate);
    ResultCode code = kOk;
    {
        const sdk::CSubscription shown =
            m_context.progress.Bind({.job = ServerProgress::Job::UpdateFirmware,
                                     .range = estimate,
                                     .statusText = tr("Updating user information in the terminal. Please wait..."),
                                     .bar = &m_bar->Bar(),
                                     .status = &m_bar->Share()});
        code = m_context.session.Portiva().get_NodeInfo()->UpdateFirmwareToNode(node);
    }
    m_bar->Show(estimate);
    // A terminal that took the image restarts with it and states its new version when it logs in again.
    ShowVersion(node, code == kOk ? tr("In progress") : QString());
    return code;
}

void CFirmwareUpdateDlg::ShowVersion(NodeId node, const QString& text) {
    Runner().EditRow(node, [&text](RunnerRow& row) { row.cells[kVersionColumn] = text; });
}

void CFirmwareUpdateDlg::EndUpdate() {
    if (!std::exchange(m_uploaded, false)) return;
    m_context.session.Portiva().get_NodeInfo()->EndUpdateFirmware();
}

int CFirmwareUpdateDlg::ProgressEstimate() const {
    const QFileInfo image(m_path.location->text());
    if (!image.isReadable()) return kUnknownEstimate;
    const std::int64_t estimate = image.size() / TerminalChunkSize(m_context.home) + kNoticesBesideChunks;
    return static_cast<int>(std::min<std::int64_t>(estimate, kLargestEstimate));
}

}  // namespace gk::console
