#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>

#include "console/shell/context.h"
#include "console/shell/forms/number_fields.h"
#include "protocol/option_records.h"
#include "protocol/user_records.h"

namespace gk::console {

/// The texts of `CBasicOptionsForm` that differ between the windows that show it.
struct BasicOptionsCaptions {
    QString searchRange = QObject::tr("Use checking fingerprint during enrollment");
    QString identifyTimeout = QObject::tr("Use 1:N Identify Timeout (2~80)");
    QString bits27 = QObject::tr("Indala (27bit)");
};

/// Edits the server's options, except those for backups and the anti-passback level.
class CBasicOptionsForm final : public QWidget {
    Q_OBJECT

public:
    struct Limits {
        // While there are users, these two can only grow.
        int minFingerCount = 1;
        int minUserIdLength = kMinUserIdLength;

        int usualSearchRange = 10;  ///< Offered when the check for duplicate fingers is first switched on.
    };

    CBasicOptionsForm(const Context& context, const GKDB_SERVEROPTION& options, Limits limits,
                      const BasicOptionsCaptions& captions = {});

    /// False when the operator has been sent back to a field.
    bool Validate();

    /// Leaves the other options alone.
    void StoreIn(GKDB_SERVEROPTION& options) const;

    QSpinBox& FingerCount() const { return *m_fingerCount; }
    QSpinBox& UserIdLength() const { return *m_userIdLength; }

signals:
    void Edited();

private:
    void LayOut(const BasicOptionsCaptions& captions);
    QGroupBox* MakeCardGroup(const QString& bits27);
    QGroupBox* MakeLogGroup();
    void Show(const GKDB_SERVEROPTION& options);
    void ReportEdits();
    void OnLogOption();

    const Context& m_context;
    std::uint32_t m_logFilter;
    QSpinBox* m_fingerCount;
    QSpinBox* m_userIdLength;
    QSpinBox* m_verifyLevel;
    QSpinBox* m_identifyLevel;
    QButtonGroup* m_cardType;
    QComboBox* m_encryption;
    QCheckBox* m_deleteLogs;
    CDaysEdit* m_logAge;
    COptionalNumber* m_searchRange;
    COptionalNumber* m_maxAuthCount;
    COptionalNumber* m_identifyTimeout;
};

}  // namespace gk::console
