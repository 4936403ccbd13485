// The file-transfer worker of the media channel. It takes queued work items
// one at a time, first in first out, and runs each file command on its own
// short connection; outcomes leave as signals (queued to the GUI thread,
// since the worker lives on its own thread, see TcpSocketClientThread).
#pragma once

#include "media/FtpWorkItem.h"
#include "media/MediaTimeouts.h"
#include "media/OvMediaFile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class TcpSocketClient : public QObject
{
    Q_OBJECT
public:
    using ListCompletion = std::function<void(QList<OvMediaFile_t> *)>;

    static constexpr quint16 kDefaultPort = 8906;

    explicit TcpSocketClient(QObject *parent = nullptr);
    ~TcpSocketClient() override;

    // The process-wide worker, created (and its thread started) on first use.
    static TcpSocketClient *instance();
    // The process-wide worker if something has created it, else nullptr
    // (the status line asks without starting a thread).
    static TcpSocketClient *existingInstance();

    void setTimeouts(const MediaTimeouts &timeouts);
    void setServer(const QString &host, quint16 port);
    // A zero port keeps the default recording port.
    void setRecordServer(const QString &host, quint16 port);
    QString mediaRoot() const;

    // Queue functions; callable from any thread.
    void enqueue(const FtpWorkItem &item);
    int pendingCount() const;
    // Items being run now (0 or 1: one at a time); any thread.
    int runningCount() const { return m_running.load(); }

    void setMediaListCompletion(ListCompletion completion);
    void setTaskListCompletion(ListCompletion completion);

    // Asks the worker to end: the running command gives up at its next
    // wait or body piece (an interrupted download leaves no partial file)
    // and no further queued item is started. Callable from any thread.
    void requestStop();
    bool stopRequested() const { return m_stop.load(); }

    // Cancels the download or upload with this transfer id: a queued one is
    // dropped, a running one gives up at its next wait or piece (a download
    // leaves no partial file, an upload is never committed by the server).
    // Returns 0 when it was queued or running, 1 when it was neither.
    int cancel(int id);

    // Takes the endpoints, time-outs and media root of another worker: the
    // task dialogs list on a worker of their own that follows the settings
    // of the transfer worker. Any thread.
    void followSettingsOf(const TcpSocketClient &other);

    QList<OvMediaFile_t> mediaList() const;
    QList<OvMediaFile_t> taskMediaList() const;
    // The directory whose entries that list (flag 0: media, 1: task) holds:
    // set with the list, so an answer without "FileList", which leaves the
    // list as it was, leaves this as it was too. Read it in the completion.
    QString listedDir(int flag) const;

signals:
    void socketConnected(bool flag);
    void socketUpdateMedia();
    void socketUploadFinished();
    void getPathListFinish(QList<OvMediaFile_t> *list);
    // Bytes moved so far, in 64 bits: a download may pass 2 GiB.
    void updateProgressIndicator(int id, qint64 size, int status);
    void updateRecordDownloadMsgTip(QString filename, int percent, int status);
    // The length the transfer will move, once known: the FileLen the server
    // announced for a download (it may differ from the listed size), the
    // local file's size for an upload.
    void transferLength(int id, qint64 length);
    void socketGetMediaPath(QString path);
    void ftpError(int code, QString path, int status);
    // A command answered but not done (an "Error" answer, or one that does
    // not parse), or never sent: code, path and status as ftpError, kind a
    // mediafailure::Kind, detail the server's text. An edit that went out
    // and got no answer stays an ftpError: its outcome is not known.
    void ftpRefused(int code, QString path, int status, int kind, QString detail);
    // A download or upload failed for a reason the progress signal cannot
    // carry; raised before its updateProgressIndicator(id, .., -1).
    void transferFailed(int id, int kind, QString detail);
    // A download whose FileLen differs from the size the listing gave:
    // complete with FileLen bytes (raised before the last progress signal).
    void transferSizeDiffers(int id, QString name, qint64 listed, qint64 announced);
    // A listing (flag 0 media, 1 task) of the directory got no usable answer:
    // none in time, or one without "FileList". Raised beside ftpError, so a
    // view that asked for this directory can say so where it shows it.
    void listFailed(int flag, QString dirPath);
    // GetFileRoot got no usable answer.
    void mediaRootFailed();
    void startUploadFile();
    void startGetFileList();
    void startDoFtpWork();

public slots:
    void slot_getPathListFinish();

private:
    struct Endpoint
    {
        QString host;
        quint16 port = 0;
    };

    Q_INVOKABLE void drainQueue();
    void run(const FtpWorkItem &item);

    int nextSeq() { return m_fileSeq.fetch_add(1); }
    Endpoint mediaEndpoint() const;
    Endpoint downloadEndpoint(const QString &serverPath) const;
    MediaTimeouts timeouts() const;
    void logAnswer(const QByteArray &answer) const;

    void getFileRoot();
    void getFileList(const QString &dirPath, int flag);
    int checkSubDirs(const QString &dirPath);
    void getFile(const FtpWorkItem &item);
    void postFile(const FtpWorkItem &item);
    void deleteEntry(const FtpWorkItem &item);
    void createDir(const FtpWorkItem &item);
    void renameEntry(const FtpWorkItem &item);
    enum class Exchange { NotSent, NoAnswer, Answered };
    // Sends a request and takes a single read; false when nothing arrived.
    bool singleExchange(const QByteArray &request, QByteArray *answer, bool flush = true);
    Exchange exchange(const QByteArray &request, QByteArray *answer, bool flush = true);
    // After an edit's exchange: true when it was done; otherwise reports it
    // (ftpError for no answer, ftpRefused for the rest) and returns false.
    bool editDone(Exchange ex, const QByteArray &answer, int code, const QString &name, int status);

    std::atomic<int> m_fileSeq{1};
    std::atomic<bool> m_stop{false};
    // Set to end the running command: by a stop, or by cancelling the
    // transfer that runs. Reset for every item under the queue lock, so a
    // late cancel never reaches the item after it.
    std::atomic<bool> m_abort{false};

    mutable std::mutex m_settingsLock;  // endpoints, media root, time-outs
    QString m_host;
    quint16 m_port = kDefaultPort;
    QString m_recordHost;
    quint16 m_recordPort = kDefaultPort;
    QString m_mediaRoot;
    MediaTimeouts m_timeouts;

    mutable std::mutex m_listLock;  // the two lists and their completions
    QList<OvMediaFile_t> m_mediaList;
    QList<OvMediaFile_t> m_taskMediaList;
    QString m_mediaListDir;
    QString m_taskListDir;
    ListCompletion m_onMediaList;
    ListCompletion m_onTaskList;

    mutable std::mutex m_queueLock;
    std::deque<FtpWorkItem> m_queue;
    int m_runningId = 0;  // transfer id of the running item, under m_queueLock
    std::atomic<int> m_running{0};
};
