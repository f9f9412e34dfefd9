#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace gk::inline platform {

struct Command {
    Path program;  ///< Absolute: the search path is never used.
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  ///< "NAME=value", over the caller's own.
    std::string input;                     ///< The whole of its standard input, at most 4,096 bytes.
    Path output;                           ///< Gets its standard output and error; empty shares the caller's.
};

/// A handle on one process, which cannot come to mean another when the process id is used again. Dropping the handle
/// leaves the process running.
class CProcess {
public:
    /// Starts a child, which the caller is to `Wait` for. Throws `std::system_error` when it cannot be run.
    static CProcess Start(const Command& command);

    /// Starts a program that lives on its own, in a new session, and needs no waiting for. Throws like `Start`.
    static void StartDetached(const Command& command);

    /// Nothing when there is no such process.
    static std::optional<CProcess> Open(pid_t id);

    pid_t Id() const { return m_id; }
    bool IsRunning() { return !Wait(Duration::zero()); }
    void Signal(int signal) const;

    /// Whether the process has ended within the time.
    bool Wait(Duration timeout);

    /// Of a child that has ended: its exit status, or 128 plus the signal that ended it.
    std::optional<int> ExitCode() const { return m_exitCode; }

private:
    CProcess(pid_t id, CDescriptor handle) : m_id(id), m_handle(std::move(handle)) {}

    pid_t m_id;
    CDescriptor m_handle;
    std::optional<int> m_exitCode;
};

/// The folder of the running program, where the other programs of the suite lie too.
Path ProgramFolder();

/// The folder of the suite's data files, such as sounds and catalogues: `<program folder>/../share/gatehall` in an
/// installation, and the program folder itself in a build tree, which has no such folder.
Path DataFolder(const Path& programFolder = ProgramFolder());

/// The folder of the suite's own libraries, which programs load by name: `<program folder>/../lib/gatehall` in an
/// installation, `<program folder>/../lib` in a build tree.
Path LibraryFolder(const Path& programFolder = ProgramFolder());

/// Whether the environment names a screen on which windows can be shown.
bool HasDisplay();

}  // namespace gk::inline platform
