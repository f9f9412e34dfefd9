#pragma once

#include "fingerprint/extraction/ridge_field.h"

namespace gk::fingerprint {

/// One pass of a Gabor filter that follows the field's orientation and the local distance between ridges. The result
/// is near 1 on a clear ridge, near -1 in a clear valley and 0 off the finger.
CPlane<float> FilterRidges(const CRidgeField& field);

}  // namespace gk::fingerprint
