#include "console/terminals/sensor_form.h"

#include <algorithm>
#include <bit>

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "console/terminals/node_settings.h"

namespace gk::console {
namespace {

constexpr ValueRange kImageRange{0, 100};
constexpr ValueRange kLevelRange{1, 9};
constexpr ValueRange kIdentifyTimeoutRange{2, 9};
constexpr int kSliderPage = 10;
constexpr int kGainSteps = 3;
constexpr int kFirstIdentifyTimeout = 3;

std::vector<std::pair<QString, int>> CaptureModes(std::uint32_t hardwareId) {
    if (CTerminalModel(hardwareId).Is(CTerminalModel::kLfdModel)) return {{QObject::tr("None"), 0}, {"LFD - Low", 5}};
    return {{QObject::tr("None"), 0}, {QObject::tr("Latent"), 1}, {QObject::tr("Adaptive Capture"), 2}};
}

/// The slider's position of a gain: its base-2 logarithm, cut to a whole number. A gain below 1 stands at 0.
int GainPosition(std::int32_t gain) {
    if (gain < 1) return 0;
    return std::min(static_cast<int>(std::bit_width(static_cast<unsigned>(gain))) - 1, kGainSteps);
}

QSlider* MakeSlider(ValueRange range) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(range.min, range.max);
    slider->setPageStep(kSliderPage);
    return slider;
}

/// A number that only its slider writes. It still takes the focus, which counts as a change like in every other field.
QSpinBox* MakeShownNumber(ValueRange range) {
    QSpinBox* field = MakeSpinField(range);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setReadOnly(true);
    return field;
}

}  // namespace

bool TakesCaptureMode(std::uint32_t hardwareId, std::int32_t mode) {
    return std::ranges::any_of(CaptureModes(hardwareId), [mode](const auto& item) { return item.second == mode; });
}

CSensorForm::CSensorForm(const SensorFormStyle& style, QWidget* parent)
    : QWidget(parent),
      m_style(style),
      m_brightness(MakeSlider(kImageRange)),
      m_contrast(MakeSlider(kImageRange)),
      m_gain(MakeSlider({0, kGainSteps})),
      m_brightnessField(MakeShownNumber(kImageRange)),
      m_contrastField(MakeShownNumber(kImageRange)),
      m_gainField(MakeShownNumber({0, 255})),
      m_verifyLevel(MakeSpinField(kLevelRange)),
      m_identifyLevel(MakeSpinField(kLevelRange)),
      m_identifyLevelText(m_identifyLevel->findChild<QLineEdit*>()),
      m_captureTimeout(MakeSpinField(style.captureTimeoutRange)),
      m_usesIdentifyTimeout(new QCheckBox(style.usesIdentifyTimeout)),
      m_identifyTimeout(MakeSpinField(kIdentifyTimeoutRange)),
      m_captureMode(new QComboBox) {
    m_identifyTimeout->setObjectName("identifyTimeout");
    m_identifyLevelText->setEnabled(false);
    m_gain->setTickPosition(QSlider::TicksBelow);
    m_gain->setTickInterval(1);
    m_gain->setPageStep(1);

    auto* image = new QGroupBox(tr("Brightness"));
    auto* imageForm = new QFormLayout(image);
    const auto addSlider = [&](const QString& label, QSlider* slider, QSpinBox* field) {
        auto* row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(field);
        imageForm->addRow(label, row);
    };
    addSlider(tr("Brightness: "), m_brightness, m_brightnessField);
    addSlider(tr("Contrast: "), m_contrast, m_contrastField);
    addSlider(tr("Gain: "), m_gain, m_gainField);

    auto* levels = new QGroupBox(tr("Security level"));
    auto* levelForm = new QFormLayout(levels);
    levelForm->addRow(style.verifyLevel, m_verifyLevel);
    levelForm->addRow(style.identifyLevel, m_identifyLevel);

    auto* other = new QGroupBox(tr("Etc"));
    auto* otherForm = new QFormLayout(other);
    otherForm->addRow(style.captureTimeout, m_captureTimeout);
    otherForm->addRow(m_usesIdentifyTimeout, m_identifyTimeout);
    otherForm->addRow(tr("Capture Mode:"), m_captureMode);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(image);
    layout->addWidget(levels);
    layout->addWidget(other);

    for (auto [slider, field] : {std::pair{m_brightness, m_brightnessField}, std::pair{m_contrast, m_contrastField}}) {
        connect(slider, &QSlider::valueChanged, this, [this, field](int value) {
            field->setValue(value);
            m_unmatched.Moved(*field);
        });
        connect(slider, &QSlider::sliderMoved, this, &CSensorForm::Edited);
        connect(slider, &QSlider::actionTriggered, this, &CSensorForm::Edited);
    }
    connect(m_gain, &QSlider::valueChanged, this, [this](int position) {
        m_gainField->setValue(1 << position);
        emit Edited();
    });
    for (QSpinBox* field : {m_verifyLevel, m_identifyLevel, m_captureTimeout, m_identifyTimeout}) {
        connect(field, &QSpinBox::valueChanged, this, [this, field] {
            m_unmatched.Moved(*field);
            emit Edited();
        });
    }
    connect(m_captureMode, &QComboBox::activated, this, &CSensorForm::Edited);
    connect(m_usesIdentifyTimeout, &QCheckBox::clicked, this, &CSensorForm::OnIdentifyTimeoutBox);
    // The 1:N level is opened by Ctrl anywhere on the form; the same filter sees the number fields entered.
    qApp->installEventFilter(this);
}

void CSensorForm::Show(const sdk::CNodeSettings& record, std::uint32_t hardwareId) {
    const QSignalBlocker blockers[] = {QSignalBlocker(m_brightness),     QSignalBlocker(m_contrast),
                                       QSignalBlocker(m_gain),           QSignalBlocker(m_verifyLevel),
                                       QSignalBlocker(m_identifyLevel),  QSignalBlocker(m_captureTimeout),
                                       QSignalBlocker(m_identifyTimeout)};
    ShowImage(*m_brightness, *m_brightnessField, record.get_Brightness());
    ShowImage(*m_contrast, *m_contrastField, record.get_Contrast());

    // A gain that is no power of two is shown as it is, until the slider moves.
    const std::int32_t gain = record.get_Gain();
    m_gain->setValue(GainPosition(gain));
    m_gainField->setValue(gain);

    m_unmatched.Show(*m_verifyLevel, record.get_VerifySecurityLevel());
    m_unmatched.Show(*m_identifyLevel, record.get_IdentifySecurityLevel());
    m_unmatched.Show(*m_captureTimeout, record.get_CaptureTimeout());

    m_captureMode->clear();
    for (const auto& [text, value] : CaptureModes(m_style.followsModel ? hardwareId : CTerminalModel::kCommonModel)) {
        m_captureMode->addItem(text, value);
    }
    SelectValue(*m_captureMode, record.get_Latent());

    const std::int32_t identifyTimeout = record.get_IdentifyTimeout();
    m_rememberedTimeout = identifyTimeout;
    m_usesIdentifyTimeout->setChecked(identifyTimeout != 0);
    ShowIdentifyTimeout(identifyTimeout != 0);
    if (identifyTimeout != 0) m_unmatched.Show(*m_identifyTimeout, identifyTimeout);
}

void CSensorForm::Put(sdk::CNodeSettings& record) const {
    const auto putNumber = [this](const QSpinBox& field, auto put) {
        if (!m_unmatched.Holds(field)) put(field.value());
    };
    putNumber(*m_brightnessField, [&](int value) { record.put_Brightness(value); });
    putNumber(*m_contrastField, [&](int value) { record.put_Contrast(value); });
    record.put_Gain(m_gainField->value());
    putNumber(*m_verifyLevel, [&](int value) { record.put_VerifySecurityLevel(value); });
    putNumber(*m_identifyLevel, [&](int value) { record.put_IdentifySecurityLevel(value); });
    putNumber(*m_captureTimeout, [&](int value) { record.put_CaptureTimeout(value); });
    if (!m_usesIdentifyTimeout->isChecked()) {
        record.put_IdentifyTimeout(0);
    } else {
        putNumber(*m_identifyTimeout, [&](int value) { record.put_IdentifyTimeout(value); });
    }
    if (m_captureMode->currentIndex() >= 0) record.put_Latent(m_captureMode->currentData().toInt());
}

bool CSensorForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnteredByOperator(*event) && qobject_cast<QSpinBox*>(watched) &&
        isAncestorOf(static_cast<QWidget*>(watched))) {
        emit Edited();
    } else if (isVisible()) {
        if (const std::optional<bool> opens = OpensIdentifyLevel(*event)) m_identifyLevelText->setEnabled(*opens);
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<bool> CSensorForm::OpensIdentifyLevel(const QEvent& event) const {
    const QEvent::Type type = event.type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.key() == Qt::Key_Control) return type == QEvent::KeyPress;
        if (type == QEvent::KeyPress && key.modifiers().testFlag(Qt::ControlModifier)) return true;
    } else if (type == QEvent::MouseButtonPress && m_style.ctrlClickOpensIdentifyLevel &&
               static_cast<const QMouseEvent&>(event).modifiers().testFlag(Qt::ControlModifier)) {
        return true;
    }
    return std::nullopt;
}

void CSensorForm::OnIdentifyTimeoutBox() {
    const bool uses = m_usesIdentifyTimeout->isChecked();
    const QSignalBlocker blocker(m_identifyTimeout);
    if (uses) {
        if (m_rememberedTimeout == 0 || !m_style.remembersIdentifyTimeout) m_rememberedTimeout = kFirstIdentifyTimeout;
        ShowIdentifyTimeout(true);
        m_identifyTimeout->setValue(m_rememberedTimeout);
        m_unmatched.Moved(*m_identifyTimeout);
    } else {
        m_rememberedTimeout = m_identifyTimeout->value();
        ShowIdentifyTimeout(false);
    }
    emit Edited();
}

void CSensorForm::ShowImage(QSlider& slider, QSpinBox& field, std::int32_t value) {
    if (m_style.keepsImageOutOfRange && !kImageRange.Contains(value)) {
        m_unmatched.Keep(field);
        return;
    }
    slider.setValue(value);
    field.setValue(slider.value());
    m_unmatched.Moved(field);
}

void CSensorForm::ShowIdentifyTimeout(bool uses) {
    // Without the time-out the field holds 0, which its arrows cannot reach.
    const ValueRange range = uses ? kIdentifyTimeoutRange : ValueRange{0, 0};
    m_identifyTimeout->setRange(range.min, range.max);
    m_identifyTimeout->setEnabled(uses);
}

}  // namespace gk::console
