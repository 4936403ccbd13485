#include "managers/common/BusyRetry.h"

#include "protocol/RequestResult.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

int busyAttemptLimit(int pauseMs)
{
    return pauseMs > 0 ? std::max(1, kBusyRetryLimitMs / pauseMs) : 1;
}

namespace {
// On the GUI thread the pause keeps timers, repaints and queued list signals
// going (user input stays excluded, as during a request's own wait), so a
// multi-row action does not freeze the window for a tenth of a second per row.
void pauseAfterAttempt(int pauseMs)
{
    using clock = std::chrono::steady_clock;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        return;
    }
    const auto end = clock::now() + std::chrono::milliseconds(pauseMs);
    for (auto now = clock::now(); now < end; now = clock::now()) {
        std::this_thread::sleep_for(std::min<clock::duration>(end - now, std::chrono::milliseconds(10)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
}  // namespace

int retryWhileBusy(const std::function<int()> &attempt, int pauseMs, int maxAttempts)
{
    int result;
    int attempts = 0;
    do {
        result = attempt();
        ++attempts;
        if (pauseMs > 0)
            pauseAfterAttempt(pauseMs);
    } while (result == Busy && (maxAttempts <= 0 || attempts < maxAttempts));
    return result;
}
