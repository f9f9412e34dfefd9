#include "monitor/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace gk::monitor {

CDeviceSoundPlayer::CDeviceSoundPlayer() = default;
CDeviceSoundPlayer::~CDeviceSoundPlayer() = default;

void CDeviceSoundPlayer::Play(const QString& file) {
    Stop();
    // Asked each time: headphones come and go while the monitor runs.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    if (!m_effect || m_effect->audioDevice() != device) m_effect = std::make_unique<QSoundEffect>(device);
    m_effect->setSource(QUrl::fromLocalFile(file));
    m_effect->play();
}

void CDeviceSoundPlayer::Stop() {
    if (m_effect) m_effect->stop();
}

}  // namespace gk::monitor
