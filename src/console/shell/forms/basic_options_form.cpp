#include "console/shell/forms/basic_options_form.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

#include "console/shell/forms/groups.h"
#include "console/shell/forms/sys_log_option_dlg.h"
#include "console/shell/session/card_number.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kMaxFingerCount = 2;
constexpr NumberRange kSecurityLevels{1, 9};
constexpr NumberRange kSearchRanges{10, 100, 10};
constexpr NumberRange kAuthCounts{3, 100};
constexpr NumberRange kIdentifyTimeouts{2, 80};
constexpr int kUsualIdentifyTimeout = 10;
constexpr int kUsualLogAge = 90;

}  // namespace

CBasicOptionsForm::CBasicOptionsForm(const Context& context, const GKDB_SERVEROPTION& options, Limits limits,
                                     const BasicOptionsCaptions& captions)
    : m_context(context),
      m_logFilter(options.slogfilter),
      m_fingerCount(MakeSpinBox({limits.minFingerCount, kMaxFingerCount})),
      m_userIdLength(MakeSpinBox({limits.minUserIdLength, kMaxUserIdLength})),
      m_verifyLevel(MakeSpinBox(kSecurityLevels)),
      m_identifyLevel(new CGuardedSpinBox(kSecurityLevels)),
      m_cardType(new QButtonGroup(this)),
      m_encryption(new QComboBox),
      m_deleteLogs(new QCheckBox(tr("Delete logs older than following days"))),
      m_logAge(new CDaysEdit),
      m_searchRange(new COptionalNumber(captions.searchRange, kSearchRanges, limits.usualSearchRange)),
      m_maxAuthCount(
          new COptionalNumber(tr("Max concurrent authentification count (3 ~100)"), kAuthCounts, kAuthCounts.minimum)),
      m_identifyTimeout(new COptionalNumber(captions.identifyTimeout, kIdentifyTimeouts, kUsualIdentifyTimeout)) {
    m_encryption->addItems({tr("Not used"), tr("DES")});
    connect(m_deleteLogs, &QCheckBox::toggled, m_logAge, &QWidget::setEnabled);
    LayOut(captions);
    Show(options);
    ReportEdits();
}

bool CBasicOptionsForm::Validate() {
    return !m_deleteLogs->isChecked() ||
           m_logAge->Check(m_context.messages, tr("Please enter a number from 1 to 1000 for log expire days."),
                           kUsualLogAge);
}

void CBasicOptionsForm::StoreIn(GKDB_SERVEROPTION& options) const {
    options.fingercnt = m_fingerCount->value();
    options.useridlen = m_userIdLength->value();
    options.sl_verify = m_verifyLevel->value();
    options.sl_identify = m_identifyLevel->value();
    if (m_cardType->checkedButton()) options.userf = m_cardType->checkedId();
    if (m_encryption->currentIndex() >= 0) options.enctype = m_encryption->currentIndex();
    options.logage = m_deleteLogs->isChecked() ? m_logAge->value() : 0;
    options.slogfilter = m_logFilter;
    options.check_fp = m_searchRange->Value();
    options.max_auth_count = m_maxAuthCount->Value();
    options.identify_timeout = m_identifyTimeout->Value();
}

void CBasicOptionsForm::LayOut(const BasicOptionsCaptions& captions) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->addWidget(MakeGroup(tr("Initial information"), {{tr("Max of fingerprints: (1~2)"), m_fingerCount},
                                                          {tr("Length of user ID: (4~15)"), m_userIdLength}}),
                    0, 0);
    grid->addWidget(
        MakeGroup(tr("Security level (fingerprint matching)"), {{tr("1:1 Security level: (1~9)"), m_verifyLevel},
                                                                {tr("1:N Security level: (1~9)"), m_identifyLevel}}),
        0, 1);
    grid->addWidget(MakeCardGroup(captions.bits27), 1, 0);
    grid->addWidget(MakeGroup(tr("Encryption type on communication"), {{tr("Encryption type: "), m_encryption}}), 1, 1);
    grid->addWidget(MakeLogGroup(), 2, 0, 3, 1);
    grid->addWidget(MakeGroup(tr("Similar fingerprint check"), {{.field = m_searchRange}}), 2, 1);
    grid->addWidget(MakeGroup(tr("Max concurrent authentification count"), {{.field = m_maxAuthCount}}), 3, 1);
    QGroupBox* const identify = MakeGroup(tr("1:N Identification Timeout"), {{.field = m_identifyTimeout}});
    grid->addWidget(identify, 4, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    identify->setVisible(m_context.edition.OffersIdentifyTimeout());
    setFocusProxy(m_fingerCount);
}

QGroupBox* CBasicOptionsForm::MakeCardGroup(const QString& bits27) {
    auto* group = new QGroupBox(tr("RF Card Type"));
    auto* row = new QHBoxLayout(group);
    const auto add = [&](CardType type, const QString& text) {
        auto* button = new QRadioButton(text);
        m_cardType->addButton(button, static_cast<int>(type));
        row->addWidget(button);
        return button;
    };
    add(CardType::Bits26, tr("125KHz(26bit)"));
    add(CardType::Bits34, tr("13.56MHz(34bit)"));
    add(CardType::Bits27, bits27)->setVisible(m_context.edition.Offers27BitCards());
    return group;
}

QGroupBox* CBasicOptionsForm::MakeLogGroup() {
    auto* kinds = new QPushButton(tr("Log save option ..."));
    ui::PressOnlyWhenFocused(*kinds);
    connect(kinds, &QPushButton::clicked, this, &CBasicOptionsForm::OnLogOption);
    return MakeGroup(tr("Logs"),
                     {{.field = m_deleteLogs}, {tr("Duration (1~1000 days):"), m_logAge}, {.field = kinds}});
}

void CBasicOptionsForm::Show(const GKDB_SERVEROPTION& options) {
    m_fingerCount->setValue(options.fingercnt);
    m_userIdLength->setValue(options.useridlen);
    m_verifyLevel->setValue(options.sl_verify);
    m_identifyLevel->setValue(options.sl_identify);
    if (QAbstractButton* const button = m_cardType->button(options.userf)) button->setChecked(true);
    m_encryption->setCurrentIndex(options.enctype);
    m_deleteLogs->setChecked(options.logage != 0);
    m_logAge->setEnabled(options.logage != 0);
    m_logAge->setValue(options.logage);
    m_searchRange->SetValue(options.check_fp);
    m_maxAuthCount->SetValue(options.max_auth_count);
    m_identifyTimeout->SetValue(options.identify_timeout);
}

void CBasicOptionsForm::ReportEdits() {
    for (const QSpinBox* number : findChildren<QSpinBox*>()) {
        connect(number, &QSpinBox::valueChanged, this, &CBasicOptionsForm::Edited);
    }
    connect(m_cardType, &QButtonGroup::idClicked, this, &CBasicOptionsForm::Edited);
    connect(m_encryption, &QComboBox::activated, this, &CBasicOptionsForm::Edited);
    connect(m_deleteLogs, &QCheckBox::clicked, this, &CBasicOptionsForm::Edited);
}

void CBasicOptionsForm::OnLogOption() {
    CSysLogOptionDlg dialog(static_cast<std::uint16_t>(m_logFilter), this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_logFilter = dialog.LogMask();
    emit Edited();
}

}  // namespace gk::console
