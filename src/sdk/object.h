#pragma once

#include <atomic>
#include <memory>
#include <string_view>

#include "protocol/result_codes.h"
#include "sdk/automation/dispatch.h"

namespace gk::sdk {

struct TypeInfo;
class CCallRule;

/// What every object of the library is: its typed members can also be reached by name or number. The library counts
/// as in use while one exists.
///
/// An object that a `shared_ptr` holds lives until its running member returns, even when an event sink drops the last
/// reference to it meanwhile.
class GK_EXPORT CObject : public CDispatch, public std::enable_shared_from_this<CObject> {
public:
    ~CObject() override;

    virtual const TypeInfo& GetTypeInfo() const = 0;

    /// The number of the member with that name, in any case.
    HResult GetIDsOfNames(std::string_view name, DispId& member) const;

    HResult Invoke(DispId member, InvokeKind kind, std::span<Variant> arguments, Variant& result) final;

protected:
    CObject();
    CObject(const CObject& other);
    CObject& operator=(const CObject& other);

    /// Stores the outcome of a member and returns it.
    ResultCode Report(ResultCode code);

    /// Like `Report`, for a call that was not carried out.
    ResultCode Refuse(ResultCode code);

    ResultCode LastOutcome() const { return m_errorCode.load(std::memory_order_relaxed); }

    /// Held by a member that may wait, so that a sink which releases this object does not pull it away under the call.
    std::shared_ptr<const CObject> KeepAlive() const { return weak_from_this().lock(); }

private:
    // Atomic because a top object hands out children on any thread, and making one stores its outcome.
    std::atomic<ResultCode> m_errorCode = kOk;
    std::atomic<bool> m_refused = false;
};

/// An object whose members talk to the server.
///
/// Such a member blocks until the answer is there, returns its outcome and leaves it in `ErrorCode` too. A property
/// that asks the server returns its value, which is zero or empty after a failure. Plain properties leave `ErrorCode`
/// alone; a text that is too long for its field is cut.
///
/// Nothing is sent when the top object is gone (`GKPVAPI_ERROR_INVALIDHANDLE`), nobody is logged in
/// (`GKPVAPI_ERROR_CHECKLOGINFAIL`), the operator lacks the right (`GKPVAPI_ERROR_NOPRIVILEGE`) or an argument is wrong
/// (mostly `GKPVAPI_ERROR_INVALIDPARAMETER`), which is checked in that order.
class GK_EXPORT CClientObject : public CObject {
public:
    CClientObject(const CClientObject&) = delete;
    CClientObject& operator=(const CClientObject&) = delete;

    ResultCode get_ErrorCode() const { return LastOutcome(); }

    /// The name of the code.
    std::string_view get_ErrorDescription() const { return ResultCodeName(LastOutcome()); }

protected:
    CClientObject() = default;

    /// The guard of every member: unless the rule refuses the call, invokes the operation with the engine and the
    /// arguments. Reports the outcome.
    template <class Engine, class Operation, class... Arguments>
    ResultCode Run(const std::weak_ptr<Engine>& engine, const CCallRule& rule, Operation operation,
                   Arguments&&... arguments);

    /// `Run` for a member that only sends the rule's request, with these arguments, to the one server.
    template <class Engine, class... Arguments>
    ResultCode Send(const std::weak_ptr<Engine>& engine, const CCallRule& rule, const Arguments&... arguments);
};

}  // namespace gk::sdk
