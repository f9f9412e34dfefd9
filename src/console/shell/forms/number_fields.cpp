#include "console/shell/forms/number_fields.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace gk::console {
namespace {

constexpr int kMaxDays = 1000;
constexpr int kMaxTypedDays = 9999;
constexpr int kFieldCharacters = 10;

void SetUp(QSpinBox& box, NumberRange range) {
    box.setRange(range.minimum, range.maximum);
    box.setSingleStep(range.step);
    box.setFixedWidth(box.fontMetrics().horizontalAdvance('0') * kFieldCharacters);
}

}  // namespace

QSpinBox* MakeSpinBox(NumberRange range) {
    auto* box = new QSpinBox;
    SetUp(*box, range);
    return box;
}

COptionalNumber::COptionalNumber(const QString& text, NumberRange range, int usual)
    : m_box(new QCheckBox(text)), m_number(MakeSpinBox({.step = range.step})), m_range(range), m_saved(usual) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_box, 1);
    layout->addWidget(m_number);
    m_number->setEnabled(false);
    m_number->setAccessibleName(text);
    connect(m_box, &QCheckBox::toggled, this, &COptionalNumber::Switch);
}

void COptionalNumber::SetValue(int value) {
    m_box->setChecked(value != 0);
    m_number->setValue(value);
}

void COptionalNumber::Switch(bool on) {
    m_number->setEnabled(on);
    if (on) {
        m_number->setRange(m_range.minimum, m_range.maximum);
        m_number->setValue(m_saved);
    } else {
        m_saved = m_number->value();
        m_number->setRange(0, 0);
    }
}

CDaysEdit::CDaysEdit() {
    SetUp(*this, {.maximum = kMaxTypedDays});
}

bool CDaysEdit::Check(ui::CMessageBoxes& messages, const QString& complaint, int usual) {
    if (value() >= 1 && value() <= kMaxDays) return true;
    messages.Warn(complaint);
    setValue(usual);
    setFocus();
    selectAll();
    return false;
}

CGuardedSpinBox::CGuardedSpinBox(NumberRange range) {
    SetUp(*this, range);
    setEnabled(false);
    setToolTip(QObject::tr("Hold Ctrl to change this level."));
    qApp->installEventFilter(this);
}

void CGuardedSpinBox::stepBy(int steps) {
    // Ctrl would make each step ten.
    QSpinBox::stepBy(std::clamp(steps, -1, 1));
}

bool CGuardedSpinBox::eventFilter(QObject* /*target*/, QEvent* event) {
    const bool pressed = event->type() == QEvent::KeyPress;
    if ((pressed || event->type() == QEvent::KeyRelease) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control) {
        setEnabled(pressed);
    }
    return false;
}

}  // namespace gk::console
