#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include "console/terminals/settings_fields.h"
#include "sdk/node_info.h"

namespace gk::console {

/// Whether a model's sensor has that capture mode.
bool TakesCaptureMode(std::uint32_t hardwareId, std::int32_t mode);

/// What a terminal's fingerprint sensor does: image brightness, contrast and gain, the security levels, the capture
/// time-out and mode, and the time-out of identification. It knows no sheet, so it serves one terminal's properties
/// and the settings of several terminals alike.
class CSensorForm final : public QWidget {
    Q_OBJECT

public:
    explicit CSensorForm(QWidget* parent = nullptr);

    void Show(const sdk::CNodeSettings& record, std::uint32_t hardwareId);
    /// Puts the fields that the form shows with a value into the record; the others keep theirs.
    void Put(sdk::CNodeSettings& record) const;

signals:
    /// The operator has changed a field, or entered a number field.
    void Edited();

protected:
    /// The 1:N level is changed only on purpose: its field is open while Ctrl is held.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnIdentifyTimeoutBox();
    void ShowIdentifyTimeout(bool uses);

    CUnmatchedFields m_unmatched;
    /// The identification time-out shown before its box was cleared.
    int m_rememberedTimeout = 0;
    /// A gain that is no power of two stays as it was until the slider moves.
    std::optional<std::int32_t> m_unmatchedGain;

    QSlider* m_brightness;
    QSlider* m_contrast;
    QSlider* m_gain;
    QSpinBox* m_brightnessField;
    QSpinBox* m_contrastField;
    QSpinBox* m_gainField;
    QSpinBox* m_verifyLevel;
    QSpinBox* m_identifyLevel;
    QSpinBox* m_captureTimeout;
    QCheckBox* m_usesIdentifyTimeout;
    QSpinBox* m_identifyTimeout;
    QComboBox* m_captureMode;
};

}  // namespace gk::console
