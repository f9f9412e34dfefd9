#include "console/settings/option_basic_page.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "console/shell/forms/power_user_priv_dlg.h"
#include "console/shell/session/server_session.h"
#include "protocol/user_lists.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

/// Offered when the check for similar fingerprints is first switched on.
constexpr int kUsualSearchRange = 30;

CBasicOptionsForm::Limits LimitsFor(const Context& context, int userCount) {
    if (userCount == 0) return {.usualSearchRange = kUsualSearchRange};
    return {.minFingerCount = context.session.FingerCount(),
            .minUserIdLength = context.session.UserIdLength(),
            .usualSearchRange = kUsualSearchRange};
}

BasicOptionsCaptions SheetCaptions() {
    return {.searchRange = QObject::tr("Use checking fingerprint during enrollment(10~100):"),
            .identifyTimeout = QObject::tr("Use 1:N Identify Timeout: (2~80)"),
            .bits27 = QObject::tr("27 bit")};
}

}  // namespace

COptionBasicPage::COptionBasicPage(const Context& context, const GKDB_SERVEROPTION& options, int userCount)
    : CPropPage(tr("Options"), tr("This page shows basic server settings.\nYou can change the initial informaiton "
                                  "only if no users are included on terminals.")),
      m_context(context),
      m_nUserCount(userCount),
      m_form(new CBasicOptionsForm(context, options, LimitsFor(context, userCount), SheetCaptions())),
      m_highLevel(new QRadioButton(tr("High Level"))),
      m_lowLevel(new QRadioButton(tr("Low Level"))),
      m_bApbHighLevel(options.apb_option != 0) {
    (m_bApbHighLevel ? m_highLevel : m_lowLevel)->setChecked(true);
    // The page has this button but keeps it hidden, and nothing here shows it.
    auto* powerUsers = new QPushButton(tr("Power User Privilege"));
    ui::PressOnlyWhenFocused(*powerUsers);
    powerUsers->hide();
    connect(powerUsers, &QPushButton::clicked, this, [this] { CPowerUserPrivDlg(m_context, this).exec(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addWidget(MakeApbGroup());
    layout->addWidget(powerUsers, 0, Qt::AlignRight);
    layout->addStretch();
    setFocusProxy(m_form);

    connect(m_form, &CBasicOptionsForm::Edited, this, [this] {
        // A change that is about to be undone is none.
        if (!ChangesLockedInformation()) emit Changed();
    });
    connect(m_highLevel, &QRadioButton::clicked, this, &COptionBasicPage::OnHighLevel);
    connect(m_lowLevel, &QRadioButton::clicked, this, [this] {
        m_bApbHighLevel = false;
        emit Changed();
    });
    KeepWhileOnTerminals(m_form->FingerCount(), [this] { return m_context.session.FingerCount(); });
    KeepWhileOnTerminals(m_form->UserIdLength(), [this] { return m_context.session.UserIdLength(); });
}

bool COptionBasicPage::Load() {
    // Only an existing count matters here, so a failed read counts none.
    const auto links = m_context.session.Portiva().get_UserInfo();
    links->put_ListType(UserListType::Links);
    m_nTerminalUserCount = links->get_UserCount();
    return true;
}

bool COptionBasicPage::ConfirmGrowth() {
    QSpinBox& fingers = m_form->FingerCount();
    QSpinBox& idLength = m_form->UserIdLength();
    const bool moreFingers = fingers.value() > m_context.session.FingerCount();
    const bool longerIds = idLength.value() > m_context.session.UserIdLength();
    if (!moreFingers && !longerIds) return true;

    if (!m_context.messages.Ask(tr("These settings cannot be set back to small value. Do you want to continue?"))) {
        (moreFingers ? fingers : idLength).setFocus();
        return false;
    }
    if (longerIds) {
        m_context.messages.Inform(
            tr("If the userid-length is updated, all previous user ids are automatically changed "
               "like following.\n(ex: 4 digit -> 8 digit / 1234 -> 12340000)"));
    }
    return m_nUserCount == 0 ||
           m_context.messages.Ask(tr("If initial informaiton is updated, all server connections are closed and the "
                                     "server is restarted automatically.\nDo you want to continue?"));
}

void COptionBasicPage::StoreIn(GKDB_SERVEROPTION& options) const {
    m_form->StoreIn(options);
    options.apb_option = m_highLevel->isChecked() ? 1 : 0;
}

void COptionBasicPage::OnStored() {
    if (m_nUserCount == 0) return;
    m_form->FingerCount().setMinimum(m_context.session.FingerCount());
    m_form->UserIdLength().setMinimum(m_context.session.UserIdLength());
}

QGroupBox* COptionBasicPage::MakeApbGroup() {
    auto* group = new QGroupBox(tr("Anti Pass Back Level"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_highLevel);
    row->addWidget(m_lowLevel);
    row->addStretch();
    return group;
}

void COptionBasicPage::KeepWhileOnTerminals(QSpinBox& field, std::function<int()> stored) {
    connect(&field, &QSpinBox::valueChanged, this, [this, &field, stored = std::move(stored)](int value) {
        if (m_nTerminalUserCount == 0 || value == stored()) return;
        const QSignalBlocker quiet(field);
        field.setValue(stored());
        m_context.messages.Warn(
            tr("You can change the initial informaiton only if no users are included on terminals."));
    });
}

bool COptionBasicPage::ChangesLockedInformation() const {
    return m_nTerminalUserCount != 0 && (m_form->FingerCount().value() != m_context.session.FingerCount() ||
                                         m_form->UserIdLength().value() != m_context.session.UserIdLength());
}

void COptionBasicPage::OnHighLevel() {
    if (m_bApbHighLevel) return;
    const bool confirmed = m_context.messages.Ask(
        tr("You don't have to use this level on purpose access control in physically sealed space.\nIf you select this "
           "Level , the anti pass back function is able to keep some people when network error or terminal's trouble "
           "occurs.\nso you have to prepare to the fire , earthquake, etc.\nyet you will select this level?(yes/no)"));
    m_bApbHighLevel = confirmed;
    if (confirmed) {
        emit Changed();
        return;
    }
    m_lowLevel->setChecked(true);
    m_lowLevel->setFocus();
}

}  // namespace gk::console
