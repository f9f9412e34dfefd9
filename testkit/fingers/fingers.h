#pragma once

/// Synthetic fingers (target `testkit_fingers`). A finger is any number, and different numbers are strangers to each
/// other. Each impression of a finger is turned, shifted and disturbed in its own way, so that two impressions match
/// but are never the same bytes. The same numbers always give the same result, and an image, a template and a text of
/// one finger all match each other.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fingerprint/format/template.h"
#include "fingerprint/hxbio_api.h"

namespace gk::testkit {

using FingerNumber = std::uint32_t;

/// Impressions 0 and 1 are the enrolled ones; this is the first that the engine has not seen.
inline constexpr int kFreshImpression = 2;

/// What a reader sees.
fingerprint::Image FingerImage(FingerNumber finger, int impression = kFreshImpression);

/// What a terminal sends. No image is drawn for it, so thousands take a fraction of a second.
Bytes FingerTemplate(FingerNumber finger, int impression = kFreshImpression);

/// One person's fingers in the terminals' format: ids from 1, each with its impressions 0 and 1.
fingerprint::Fingers EnrolledFingers(const std::vector<FingerNumber>& fingers);

/// The same as the text that the database stores.
std::string EnrolledText(const std::vector<FingerNumber>& fingers);

/// One impression as the text that an operator logs in with.
std::string CapturedText(FingerNumber finger, int impression = kFreshImpression);

/// A template built in code, not drawn: minutiae in rows of ten, 18 pixels apart, on a grid of the most cells that is
/// skin all over, each as clear as `quality` says of its index.
fingerprint::Template Lattice(std::size_t count, const std::function<std::uint8_t(std::size_t)>& quality);

}  // namespace gk::testkit
