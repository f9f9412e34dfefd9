// GKTerminal: virtual terminals with synthetic people for a server anywhere, so that the system can be tried without
// hardware. Commands on standard input present a finger, a card or a password; a trickle does it by itself. Each
// terminal keeps its identity and its users in a folder between runs. SIGINT or SIGTERM end it.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <sstream>
#include <stop_token>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include "platform/stop_signals.h"
#include "protocol/user_records.h"
#include "testkit/terminals/terminal_bench.h"

namespace {

using namespace gk;
using namespace gk::testkit;

constexpr std::string_view kUsage = R"(Usage: GKTerminal [OPTION]... ID...
Connects virtual terminals with synthetic people to a server, by address, port and terminal IDs (1 to 255), and
presents their fingers, cards and passwords there. Commands come from standard input; Ctrl+C ends it.

  --server ADDRESS   the server's address (127.0.0.1)
  --port PORT        its terminal port, GK_PORT_NODE (7332)
  --state FOLDER     where the terminals keep their identity and their users between runs, each terminal in one
                     GKTerminal at a time (default: gatehall-terminals under $XDG_STATE_HOME, else under
                     ~/.local/state)
  --id-length N      the length of the server's user IDs, as its first start set it: 4 to 15 (4)
  --fingers N        the fingers of a user in the server's options (2)
  --link-key HEX     the server's GK_LINK_KEY, 16 hexadecimal digits (the factory key)
  --trickle SECONDS  presents someone at a random terminal every so many seconds
  --help             shows this and ends

A terminal that the server does not know logs in all the same and waits: register its ID in the console while it is
connected, and it is ready. Then enrol a person at it, and present him.

Commands:
  enrol ID PERSON      person PERSON (1 to 99) enrols at terminal ID: the server stores him with his finger and
                       his card (odd numbers) or his password (even numbers)
  finger ID PERSON     he presents his finger at terminal ID
  card ID PERSON       he presents his card
  password ID PERSON   he types his ID and his password
  trickle SECONDS      presents someone every so many seconds; 0 ends it
  people [COUNT]       the first people (10) with their IDs, cards and passwords
  status               each terminal's hardware address, status, timezones and users with their timezone codes
  help                 shows this
  quit                 ends, as Ctrl+C does
)";

constexpr std::string_view kValueOptions[] = {"--server",  "--port",     "--state",  "--id-length",
                                              "--fingers", "--link-key", "--trickle"};

struct Options {
    BenchSetup bench;
    int trickleSeconds = 0;
    bool help = false;
};

void Say(const std::string& text) {
    fmt::print("{}\n", text);
    std::fflush(stdout);  // Whoever reads a pipe sees each line as it happens.
}

template <class T>
std::optional<T> NumberIn(std::string_view text, T lowest, T highest) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

Path DefaultFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return Path(state) / "gatehall-terminals";
    const char* home = std::getenv("HOME");
    return Path(home ? home : ".") / ".local" / "state" / "gatehall-terminals";
}

/// Throws `std::invalid_argument` with the reason.
Options ReadOptions(const std::vector<std::string_view>& arguments) {
    Options options;
    options.bench.folder = DefaultFolder();
    const auto fail = [](std::string_view what) { throw std::invalid_argument(std::string(what)); };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "--help") {
            options.help = true;
            continue;
        }
        if (!argument.starts_with("--")) {
            const auto node = NumberIn<int>(argument, 1, kMaxNodeId);
            if (!node) fail(fmt::format("A terminal ID is 1 to {}, not {}", kMaxNodeId, argument));
            if (std::ranges::find(options.bench.nodes, static_cast<NodeId>(*node)) != options.bench.nodes.end()) {
                fail(fmt::format("Terminal {} is named twice", argument));
            }
            options.bench.nodes.push_back(static_cast<NodeId>(*node));
            continue;
        }
        if (std::ranges::find(kValueOptions, argument) == std::end(kValueOptions)) {
            fail(fmt::format("There is no option {}", argument));
        }
        if (index + 1 == arguments.size()) fail(fmt::format("{} needs a value", argument));
        const std::string_view value = arguments[++index];
        if (argument == "--server") {
            options.bench.host = value;
        } else if (argument == "--port") {
            const auto port = NumberIn<int>(value, 1, 65535);
            if (!port) fail(fmt::format("A port is 1 to 65535, not {}", value));
            options.bench.port = static_cast<std::uint16_t>(*port);
        } else if (argument == "--state") {
            options.bench.folder = value;
        } else if (argument == "--id-length") {
            const auto length = NumberIn<int>(value, kMinUserIdLength, kMaxUserIdLength);
            if (!length) fail(fmt::format("A user ID has {} to {} characters", kMinUserIdLength, kMaxUserIdLength));
            options.bench.userIdLength = static_cast<std::uint8_t>(*length);
        } else if (argument == "--fingers") {
            const auto count = NumberIn<int>(value, 1, static_cast<int>(GKFingerprintBlock::kFingers));
            if (!count) fail(fmt::format("A user has 1 to {} fingers", GKFingerprintBlock::kFingers));
            options.bench.fingerCount = static_cast<std::uint8_t>(*count);
        } else if (argument == "--link-key") {
            const auto key = msg::CDesKey::FromHex(value);
            if (!key) fail("The link key is 16 hexadecimal digits");
            options.bench.key = *key;
        } else if (argument == "--trickle") {
            const auto seconds = NumberIn<int>(value, 0, 86400);
            if (!seconds) fail(fmt::format("The trickle's pause is 0 to 86400 seconds, not {}", value));
            options.trickleSeconds = *seconds;
        }
    }
    if (!options.help && options.bench.nodes.empty()) fail("Name at least one terminal ID");
    return options;
}

/// Lines of standard input as they come, without blocking the terminals' upkeep.
class CInputLines {
public:
    /// Waits up to the timeout for a line. Nothing when there is none yet, or the input has ended.
    std::optional<std::string> Next(Duration timeout) {
        if (const auto line = TakeLine()) return line;
        if (m_ended) {
            (void)SystemClock().Sleep(timeout, {});
            return std::nullopt;
        }
        pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
        if (poll(&input, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
        char buffer[512];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            m_ended = true;  // The trickle and the upkeep go on until a signal ends the program.
            return std::nullopt;
        }
        m_pending.append(buffer, static_cast<std::size_t>(count));
        return TakeLine();
    }

private:
    std::optional<std::string> TakeLine() {
        const std::size_t end = m_pending.find('\n');
        if (end == std::string::npos) return std::nullopt;
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        return line;
    }

    std::string m_pending;
    bool m_ended = false;
};

class CCommands {
public:
    CCommands(CTerminalBench& bench, int trickleSeconds) : m_bench(bench), m_trickleSeconds(trickleSeconds) {}

    /// False for "quit".
    bool Run(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) return true;
        std::vector<std::string> arguments;
        for (std::string word; words >> word;)
            arguments.push_back(word);
        try {
            return Dispatch(command, arguments);
        } catch (const std::exception& error) {
            Say(error.what());
            return true;
        }
    }

    bool TrickleIsDue() {
        if (m_trickleSeconds == 0 || SystemClock().Now() < m_nextTrickle) return false;
        m_nextTrickle = SystemClock().Now() + std::chrono::seconds(m_trickleSeconds);
        return true;
    }

private:
    bool Dispatch(const std::string& command, const std::vector<std::string>& arguments) {
        if (command == "quit") return false;
        if (command == "help") {
            Say(std::string(kUsage.substr(kUsage.find("Commands:"))));
        } else if (command == "status") {
            for (const std::string& line : m_bench.Describe())
                Say(line);
        } else if (command == "people") {
            const int count = arguments.empty() ? 10 : Number(arguments[0], Person::kFirst, Person::kLast);
            for (int number = Person::kFirst; number <= count; ++number) {
                const Person person = m_bench.PersonNumber(number);
                Say(fmt::format("{:>2}  {}  {:<14}{}", number, person.id, person.name,
                                person.card != 0 ? fmt::format("card {}", person.card)
                                                 : fmt::format("password {}", person.password)));
            }
        } else if (command == "trickle" && arguments.size() == 1) {
            m_trickleSeconds = Number(arguments[0], 0, 86400);
            m_nextTrickle = SystemClock().Now();
        } else if (command == "enrol" && arguments.size() == 2) {
            Say(m_bench.Enrol(Node(arguments[0]), Number(arguments[1], Person::kFirst, Person::kLast)));
        } else if (const auto factor = FactorNamed(command); factor && arguments.size() == 2) {
            Say(m_bench.Present(Node(arguments[0]), Number(arguments[1], Person::kFirst, Person::kLast), *factor));
        } else {
            Say("Unknown command or wrong arguments; \"help\" lists the commands.");
        }
        return true;
    }

    static std::optional<Factor> FactorNamed(std::string_view name) {
        if (name == "finger") return Factor::Finger;
        if (name == "card") return Factor::Card;
        if (name == "password") return Factor::Password;
        return std::nullopt;
    }

    static int Number(const std::string& text, int lowest, int highest) {
        const auto number = NumberIn<int>(text, lowest, highest);
        if (!number)
            throw std::invalid_argument(fmt::format("Give a number from {} to {}, not {}", lowest, highest, text));
        return *number;
    }

    NodeId Node(const std::string& text) const {
        const auto node = static_cast<NodeId>(Number(text, 1, kMaxNodeId));
        if (!m_bench.Has(node)) throw std::invalid_argument(fmt::format("Terminal {} is not one of these", node));
        return node;
    }

    CTerminalBench& m_bench;
    int m_trickleSeconds;
    TimePoint m_nextTrickle = SystemClock().Now();
};

int Run(const Options& options) {
    std::stop_source stop;
    const CStopSignals stopSignals([&stop] { stop.request_stop(); });
    CTerminalBench bench(options.bench);
    Say(fmt::format("Terminals {} for the server at {}:{}, kept in {}. \"help\" lists the commands.",
                    fmt::join(options.bench.nodes, ", "), options.bench.host, options.bench.port,
                    options.bench.folder.string()));
    CCommands commands(bench, options.trickleSeconds);
    CInputLines input;
    constexpr Duration kTick = std::chrono::milliseconds(500);
    while (!stop.stop_requested()) {
        for (const std::string& news : bench.KeepUp())
            Say(news);
        if (const auto line = input.Next(kTick); line && !commands.Run(*line)) break;
        if (commands.TrickleIsDue()) Say(bench.Trickle());
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) try {
    HoldStopSignals();
    const Options options = ReadOptions(std::vector<std::string_view>(argv + 1, argv + argc));
    if (options.help) {
        fmt::print("{}", kUsage);
        return EXIT_SUCCESS;
    }
    return Run(options);
} catch (const std::invalid_argument& error) {
    fmt::print(stderr, "GKTerminal: {}\nTry GKTerminal --help.\n", error.what());
    return EXIT_FAILURE;
} catch (const std::exception& error) {
    fmt::print(stderr, "GKTerminal: {}\n", error.what());
    return EXIT_FAILURE;
}
