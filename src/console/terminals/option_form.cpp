#include "console/terminals/option_form.h"

#include <algorithm>

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "console/terminals/node_settings.h"

namespace gk::console {
namespace {

constexpr ValueRange kDoorOpenRange{1, 20};
constexpr ValueRange kDoorWarningRange{0, 20};
/// Where the server's user IDs are too short or too long to tell, the short ID has up to three digits.
constexpr ValueRange kKnownUserIdLengths{4, 16};
constexpr ValueRange kDefaultShortIdRange{1, 3};
constexpr std::int32_t kShortIdAuthentication = 2;
constexpr int kFastCard = 3;

const QStringList kLaterLanguages{"Japanese / Portuguese", "Chinese / Polish", "Spanish / Swedish",
                                  "French / Arabic",       "Thai / Iranian",   "Indonesian"};

QStringList Languages(std::uint32_t hardwareId, CEdition edition, const OptionFormStyle& style) {
    if (!style.followsModel) {
        return QStringList{"English",
                           edition.HasSpanishSecondLanguage() ? QObject::tr("Spanish") : QObject::tr("Korean")} +
               kLaterLanguages;
    }
    if (CTerminalModel(hardwareId).Is(CTerminalModel::kLfdModel)) {
        return {"English", "KOR/ESP/THA/IRN/POL", "JPN/FRA/IDN/Hebrew", "CHN/PRT/MYS/Arabic"};
    }
    QStringList languages{"English"};
    if (edition.HasSpanishSecondLanguage()) {
        languages.append(QObject::tr("Spanish"));
    } else {
        languages.append(edition.NamesSecondLanguageJapanese() ? QObject::tr("Japanese") : QObject::tr("Korean"));
    }
    if (CTerminalModel(hardwareId).TakesEightLanguages()) languages.append(kLaterLanguages);
    return languages;
}

std::vector<std::pair<QString, int>> CardTypes(std::uint32_t hardwareId, CEdition edition,
                                               const OptionFormStyle& style) {
    std::vector<std::pair<QString, int>> types{{"Not used", 2}, {"125KHz(26bit)", 1}, {style.fastCard, kFastCard}};
    if (!style.followsModel) return types;
    if (CTerminalModel(hardwareId).Is(CTerminalModel::kLfdModel))
        return {{"Not used", 2}, {"HID", 1}, {"Mifare", 3}, {"EM", 5}};
    if (edition.Offers27BitCards()) types.emplace_back("27 bit", 4);
    return types;
}

void Refill(QComboBox& list, const std::vector<std::pair<QString, int>>& items) {
    list.clear();
    for (const auto& [text, value] : items) {
        list.addItem(text, value);
    }
}

}  // namespace

COptionForm::COptionForm(const Context& context, const OptionFormStyle& style, QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_style(style),
      m_group(new QGroupBox(tr("Options"))),
      m_beep(new QCheckBox(style.beep)),
      m_voice(new QCheckBox(tr("Use voice"))),
      m_log(new QCheckBox(tr("Use log save"))),
      m_function(new QCheckBox(tr("Use function key"))),
      m_timezone(new QCheckBox(tr("Use timezone"))),
      m_doorOpen(MakeSpinField(kDoorOpenRange)),
      m_doorWarning(MakeSpinField(kDoorWarningRange)),
      m_timeout(MakeSpinField(style.timeoutRange.value_or(context.edition.NodeTimeoutRange()))),
      m_cardType(new QComboBox),
      m_language(new QComboBox),
      m_encryption(MakeValueList({{tr("None"), 1}, {"DES", 2}})),
      m_mode(MakeValueList({{"NL Mode", 2}, {"NS Mode", 3}})),
      m_serverAuthentication(MakeValueList({{tr("Not selected"), 0}, {tr("Use"), 1}, {tr("Use(Short ID)"), 2}})),
      m_shortId(MakeSpinField(ShortIdRange())),
      m_serverAuthenticationLabel(new QLabel(tr("1:N Server authentication:"))),
      m_shortIdLabel(new QLabel(tr("Length of short ID:"))) {
    auto* form = new QFormLayout(m_group);
    for (QCheckBox* box : {m_beep, m_voice, m_log, m_function, m_timezone}) {
        form->addRow(box);
        connect(box, &QCheckBox::clicked, this, [this, box] {
            m_unmatchedSwitches.erase(box);
            emit Edited();
        });
    }
    form->addRow(tr("Door open(sec): "), m_doorOpen);
    form->addRow(style.doorWarning, m_doorWarning);
    form->addRow(tr("Comm timeout(sec): "), m_timeout);
    form->addRow(tr("RF card type: "), m_cardType);
    form->addRow(tr("Language: "), m_language);
    form->addRow(tr("Encryption: "), m_encryption);
    form->addRow(m_serverAuthenticationLabel, m_serverAuthentication);
    form->addRow(m_shortIdLabel, m_shortId);
    // The authentication mode is the terminal's own affair; the form keeps it as it is.
    m_mode->setParent(m_group);
    m_mode->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_group);

    for (QSpinBox* field : {m_doorOpen, m_doorWarning, m_timeout, m_shortId}) {
        field->installEventFilter(this);
        connect(field, &QSpinBox::valueChanged, this, [this, field] {
            m_unmatched.Moved(*field);
            emit Edited();
        });
    }
    for (QComboBox* list : {m_cardType, m_language, m_encryption}) {
        connect(list, &QComboBox::activated, this, &COptionForm::Edited);
    }
    connect(m_serverAuthentication, &QComboBox::activated, this, &COptionForm::OnServerAuthentication);

    const bool identifies = style.serverIdentification && context.edition.OffersServerIdentification();
    for (QWidget* control : std::initializer_list<QWidget*>{m_serverAuthentication, m_serverAuthenticationLabel,
                                                            m_shortId, m_shortIdLabel}) {
        control->setVisible(identifies);
    }
    if (!style.followsModel) FillModelLists(0);
}

void COptionForm::Show(const sdk::CNodeInfo& record, std::uint32_t hardwareId, bool timezoneUse) {
    const QSignalBlocker blockers[] = {QSignalBlocker(m_doorOpen), QSignalBlocker(m_doorWarning),
                                       QSignalBlocker(m_timeout), QSignalBlocker(m_shortId)};
    m_hardwareId = hardwareId;
    if (m_style.followsModel) FillModelLists(hardwareId);

    const bool timezoneWasUnmatched = m_unmatchedSwitches.contains(m_timezone);
    m_unmatchedSwitches.clear();
    const auto showSwitch = [this](QCheckBox& box, std::int32_t value) {
        ShowSwitch(box, value);
        if (value != SwitchOf(box)) m_unmatchedSwitches.insert(&box);
    };
    showSwitch(*m_beep, record.get_UseBeep());
    showSwitch(*m_voice, record.get_UseVoice());
    showSwitch(*m_log, record.get_UseLog());
    showSwitch(*m_function, record.get_UseFunction());
    // Where the form follows the model, one without timezones is always told to apply none.
    const bool hasTimezones = !m_style.followsModel || CTerminalModel(hardwareId).IsSecondGeneration();
    if (!hasTimezones) {
        ShowSwitch(*m_timezone, 0);
    } else if (timezoneUse) {
        showSwitch(*m_timezone, record.get_UseTimezone());
    } else if (timezoneWasUnmatched) {
        m_unmatchedSwitches.insert(m_timezone);
    }
    if (m_style.followsModel) {
        m_voice->setEnabled(!CTerminalModel(hardwareId).Is(CTerminalModel::kLfdModel));
        for (QWidget* control : std::initializer_list<QWidget*>{
                 m_timezone, m_serverAuthentication, m_serverAuthenticationLabel, m_shortId, m_shortIdLabel}) {
            control->setEnabled(hasTimezones);
        }
    }

    m_unmatched.Show(*m_doorOpen, record.get_DoorOpenTime());
    m_unmatched.Show(*m_doorWarning, record.get_DoorOpenWarningTime());
    m_unmatched.Show(*m_timeout, record.get_NetworkTimeout());
    SelectValue(*m_cardType, record.get_UseRF());
    if (m_style.sendsEveryValue && m_cardType->currentIndex() < 0) SelectValue(*m_cardType, kFastCard);
    SelectValue(*m_language, record.get_Language());
    SelectValue(*m_encryption, record.get_EncType());
    SelectValue(*m_mode, record.get_TerminalMode());

    const ValueRange shortIds = ShortIdRange();
    m_shortIdLength = std::clamp(record.get_ShortIDLen(), shortIds.min, shortIds.max);
    SelectValue(*m_serverAuthentication, record.get_UseServerAuthentication());
    ShowServerAuthentication(record.get_UseServerAuthentication());
}

void COptionForm::Put(sdk::CNodeInfo& record) const {
    const auto putSwitch = [this](const QCheckBox& box, auto put) {
        if (m_style.sendsEveryValue || !m_unmatchedSwitches.contains(&box)) put(SwitchOf(box));
    };
    putSwitch(*m_beep, [&](int value) { record.put_UseBeep(value); });
    putSwitch(*m_voice, [&](int value) { record.put_UseVoice(value); });
    putSwitch(*m_log, [&](int value) { record.put_UseLog(value); });
    putSwitch(*m_function, [&](int value) { record.put_UseFunction(value); });
    putSwitch(*m_timezone, [&](int value) { record.put_UseTimezone(value); });

    const auto putNumber = [this](const QSpinBox& field, auto put) {
        if (m_style.sendsEveryValue || !m_unmatched.Holds(field)) put(field.value());
    };
    putNumber(*m_doorOpen, [&](int value) { record.put_DoorOpenTime(value); });
    putNumber(*m_doorWarning, [&](int value) { record.put_DoorOpenWarningTime(value); });
    putNumber(*m_timeout, [&](int value) { record.put_NetworkTimeout(value); });

    // A list is put when it is on show, and the hidden authentication mode too where the form sends every value.
    // Where the form sends every value, a list that shows no item sends the value that its position before the first
    // stands for, as the lists count their values from their positions; the card type names none then.
    const auto putChoice = [this](const QComboBox& list, bool governed, std::optional<int> none, auto put) {
        if (!governed && !list.isVisibleTo(list.parentWidget())) return;
        if (list.currentIndex() >= 0) {
            put(list.currentData().toInt());
        } else if (m_style.sendsEveryValue && none) {
            put(*none);
        }
    };
    putChoice(*m_cardType, false, std::nullopt, [&](int value) { record.put_UseRF(value); });
    putChoice(*m_language, false, 0, [&](int value) { record.put_Language(value); });
    putChoice(*m_encryption, false, 0, [&](int value) { record.put_EncType(value); });
    putChoice(*m_mode, m_style.sendsEveryValue, 1, [&](int value) { record.put_TerminalMode(value); });
    if (CTerminalModel(m_hardwareId).IsSecondGeneration()) {
        putChoice(*m_serverAuthentication, false, std::nullopt,
                  [&](int value) { record.put_UseServerAuthentication(value); });
        if (m_shortId->isVisibleTo(this) && m_shortId->isEnabled() && !m_unmatched.Holds(*m_shortId)) {
            record.put_ShortIDLen(m_shortId->value());
        }
    }
}

void COptionForm::EnableAllButTimezoneUse(bool enabled) {
    for (QWidget* control : m_group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != m_timezone) control->setEnabled(enabled);
    }
}

std::optional<std::int32_t> COptionForm::ShownCardType() const {
    if (m_cardType->currentIndex() < 0) return std::nullopt;
    return m_cardType->currentData().toInt();
}

bool COptionForm::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnteredByOperator(*event)) emit Edited();
    return QWidget::eventFilter(watched, event);
}

void COptionForm::FillModelLists(std::uint32_t hardwareId) {
    Refill(*m_cardType, CardTypes(hardwareId, m_context.edition, m_style));
    m_language->clear();
    const QStringList languages = Languages(hardwareId, m_context.edition, m_style);
    for (int place = 0; place < languages.size(); ++place) {
        m_language->addItem(languages[place], place + 1);
    }
}

void COptionForm::ShowServerAuthentication(std::int32_t use) {
    const QSignalBlocker blocker(m_shortId);
    const bool byShortId = use == kShortIdAuthentication;
    m_shortId->setEnabled(byShortId && CTerminalModel(m_hardwareId).IsSecondGeneration());
    m_shortId->setValue(byShortId ? m_shortIdLength : 1);
    m_unmatched.Moved(*m_shortId);
}

void COptionForm::OnServerAuthentication() {
    ShowServerAuthentication(m_serverAuthentication->currentData().toInt());
    emit Edited();
}

ValueRange COptionForm::ShortIdRange() const {
    const int userIdLength = m_context.session.UserIdLength();
    return kKnownUserIdLengths.Contains(userIdLength) ? ValueRange{1, userIdLength - 1} : kDefaultShortIdRange;
}

}  // namespace gk::console
