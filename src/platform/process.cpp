#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gk::inline platform {
namespace {

constexpr int kSignalExitBase = 128;

struct Pipe {
    Pipe() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) ThrowSystemError("Cannot create a pipe");
        readEnd = CDescriptor(ends[0]);
        writeEnd = CDescriptor(ends[1]);
    }

    CDescriptor readEnd;
    CDescriptor writeEnd;
};

std::vector<const char*> ArgumentsOf(const Command& command) {
    std::vector<const char*> arguments{command.program.c_str()};
    for (const std::string& argument : command.arguments) {
        arguments.push_back(argument.c_str());
    }
    arguments.push_back(nullptr);
    return arguments;
}

std::vector<const char*> EnvironmentOf(const Command& command) {
    std::vector<const char*> environment;
    for (const std::string& variable : command.environment) {
        environment.push_back(variable.c_str());
    }
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view variable = *inherited;
        const auto replacesIt = [name = variable.substr(0, variable.find('=') + 1)](const std::string& own) {
            return own.starts_with(name);
        };
        if (std::ranges::none_of(command.environment, replacesIt)) environment.push_back(*inherited);
    }
    environment.push_back(nullptr);
    return environment;
}

CDescriptor InputOf(const Command& command) {
    // More than the pipe is sure to hold would block here, since nobody reads yet.
    if (command.input.size() > PIPE_BUF) throw std::system_error(std::make_error_code(std::errc::message_size));
    Pipe input;
    WriteAll(input.writeEnd, command.input, command.program);
    return std::move(input.readEnd);
}

[[noreturn]] void ReportFailure(const Pipe& failure) {
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(failure.writeEnd.Get(), &error, sizeof error);
    _exit(EXIT_FAILURE);
}

void Reap(pid_t child) {
    TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
}

/// Returns the caller's child: the program itself or, when detached, the go-between that has already exited.
pid_t Spawn(const Command& command, bool detached) {
    const std::string problem = "Cannot start " + command.program.string();
    if (!command.program.is_absolute())
        throw std::system_error(std::make_error_code(std::errc::invalid_argument), problem);

    const std::vector<const char*> arguments = ArgumentsOf(command);
    const std::vector<const char*> environment = EnvironmentOf(command);
    const CDescriptor input = InputOf(command);
    const CDescriptor output =
        command.output.empty() ? CDescriptor() : OpenFile(command.output, O_WRONLY | O_CREAT | O_APPEND);
    Pipe failure;

    const pid_t child = fork();
    if (child < 0) ThrowSystemError(problem);
    if (child == 0) {  // Only async-signal-safe calls from here on: other threads may have held any lock.
        if (detached) {
            setsid();
            const pid_t grandchild = fork();
            if (grandchild < 0) ReportFailure(failure);
            if (grandchild > 0) _exit(EXIT_SUCCESS);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(input.Get(), STDIN_FILENO);
        if (output) {
            dup2(output.Get(), STDOUT_FILENO);
            dup2(output.Get(), STDERR_FILENO);
        }
        close_range(STDERR_FILENO + 1, UINT_MAX, CLOSE_RANGE_CLOEXEC);  // Libraries open theirs without the flag.
        execve(arguments[0], const_cast<char**>(arguments.data()), const_cast<char**>(environment.data()));
        ReportFailure(failure);
    }

    // A successful execve closes the pipe without a word.
    failure.writeEnd.Close();
    int error = 0;
    if (TEMP_FAILURE_RETRY(read(failure.readEnd.Get(), &error, sizeof error)) > 0) {
        Reap(child);
        throw std::system_error(error, std::generic_category(), problem);
    }
    return child;
}

}  // namespace

CProcess CProcess::Start(const Command& command) {
    std::optional<CProcess> child = Open(Spawn(command, false));
    if (!child) ThrowSystemError("Cannot watch " + command.program.string());
    return std::move(*child);
}

void CProcess::StartDetached(const Command& command) {
    Reap(Spawn(command, true));
}

std::optional<CProcess> CProcess::Open(pid_t id) {
    CDescriptor handle(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
    if (!handle) return std::nullopt;
    return CProcess(id, std::move(handle));
}

void CProcess::Signal(int signal) const {
    syscall(SYS_pidfd_send_signal, m_handle.Get(), signal, nullptr, 0);
}

bool CProcess::Wait(Duration timeout) {
    if (!WaitForDescriptor(m_handle.Get(), POLLIN, timeout)) return false;
    siginfo_t end{};
    if (!m_exitCode && waitid(P_PIDFD, m_handle.Get(), &end, WEXITED) == 0) {
        m_exitCode = end.si_code == CLD_EXITED ? end.si_status : kSignalExitBase + end.si_status;
    }
    return true;
}

Path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

namespace {

/// An installation is told by its folder being there, so that a file missing from it is named where it belongs.
Path InstalledOr(const Path& installed, const Path& buildTree) {
    std::error_code error;
    return std::filesystem::is_directory(installed, error) ? installed.lexically_normal() : buildTree;
}

}  // namespace

Path DataFolder(const Path& programFolder) {
    return InstalledOr(programFolder / "../share/gatehall", programFolder);
}

Path LibraryFolder(const Path& programFolder) {
    return InstalledOr(programFolder / "../lib/gatehall", programFolder.parent_path() / "lib");
}

bool HasDisplay() {
    return std::ranges::any_of(std::initializer_list<const char*>{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                               [](const char* name) {
                                   const char* value = std::getenv(name);
                                   return value && *value;
                               });
}

}  // namespace gk::inline platform
