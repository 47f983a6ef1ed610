#include "gamecfg/gamefinder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

GameSearch::GameSearch(std::chrono::milliseconds timeLimit)
    : m_giveUpAt(std::chrono::steady_clock::now() + timeLimit),
      m_thread(QThread::create([this, timeLimit] { m_found = findGameFolder(timeLimit, &m_stop); }))
{
    m_thread->start();
}

GameSearch::~GameSearch()
{
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

bool GameSearch::isFinished() const
{
    return m_thread->isFinished();
}

QString GameSearch::result()
{
    // The search looks at the clock every few hundred names; this is for the last of them.
    constexpr auto kGrace = std::chrono::milliseconds(100);
    const QDeadlineTimer giveUp(m_giveUpAt + kGrace);
    if (!m_thread->isFinished()) {
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QEventLoop loop;
            QObject::connect(m_thread, &QThread::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(int(giveUp.remainingTime()), Qt::PreciseTimer, &loop,
                               &QEventLoop::quit);
            // The end may have come since the first look; its signal is queued for the loop then.
            if (!m_thread->isFinished())
                loop.exec(QEventLoop::ExcludeUserInputEvents);
        } else {
            m_thread->wait(giveUp);
        }
    }
    // Finished, the thread has written its answer for good.
    return m_thread->isFinished() ? m_found : QString();
}
