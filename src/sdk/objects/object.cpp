#include "sdk/object.h"

#include <algorithm>
#include <exception>

#include "platform/text.h"
#include "sdk/automation/module_lock.h"
#include "sdk/automation/type_info.h"
#include "sdk/automation/variant.h"

namespace gk::sdk {
namespace {

const Accessor& Choose(const Accessors& accessors, InvokeKind kind) {
    if (kind == InvokeKind::Put) return accessors.put;
    return kind == InvokeKind::Method && accessors.method ? accessors.method : accessors.get;
}

}  // namespace

CObject::CObject() {
    LockModule();
}

CObject::CObject(const CObject& other)
    : CDispatch(other), std::enable_shared_from_this<CObject>(other), m_errorCode(other.LastOutcome()) {
    LockModule();
}

CObject& CObject::operator=(const CObject& other) {
    CDispatch::operator=(other);
    std::enable_shared_from_this<CObject>::operator=(other);
    m_errorCode = other.LastOutcome();
    m_refused = other.m_refused.load(std::memory_order_relaxed);
    return *this;
}

CObject::~CObject() {
    UnlockModule();
}

ResultCode CObject::Report(ResultCode code) {
    m_errorCode.store(code, std::memory_order_relaxed);
    m_refused.store(false, std::memory_order_relaxed);
    return code;
}

ResultCode CObject::Refuse(ResultCode code) {
    m_errorCode.store(code, std::memory_order_relaxed);
    m_refused.store(true, std::memory_order_relaxed);
    return code;
}

HResult CObject::GetIDsOfNames(std::string_view name, DispId& member) const {
    const std::vector<Member>& members = GetTypeInfo().members;
    const auto found = std::ranges::find_if(members, [&](const Member& m) { return EqualsIgnoringCase(m.name, name); });
    if (found == members.end()) return HResult::UnknownName;
    member = found->id;
    return HResult::Ok;
}

HResult CObject::Invoke(DispId member, InvokeKind kind, std::span<Variant> arguments, Variant& result) {
    const std::vector<Member>& members = GetTypeInfo().members;
    const auto found = std::ranges::find(members, member, &Member::id);
    if (found == members.end()) return HResult::MemberNotFound;
    const Accessor& accessor = Choose(found->accessors, kind);
    if (!accessor) return HResult::MemberNotFound;

    const std::size_t fewest = accessor.parameterCount - (found->traits.lastIsOptional ? 1 : 0);
    if (arguments.size() < fewest || arguments.size() > accessor.parameterCount) return HResult::BadParameterCount;

    const auto self = KeepAlive();
    m_refused.store(false, std::memory_order_relaxed);
    try {
        if (const HResult called = accessor.thunk(*this, arguments, result); called != HResult::Ok) return called;
    } catch (const std::exception&) {
        return HResult::Failed;
    }
    const bool failed = found->traits.falseOnFailure && LastOutcome() != kOk;
    return m_refused.load(std::memory_order_relaxed) || failed ? HResult::False : HResult::Ok;
}

}  // namespace gk::sdk
