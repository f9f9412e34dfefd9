#pragma once

#include <memory>

#include <QString>

class QSoundEffect;

namespace gk::monitor {

/// The loudspeaker, behind an interface because tests cannot listen.
class CSoundPlayer {
public:
    virtual ~CSoundPlayer() = default;

    /// Starts playing the wave file once, in place of whatever is playing, and returns.
    virtual void Play(const QString& file) = 0;
    virtual void Stop() = 0;
};

/// Plays through the default audio device. Without one it stays silent.
class CDeviceSoundPlayer final : public CSoundPlayer {
public:
    CDeviceSoundPlayer();
    ~CDeviceSoundPlayer() override;

    void Play(const QString& file) override;
    void Stop() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;  ///< Made for the first sound.
};

}  // namespace gk::monitor
