#pragma once

#include <string_view>

#include <QDateTime>
#include <QString>

#include "platform/ole_date.h"
#include "protocol/edition.h"

// Between the texts and dates of the records and those of the windows.

namespace gk::ui {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QDate ToQDate(OleDate date);

/// The same fields, valid whatever this machine's zone: the moment is not turned into local time.
QDateTime ToQDateTime(OleDate date);

/// Day zero for a moment that is not valid.
OleDate ToOleDate(const QDateTime& moment);

/// "2009-03-05", or "05/03/2009" where the edition puts the day first.
QString FormatDate(OleDate date, CEdition edition);

/// The date, a blank and "12:00:00".
QString FormatDateTime(OleDate date, CEdition edition);

/// Overwrites a secret in place. Copies that share its storage are overwritten too, which is the purpose.
void Wipe(QString& secret);

}  // namespace gk::ui
