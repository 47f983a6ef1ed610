#include "platform/lockwait.h"

#include <thread>

FileError LockWait::busy(const QString &path)
{
    FileError error{FileError::PermissionDenied, path,
                    QStringLiteral("Another program is changing this file; try again in a moment")};
    error.refusal = FileError::Refusal::Locked;
    return error;
}

void LockWait::waitABit(int attempt, Clock::time_point deadline)
{
    const auto step = std::chrono::microseconds(qMin(200 << qMin(attempt, 3), 1000));
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    std::this_thread::sleep_for(qMax(std::chrono::microseconds(0), qMin(step, left)));
}
