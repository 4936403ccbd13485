/*
 * Posting emits a signal queued to the owner, and the owner's thread then runs the work from its
 * event.
 */
#include "managers/common/QueuedHandOver.h"

QueuedHandOver::QueuedHandOver(QObject *owner)
{
    // The type is registered once, so that a queued connection can copy the function into its
    // event.
    static const int registered = qRegisterMetaType<HandOverWork>();
    Q_UNUSED(registered)
    connect(
        this, &QueuedHandOver::posted, owner, [](const HandOverWork &work) { work(); }, Qt::QueuedConnection);
}

void QueuedHandOver::post(HandOverWork work)
{
    emit posted(std::move(work));
}
