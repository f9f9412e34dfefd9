#include <exception>
#include <filesystem>
#include <sstream>

#include <dlfcn.h>
#include <fmt/core.h>
#include <toml++/toml.h>

#include "platform/file.h"
#include "platform/text.h"
#include "sdk/automation/module.h"

namespace gk::sdk {
namespace {

/// A table of classes.toml: `[section.name]`.
struct Entry {
    std::string_view section;
    std::string name;
    toml::table values;
};

constexpr std::string_view kProgIds = "ProgID";
constexpr std::string_view kClasses = "CLSID";
constexpr std::string_view kTypeLibraries = "TypeLib";

Path RegistrationFile(const CHome& home) {
    return home.File("classes.toml");
}

toml::table LoadRegistration(const CHome& home) {
    return toml::parse(ReadFile(RegistrationFile(home)).value_or(""));
}

std::string LibraryFile() {
    Dl_info library{};
    dladdr(reinterpret_cast<void*>(&LibraryFile), &library);
    return std::filesystem::canonical(library.dli_fname).string();
}

std::vector<Entry> Entries() {
    const TypeLibrary& library = GetTypeLibrary();
    const std::string file = LibraryFile();

    std::vector<Entry> entries;
    for (const CClassFactory& factory : library.classes) {
        const CClassFactory::Description& type = factory.Describe();
        const std::string title = fmt::format("{} Class", type.name);
        const std::string progId = fmt::format("GKPortiva.{}", type.name);
        const std::string current = progId + ".1";
        entries.push_back({kProgIds, current, toml::table{{"Name", title}, {"CLSID", type.id}}});
        entries.push_back({kProgIds, progId, toml::table{{"Name", title}, {"CLSID", type.id}, {"CurVer", current}}});
        entries.push_back({kClasses, std::string(type.id),
                           toml::table{{"Name", title},
                                       {"ProgID", current},
                                       {"VersionIndependentProgID", progId},
                                       {"Programmable", true},
                                       {"InprocServer32", file},
                                       {"ThreadingModel", "Apartment"},
                                       {"TypeLib", library.id}}});
    }
    entries.push_back({kTypeLibraries, std::string(library.id),
                       toml::table{{"Name", library.helpString}, {"Version", library.version}, {"File", file}}});
    return entries;
}

/// Applies `change` to the section of each of the library's entries, and saves the file.
HResult Edit(const CHome& home, void (*change)(toml::table& section, const Entry& entry)) {
    try {
        toml::table registration = LoadRegistration(home);
        for (const Entry& entry : Entries()) {
            toml::table* section = registration.insert(entry.section, toml::table()).first->second.as_table();
            if (!section) return HResult::CannotWriteRegistration;
            change(*section, entry);
        }
        std::ostringstream text;
        text << registration << '\n';
        home.Create();
        ReplaceFile(RegistrationFile(home), text.str());
        return HResult::Ok;
    } catch (const std::exception&) {
        return HResult::CannotWriteRegistration;
    }
}

toml::node_view<const toml::node> FindProgId(const toml::table& registration, std::string_view progId) {
    if (const toml::table* section = registration[kProgIds].as_table()) {
        for (const auto& [name, values] : *section) {
            if (EqualsIgnoringCase(name.str(), progId)) return toml::node_view(values);
        }
    }
    return {};
}

}  // namespace

HResult RegisterClasses(const CHome& home) {
    return Edit(home,
                [](toml::table& section, const Entry& entry) { section.insert_or_assign(entry.name, entry.values); });
}

HResult UnregisterClasses(const CHome& home) {
    return Edit(home, [](toml::table& section, const Entry& entry) { section.erase(entry.name); });
}

HResult FindClassId(const CHome& home, std::string_view progId, std::string& classId) {
    try {
        const toml::table registration = LoadRegistration(home);
        const auto current = FindProgId(registration, progId)["CurVer"].value_or(progId);
        const auto found = FindProgId(registration, current)["CLSID"].value<std::string>();
        if (!found) return HResult::ClassNotRegistered;
        classId = *found;
        return HResult::Ok;
    } catch (const std::exception&) {
        return HResult::CannotReadRegistration;
    }
}

}  // namespace gk::sdk
