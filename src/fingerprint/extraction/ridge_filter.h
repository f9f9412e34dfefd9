#pragma once

#include "fingerprint/extraction/ridge_field.h"

namespace gk::fingerprint {

/// How far along the ridges the filter reads, in pixels. Near the image's frame it reads what lies beyond, where the
/// image's edge continues outwards, so a ridge that the frame cuts seems to end within this distance of it.
float AlongReach();

/// One pass of a Gabor filter that follows the field's orientation and the local distance between ridges. The result
/// is near 1 on a clear ridge, near -1 in a clear valley and 0 off the finger.
CPlane<float> FilterRidges(const CRidgeField& field);

}  // namespace gk::fingerprint
