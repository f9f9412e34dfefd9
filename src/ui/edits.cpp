#include "ui/edits.h"

#include <algorithm>

#include <QApplication>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolTip>

#include "platform/text.h"
#include "ui/text.h"

namespace gk::ui {
namespace {

bool IsAllowed(QChar character, Characters allowed) {
    const bool ascii = character.unicode() < 0x80;
    const auto isPlainOr = [&](QStringView signs) {
        return ascii && (character.isLetterOrNumber() || signs.contains(character));
    };
    switch (allowed) {
        case Characters::Any: return true;
        case Characters::Digits: return ascii && character.isDigit();
        case Characters::TerminalName: return isPlainOr(u" .*-/_!");
        case Characters::TerminalMessage: return isPlainOr(u" .*-/_!,:");
    }
    return false;
}

}  // namespace

void FitWidthTo(QLineEdit& edit, int characters) {
    constexpr int kInnerMargin = 2;  // The edit's own space on either side of its text, inside its frame.
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins margins = edit.textMargins() + edit.contentsMargins();
    const int text = edit.fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W')));
    edit.setMinimumWidth(text + 2 * (frame + kInnerMargin) + margins.left() + margins.right());
}

CTextFilter::CTextFilter(Characters allowed, int maxBytes, QObject* parent)
    : QValidator(parent), m_allowed(allowed), m_maxBytes(maxBytes) {}

QValidator::State CTextFilter::validate(QString& text, int& position) const {
    const auto isStranger = [this](QChar each) { return !IsAllowed(each, m_allowed); };
    const auto stranger = std::find_if(text.cbegin(), text.cend(), isStranger);
    if (stranger != text.cend()) {
        // What was typed or pasted ends at the cursor, and is cut at its first stranger.
        const auto cut = static_cast<int>(stranger - text.cbegin());
        if (m_onDropped) m_onDropped();
        if (cut >= position || std::any_of(text.cbegin() + position, text.cend(), isStranger)) return Invalid;
        text.remove(cut, position - cut);
        position = cut;
    }
    // The other sets are ASCII, and a password must not be copied just to be measured.
    const qsizetype bytes = m_allowed == Characters::Any ? text.toUtf8().size() : text.size();
    return bytes <= m_maxBytes ? Acceptable : Invalid;
}

CFilteredEdit::CFilteredEdit(Characters allowed, int maxBytes, QWidget* parent)
    : QLineEdit(parent), m_filter(new CTextFilter(allowed, maxBytes, this)) {
    setValidator(m_filter);
}

CPasswordEdit::CPasswordEdit(QWidget* parent) : CFilteredEdit(Characters::Digits, kMaxLength, parent) {
    setEchoMode(QLineEdit::Password);
    setToolTip(Rule());
    Filter().OnDropped([this] { QToolTip::showText(mapToGlobal(rect().bottomLeft()), Rule(), this); });
}

QString CPasswordEdit::Rule() {
    return tr("A password is %1 to %2 digits.").arg(kMinLength).arg(kMaxLength);
}

void CPasswordEdit::Wipe() {
    QString held = text();
    setText({});  // Unlike clear(), this also forgets the undo history.
    ui::Wipe(held);
}

std::string CPasswordEdit::Take() {
    std::string password;
    for (const QString held = text(); const QChar digit : held) {
        password += digit.toLatin1();
    }
    Wipe();
    return password;
}

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit("0", parent) {
    setAlignment(Qt::AlignRight);
    SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, &CNumberEdit::OnTextEdited);
    connect(this, &QLineEdit::inputRejected, this, &CNumberEdit::OnInvalidChar);
    connect(this, &QLineEdit::editingFinished, this, [this] { SetValue(m_value); });
}

void CNumberEdit::AttachSlider(QSlider* slider) {
    m_slider = slider;
    SetUpSlider();
    connect(slider, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_value) SetValue(value);
    });
}

void CNumberEdit::SetRange(int minimum, int maximum, int tickSteps) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_tickSteps = tickSteps;
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(minimum < 0 ? "-?[0-9]*" : "[0-9]*"), this));
    SetValue(std::clamp(m_value, minimum, maximum));
    SetUpSlider();
}

bool CNumberEdit::SetValue(int value) {
    if (value < m_minimum || value > m_maximum) return false;
    setText(QString::number(value));
    Store(value);
    return true;
}

void CNumberEdit::OnInvalidChar() {
    QApplication::beep();
}

void CNumberEdit::OnTextEdited(const QString& text) {
    const int typed = LeadingNumber(text.toStdString());
    const int value = std::clamp(typed, m_minimum, m_maximum);
    if (value == typed || !m_slider) return Store(value);
    OnInvalidChar();
    SetValue(value);
}

void CNumberEdit::Store(int value) {
    if (value == m_value) return;
    m_value = value;
    if (m_slider) m_slider->setValue(value);
    emit ValueChanged(value);
}

void CNumberEdit::SetUpSlider() {
    if (!m_slider) return;
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(m_minimum, m_maximum);
    m_slider->setValue(m_value);
    m_slider->setTickPosition(QSlider::TicksBelow);
    const qint64 interval = (qint64{m_maximum} - m_minimum) / m_tickSteps;
    m_slider->setTickInterval(static_cast<int>(std::min<qint64>(interval, std::numeric_limits<int>::max())));
}

}  // namespace gk::ui
