#pragma once

#include "platform/files.h"

#include <chrono>

// What the lock of each system waits with: files.h's errors, and the pace of its polling.
namespace LockWait
{

using Clock = std::chrono::steady_clock;

// The refusal of a file another copy holds locked past the wait.
FileError busy(const QString &path);

// Polls, often: a lock held by another copy is held for a millisecond or so, and a copy that
// looked again only now and then would lose the file to one that takes it again at once.
void waitABit(int attempt, Clock::time_point deadline);

// How often the file may turn out to have been replaced, between being found and being locked,
// before the lock gives up; each time another program has just written it. The wait ends first,
// unless it is none.
constexpr int kMostReplacements = 10000;

} // namespace LockWait
