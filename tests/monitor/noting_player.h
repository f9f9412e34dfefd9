#pragma once

#include <QStringList>

#include "monitor/sound_player.h"

namespace gk::monitor {

class CNotingPlayer final : public CSoundPlayer {
public:
    void Play(const QString& file) override {
        played.append(file);
        playing = true;
    }
    void Stop() override { playing = false; }

    QStringList played;
    bool playing = false;
};

}  // namespace gk::monitor
