#include "fuzz/console_port/request_bench.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "db/database.h"
#include "msg/net_reader.h"
#include "protocol/console_requests.h"
#include "server/core/options.h"
#include "server/users/user_cache.h"

namespace gk::server::console_port {
namespace {

using Elements = std::vector<msg::CNetMessageData>;

enum class Damage { SmallNumber, AnyNumber, Text, Patch, Refill, Resize, Drop, Repeat, kMaxValue = Repeat };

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
        case Damage::Refill: {
            // A record of the right size whose every field, such as a query's sort order, says what the input says.
            const Bytes fill = input.ConsumeBytes<std::uint8_t>(bytes.size());
            std::ranges::copy(fill, bytes.begin());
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

}  // namespace

CRequestBench::CRequestBench() {
    m_site.AddManager();
    const GKDB_PRIVINFO scope{.privid = kOperatorPrivilege, .privname = FixedText<20>("Fuzzed")};
    db::GKDB_RegisterPrivInfo(m_site.Handle(), &scope, nullptr, db::kCommit);
    m_site.AddUser({.id = std::string(kOperatorId), .password = "9999", .privilege = kOperatorPrivilege});
    m_site.AddUser({.id = "0003", .password = "3333", .fingers = {3}, .links = {{1, testkit::kSaved}}});
    // What the samples act on, so that the operator's rights decide rather than his scope.
    db::GKDB_AddPrivNode(m_site.Handle(), kOperatorPrivilege, 1, nullptr);
    for (const char* user : {"0002", "0003"}) {
        db::GKDB_AddPrivUser(m_site.Handle(), kOperatorPrivilege, user, nullptr);
    }
    db::GKDB_EndTransaction(m_site.Handle(), db::kCommit);
    m_door.UploadAccess("0003", AuthRequestKind::Password);
    m_samples = testkit::SampleRequests(m_services.options.Get(), m_site.Home().Folder(CHome::kBackupFolder));
}

void CRequestBench::Run(FuzzedDataProvider& input, const PvSession& session) {
    if (!m_door.IsConnected()) m_door.LogIn(m_site.TerminalPort());
    m_console.SetSession(session);
    for (int requests = 0; requests < 8 && input.remaining_bytes() > 0; ++requests) {
        const msg::CNetMessage request = NextRequest(input);
        if (StaysInTheHome(request)) m_dispatcher.Dispatch(m_console, request);
    }
}

bool CRequestBench::IsIntact() const {
    const auto manager = m_services.users.Find(testkit::CSite::kManagerId);
    const auto operatorUser = m_services.users.Find(kOperatorId);
    return manager && manager->record.privilege == kAdminPrivilege && operatorUser &&
           operatorUser->record.privilege == kOperatorPrivilege;
}

msg::CNetMessage CRequestBench::NextRequest(FuzzedDataProvider& input) const {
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
bool CRequestBench::StaysInTheHome(const msg::CNetMessage& request) const {
    if (request.GetId() != PVREQ_MANUAL_BACKUP && request.GetId() != PVREQ_SAVE_TEXT_LOG) return true;
    const std::string_view path = msg::CNetReader(request).ReadText();
    return path.empty() || (path.starts_with(m_site.Home().Root().string() + "/") && path.find("..") == path.npos);
}

PvSession ManagerSession() {
    return {.userid = std::string(testkit::CSite::kManagerId),
            .verified = true,
            .privilege = {.privid = kAdminPrivilege,
                          .system_function = kAllFunctions,
                          .user_function = kAllFunctions,
                          .group_function = kAllFunctions,
                          .node_function = kAllFunctions,
                          .log_function = kAllFunctions}};
}

CRequestBench& FreshEnoughBench() {
    constexpr int kInputsPerSite = 200;
    static int inputs = 0;
    static std::unique_ptr<CRequestBench> bench = std::make_unique<CRequestBench>();
    if (++inputs % kInputsPerSite == 0 || !bench->IsIntact()) {
        bench.reset();
        bench = std::make_unique<CRequestBench>();
    }
    return *bench;
}

}  // namespace gk::server::console_port
