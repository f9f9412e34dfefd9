#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/terminal_records.h"
#include "server/services.h"
#include "server/terminals/terminal_jobs.h"
#include "server/users/pending_rows.h"
#include "server/users/user_cache_entry.h"
#include "server/users/user_changes.h"

namespace gk::server {

/// Takes in the users who are enrolled at a terminal.
///
/// A new user is linked to that terminal as saved. The terminal keeps nothing of its own enrolment, so he is downloaded
/// to it afterwards, on `jobs`, which is stopped before this object goes.
class CEnrolment {
public:
    CEnrolment(const Services& services, CDatabase& database, CTerminalJobs& jobs)
        : m_services(services), m_database(database), m_jobs(jobs) {}

    ResultCode OnUserEnrolled(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates);

    /// From a terminal that packs the templates per finger, and wants them back that way.
    ResultCode OnUserEnrolled3(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates);

    /// From the menu of a terminal without a sensor.
    ResultCode OnTerminalMenuEnroll(NodeId node, const GKUserProperty& property);

    /// New factors for a user whom that terminal stores, `GKSERVER_ERROR_NOUSER` for any other. They go to every
    /// terminal that stores him. An operator's are refused: they log in at a console too, and a terminal cannot tell
    /// who is entitled to change them.
    ResultCode OnUserEnrolled2(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates);

private:
    /// What the kinds of enrolment differ in.
    struct Form {
        bool checksGroup = true;
        bool packedPerFinger = false;
        std::size_t maxFingers = GKFingerprintBlock::kFingers;
        int securityLevel = 0;  // Of the search for a duplicate.
    };

    ResultCode Enrol(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates,
                     const Form& form);

    /// Checks the group and the fingers, and gives their text.
    ResultCode Examine(const GKUserProperty& property, const GKFingerprintBlock& templates, const Form& form,
                       std::optional<std::uint32_t> ownPosition, std::string& text) const;
    ResultCode SearchForDuplicate(const std::string& text, int securityLevel,
                                  std::optional<std::uint32_t> ownPosition) const;
    void Download(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates, const Form& form,
                  const UserCacheEntry& enrolled, const QueuedRows& rows);
    ResultCode Logged(SystemAction action, const std::string& userId, const ChangeOutcome& outcome);

    const Services& m_services;
    CDatabase& m_database;
    CTerminalJobs& m_jobs;
};

}  // namespace gk::server
