#include "termlink/command.h"
#include "termlink/terminal_link.h"

namespace gk::termlink {

using enum TerminalCommand;

ResultCode GKCOM_SetTerminal_Language(NodeId node, std::uint32_t value) {
    return CCommand(node, SetLanguage).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_UseVoice(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseVoice).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_UseBeep(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseBeep).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_DoorOpenTime(NodeId node, std::uint32_t value) {
    return CCommand(node, SetDoorOpenTime).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_DoorOpenWarningTime(NodeId node, std::uint32_t value) {
    return CCommand(node, SetDoorOpenWarningTime).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_EncType(NodeId node, std::uint32_t value) {
    return CCommand(node, SetEncType).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_UseLog(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseLog).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_UseRF(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseRF).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_UseWiegand(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseWiegand).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_TerminalMode(NodeId node, std::uint32_t value) {
    return CCommand(node, SetTerminalMode).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_DaysAllowed(NodeId node, std::uint32_t value) {
    return CCommand(node, SetDaysAllowed).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_TimeAllowed(NodeId node, std::uint32_t fromHour, std::uint32_t toHour) {
    return CCommand(node, SetTimeAllowed).Number(fromHour).Number(toHour).Send();
}

ResultCode GKCOM_SetTerminal_NetworkTimeout(NodeId node, std::uint32_t value) {
    return CCommand(node, SetNetworkTimeout).Number(value).Send();
}

ResultCode GKCOM_SetTerminal_TimezoneCode(NodeId node, std::uint32_t value) {
    return CCommand(node, SetTimezoneCode).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_Gain(NodeId node, std::uint32_t value) {
    return CCommand(node, SetGain).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_Brightness(NodeId node, std::uint32_t value) {
    return CCommand(node, SetBrightness).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_Contrast(NodeId node, std::uint32_t value) {
    return CCommand(node, SetContrast).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_VerifyLevel(NodeId node, std::uint32_t value) {
    return CCommand(node, SetVerifyLevel).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_IdentifyLevel(NodeId node, std::uint32_t value) {
    return CCommand(node, SetIdentifyLevel).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_UseLatent(NodeId node, std::uint32_t value) {
    return CCommand(node, SetUseLatent).Number(value).Send();
}

ResultCode GKCOM_SetTerminalSensor_CaptureTime(NodeId node, std::uint32_t value) {
    return CCommand(node, SetCaptureTime).Number(value).Send();
}

}  // namespace gk::termlink
