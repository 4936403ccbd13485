#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>

// The process-wide record of the last answer: a waiting request clears it
// before it sends, the dispatcher fills it once the managers have handled
// the answer. A refusal also keeps its body, the server's reason, so a page
// can name it right after its request returned 1 (answers that are not
// refusals leave the reason alone: a keep-alive answered meanwhile does not
// wipe it).
class OvMgrMsg
{
public:
    static OvMgrMsg &instance();

    void clear()
    {
        m_ok.store(false);
        m_answered.store(false);
        std::lock_guard<std::mutex> guard(m_reasonLock);
        m_reason.clear();
    }
    void record(bool ok, const QByteArray &body = QByteArray())
    {
        if (!ok) {
            std::lock_guard<std::mutex> guard(m_reasonLock);
            m_reason = body.trimmed().left(kReasonCap);
        }
        m_ok.store(ok);
        m_answered.store(true);
    }
    bool answered() const { return m_answered.load(); }
    bool ok() const { return m_ok.load(); }
    // The body of the last refusal since the last clear (trimmed, at most
    // kReasonCap bytes); empty when none came or it had no body.
    QByteArray reason() const
    {
        std::lock_guard<std::mutex> guard(m_reasonLock);
        return m_reason;
    }

    static constexpr int kReasonCap = 1024;

private:
    std::atomic<bool> m_answered{false};
    std::atomic<bool> m_ok{false};
    mutable std::mutex m_reasonLock;  // m_reason only
    QByteArray m_reason;
};
