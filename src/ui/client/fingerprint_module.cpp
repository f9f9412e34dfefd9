#include "ui/client/fingerprint_module.h"

#include <utility>

#include "sdk/portiva.h"
#include "ui/application.h"
#include "ui/client/capture_dlg.h"

namespace gk::ui {

using fingerprint::CaptureObserver;
using fingerprint::HXBIO_ERROR_USER_CANCEL;
using fingerprint::HXBIO_OK;

CFingerprintModule::CFingerprintModule(CMessageBoxes& messages, const Path& library)
    : m_messages(messages), m_loader(library) {}

bool CFingerprintModule::InitFingerprintModule() {
    if (!m_loader.IsLoaded()) {
        m_messages.Warn(tr("Failed to initialize HxBioBSP module."));
        return false;
    }
    m_loader.CloseDevice(fingerprint::kAnyDevice);
    const bool open = m_loader.OpenDevice(fingerprint::kAnyDevice) == HXBIO_OK;
    if (!open) m_messages.Warn(tr("Failed to initialize fingerprint device."));
    return open;
}

void CFingerprintModule::SetMaxFingers(int count) {
    fingerprint::InitInfo info;
    if (m_loader.GetInitInfo(info) != HXBIO_OK) return;
    info.maxFingersForEnroll = count;
    m_loader.SetInitInfo(info);
}

std::optional<std::string> CFingerprintModule::CaptureFingerprint(QWidget* parent) {
    std::string text;
    const auto capture = [&](const CaptureObserver& observer) { return m_loader.Capture(observer, text); };
    const fingerprint::Result result = CCaptureDlg(CCaptureDlg::Task::Capture, parent).Run(capture);
    ReportCapture(result);
    if (result != HXBIO_OK) return std::nullopt;
    return text;
}

bool CFingerprintModule::EnrollFingerprint(sdk::CPortiva& portiva, std::string_view userId, std::string& text,
                                           QWidget* parent) {
    std::string enrolled;
    const auto enroll = [&](const CaptureObserver& observer) { return m_loader.Enroll(text, observer, enrolled); };
    const fingerprint::Result result = CCaptureDlg(CCaptureDlg::Task::Enroll, parent).Run(enroll);
    if (result == HXBIO_ERROR_USER_CANCEL) return !text.empty();
    if (result != HXBIO_OK) {
        m_messages.Warn(tr("Failed to enroll fingerprint data due to the device. "));
        return false;
    }
    if (!IsUnique(portiva, userId, enrolled)) return false;
    text = std::move(enrolled);
    return true;
}

void CFingerprintModule::AdjustDevice(QWidget* parent) {
    const auto adjust = [this](const CaptureObserver& observer) { return m_loader.AdjustDevice(observer); };
    ReportCapture(CCaptureDlg(CCaptureDlg::Task::Adjust, parent).Run(adjust));
}

bool CFingerprintModule::IsUnique(sdk::CPortiva& portiva, std::string_view userId, const std::string& text) {
    const CWaitCursor waiting;
    bool unique = false;
    if (portiva.get_UserInfo()->CheckEnrollFP(userId, text, unique) != kOk) {
        m_messages.Warn(tr("Failed to check similar Fingerprint, try again"));
        return false;
    }
    if (!unique) {
        m_messages.Warn(tr("Failed to enroll because database has similer fingerprint, use the other fingerprint."));
    }
    return unique;
}

void CFingerprintModule::ReportCapture(fingerprint::Result result) {
    if (result == HXBIO_OK || result == HXBIO_ERROR_USER_CANCEL) return;
    m_messages.Warn(tr("Failed to capture fingerprint image from the device. "));
}

}  // namespace gk::ui
