#include "termlink/command.h"

#include <utility>

namespace gk::termlink {

CCommand::CCommand(NodeId node, TerminalCommand id)
    : m_node(node), m_descriptor(DescribeCommand(id)), m_options{.wait = m_descriptor.wait}, m_request(id) {
    Require(node == 0 || IsValidNodeId(node));
    if (node == 0 && m_descriptor.resultForNodeZero == GKCOMSVR_ERR_INVALID_PARAM) Require(false);
}

CCommand& CCommand::Fail(ResultCode result) {
    if (m_failure == kOk) m_failure = result;
    return *this;
}

template <class Step>
CCommand& CCommand::Extend(Step step) {
    if (m_failure != kOk) return *this;
    return Fail(Guarded([&] {
        step();
        return kOk;
    }));
}

CCommand& CCommand::Number(std::uint32_t value) {
    return Require(value <= m_descriptor.maxNumber).Extend([&] { m_request.AddNumber(value); });
}

CCommand& CCommand::Buffer(ByteSpan bytes) {
    return Extend([&] { m_request.Add(bytes); });
}

CCommand& CCommand::Templates(const GKFingerprintBlock* templates, TemplatePacking packing) {
    return Extend([&] {
        const std::optional<Bytes> packed = PackTemplates(templates ? *templates : GKFingerprintBlock(), packing);
        Require(packed.has_value()).Buffer(packed.value_or(Bytes()));
    });
}

CCommand& CCommand::WatchedBy(const GKProgressTarget* target) {
    if (target) m_options.target = *target;
    return *this;
}

CCommand& CCommand::Wait(bool wait) {
    m_options.wait = wait ? m_descriptor.wait : WaitClass::None;
    return *this;
}

ResultCode CCommand::Send() {
    if (m_failure != kOk) return m_failure;
    if (m_node == 0) return m_descriptor.resultForNodeZero;
    return Guarded([&] {
        CommandOutcome outcome = CGKComSvrApp::Instance().SendCommand(m_node, std::move(m_request), m_options);
        if (outcome.result != kOk || m_options.wait == WaitClass::None) return outcome.result;
        m_reply = std::move(outcome.reply);

        // A reply that states no result must not pass for a success.
        auto reader = msg::CNetReader::WithoutTag(m_reply);
        const ResultCode result = reader.ReadNumber();
        return reader.Ok() ? result : GKCOMSVR_ERR_INVALID_PARAM;
    });
}

}  // namespace gk::termlink
