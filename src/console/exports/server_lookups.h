#pragma once

#include <map>
#include <optional>
#include <string>

#include <QString>

#include "console/shell/context.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk::console {

/// How an export takes the answer to one of its questions to the server.
enum class Lookup {
    Found,
    Missing,  ///< The server has no such record: the export leaves the field empty, or the row out.
    Failed,   ///< Anything else. The operator has been told, and the export ends with the lines that it has.
};

/// The one rule for all of them. A lost link must not pass for a record that is missing, or every row after it would
/// go silently short and the file would look complete.
Lookup JudgeLookup(const Context& context, ResultCode code);

/// The terminals and users that one export asks the server about, each only once: a log of thousands of rows has at
/// most 255 terminals. After a failure it asks nothing more.
class CExportLookups {
public:
    explicit CExportLookups(const Context& context) : m_context(context) {}

    /// Empty when the server has no such terminal.
    QString NodeName(NodeId node);
    QString EmployeeNo(const std::string& userId);

    bool Failed() const { return m_failed; }

private:
    QString Remember(std::map<std::string, QString>& cache, const std::string& key, auto ask);

    const Context& m_context;
    std::map<std::string, QString> m_nodeNames;
    std::map<std::string, QString> m_employeeNos;
    bool m_failed = false;
};

}  // namespace gk::console
