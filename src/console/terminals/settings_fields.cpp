#include "console/terminals/settings_fields.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace gk::console {
namespace {

constexpr std::int32_t kOn = 1;
constexpr std::int32_t kOff = 2;

}  // namespace

QSpinBox* MakeSpinField(ValueRange range) {
    auto* field = new QSpinBox;
    field->setRange(range.min, range.max);
    field->findChild<QLineEdit*>()->setReadOnly(true);
    return field;
}

QComboBox* MakeValueList(const std::vector<std::pair<QString, int>>& items) {
    auto* list = new QComboBox;
    for (const auto& [text, value] : items) {
        list->addItem(text, value);
    }
    return list;
}

void SelectValue(QComboBox& list, int value) {
    list.setCurrentIndex(list.findData(value));
}

void ShowSwitch(QCheckBox& box, std::int32_t value) {
    box.setChecked(value == kOn);
}

std::int32_t SwitchOf(const QCheckBox& box) {
    return box.isChecked() ? kOn : kOff;
}

bool IsEnteredByOperator(const QEvent& event) {
    if (event.type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

void CUnmatchedFields::Show(QSpinBox& field, int value) {
    field.setValue(value);
    if (field.value() == value) {
        m_fields.erase(&field);
    } else {
        m_fields.insert(&field);
    }
}

}  // namespace gk::console
