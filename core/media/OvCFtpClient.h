// The file client of the media channel: forwards requests to the worker,
// keeps copies of the latest listings and tells the registered views.
#pragma once

#include "media/OvFtpClient.h"
#include "media/OvMediaFile.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <mutex>

class TcpSocketClient;
class TcpSocketClientThread;

class OvCFtpClient : public QObject, public OvFtpClient
{
    Q_OBJECT
public:
    explicit OvCFtpClient(TcpSocketClient *worker, QObject *parent = nullptr);
    ~OvCFtpClient() override;

    int deleteDir(const QString &serverPath) override;
    int deleteFile(const QString &serverPath) override;
    int download(const QString &serverPath, const QString &localPath, int id) override;
    // A download of an entry the listing gave a size for: the worker tells
    // (transferSizeDiffers) when the server's FileLen is another.
    int downloadListed(const QString &serverPath, const QString &localPath, int id, qint64 listedSize);
    int makeDir(const QString &serverPath) override;
    int rename(const QString &oldPath, const QString &newPath, bool isDir) override;
    int upload(const QString &localPath, const QString &serverPath, int id) override;
    int listMedia(const QString &dirPath) override;
    int listTaskMedia(const QString &dirPath) override;

    int connectServer(const QString &host, int port) override;
    int login(const QString &user, const QString &password) override;
    int listLocal(const QString &path) override;
    int pause(int id) override;
    int cancel(int id) override;

    void setMediaView(QObject *view) override;
    void setTransferView(QObject *view) override;
    void setTaskMediaView(QObject *view) override;
    // The transfer table, while one exists (GUI thread): other pages show
    // their downloads there too.
    QObject *transferView();

    TcpSocketClient *worker() const { return m_worker; }

    // The task dialogs' listings run on a worker of their own (created on
    // first use, with the transfer worker's settings), so a dialog never
    // waits behind an upload and the GUI thread never waits at all: every
    // answer arrives as a signal.
    // The media root as far as known (empty: ask for it with askTaskMediaRoot).
    QString knownMediaRoot() const;
    // Asks the file service for its root: taskMediaRootKnown or
    // taskMediaRootFailed follows. -1 without a worker.
    int askTaskMediaRoot();

    // The views hold this while they read the copies behind the pointers
    // that getDirListFinished hands them; the copies are rewritten under it.
    static std::mutex &listMutex();
    QList<OvMediaFile_t> *mediaListCopy() { return &m_mediaCopy; }
    QList<OvMediaFile_t> *taskMediaListCopy() { return &m_taskCopy; }
    // The directory the media copy lists (read under listMutex): a view
    // shows a listing only as the directory it is of.
    QString mediaListDir() const { return m_mediaCopyDir; }
    QString taskMediaListDir() const { return m_taskCopyDir; }

signals:
    // The same results by value, for receivers that prefer not to lock.
    void mediaListReady(QList<OvMediaFile_t> list);
    void taskMediaListReady(QList<OvMediaFile_t> list);
    // A task listing's outcome, with the full server path of its directory.
    void taskMediaListed(QString dirPath, QList<OvMediaFile_t> list);
    void taskMediaListFailed(QString dirPath);
    void taskMediaRootKnown(QString root);
    void taskMediaRootFailed();
    // To the media and task views' "getDirListFinished", queued: emitted on
    // the worker's thread, they reach a view only while it exists (a raw
    // pointer to it, read there, could outlive it).
    void listedForMediaView(QList<OvMediaFile_t> *list);
    void listedForTaskView(QList<OvMediaFile_t> *list);

private:
    // Links `signal` to the view's "getDirListFinished" in place of `link`.
    void linkView(QObject *view, const char *signal, QMetaObject::Connection &link);

    int queue(int kind, int flag, const QString &path1, const QString &path2, int id = 0,
              qint64 listedSize = -1);
    void listFinished(QList<OvMediaFile_t> *list, bool task, const QString &dir);
    TcpSocketClient *taskLister();

    TcpSocketClient *m_worker;
    QList<OvMediaFile_t> m_mediaCopy;
    QList<OvMediaFile_t> m_taskCopy;
    QString m_mediaCopyDir;
    QString m_taskCopyDir;
    // The transfer view is set on the GUI thread and read on the worker's
    // thread; this lock guards that pointer only.
    std::mutex m_viewLock;
    QMetaObject::Connection m_mediaViewLink;
    QPointer<QObject> m_transferView;
    QMetaObject::Connection m_taskViewLink;
    // Last member: stopped before anything its completion reaches is gone.
    std::unique_ptr<TcpSocketClientThread> m_taskLister;
};
