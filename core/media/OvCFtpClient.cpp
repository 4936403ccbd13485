/*
 * Requests become FtpWorkItems on the transfer worker, except task listings and root queries,
 * which go to a second worker made on first use. A listing comes back through a completion that
 * calls listFinished; it rewrites the matching copy under the shared listMutex, then signals by
 * pointer to the linked views and by value to other receivers.
 */
#include "media/OvCFtpClient.h"

#include "media/FtpWorkItem.h"
#include "media/MediaPaths.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"

#include <QMetaMethod>
#include <QMetaObject>

OvCFtpClient::OvCFtpClient(TcpSocketClient *worker, QObject *parent) : QObject(parent), m_worker(worker)
{
    if (!m_worker)
        return;
    // A listing queued behind an upload completes through the media list
    // even before a screen has asked for one itself.
    m_worker->setMediaListCompletion(
        [this, worker](QList<OvMediaFile_t> *l) { listFinished(l, false, worker->listedDir(0)); });
}

OvCFtpClient::~OvCFtpClient()
{
    // Removes the callbacks that capture this before the members go, so a listing ending during
    // teardown does not reach a half-destroyed object; the lister is reset here, in the body, for
    // the same reason.
    if (m_worker)
        m_worker->setMediaListCompletion(nullptr);
    if (m_taskLister) {
        m_taskLister->client()->setTaskListCompletion(nullptr);
        m_taskLister.reset();
    }
}

TcpSocketClient *OvCFtpClient::taskLister()
{
    if (!m_worker)
        return nullptr;
    if (!m_taskLister) {
        m_taskLister = std::make_unique<TcpSocketClientThread>();
        TcpSocketClient *lister = m_taskLister->client();
        lister->setTaskListCompletion(
            [this, lister](QList<OvMediaFile_t> *l) { listFinished(l, true, lister->listedDir(1)); });
        // The lister's signals come from its thread; these run here.
        connect(lister, &TcpSocketClient::listFailed, this, [this](int flag, const QString &dir) {
            // Only task listings (flag 1) are reported; failures with another flag are dropped
            // here.
            if (flag == 1)
                emit taskMediaListFailed(dir);
        });
        connect(lister, &TcpSocketClient::socketGetMediaPath, this, &OvCFtpClient::taskMediaRootKnown);
        connect(lister, &TcpSocketClient::mediaRootFailed, this, &OvCFtpClient::taskMediaRootFailed);
    }
    // Applied on every call, not only at creation, so later changes of the transfer worker's
    // settings reach the lister before each request.
    m_taskLister->client()->followSettingsOf(*m_worker);
    return m_taskLister->client();
}

QString OvCFtpClient::knownMediaRoot() const
{
    QString root = m_worker ? m_worker->mediaRoot() : QString();
    if (root.isEmpty() && m_taskLister)
        root = m_taskLister->client()->mediaRoot();
    return root;
}

int OvCFtpClient::askTaskMediaRoot()
{
    TcpSocketClient *lister = taskLister();
    if (!lister)
        return -1;
    FtpWorkItem item;
    item.kind = FtpWorkItem::GetFileRoot;
    lister->enqueue(item);
    return 0;
}

std::mutex &OvCFtpClient::listMutex()
{
    // A function-local static: one mutex for every instance, constructed once on first use, even
    // if several threads ask at once.
    static std::mutex mutex;
    return mutex;
}

int OvCFtpClient::queue(int kind, int flag, const QString &path1, const QString &path2, int id,
                        qint64 listedSize)
{
    if (!m_worker)
        return -1;
    // Callers put the source in path1 for transfers and renames, the server path in path2 for
    // edits, and flag 1 for directories.
    FtpWorkItem item;
    item.listedSize = listedSize;
    item.id = id;
    item.kind = kind;
    item.flag = flag;
    item.path1 = path1;
    item.path2 = path2;
    m_worker->enqueue(item);
    return 0;
}

int OvCFtpClient::deleteDir(const QString &serverPath)
{
    return queue(FtpWorkItem::Delete, 1, QString(), serverPath);
}

int OvCFtpClient::deleteFile(const QString &serverPath)
{
    return queue(FtpWorkItem::Delete, 0, QString(), serverPath);
}

int OvCFtpClient::download(const QString &serverPath, const QString &localPath, int id)
{
    return queue(FtpWorkItem::GetFile, 0, serverPath, localPath, id);
}

int OvCFtpClient::downloadListed(const QString &serverPath, const QString &localPath, int id,
                                 qint64 listedSize)
{
    return queue(FtpWorkItem::GetFile, 0, serverPath, localPath, id, listedSize);
}

int OvCFtpClient::makeDir(const QString &serverPath)
{
    return queue(FtpWorkItem::CreatDir, 0, QString(), serverPath);
}

int OvCFtpClient::rename(const QString &oldPath, const QString &newPath, bool isDir)
{
    return queue(FtpWorkItem::Rename, isDir ? 1 : 0, oldPath, newPath);
}

int OvCFtpClient::upload(const QString &localPath, const QString &serverPath, int id)
{
    // After the upload is queued, a listing follows only when a "/" comes after the first
    // character: "/m/a.mp4" lists "/m", "/a.mp4" lists nothing; the listing's result is not
    // checked.
    if (queue(FtpWorkItem::PostFile, 0, localPath, serverPath, id) != 0)
        return -1;
    // Listed right behind the upload, so the table shows the new file once
    // it has gone through.
    if (serverPath.indexOf(QLatin1Char('/'), 1) >= 0)
        queue(FtpWorkItem::GetFileList, 0, QString(), MediaPaths::dirPart(serverPath));
    return 0;
}

int OvCFtpClient::listMedia(const QString &dirPath)
{
    if (!m_worker)
        return -1;
    {
        // Cleared before the request is queued, so while it runs a view finds an empty copy and no
        // directory rather than the previous directory's entries.
        std::lock_guard<std::mutex> lock(listMutex());
        m_mediaCopy.clear();
        m_mediaCopyDir.clear();
    }
    TcpSocketClient *worker = m_worker;
    m_worker->setMediaListCompletion(
        [this, worker](QList<OvMediaFile_t> *l) { listFinished(l, false, worker->listedDir(0)); });
    return queue(FtpWorkItem::GetFileList, 0, QString(), dirPath);
}

int OvCFtpClient::listTaskMedia(const QString &dirPath)
{
    TcpSocketClient *lister = taskLister();
    if (!lister)
        return -1;
    {
        std::lock_guard<std::mutex> lock(listMutex());
        m_taskCopy.clear();
        m_taskCopyDir.clear();
    }
    FtpWorkItem item;
    item.kind = FtpWorkItem::GetFileList;
    // Flag 1 marks a task listing; it goes to the lister, never to the transfer worker's queue.
    item.flag = 1;
    item.path2 = dirPath;
    lister->enqueue(item);
    return 0;
}

void OvCFtpClient::listFinished(QList<OvMediaFile_t> *list, bool task, const QString &dir)
{
    QList<OvMediaFile_t> *copy = task ? &m_taskCopy : &m_mediaCopy;
    {
        // The worker's list is copied, so the pointer the views receive refers to a member that
        // changes only under this lock.
        std::lock_guard<std::mutex> lock(listMutex());
        *copy = *list;
        (task ? m_taskCopyDir : m_mediaCopyDir) = dir;
    }
    // Signals go out after the lock is released; a view reading the copy takes the same lock and
    // may find a newer listing there.
    if (task)
        emit listedForTaskView(copy);
    else
        emit listedForMediaView(copy);
    if (task) {
        emit taskMediaListReady(*list);
        emit taskMediaListed(dir, *list);
    } else
        emit mediaListReady(*list);
}

int OvCFtpClient::connectServer(const QString &, int)
{
    return -1;
}
int OvCFtpClient::login(const QString &, const QString &)
{
    return -1;
}
int OvCFtpClient::listLocal(const QString &)
{
    return -1;
}
int OvCFtpClient::pause(int)
{
    return -1;
}
int OvCFtpClient::cancel(int id)
{
    return m_worker ? m_worker->cancel(id) : -1;
}

void OvCFtpClient::linkView(QObject *view, const char *signal, QMetaObject::Connection &link)
{
    // The previous link is dropped first, so each signal reaches at most one view; a null view
    // just leaves it unlinked.
    disconnect(link);
    link = QMetaObject::Connection();
    if (!view)
        return;
    // The view's method may be a signal or a slot of that name.
    const QMetaObject *target = view->metaObject();
    const int method =
        target->indexOfMethod(QMetaObject::normalizedSignature("getDirListFinished(QList<OvMediaFile_t>*)"));
    const int source = metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal));
    // When the view has no such method, or the signal name does not match, the link stays empty.
    if (method < 0 || source < 0)
        return;
    link = connect(this, metaObject()->method(source), view, target->method(method), Qt::QueuedConnection);
}

void OvCFtpClient::setMediaView(QObject *view)
{
    linkView(view, "listedForMediaView(QList<OvMediaFile_t>*)", m_mediaViewLink);
}

void OvCFtpClient::setTransferView(QObject *view)
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    // A QPointer: it reads back as null once the view is destroyed.
    m_transferView = view;
}

QObject *OvCFtpClient::transferView()
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    return m_transferView.data();
}

void OvCFtpClient::setTaskMediaView(QObject *view)
{
    linkView(view, "listedForTaskView(QList<OvMediaFile_t>*)", m_taskViewLink);
}
