#pragma once

#include "cHandRecord.h"

#include <QString>

// How the coach sums up a settled hand in one line between hands, e.g.
//   LAST HAND · Two Pair · both decisions as the coach would
//   LAST HAND · Nothing · riding bet 1 cost 0.30 credits (low pair)
QString verdictLine(const cHandRecord& hand);
