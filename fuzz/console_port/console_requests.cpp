// Feeds the dispatcher the requests of a manager who has logged in, with a real database and a virtual terminal behind
// it. An input is a short script that picks well-formed requests and damages them, so it needs no corpus to get deep.

#include "protocol/console_requests.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "msg/net_reader.h"
#include "server/console_port/pv_server.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/site.h"

namespace gk::server::console_port {
namespace {

using Elements = std::vector<msg::CNetMessageData>;

enum class Damage { SmallNumber, AnyNumber, Text, Patch, Resize, Drop, Repeat, kMaxValue = Repeat };

void Apply(FuzzedDataProvider& input, Elements& elements) {
    if (elements.empty()) elements.emplace_back();
    const auto element = elements.begin() + input.ConsumeIntegralInRange<int>(0, static_cast<int>(elements.size()) - 1);
    Bytes bytes(element->Buffer().begin(), element->Buffer().end());
    switch (input.ConsumeEnum<Damage>()) {
        case Damage::SmallNumber: *element = {msg::NetDataType::Long, input.ConsumeIntegral<std::uint8_t>()}; break;
        case Damage::AnyNumber: *element = {msg::NetDataType::Unsigned, input.ConsumeIntegral<std::uint32_t>()}; break;
        case Damage::Text: {
            const std::string_view kept = element->Text().substr(0, input.ConsumeIntegral<std::uint8_t>());
            *element = msg::CNetMessageData(std::string(kept) + input.ConsumeRandomLengthString(300));
            break;
        }
        case Damage::Patch: {
            const auto offset = input.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
            const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
            std::ranges::copy(input.ConsumeBytes<std::uint8_t>(std::min(length, bytes.size() - offset)),
                              bytes.data() + offset);
            *element = msg::CNetMessageData(bytes);
            break;
        }
        case Damage::Resize:
            bytes.resize(input.ConsumeIntegral<std::uint16_t>(), input.ConsumeIntegral<std::uint8_t>());
            *element = msg::CNetMessageData(bytes);
            break;
        case Damage::Drop: elements.erase(element); break;
        case Damage::Repeat: elements.insert(element, msg::CNetMessageData(*element)); break;
    }
}

/// A site, and a console whose replies go nowhere. Its clock stands still, so the server never restarts.
class CBench {
public:
    CBench() {
        m_site.AddManager();
        m_site.AddUser({.id = "0003", .password = "3333", .fingers = {3}, .links = {{1, testkit::kSaved}}});
        m_door.UploadAccess("0003", AuthRequestKind::Password);
    }

    void Run(FuzzedDataProvider& input) {
        if (!m_door.IsConnected()) m_door.LogIn(m_site.TerminalPort());
        m_console.SetSession({.userid = "0001", .verified = true, .privilege = kManager});
        for (int requests = 0; requests < 8 && input.remaining_bytes() > 0; ++requests) {
            const msg::CNetMessage request = NextRequest(input);
            if (StaysInTheHome(request)) m_dispatcher.Dispatch(m_console, request);
        }
    }

    bool HasManager() const {
        const auto user = m_services.users.Find(testkit::CSite::kManagerId);
        return user && user->record.privilege == kAdminPrivilege;
    }

private:
    static constexpr ConsoleId kConsole = 1000;
    static constexpr GKDB_PRIVINFO kManager{kAdminPrivilege, {},           kAllFunctions, kAllFunctions, kAllFunctions,
                                            kAllFunctions,   kAllFunctions};

    msg::CNetMessage NextRequest(FuzzedDataProvider& input) const {
        const msg::CNetMessage& sample =
            m_samples[input.ConsumeIntegralInRange<std::size_t>(0, m_samples.size() - 1)].message;
        Elements elements(sample.Elements().begin(), sample.Elements().end());
        elements.emplace_back(msg::NetDataType::Unsigned, 1);
        for (int damages = input.ConsumeIntegralInRange(0, 4); damages > 0; --damages) {
            Apply(input, elements);
        }
        return msg::CNetMessage(sample.GetId(), std::move(elements));
    }

    /// A manager may have a file written wherever the server's user can, which here is the machine that fuzzes.
    bool StaysInTheHome(const msg::CNetMessage& request) const {
        if (request.GetId() != PVREQ_MANUAL_BACKUP && request.GetId() != PVREQ_SAVE_TEXT_LOG) return true;
        const std::string_view path = msg::CNetReader(request).ReadText();
        return path.empty() || (path.starts_with(m_site.Home().Root().string() + "/") && path.find("..") == path.npos);
    }

    testkit::CManualClock m_clock;
    testkit::CSite m_site{{.clock = &m_clock}};
    testkit::CVirtualTerminal& m_door = m_site.AddTerminal({.hardwareType = 7});
    const Services& m_services = m_site.Services();
    const std::vector<testkit::SampleRequest> m_samples =
        testkit::SampleRequests(m_services.options.Get(), m_site.Home().Folder("backups"));
    CPvServer m_closedPort{m_services};
    CMonitorList m_monitors;
    CDispatcher m_dispatcher{m_services, m_monitors};
    CConsole m_console{kConsole, m_closedPort, m_services};
};

/// Requests wear a site out: its users and its terminal get deleted.
CBench& FreshEnoughBench() {
    constexpr int kInputsPerSite = 200;
    static int inputs = 0;
    static std::unique_ptr<CBench> bench = std::make_unique<CBench>();
    if (++inputs % kInputsPerSite == 0 || !bench->HasManager()) {
        bench.reset();
        bench = std::make_unique<CBench>();
    }
    return *bench;
}

}  // namespace
}  // namespace gk::server::console_port

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    gk::server::console_port::FreshEnoughBench().Run(input);
    return 0;
}
