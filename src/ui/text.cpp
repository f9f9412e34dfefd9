#include "ui/text.h"

#include <cstring>

namespace gk::ui {

QDate ToQDate(OleDate date) {
    const DateFields fields = date.Fields();
    return {fields.year, fields.month, fields.day};
}

QDateTime ToQDateTime(OleDate date) {
    // A terminal's clock is a wall time without a zone. As this machine's local time, one in the hour that daylight
    // saving skips here would not be valid, and would show as nothing.
    const DateFields fields = date.Fields();
    return {ToQDate(date), QTime(fields.hour, fields.minute, fields.second), Qt::UTC};
}

OleDate ToOleDate(const QDateTime& moment) {
    const QDate day = moment.date();
    const QTime time = moment.time();
    return OleDate::FromFields({day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()})
        .value_or(OleDate());
}

QString FormatDate(OleDate date, CEdition edition) {
    return ToQDate(date).toString(edition.ShowsDayFirst() ? "dd/MM/yyyy" : "yyyy-MM-dd");
}

QString FormatDateTime(OleDate date, CEdition edition) {
    // Not through QDateTime, which knows no time in the hour that daylight saving skips on this machine.
    const DateFields fields = date.Fields();
    return FormatDate(date, edition) + QTime(fields.hour, fields.minute, fields.second).toString(" HH:mm:ss");
}

void Wipe(QString& secret) {
    // A text without capacity lies in storage that is not its own, and perhaps not writable.
    if (secret.capacity() > 0) explicit_bzero(const_cast<QChar*>(secret.constData()), secret.size() * sizeof(QChar));
    secret.clear();
}

}  // namespace gk::ui
