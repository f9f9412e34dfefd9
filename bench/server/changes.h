#pragma once

#include "bench/server/bench_kit.h"

namespace gk::testkit {

/// How fast changes of users reach every terminal that stores them, idle and while every terminal uploads, and what
/// they cost the uploads and the enrolments meanwhile. A site of its own, with 255 terminals.
void MeasureChanges(CVerdict& verdict);

}  // namespace gk::testkit
