#include "ui/forms.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace gk::ui {
namespace {

/// A button that is no dialog's default leaves Enter to its dialog, which would press the default button instead.
class CEnterPresses final : public QObject {
public:
    explicit CEnterPresses(QPushButton& button) : QObject(&button), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_button || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (m_button.isEnabled()) m_button.click();
        return true;
    }

private:
    QPushButton& m_button;
};

}  // namespace

QLabel* MakePlainLabel(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* MakeHeading(const QString& text) {
    QLabel* const label = MakePlainLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QDialogButtonBox* MakeButtonBox(QDialog& dialog, QDialogButtonBox::StandardButtons buttons) {
    auto* box = new QDialogButtonBox(buttons);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

QLineEdit* MakeShownField(const QString& text) {
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    return field;
}

QLineEdit* MakeUnfocusedField(const QString& text) {
    QLineEdit* field = MakeShownField(text);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

QGroupBox* MakeValueGroup(const QString& title, const std::vector<std::pair<QString, QString>>& rows) {
    constexpr int kValueCharacters = 24;
    auto* group = new QGroupBox(title);
    auto* form = new QFormLayout(group);
    for (const auto& [label, text] : rows) {
        QLabel* const value = MakePlainLabel(text);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(text.size() > kValueCharacters);
        value->setMinimumWidth(value->fontMetrics().averageCharWidth() * kValueCharacters);
        form->addRow(label, value);
    }
    return group;
}

void ResizeWithinScreen(QWidget& window, QSize wanted) {
    if (const QScreen* screen = window.screen()) {
        const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        wanted = wanted.boundedTo(screen->availableGeometry().size() - QSize(0, title));
    }
    window.resize(wanted);
}

void PressOnlyWhenFocused(QPushButton& button) {
    button.setAutoDefault(false);
    button.installEventFilter(new CEnterPresses(button));
}

void FocusAndSelect(QLineEdit& edit) {
    edit.setFocus();
    edit.selectAll();
}

}  // namespace gk::ui
