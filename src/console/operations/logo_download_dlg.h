#pragma once

#include <QLabel>

#include "console/operations/operation_dlg.h"
#include "console/operations/path_field.h"

namespace gk::console {

/// Sends a logo, a monochrome bitmap of 80 by 32 pixels, to the ticked terminals, and shows the one that a terminal
/// holds: at opening for the one terminal selected in the terminal view, and for a row that the operator double-clicks.
class CLogoDownloadDlg final : public COperationDlg {
    Q_OBJECT

public:
    CLogoDownloadDlg(const Context& context, QWidget* parent);

    bool Fill() override;

    /// Whether the file's bytes are a bitmap file whose information header describes an uncompressed picture of the
    /// logo's size, one bit deep. The rest of the file is for the client library to judge when it sends it.
    static bool IsValidLogoBitmap(std::string_view file);

private:
    void Browse();
    bool BeforeRun() override;
    /// Why the terminal's logo could not be read, if it could not.
    ResultCode ShowNodeLogo(NodeId node);
    void ShowPreview(const QImage& image);

    PathField m_path;
    QLabel* m_preview;
};

}  // namespace gk::console
