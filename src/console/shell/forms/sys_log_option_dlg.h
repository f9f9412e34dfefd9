#pragma once

#include <cstdint>

#include <QDialog>

namespace gk::console {

/// Edits which kinds of event the server writes into its system log. Bits without a box pass through.
class CSysLogOptionDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CSysLogOptionDlg(std::uint16_t logMask, QWidget* parent = nullptr);

    /// Made of `LogKind`s.
    std::uint16_t LogMask() const { return m_wLogMask; }

private:
    std::uint16_t m_wLogMask;
};

}  // namespace gk::console
