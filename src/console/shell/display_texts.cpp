#include "console/shell/display_texts.h"

#include <QObject>

#include "ui/client/display_texts.h"

namespace gk::console {
namespace {

constexpr std::int32_t kOutdoorZone = 1;
constexpr int kZoneDigits = 5;

}  // namespace

QString FormatIdName(std::int64_t id, const QString& name) {
    return QString::number(id) + " - " + name;
}

QString ShownUserId(const QString& userId, CEdition edition) {
    return edition.MasksUserIds() ? ui::MaskedUserId(userId.toStdString(), edition) : userId;
}

QString GetGroupText(std::int32_t group) {
    return group == 0 ? QObject::tr("No Group") : QString::number(group);
}

QString GetFunctionKeyText(std::int32_t key) {
    return key == 0 ? QString() : QString("F%1").arg(key);
}

QString GetApbZoneText(std::int32_t zone) {
    if (zone == 0) return QObject::tr("Init value");
    return zone == kOutdoorZone ? QObject::tr("Out door Zone") : QObject::tr("%1Zone").arg(zone, kZoneDigits);
}

QString GetApbZoneTextOrEmpty(std::int32_t zone) {
    return zone == 0 ? QString() : GetApbZoneText(zone);
}

}  // namespace gk::console
