#pragma once

#include "protocol/node_lists.h"
#include "sdk/collection.h"
#include "sdk/node_list.h"

namespace gk::sdk {

/// The properties of a terminal object that edit the settings which the terminal itself stores. Each is one byte: a put
/// keeps the low byte of the value. What the values mean is the terminal's affair.
class GK_EXPORT CNodeSettings : public CCollection<GKDB_NODEQUERY, CNodeList> {
public:
    // `NodeInfoType::Sensor`
    std::int32_t get_Gain() const { return m_sensor.gain; }
    void put_Gain(std::int32_t value) { m_sensor.gain = LowByte(value); }
    std::int32_t get_Brightness() const { return m_sensor.brightness; }
    void put_Brightness(std::int32_t value) { m_sensor.brightness = LowByte(value); }
    std::int32_t get_Contrast() const { return m_sensor.contrast; }
    void put_Contrast(std::int32_t value) { m_sensor.contrast = LowByte(value); }
    std::int32_t get_VerifySecurityLevel() const { return m_sensor.verifySecurityLevel; }
    void put_VerifySecurityLevel(std::int32_t value) { m_sensor.verifySecurityLevel = LowByte(value); }
    std::int32_t get_IdentifySecurityLevel() const { return m_sensor.identifySecurityLevel; }
    void put_IdentifySecurityLevel(std::int32_t value) { m_sensor.identifySecurityLevel = LowByte(value); }
    std::int32_t get_Latent() const { return m_sensor.latent; }
    void put_Latent(std::int32_t value) { m_sensor.latent = LowByte(value); }
    std::int32_t get_CaptureTimeout() const { return m_sensor.captureTimeout; }
    void put_CaptureTimeout(std::int32_t value) { m_sensor.captureTimeout = LowByte(value); }
    std::int32_t get_IdentifyTimeout() const { return m_sensor.identifyTimeout; }
    void put_IdentifyTimeout(std::int32_t value) { m_sensor.identifyTimeout = LowByte(value); }

    // `NodeInfoType::Options`
    std::int32_t get_Language() const { return m_options.basic.language; }
    void put_Language(std::int32_t value) { m_options.basic.language = LowByte(value); }
    std::int32_t get_UseVoice() const { return m_options.basic.useVoice; }
    void put_UseVoice(std::int32_t value) { m_options.basic.useVoice = LowByte(value); }
    std::int32_t get_UseBeep() const { return m_options.basic.useBeep; }
    void put_UseBeep(std::int32_t value) { m_options.basic.useBeep = LowByte(value); }
    std::int32_t get_DoorOpenTime() const { return m_options.basic.doorOpenTime; }
    void put_DoorOpenTime(std::int32_t value) { m_options.basic.doorOpenTime = LowByte(value); }
    std::int32_t get_DoorOpenWarningTime() const { return m_options.basic.doorOpenWarningTime; }
    void put_DoorOpenWarningTime(std::int32_t value) { m_options.basic.doorOpenWarningTime = LowByte(value); }
    std::int32_t get_EncType() const { return m_options.basic.encType; }
    void put_EncType(std::int32_t value) { m_options.basic.encType = LowByte(value); }
    std::int32_t get_UseLog() const { return m_options.basic.useLog; }
    void put_UseLog(std::int32_t value) { m_options.basic.useLog = LowByte(value); }
    std::int32_t get_UseRF() const { return m_options.basic.useRF; }
    void put_UseRF(std::int32_t value) { m_options.basic.useRF = LowByte(value); }
    std::int32_t get_UseWiegand() const { return m_options.basic.useWiegand; }
    void put_UseWiegand(std::int32_t value) { m_options.basic.useWiegand = LowByte(value); }
    std::int32_t get_UseFunction() const { return m_options.basic.useFunction; }
    void put_UseFunction(std::int32_t value) { m_options.basic.useFunction = LowByte(value); }
    std::int32_t get_TerminalMode() const { return m_options.basic.terminalMode; }
    void put_TerminalMode(std::int32_t value) { m_options.basic.terminalMode = LowByte(value); }
    std::int32_t get_NetworkTimeout() const { return m_options.basic.networkTimeout; }
    void put_NetworkTimeout(std::int32_t value) { m_options.basic.networkTimeout = LowByte(value); }

    /// The days are 1 to 7. Another gives `GKPVAPI_ERROR_INVALIDPARAMETER`.
    bool get_DaysAllowed(std::int32_t day);
    void put_DaysAllowed(std::int32_t day, bool allowed);

    /// The hours are 0 to 24. Another gives `GKPVAPI_ERROR_INVALIDPARAMETER` and is not stored.
    std::int32_t get_TimeAllowedFrom() const { return m_options.basic.timeAllowedFrom; }
    void put_TimeAllowedFrom(std::int32_t hour) { PutHour(m_options.basic.timeAllowedFrom, hour); }
    std::int32_t get_TimeAllowedTo() const { return m_options.basic.timeAllowedTo; }
    void put_TimeAllowedTo(std::int32_t hour) { PutHour(m_options.basic.timeAllowedTo, hour); }

    /// A code outside 0..16 is ignored.
    std::int32_t get_TimezoneCode() const { return m_options.basic.timezoneCode; }
    void put_TimezoneCode(std::int32_t code);

protected:
    GKSensorSettings m_sensor;
    GKTerminalSettings2 m_options;

private:
    static std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(value); }

    std::uint8_t DayBit(std::int32_t day);
    void PutHour(std::uint8_t& field, std::int32_t hour);
};

}  // namespace gk::sdk
