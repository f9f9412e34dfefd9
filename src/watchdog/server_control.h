#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/home.h"
#include "platform/process.h"

namespace gk::watchdog {

/// What the supervisor can do to the server. Nothing here throws: what fails is tried again after a later check.
class CServerControl {
public:
    virtual ~CServerControl() = default;

    virtual bool IsPresent() = 0;
    virtual void Post(std::uint32_t message) = 0;
    virtual void Start() = 0;

    /// By force.
    virtual void Terminate() = 0;

    /// Stops a server that was started too recently to have heard a stop request.
    virtual void CancelStart() = 0;
};

/// The real server of a home: the process that holds its lock or, until one does, the one last started from here.
/// Names of processes mean nothing to it, so it cannot hit the server of another home.
class CServerProgram final : public CServerControl {
public:
    CServerProgram(const CHome& home, Path program) : m_home(home), m_program(std::move(program)) {}

    bool IsPresent() override;
    void Post(std::uint32_t message) override;
    void Start() override;
    void Terminate() override;
    void CancelStart() override;

private:
    std::optional<pid_t> LockHolder() const;

    const CHome& m_home;
    const Path m_program;
    std::optional<CProcess> m_starting;
    std::vector<CProcess> m_children;  // Kept only to be reaped.
};

}  // namespace gk::watchdog
