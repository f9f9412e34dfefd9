#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "db/storage/profile.h"
#include "platform/text.h"
#include "protocol/server_records.h"
#include "protocol/setting_names.h"
#include "sdk/automation/module.h"
#include "setup/installer.h"

namespace gk::setup {
namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kUsage = R"(Usage: GKSetup [--schema base|multi-server [--source NAME] [--servers COUNT]]

Creates the home ($GK_HOME), its settings, the key and the file databases, and registers the client library in it.
What exists is left alone.

  --schema   also create this schema on a database server, with the login that the settings have for it
  --source   the ODBC data source, in place of the one in the settings
  --servers  how many servers a multi-server database has room for (1)
  --help     shows this and ends
)";

struct Request {
    std::optional<DatabaseKind> schema;
    std::string_view source;
    std::optional<std::int32_t> servers;
};

std::optional<Request> ParseArguments(std::span<char*> arguments) {
    if (arguments.size() % 2 != 0) return std::nullopt;
    Request request;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        const std::string_view value = arguments[i + 1];
        if (option == "--schema" && (value == "base" || value == "multi-server")) {
            request.schema = value == "base" ? DatabaseKind::SqlServer : DatabaseKind::MultiServer;
        } else if (option == "--source") {
            request.source = value;
        } else if (option == "--servers" && LeadingNumber(value) >= 1 && LeadingNumber(value) <= kMaxServerId) {
            request.servers = LeadingNumber(value);
        } else {
            return std::nullopt;
        }
    }
    if (!request.source.empty() && !request.schema) return std::nullopt;
    if (request.servers && request.schema != DatabaseKind::MultiServer) return std::nullopt;
    return request;
}

void RegisterClientLibrary(const CHome& home) {
    std::string classId;
    if (sdk::FindClassId(home, "GKPortiva.Portiva", classId) == sdk::HResult::Ok) return;
    if (sdk::RegisterClasses(home) != sdk::HResult::Ok) throw std::runtime_error("cannot register the client library");
    fmt::print("Registered the client library\n");
}

void Run(const Request& request) {
    const CHome home = CHome::FromEnvironment();
    for (const Path& path : Install(home))
        fmt::print("Created {}\n", path.string());
    RegisterClientLibrary(home);
    // A home that was there already may have settings that no program would start with.
    std::vector<std::string> warnings;
    (void)LoadSettings(home, warnings);
    for (const std::string& warning : warnings)
        fmt::print(stderr, "GKSetup: {}\n", warning);
    if (request.schema) {
        db::DataSource source = db::Profile(home).SourceOf(*request.schema);
        if (!request.source.empty()) source.name = request.source;
        const bool created = InstallSchema(source, {.kind = *request.schema, .servers = request.servers.value_or(1)});
        fmt::print("{} {}\n", created ? "Created the schema in" : "There is a schema already in", source.name);
    }
    fmt::print("The installation in {} is ready.\n", home.Root().string());
}

}  // namespace
}  // namespace gk::setup

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        fmt::print("{}", gk::setup::kUsage);
        return EXIT_SUCCESS;
    }
    const auto request = gk::setup::ParseArguments({argv + 1, argv + argc});
    if (!request) {
        fmt::print(stderr, "{}", gk::setup::kUsage);
        return gk::setup::kUsageError;
    }
    try {
        gk::setup::Run(*request);
        return EXIT_SUCCESS;
    } catch (const std::exception& problem) {
        fmt::print(stderr, "GKSetup: {}\n", problem.what());
        return EXIT_FAILURE;
    }
}
