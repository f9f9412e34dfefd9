#pragma once

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include "console/terminals/settings_fields.h"
#include "sdk/node_info.h"

namespace gk::console {

/// Whether a model's sensor has that capture mode.
bool TakesCaptureMode(std::uint32_t hardwareId, std::int32_t mode);

/// What differs between the windows that show `CSensorForm`. The defaults are those of one terminal's properties.
struct SensorFormStyle {
    QString verifyLevel = QObject::tr("1:1 Security level: ");
    QString identifyLevel = QObject::tr("1:N Security level: ");
    QString captureTimeout = QObject::tr("Timeout(sec): ");
    QString usesIdentifyTimeout = QObject::tr("Use 1:N Identify Timeout: ");
    ValueRange captureTimeoutRange{1, 30};

    /// The capture modes follow the model of the terminal on show. Without it they are those of the common models:
    /// for settings that go to terminals of several models at once.
    bool followsModel = true;

    /// A brightness or contrast outside the sliders' range leaves them where they were, and each terminal keeps its
    /// own until a slider moves. Otherwise the sliders stop at their ends, and that is what is put.
    bool keepsImageOutOfRange = false;

    /// Ticking the 1:N time-out again brings back the value shown before it was cleared; otherwise the first one.
    bool remembersIdentifyTimeout = true;

    /// The text of the 1:N level is closed, so that it is not changed by mistake, except while Ctrl is held: a key
    /// pressed with Ctrl opens it, and the release of Ctrl closes it. Its arrows and the arrow keys change it at any
    /// time. With this a mouse button pressed with Ctrl opens it too.
    bool ctrlClickOpensIdentifyLevel = true;
};

/// What a terminal's fingerprint sensor does: image brightness, contrast and gain, the security levels, the capture
/// time-out and mode, and the time-out of identification. It knows no sheet, so it serves one terminal's properties
/// and the settings of several terminals alike.
class CSensorForm final : public QWidget {
    Q_OBJECT

public:
    explicit CSensorForm(const SensorFormStyle& style = {}, QWidget* parent = nullptr);

    /// Shows the record of a terminal of that model; a form that does not follow the model takes any.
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
    /// Whether an event opens the 1:N level's field (true) or closes it (false); none when it leaves it as it is.
    std::optional<bool> OpensIdentifyLevel(const QEvent& event) const;
    void OnIdentifyTimeoutBox();
    void ShowIdentifyTimeout(bool uses);
    void ShowImage(QSlider& slider, QSpinBox& field, std::int32_t value);

    const SensorFormStyle m_style;
    CUnmatchedFields m_unmatched;
    /// The identification time-out shown before its box was cleared.
    int m_rememberedTimeout = 0;

    QSlider* m_brightness;
    QSlider* m_contrast;
    QSlider* m_gain;
    QSpinBox* m_brightnessField;
    QSpinBox* m_contrastField;
    QSpinBox* m_gainField;
    QSpinBox* m_verifyLevel;
    QSpinBox* m_identifyLevel;
    /// What Ctrl opens: the whole 1:N level, or only its text.
    QWidget* m_identifyLevelText;
    QSpinBox* m_captureTimeout;
    QCheckBox* m_usesIdentifyTimeout;
    QSpinBox* m_identifyTimeout;
    QComboBox* m_captureMode;
};

}  // namespace gk::console
