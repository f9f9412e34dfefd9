// Feeds the dispatcher the requests of whoever the input says: a console that has not logged in, the operator with
// rights that the input chooses, none at all among them, or the manager. What a request may do depends on those rights,
// so each of them must meet a refusal, never a crash, whatever it sends.

#include <cstdint>

#include "fuzz/console_port/request_bench.h"

namespace gk::server::console_port {
namespace {

enum class Standing { Stranger, Operator, Manager, kMaxValue = Manager };

PvSession SessionOf(FuzzedDataProvider& input) {
    switch (input.ConsumeEnum<Standing>()) {
        case Standing::Stranger: return {.userid = std::string(CRequestBench::kOperatorId)};
        case Standing::Operator: {
            GKDB_PRIVINFO rights{.privid = CRequestBench::kOperatorPrivilege};
            for (std::uint32_t* mask : {&rights.system_function, &rights.user_function, &rights.group_function,
                                        &rights.node_function, &rights.log_function}) {
                // Mostly few rights or none, as most operators have.
                *mask = input.ConsumeBool() ? 0 : input.ConsumeIntegral<std::uint32_t>();
            }
            return {.userid = std::string(CRequestBench::kOperatorId), .verified = true, .privilege = rights};
        }
        case Standing::Manager: return ManagerSession();
    }
    return {};
}

}  // namespace
}  // namespace gk::server::console_port

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gk::server::console_port;
    FuzzedDataProvider input(data, size);
    const PvSession session = SessionOf(input);
    FreshEnoughBench().Run(input, session);
    return 0;
}
