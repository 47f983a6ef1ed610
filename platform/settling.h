#pragma once

// When a read whose bytes go into a file must wait for the file to settle (files.h:
// readSettled), the same on every system. Not for use outside platform/.

#include "platform/files.h"

#include <chrono>

namespace Settling
{

// The program's own clock, which measures the settle time: no one sets it back or forth.
using Clock = std::chrono::steady_clock;

// Whether a file may be one another program is still writing in place, by its stamp against the
// system's clock: age is how long ago it last changed, wholeSeconds that the stamp has no part of
// a second (a file system that keeps no finer times, such as FAT). Only a file whose contents were
// what changed last: one whose last change came after its contents did (the rename that put a
// finished file in its place, as this program and most editors save) is whole. A stamp from a
// clock ahead (a network file system's) tells nothing, and is taken for a recent one.
inline bool mayBeBeingWritten(bool contentsChangedLast, bool wholeSeconds,
                              std::chrono::nanoseconds age)
{
    return contentsChangedLast &&
           age < kSettleTime +
                     (wholeSeconds ? std::chrono::milliseconds(kWholeSecondsStampLag) : kStampLag);
}

} // namespace Settling
