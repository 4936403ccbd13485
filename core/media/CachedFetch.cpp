#include "media/CachedFetch.h"

#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"

namespace {

// Downloads for playing use ids of their own, far below those of the
// transfer table (positive) and of the talk records' own downloads (small
// negative numbers), so nobody takes their reports for one of theirs.
constexpr int kFirstId = -1000000000;

}  // namespace

CachedFetch::CachedFetch(OvFtpClientMgr &files, PlayCache &cache, QObject *parent)
    : QObject(parent), m_files(files), m_cache(cache), m_nextId(kFirstId)
{
    if (m_files.client() && m_files.client()->worker()) {
        TcpSocketClient *worker = m_files.client()->worker();
        connect(worker, &TcpSocketClient::updateProgressIndicator, this, &CachedFetch::onProgress,
                Qt::QueuedConnection);
        connect(worker, &TcpSocketClient::transferLength, this, &CachedFetch::onLength, Qt::QueuedConnection);
    }
}

CachedFetch::Start CachedFetch::fetch(const QString &serverPath)
{
    const QString local = m_cache.pathFor(serverPath);
    if (local.isEmpty())
        return Start::Refused;
    if (m_cache.has(serverPath)) {
        emit ready(serverPath, local);
        return Start::Cached;
    }
    for (const Transfer &t : qAsConst(m_running)) {
        if (t.serverPath == serverPath)
            return Start::Running;
    }
    const int id = m_nextId--;
    if (m_files.download(serverPath, local, id) != 0)
        return Start::Refused;
    m_running.insert(id, Transfer{serverPath, -1});
    emit progress(serverPath, 0);
    return Start::Started;
}

void CachedFetch::cancel(const QString &serverPath)
{
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if (it->serverPath == serverPath) {
            m_files.cancel(it.key());
            m_running.erase(it);
            return;
        }
    }
}

void CachedFetch::onLength(int id, qint64 length)
{
    auto it = m_running.find(id);
    if (it != m_running.end())
        it->length = length;
}

void CachedFetch::onProgress(int id, int received, int status)
{
    auto it = m_running.find(id);
    if (it == m_running.end())
        return;
    const Transfer t = *it;
    if (status < 0) {
        m_running.erase(it);
        emit failed(t.serverPath);
        return;
    }
    // The worker reports the last piece with the announced length; the
    // cache holds the file only once the part file was renamed, which is
    // what the final report follows.
    if (t.length >= 0 && received >= t.length) {
        m_running.erase(it);
        if (m_cache.has(t.serverPath))
            emit ready(t.serverPath, m_cache.pathFor(t.serverPath));
        else
            emit failed(t.serverPath);
        return;
    }
    if (t.length > 0)
        emit progress(t.serverPath, static_cast<int>(qint64(received) * 100 / t.length));
}
