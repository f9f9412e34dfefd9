#pragma once

#include <stop_token>

#include "fingerprint/capture/reader.h"
#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {

struct Template;

/// Leads a person through one capture or enrolment, telling the observer each step.
class CCaptureSession {
public:
    CCaptureSession(CReader& reader, const CaptureObserver& observer, Duration timeout);

    /// Takes so many fingers, with ids from 1, and of each one sample or two that match. When the observer finishes
    /// early it succeeds with fewer fingers, but at least one.
    Result TakeFingers(int fingerCount, int sampleCount, Fingers& fingers);

    /// Reports impressions until the observer cancels.
    Result Preview();

private:
    Result TakeFinger(Finger& finger);

    /// Asks until an impression is usable, and leaves its image and quality in `m_progress`.
    Result TakeSample(Bytes& sample, Template& impression);

    void Report(CaptureStep step);

    struct RequestStop {
        std::stop_source& source;
        void operator()() const { source.request_stop(); }
    };

    CReader& m_reader;
    const CaptureObserver& m_observer;
    Duration m_timeout;
    CaptureProgress m_progress;

    std::stop_source m_stop;
    std::stop_callback<RequestStop> m_onCancel;
    std::stop_callback<RequestStop> m_onFinish;
};

}  // namespace gk::fingerprint
