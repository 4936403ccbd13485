/*
 * Implements the worker. enqueue() appends a work item and posts a queued call to drainQueue(),
 * which runs on the worker's thread. drainQueue() pops items one at a time and dispatches each
 * through run() to a handler that opens its own MediaConnection. Three mutexes split the shared
 * state: m_settingsLock guards the endpoints, media root and time-outs; m_listLock guards the two
 * listings, their directories and their completions; m_queueLock guards the queue and the running
 * transfer id. m_stop is handed to every connection, and any thread may set it, or m_abort,
 * through requestStop() and cancel().
 */
#include "media/TcpSocketClient.h"

#include "media/MediaAnswer.h"
#include "media/MediaConnection.h"
#include "media/MediaFailure.h"
#include "media/MediaListing.h"
#include "media/MediaPaths.h"
#include "media/MediaRequests.h"
#include "media/TcpSocketClientThread.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

TcpSocketClient::TcpSocketClient(QObject *parent) : QObject(parent)
{
    // These registrations let the listing types travel in queued signals between the worker thread
    // and its receivers.
    qRegisterMetaType<OvMediaFile_t>();
    qRegisterMetaType<QList<OvMediaFile_t>>();
    qRegisterMetaType<QList<OvMediaFile_t> *>();
}

TcpSocketClient::~TcpSocketClient() = default;

namespace {
std::atomic<TcpSocketClient *> g_worker{nullptr};
}

TcpSocketClient *TcpSocketClient::instance()
{
    static TcpSocketClientThread holder;
    // The store repeats on every call but always writes the same pointer. existingInstance()
    // therefore sees the worker only once instance() has run at least once.
    g_worker.store(holder.client());
    return holder.client();
}

TcpSocketClient *TcpSocketClient::existingInstance()
{
    return g_worker.load();
}

void TcpSocketClient::setTimeouts(const MediaTimeouts &timeouts)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_timeouts = timeouts;
}

MediaTimeouts TcpSocketClient::timeouts() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_timeouts;
}

void TcpSocketClient::setServer(const QString &host, quint16 port)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_host = host;
    m_port = port;
}

void TcpSocketClient::setRecordServer(const QString &host, quint16 port)
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_recordHost = host;
    // Only the record port falls back to kDefaultPort on zero; setServer takes its port as given.
    m_recordPort = port == 0 ? kDefaultPort : port;
}

QString TcpSocketClient::mediaRoot() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_mediaRoot;
}

TcpSocketClient::Endpoint TcpSocketClient::mediaEndpoint() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return {m_host, m_port};
}

TcpSocketClient::Endpoint TcpSocketClient::downloadEndpoint(const QString &serverPath) const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // Recording paths go to the record host only when that host is set, differs from the media
    // host and is not the loopback address. With an empty record host, every path goes to the
    // media endpoint.
    const bool separateHost =
        !m_recordHost.isEmpty() && m_recordHost != m_host && m_recordHost != QLatin1String("127.0.0.1");
    if (MediaPaths::isRecordingPath(serverPath) && separateHost)
        return {m_recordHost, m_recordPort};
    return {m_host, m_port};
}

void TcpSocketClient::enqueue(const FtpWorkItem &item)
{
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(item);
    }
    // The queued call runs drainQueue on this object's thread, whichever thread enqueues. Each
    // item posts one call, but once a drain has emptied the queue the later calls return at once.
    QMetaObject::invokeMethod(this, "drainQueue", Qt::QueuedConnection);
}

int TcpSocketClient::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    return static_cast<int>(m_queue.size());
}

void TcpSocketClient::requestStop()
{
    m_stop.store(true);
    m_abort.store(true);
}

int TcpSocketClient::cancel(int id)
{
    // Id 0 is refused with 1 because drainQueue stores 0 as m_runningId for non-transfer items;
    // matching 0 would abort whichever of those is running.
    if (id == 0)
        return 1;
    std::lock_guard<std::mutex> lock(m_queueLock);
    const auto isTransfer = [id](const FtpWorkItem &item) {
        return item.id == id && (item.kind == FtpWorkItem::GetFile || item.kind == FtpWorkItem::PostFile);
    };
    const auto before = m_queue.size();
    // This drops every queued download or upload carrying the id. Other kinds of item with the
    // same id stay queued.
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), isTransfer), m_queue.end());
    // A running match is aborted through m_abort and returns 0, even when no queued copy was
    // dropped.
    if (m_runningId == id) {
        m_abort.store(true);
        return 0;
    }
    return m_queue.size() != before ? 0 : 1;
}

void TcpSocketClient::drainQueue()
{
    // m_stop is checked before each item, so after a stop nothing new starts, though the items
    // stay in the queue.
    while (!m_stop.load()) {
        FtpWorkItem item;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.empty())
                return;
            item = m_queue.front();
            m_queue.pop_front();
            const bool transfer = item.kind == FtpWorkItem::GetFile || item.kind == FtpWorkItem::PostFile;
            m_runningId = transfer ? item.id : 0;
            // m_abort copies m_stop instead of being cleared, so a stop requested after the loop
            // check still reaches the item about to run.
            m_abort.store(m_stop.load());
            m_running.store(1);
        }
        run(item);
        m_running.store(0);
        std::lock_guard<std::mutex> lock(m_queueLock);
        // Clearing this under the lock means a cancel that comes after the item ended finds
        // nothing running; it returns 1 unless it dropped a queued copy.
        m_runningId = 0;
    }
}

void TcpSocketClient::run(const FtpWorkItem &item)
{
    switch (item.kind) {
    case FtpWorkItem::GetFileRoot:
        getFileRoot();
        break;
    case FtpWorkItem::GetFileList:
        getFileList(item.path2, item.flag);
        break;
    case FtpWorkItem::GetFile:
        getFile(item);
        break;
    case FtpWorkItem::PostFile:
        postFile(item);
        break;
    case FtpWorkItem::Delete:
        deleteEntry(item);
        break;
    case FtpWorkItem::Rename:
        renameEntry(item);
        break;
    case FtpWorkItem::CreatDir:
        createDir(item);
        break;
    default:
        // An unknown kind is only logged, and the loop goes on to the next item.
        qDebug() << "unknown file work item kind" << item.kind;
        break;
    }
}

void TcpSocketClient::setMediaListCompletion(ListCompletion completion)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    m_onMediaList = std::move(completion);
}

void TcpSocketClient::setTaskListCompletion(ListCompletion completion)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    m_onTaskList = std::move(completion);
}

QList<OvMediaFile_t> TcpSocketClient::mediaList() const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_mediaList;
}

QList<OvMediaFile_t> TcpSocketClient::taskMediaList() const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_taskMediaList;
}

QString TcpSocketClient::listedDir(int flag) const
{
    std::lock_guard<std::mutex> lock(m_listLock);
    // Any flag other than 1 reads the media list's directory.
    return flag == 1 ? m_taskListDir : m_mediaListDir;
}

void TcpSocketClient::slot_getPathListFinish() { }

void TcpSocketClient::logAnswer(const QByteArray &answer) const
{
    QByteArray json = answer;
    // The terminator is stripped when present, and an answer that does not parse logs nothing.
    if (json.endsWith(MediaAnswer::terminator()))
        json.chop(MediaAnswer::terminator().size());
    const auto obj = MediaAnswer::parseObject(json);
    if (!obj)
        return;
    qDebug().noquote() << "Command : " + MediaAnswer::text(*obj, "Command");
    qDebug().noquote() << "CSeq : " + MediaAnswer::text(*obj, "CSeq");
}

bool TcpSocketClient::singleExchange(const QByteArray &request, QByteArray *answer, bool flush)
{
    return exchange(request, answer, flush) == Exchange::Answered;
}

TcpSocketClient::Exchange TcpSocketClient::exchange(const QByteArray &request, QByteArray *answer, bool flush)
{
    // NotSent covers an empty request, a failed connect and a failed write. NoAnswer means the
    // request went out but the single read returned nothing.
    if (request.isEmpty())
        return Exchange::NotSent;
    const MediaTimeouts t = timeouts();
    const Endpoint ep = mediaEndpoint();
    MediaConnection conn(&m_stop);
    if (!conn.open(ep.host, ep.port, t.connectShort))
        return Exchange::NotSent;
    // With flush false, the write gets 0 as its wait instead of answerShort.
    if (!conn.write(request, flush ? t.answerShort : 0))
        return Exchange::NotSent;
    *answer = conn.readOnce(t.answerShort);
    conn.close();
    logAnswer(*answer);
    return answer->isEmpty() ? Exchange::NoAnswer : Exchange::Answered;
}

void TcpSocketClient::getFileRoot()
{
    QByteArray answer;
    // The answer must arrive, end with the terminator and parse with Command "PostFileRoot". Any
    // failure emits mediaRootFailed and leaves m_mediaRoot as it was.
    if (!singleExchange(MediaRequests::getFileRoot(nextSeq()), &answer)
        || !answer.endsWith(MediaAnswer::terminator())) {
        emit mediaRootFailed();
        return;
    }
    answer.chop(MediaAnswer::terminator().size());
    const auto obj = MediaAnswer::parseObject(answer);
    if (!obj || obj->value(QLatin1String("Command")) != QLatin1String("PostFileRoot")) {
        emit mediaRootFailed();
        return;
    }
    QString root;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        const QJsonValue v = obj->value(QLatin1String("FileRoot"));
        // A FileRoot that is not a string keeps the previous root, and socketGetMediaPath still
        // emits that previous value.
        if (v.isString())
            m_mediaRoot = v.toString();
        root = m_mediaRoot;
    }
    qDebug().noquote() << "MediaRoot : " + root;
    emit socketGetMediaPath(root);
}

namespace {

// One GetFileList exchange; false when no complete answer arrived.
bool fetchListing(const QString &host, quint16 port, const QByteArray &request, const MediaTimeouts &t,
                  const std::atomic<bool> *stop, std::optional<QJsonObject> *answer)
{
    if (request.isEmpty())
        return false;
    MediaConnection conn(stop);
    // Listings use their own connect and answer time-outs, and they read a header bounded by
    // kListingCap, not a single read.
    if (!conn.open(host, port, t.connectList) || !conn.write(request, t.answerLong))
        return false;
    QByteArray header;
    QByteArray rest;
    if (!conn.readHeader(t.answerLong, MediaAnswer::kListingCap, &header, &rest))
        return false;
    *answer = MediaAnswer::parseObject(header);
    if (*answer) {
        qDebug().noquote() << "Command : " + MediaAnswer::text(**answer, "Command");
        qDebug().noquote() << "CSeq : " + MediaAnswer::text(**answer, "CSeq");
    }
    return true;
}

}  // namespace

void TcpSocketClient::getFileList(const QString &dirPath, int flag)
{
    const Endpoint ep = mediaEndpoint();
    std::optional<QJsonObject> answer;
    if (!fetchListing(ep.host, ep.port, MediaRequests::getFileList(dirPath, nextSeq()), timeouts(), &m_stop,
                      &answer)) {
        // With no answer at all, this path returns before the completion, so the completion is not
        // called.
        emit ftpError(1, MediaPaths::namePart(dirPath), -1);
        emit listFailed(flag, dirPath);
        return;
    }
    QList<OvMediaFile_t> entries;
    const bool hasList = answer && MediaListing::fromAnswer(*answer, &entries);
    if (!hasList) {
        // The list stays as it was; the operator learns why the directory
        // did not open (or the table did not change).
        const bool refused = answer && answer->contains(QLatin1String("Error"));
        // Without a usable list, an answer holding "Error" counts as refused and any other as
        // unreadable. Execution then goes on, so the completion still runs with the previous list.
        emit ftpRefused(1, MediaPaths::namePart(dirPath), -1,
                        refused ? mediafailure::Refused : mediafailure::Unreadable,
                        refused ? MediaAnswer::text(*answer, "Error") : QString());
        emit listFailed(flag, dirPath);
    }
    // The answer's tree is as large as the entries again: gone before they
    // are handed on.
    answer.reset();
    QList<OvMediaFile_t> result;
    ListCompletion completion;
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        QList<OvMediaFile_t> &target = flag == 1 ? m_taskMediaList : m_mediaList;
        // Only a usable answer replaces the list and its directory, and it replaces both together;
        // otherwise result is a copy of the previous list.
        if (hasList) {
            target = entries;
            (flag == 1 ? m_taskListDir : m_mediaListDir) = dirPath;
        }
        result = target;
        completion = flag == 1 ? m_onTaskList : m_onMediaList;
    }
    // Called outside the list lock: the completion takes its own locks.
    if (completion)
        completion(&result);
}

void TcpSocketClient::followSettingsOf(const TcpSocketClient &other)
{
    QString host;
    QString recordHost;
    QString root;
    quint16 port = 0;
    quint16 recordPort = 0;
    MediaTimeouts t;
    {
        // The other worker's lock is released before this one is taken, so the two are never held
        // together, and two workers copying from each other cannot deadlock.
        std::lock_guard<std::mutex> lock(other.m_settingsLock);
        host = other.m_host;
        port = other.m_port;
        recordHost = other.m_recordHost;
        recordPort = other.m_recordPort;
        root = other.m_mediaRoot;
        t = other.m_timeouts;
    }
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_host = host;
    m_port = port;
    m_recordHost = recordHost;
    m_recordPort = recordPort;
    // An empty root on the other worker keeps this worker's own root, so a root already fetched
    // here is not lost.
    if (!root.isEmpty())
        m_mediaRoot = root;
    m_timeouts = t;
}

int TcpSocketClient::checkSubDirs(const QString &dirPath)
{
    const Endpoint ep = mediaEndpoint();
    std::optional<QJsonObject> answer;
    if (!fetchListing(ep.host, ep.port, MediaRequests::getFileList(dirPath, nextSeq()), timeouts(), &m_stop,
                      &answer))
        return -1;
    // A listing that cannot be read says nothing about sub-directories: the
    // delete is refused rather than taken on trust.
    QList<OvMediaFile_t> entries;
    // Returns -1 when the listing fails or cannot be read. It returns 1 when any entry is a
    // directory, and 0 otherwise, including for an empty directory. The stored lists are not
    // touched.
    if (!answer || !MediaListing::fromAnswer(*answer, &entries))
        return -1;
    for (const OvMediaFile_t &e : entries) {
        if (e.isDir)
            return 1;
    }
    return 0;
}
