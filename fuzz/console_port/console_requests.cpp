// Feeds the dispatcher the requests of a manager who has logged in, with a real database and a virtual terminal behind
// it.

#include <cstdint>

#include "fuzz/console_port/request_bench.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gk::server::console_port;
    FuzzedDataProvider input(data, size);
    FreshEnoughBench().Run(input, ManagerSession());
    return 0;
}
