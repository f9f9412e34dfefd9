#pragma once

#include <optional>
#include <string>

#include <QCoreApplication>

#include "ui/client/bio_bsp_loader.h"
#include "ui/message_boxes.h"

class QWidget;

namespace gk::sdk {
class CPortiva;
}

namespace gk::ui {

/// The fingerprint reader on the operator's desk. Its members show their own dialogs and messages.
class CFingerprintModule {
    Q_DECLARE_TR_FUNCTIONS(gk::ui::CFingerprintModule)

public:
    explicit CFingerprintModule(CMessageBoxes& messages, const Path& library = CBioBSPLoader::InstalledLibrary());

    /// Opens the reader. A program goes on without one: only its captures and enrolments fail.
    bool InitFingerprintModule();

    /// How many fingers an enrolment asks for: the server's `FingerCnt`.
    void SetMaxFingers(int count);

    /// One impression, as the text to log in with. Nothing when it failed or was cancelled.
    std::optional<std::string> CaptureFingerprint(QWidget* parent);

    /// Takes a user's fingers and has the server check that they are nobody else's. `text` holds his present ones, if
    /// any, and changes only when new ones are accepted. True for that, and for a cancellation that leaves him some.
    bool EnrollFingerprint(sdk::CPortiva& portiva, std::string_view userId, std::string& text, QWidget* parent);

    /// Lets the operator try the reader.
    void AdjustDevice(QWidget* parent);

private:
    bool IsUnique(sdk::CPortiva& portiva, std::string_view userId, const std::string& text);
    void ReportCapture(fingerprint::Result result);

    CMessageBoxes& m_messages;
    CBioBSPLoader m_loader;
};

}  // namespace gk::ui
