#include "console/timezones/minute_setting_dlg.h"

#include <QFormLayout>

#include "ui/forms.h"

namespace gk::console {
namespace {

/// Takes digits only, and a number beyond the last minute as the last minute, so that typing never gets stuck.
class CMinuteBox final : public QSpinBox {
public:
    CMinuteBox() { setRange(0, CMinuteSettingDlg::kLastMinute); }

    QValidator::State validate(QString& text, int& position) const override {
        qsizetype digits = 0;
        while (digits < text.size() && text[digits].isDigit())
            ++digits;
        text.truncate(digits);
        if (text.toInt() > maximum()) text = QString::number(maximum());
        position = std::min<int>(position, static_cast<int>(text.size()));
        return QValidator::Acceptable;
    }

    int valueFromText(const QString& text) const override { return text.toInt(); }
};

}  // namespace

CMinuteSettingDlg::CMinuteSettingDlg(int minute, QWidget* parent) : QDialog(parent), m_minute(new CMinuteBox) {
    setWindowTitle(tr("Minute Setting"));
    m_minute->setValue(minute);
    auto* form = new QFormLayout(this);
    form->addRow(tr(" Minute :"), m_minute);
    form->addRow(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    m_minute->selectAll();
}

}  // namespace gk::console
