#pragma once

#include "fingerprint/format/template.h"
#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {

struct Extraction {
    /// Has fewer than `kMinMinutiae` when the image shows no usable finger.
    Template impression;

    /// 0 to 100.
    int quality = 0;

    /// Where the template's origin lies in the image, in pixels.
    Vector origin;
};

/// Finds the minutiae and the ridge orientations of an image. Of a very large image it takes the middle.
Extraction Extract(const Image& image);

}  // namespace gk::fingerprint
