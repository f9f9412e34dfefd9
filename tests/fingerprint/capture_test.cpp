#include <atomic>
#include <deque>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fingerprint/engine.h"
#include "testkit/base/wait.h"
#include "testkit/fingers/virtual_reader.h"

namespace gk::fingerprint {
namespace {

using testing::ElementsAre;
using testkit::CapturedText;
using testkit::EnrolledText;
using testkit::FingerImage;
using enum CaptureStep;

class CaptureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(HxBioAPI_OpenDevice(m_engine.Handle(), kAnyDevice), HXBIO_OK); }
    void TearDown() override { HxBioAPI_FreeFIRHandle(m_engine.Handle(), m_fir); }

    /// Answers each prompt with the next image, and the one after the last by pressing the button.
    CaptureObserver Person(std::deque<Image> images, std::stop_source& button) {
        m_images = std::move(images);
        const auto onProgress = [this, &button](const CaptureProgress& progress) {
            if (progress.step != PlaceFinger) {
                m_verdicts.push_back(progress.step);
                m_last = progress;
            } else if (m_images.empty()) {
                button.request_stop();
            } else {
                m_reader.Present(m_images.front());
                m_images.pop_front();
            }
        };
        return {.onProgress = onProgress, .cancel = m_cancel.get_token(), .finish = m_finish.get_token()};
    }

    Result Capture(const CaptureObserver& observer, int timeoutMs = kDefaultTimeout) {
        return HxBioAPI_Capture(m_engine.Handle(), Purpose::Verify, &m_fir, timeoutMs, observer);
    }

    Result Enroll(const CaptureObserver& observer, const FirInput* existing = nullptr) {
        return HxBioAPI_Enroll(m_engine.Handle(), existing, &m_fir, kDefaultTimeout, observer);
    }

    bool Holds(testkit::FingerNumber finger) const {
        bool matched = false;
        EXPECT_EQ(m_engine.VerifyMatch(CapturedText(finger, 9), m_fir, matched), HXBIO_OK);
        return matched;
    }

    testkit::CVirtualReader m_reader;
    CEngine m_engine;
    FirHandle m_fir = nullptr;
    std::stop_source m_cancel;
    std::stop_source m_finish;
    std::deque<Image> m_images;
    std::vector<CaptureStep> m_verdicts;
    CaptureProgress m_last;
};

TEST_F(CaptureTest, AsksAgainUntilTheImageShowsAFinger) {
    const Image blank{.width = 200, .height = 200, .pixels = Bytes(200 * 200, 255)};
    ASSERT_EQ(Capture(Person({blank, FingerImage(1)}, m_cancel)), HXBIO_OK);

    EXPECT_THAT(m_verdicts, ElementsAre(PoorImage, Accepted));
    EXPECT_EQ(m_last.image.pixels, FingerImage(1).pixels);
    EXPECT_GT(m_last.quality, 50);
    EXPECT_TRUE(Holds(1));
    EXPECT_FALSE(Holds(2));
}

TEST_F(CaptureTest, EnrolmentStartsAFingerAgainWhenItsSamplesDiffer) {
    ASSERT_EQ(Enroll(Person({FingerImage(1, 0), FingerImage(1, 1), FingerImage(3), FingerImage(4), FingerImage(2, 0),
                             FingerImage(2, 1)},
                            m_cancel)),
              HXBIO_OK);

    EXPECT_THAT(m_verdicts, ElementsAre(Accepted, Accepted, Accepted, SamplesDiffer, Accepted, Accepted));
    EXPECT_EQ(m_last.finger, 2);
    EXPECT_EQ(m_last.sample, 2);
    EXPECT_TRUE(Holds(1));
    EXPECT_TRUE(Holds(2));
    EXPECT_FALSE(Holds(3));
}

TEST_F(CaptureTest, EnrolmentTakesOnlyTheConfiguredNumberOfFingers) {
    ASSERT_EQ(HxBioAPI_SetInitInfo(m_engine.Handle(), {.maxFingersForEnroll = 1}), HXBIO_OK);
    const std::string old = EnrolledText({5, 6});
    const FirInput existing = old;
    ASSERT_EQ(Enroll(Person({FingerImage(1, 0), FingerImage(1, 1)}, m_cancel), &existing), HXBIO_OK);

    Fingers fingers;
    ASSERT_EQ(m_engine.Export(m_fir, fingers), HXBIO_OK);
    ASSERT_EQ(fingers.size(), 1U);
    EXPECT_EQ(fingers[0].samples.size(), 2U);
}

TEST_F(CaptureTest, FinishingEarlyKeepsTheExistingSecondFinger) {
    const std::string old = EnrolledText({5, 6});
    const FirInput existing = old;
    ASSERT_EQ(Enroll(Person({FingerImage(1, 0), FingerImage(1, 1)}, m_finish), &existing), HXBIO_OK);

    EXPECT_TRUE(Holds(1));
    EXPECT_FALSE(Holds(5));
    EXPECT_TRUE(Holds(6));
}

TEST_F(CaptureTest, CancellingDropsTheFingersThatAreComplete) {
    EXPECT_EQ(Enroll(Person({FingerImage(1, 0), FingerImage(1, 1)}, m_cancel)), HXBIO_ERROR_USER_CANCEL);
    EXPECT_EQ(m_fir, nullptr);
}

TEST_F(CaptureTest, TheReaderStillWorksAfterATimeOutAndACancelFromAnotherThread) {
    EXPECT_EQ(Capture({}, 20), HXBIO_ERROR_CAPTURE_TIMEOUT);

    std::atomic<bool> waiting = false;
    std::jthread worker([&](const std::stop_token& stop) {
        EXPECT_EQ(Capture({.onProgress = [&](const CaptureProgress&) { waiting = true; }, .cancel = stop}),
                  HXBIO_ERROR_USER_CANCEL);
    });
    ASSERT_TRUE(testkit::Eventually([&] { return waiting.load(); }));
    worker.request_stop();
    worker.join();

    EXPECT_EQ(Capture(Person({FingerImage(1)}, m_cancel)), HXBIO_OK);
}

TEST_F(CaptureTest, AdjustingShowsImpressionsUntilItIsCancelled) {
    EXPECT_EQ(HxBioAPI_AdjustDevice(m_engine.Handle(), Person({FingerImage(1), FingerImage(2)}, m_cancel)), HXBIO_OK);
    EXPECT_THAT(m_verdicts, ElementsAre(Accepted, Accepted));
}

TEST_F(CaptureTest, AMissingReaderIsAnError) {
    EXPECT_EQ(HxBioAPI_OpenDevice(m_engine.Handle(), 1), HXBIO_ERROR_NO_DEVICE);
    EXPECT_EQ(Capture({}), HXBIO_ERROR_DEVICE_NOT_OPEN);
    EXPECT_EQ(Enroll({}), HXBIO_ERROR_DEVICE_NOT_OPEN);
    EXPECT_EQ(HxBioAPI_CloseDevice(m_engine.Handle(), kAnyDevice), HXBIO_ERROR_DEVICE_NOT_OPEN);
}

}  // namespace
}  // namespace gk::fingerprint
