#pragma once

#include <QDeadlineTimer>

#include <atomic>
#include <chrono>

// Where the search must end: at its time limit, or when the caller no longer wants the answer.
class Limit
{
public:
    Limit(std::chrono::milliseconds timeLimit, const std::atomic_bool *stop)
        : m_deadline(timeLimit), m_stop(stop)
    {
    }
    bool reached() const
    {
        return (m_stop && m_stop->load(std::memory_order_relaxed)) || m_deadline.hasExpired();
    }

private:
    QDeadlineTimer m_deadline;
    const std::atomic_bool *m_stop;
};
