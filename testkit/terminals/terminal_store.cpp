#include "testkit/terminals/terminal_store.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <sys/stat.h>

#include "platform/file.h"

namespace gk::testkit {
namespace {

constexpr std::string_view kMagic = "GKVT";
constexpr std::uint32_t kFormat = 1;
constexpr std::uint8_t kLocallyAdministered = 0x02;

/// Records travel as their bytes: they are the terminal's own wire records and prove their layout.
class CWriter {
public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_text.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <class T>
    void PutAll(const std::vector<T>& values) {
        Put(static_cast<std::uint32_t>(values.size()));
        for (const T& value : values)
            Put(value);
    }
    void PutBytes(const Bytes& bytes) { PutAll(bytes); }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

class CReader {
public:
    CReader(std::string_view text, const Path& file) : m_text(text), m_file(file) {}

    template <class T>
    T Get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        if (m_text.size() < sizeof value) throw std::runtime_error(m_file.string() + " is cut short");
        std::memcpy(&value, m_text.data(), sizeof value);
        m_text.remove_prefix(sizeof value);
        return value;
    }
    template <class T>
    std::vector<T> GetAll() {
        const auto count = Get<std::uint32_t>();
        if (count > m_text.size() / sizeof(T)) throw std::runtime_error(m_file.string() + " is cut short");
        std::vector<T> values;
        values.reserve(count);
        for (std::uint32_t index = 0; index < count; ++index)
            values.push_back(Get<T>());
        return values;
    }
    bool AtEnd() const { return m_text.empty(); }

private:
    std::string_view m_text;
    const Path& m_file;
};

}  // namespace

CTerminalStore::CTerminalStore(Path folder) : m_folder(std::move(folder)) {
    std::filesystem::create_directories(m_folder);
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);  // Users' secrets lie in it.
}

Path CTerminalStore::File(NodeId node) const {
    return m_folder / fmt::format("terminal-{}.state", node);
}

CInstanceLock CTerminalStore::Claim(NodeId node) const {
    const CHome folder(m_folder);
    const std::string name = fmt::format("terminal-{}", node);
    if (std::optional<CInstanceLock> lock = CInstanceLock::TryAcquire(folder, name)) return std::move(*lock);
    const std::optional<pid_t> holder = CInstanceLock::Holder(folder, name);
    throw std::runtime_error(fmt::format("Terminal {} runs already from {}{}; give this one another --state folder",
                                         node, m_folder.string(),
                                         holder ? fmt::format(", in process {}", *holder) : std::string()));
}

std::optional<SavedTerminal> CTerminalStore::Load(NodeId node) const {
    const Path file = File(node);
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return std::nullopt;
    if (!text->starts_with(kMagic)) throw std::runtime_error(file.string() + " holds no virtual terminal");
    CReader in(std::string_view(*text).substr(kMagic.size()), file);
    if (in.Get<std::uint32_t>() != kFormat) throw std::runtime_error(file.string() + " has another format");

    SavedTerminal saved{.address = in.Get<HardwareAddress>()};
    TerminalState& state = saved.state;
    for (auto count = in.Get<std::uint32_t>(); count > 0; --count) {
        StoredUser user{.property = in.Get<GKUserProperty>(), .templates = in.Get<GKFingerprintBlock>()};
        state.users.emplace(user.property.userId.String(), user);
    }
    state.events = in.GetAll<GKTerminalEvent>();
    state.initInfo = in.Get<GKTerminalInitInfo>();
    state.settings = in.Get<GKTerminalSettings2>();
    state.sensor = in.Get<GKSensorSettings>();
    state.timezones = in.Get<GKTimezoneTable2>();
    state.minutes = in.Get<GKTZMinuteTable>();
    state.logo = in.Get<GKTerminalLogo>();
    for (auto& menu : state.menus)
        menu = in.GetAll<GKCustomMenuItem>();
    state.apbValue = in.Get<std::uint32_t>();
    state.time = in.Get<GKTerminalTime>();
    state.sensorImage = in.GetAll<std::uint8_t>();
    state.debugImages = in.GetAll<std::uint8_t>();
    state.firmware = in.GetAll<std::uint8_t>();
    if (!in.AtEnd()) throw std::runtime_error(file.string() + " is longer than its content");
    return saved;
}

void CTerminalStore::Save(NodeId node, const SavedTerminal& terminal) const {
    const TerminalState& state = terminal.state;
    CWriter out;
    out.Put(kFormat);
    out.Put(terminal.address);
    out.Put(static_cast<std::uint32_t>(state.users.size()));
    for (const auto& [id, user] : state.users) {
        out.Put(user.property);
        out.Put(user.templates);
    }
    out.PutAll(state.events);
    out.Put(state.initInfo);
    out.Put(state.settings);
    out.Put(state.sensor);
    out.Put(state.timezones);
    out.Put(state.minutes);
    out.Put(state.logo);
    for (const auto& menu : state.menus)
        out.PutAll(menu);
    out.Put(state.apbValue);
    out.Put(state.time);
    out.PutBytes(state.sensorImage);
    out.PutBytes(state.debugImages);
    out.PutBytes(state.firmware);
    ReplaceFile(File(node), std::string(kMagic) + out.Take());
}

HardwareAddress CTerminalStore::NewAddress() {
    std::random_device source;
    std::uniform_int_distribution<int> byte(0, 255);
    HardwareAddress address{kLocallyAdministered};
    for (std::size_t place = 1; place < address.size(); ++place)
        address[place] = static_cast<std::uint8_t>(byte(source));
    return address;
}

}  // namespace gk::testkit
