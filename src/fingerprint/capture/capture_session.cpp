#include "fingerprint/capture/capture_session.h"

#include <utility>

#include "fingerprint/extraction/extractor.h"
#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::fingerprint {
namespace {

/// The two samples of a finger need only show that they are the same finger; a strict level would favour two that
/// are alike over two that add to each other.
constexpr int kSameFingerLevel = 3;

bool IsSameFinger(const Template& first, const Template& second) {
    return CMatcher(second).Score(Prepare(first), Effort::Thorough) >= Threshold(kSameFingerLevel, 1);
}

}  // namespace

CCaptureSession::CCaptureSession(CReader& reader, const CaptureObserver& observer, Duration timeout)
    : m_reader(reader),
      m_observer(observer),
      m_timeout(timeout),
      m_onCancel(observer.cancel, RequestStop{m_stop}),
      m_onFinish(observer.finish, RequestStop{m_stop}) {}

Result CCaptureSession::TakeFingers(int fingerCount, int sampleCount, Fingers& fingers) {
    fingers.clear();
    m_progress = {.fingerCount = fingerCount, .sampleCount = sampleCount};
    for (; m_progress.finger <= fingerCount; ++m_progress.finger) {
        Finger finger{.id = static_cast<std::uint8_t>(m_progress.finger)};
        const Result result = TakeFinger(finger);
        if (result == HXBIO_ERROR_USER_CANCEL && !m_observer.cancel.stop_requested() && !fingers.empty()) break;
        if (result != HXBIO_OK) return result;
        fingers.push_back(std::move(finger));
    }
    return HXBIO_OK;
}

Result CCaptureSession::Preview() {
    for (;;) {
        Finger finger;
        const Result result = TakeFinger(finger);
        if (result == HXBIO_ERROR_USER_CANCEL) return HXBIO_OK;
        if (result != HXBIO_OK && result != HXBIO_ERROR_CAPTURE_TIMEOUT) return result;
    }
}

Result CCaptureSession::TakeFinger(Finger& finger) {
    Template previous;
    while (std::ssize(finger.samples) < m_progress.sampleCount) {
        m_progress.sample = static_cast<int>(finger.samples.size()) + 1;
        Bytes sample;
        Template impression;
        if (const Result result = TakeSample(sample, impression)) return result;

        if (finger.samples.empty() || IsSameFinger(previous, impression)) {
            finger.samples.push_back(std::move(sample));
            previous = std::move(impression);
            Report(CaptureStep::Accepted);
        } else {
            finger.samples.clear();
            Report(CaptureStep::SamplesDiffer);
        }
    }
    return HXBIO_OK;
}

Result CCaptureSession::TakeSample(Bytes& sample, Template& impression) {
    for (;;) {
        m_progress.quality = 0;
        const auto prompt = [this] { Report(CaptureStep::PlaceFinger); };
        if (const Result result = m_reader.Scan(m_timeout, m_stop.get_token(), prompt, m_progress.image)) return result;

        const Extraction extraction = Extract(m_progress.image);
        m_progress.quality = extraction.quality;
        sample = EncodeTemplate(extraction.impression);
        if (DecodeTemplate(sample, impression) == HXBIO_OK) return HXBIO_OK;
        Report(CaptureStep::PoorImage);
    }
}

void CCaptureSession::Report(CaptureStep step) {
    m_progress.step = step;
    if (m_observer.onProgress) m_observer.onProgress(m_progress);
}

}  // namespace gk::fingerprint
