#pragma once

#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "console/shell/context.h"
#include "console/terminals/settings_fields.h"
#include "sdk/node_info.h"

namespace gk::console {

/// What differs between the windows that show `COptionForm`. The defaults are those of one terminal's properties.
struct OptionFormStyle {
    QString beep = QObject::tr("Use beep on key press");
    QString doorWarning = QObject::tr("Door warning(sec): ");
    QString fastCard = "13.56MHrz(34bit)";

    /// The lists, the voice switch and the timezone switch follow the model of the terminal on show. Without it the
    /// lists are those of the common models, filled once, and no switch depends on a model: for settings that go to
    /// terminals of several models at once.
    bool followsModel = true;

    /// Identification on the server, where the edition offers it. Settings given to several terminals at once leave it
    /// out, so that each keeps its own.
    bool serverIdentification = true;

    /// Every control shows a value, and every value shown is put, the hidden authentication mode too: for settings that
    /// go to several terminals at once, where a terminal's own value that the form did not show would otherwise stay
    /// beside a report of success. A card type that no item names shows the fast card. Without it, a value that a
    /// control cannot show stays as the terminal gave it until the operator picks another.
    bool sendsEveryValue = false;

    /// The communication time-out's range, where it is not the edition's own for one terminal.
    std::optional<ValueRange> timeoutRange;
};

/// The options that a terminal keeps in its option record: sounds, log, keys, timezones, door times, time-out,
/// language, encryption, card reader and, where the edition offers it, identification on the server. It knows no
/// sheet, so it serves one terminal's properties and the settings of several terminals alike.
class COptionForm final : public QWidget {
    Q_OBJECT

public:
    explicit COptionForm(const Context& context, const OptionFormStyle& style = {}, QWidget* parent = nullptr);

    /// Shows the record of a terminal of that model; a form that does not follow the model takes any. Without
    /// `timezoneUse` the timezone switch keeps what it shows.
    void Show(const sdk::CNodeInfo& record, std::uint32_t hardwareId, bool timezoneUse = true);

    /// Puts the fields that the form shows with a value into the record; the others keep theirs, unless the form
    /// sends every value.
    void Put(sdk::CNodeInfo& record) const;

    /// Opens or closes every field but the timezone switch, which stays as it is.
    void EnableAllButTimezoneUse(bool enabled);

    /// The value of the card type on show; none when the terminal's own matches no item.
    std::optional<std::int32_t> ShownCardType() const;

signals:
    /// The operator has changed a field, or entered a number field.
    void Edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillModelLists(std::uint32_t hardwareId);
    void ShowServerAuthentication(std::int32_t use);
    void OnServerAuthentication();
    ValueRange ShortIdRange() const;

    const Context& m_context;
    const OptionFormStyle m_style;
    std::uint32_t m_hardwareId = 0;
    std::int32_t m_shortIdLength = 1;
    CUnmatchedFields m_unmatched;
    /// The switches whose stored value was neither on nor off, and which the operator has not clicked since.
    std::set<const QCheckBox*> m_unmatchedSwitches;

    QGroupBox* m_group;
    QCheckBox* m_beep;
    QCheckBox* m_voice;
    QCheckBox* m_log;
    QCheckBox* m_function;
    QCheckBox* m_timezone;
    QSpinBox* m_doorOpen;
    QSpinBox* m_doorWarning;
    QSpinBox* m_timeout;
    QComboBox* m_cardType;
    QComboBox* m_language;
    QComboBox* m_encryption;
    QComboBox* m_mode;
    QComboBox* m_serverAuthentication;
    QSpinBox* m_shortId;
    QLabel* m_serverAuthenticationLabel;
    QLabel* m_shortIdLabel;
};

}  // namespace gk::console
