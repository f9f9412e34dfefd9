#include "sdk/engine/request_engine.h"

#include <algorithm>

#include "msg/net_codec.h"
#include "platform/icmp.h"
#include "protocol/setting_names.h"

namespace gk::sdk {
namespace {

std::int32_t ConfiguredChunkKilobytes(const CHome& home) {
    try {
        const std::int32_t kilobytes = CSettings::Load(home).Get(GK_CHUNKSIZE_SERVER);
        if (kilobytes >= 1) return kilobytes;
    } catch (const CSettingsError&) {
        // Connecting reads the file again, and reports it.
    }
    return GK_CHUNKSIZE_SERVER.fallback;
}

}  // namespace

GKDB_PRIVINFO UnlimitedPrivilege(std::int32_t privilege) {
    return {.privid = privilege,
            .system_function = kAllFunctions,
            .user_function = kAllFunctions,
            .group_function = kAllFunctions,
            .node_function = kAllFunctions,
            .log_function = kAllFunctions};
}

CRequestEngine::CRequestEngine(const Environment& environment)
    : m_environment(environment), m_chunkKilobytes(ConfiguredChunkKilobytes(environment.home)) {}

std::size_t CRequestEngine::ChunkBytes() const {
    return std::min(static_cast<std::size_t>(m_chunkKilobytes) * 1024, msg::kDefaultMaxFrameSize / 2);
}

CSubscription CRequestEngine::Watch(int descriptor, Callback onReadable) {
    return m_environment.host.Watch(descriptor, Holding(std::move(onReadable)));
}

CSubscription CRequestEngine::StartTimer(Duration period, Callback onTimer) {
    return m_environment.host.StartTimer(period, Holding(std::move(onTimer)));
}

CSubscription CRequestEngine::Post(Callback task) {
    return m_environment.host.Post(Holding(std::move(task)));
}

CHost::Callback CRequestEngine::Holding(Callback callback) {
    return [engine = weak_from_this(), run = std::move(callback)] {
        if (const auto held = engine.lock()) run();
    };
}

bool SdkPingHost(const std::string& host, Duration timeout) {
    constexpr std::size_t kDataSize = 32;
    constexpr std::uint8_t kFiller = 0xAA;
    const EchoOutcome outcome = SendEcho(host, {.data = Bytes(kDataSize, kFiller)}, timeout).outcome;
    return outcome == EchoOutcome::Answered || outcome == EchoOutcome::NotPermitted;
}

}  // namespace gk::sdk
