// Brings a server file into the session's play cache through the media file
// channel, reporting its progress; a file already there is ready at once.
// Lives on the GUI thread; the worker's reports arrive queued.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class OvFtpClientMgr;
class PlayCache;

class CachedFetch : public QObject
{
    Q_OBJECT
public:
    enum class Start { Cached, Started, Running, Refused };

    CachedFetch(OvFtpClientMgr &files, PlayCache &cache, QObject *parent = nullptr);

    // Cached: ready() was emitted before the return. Started: the download
    // was queued. Running: it is already on its way. Refused: the name or
    // the channel refused it (failed() was not emitted).
    Start fetch(const QString &serverPath);
    // Gives up the transfer of serverPath, if one runs.
    void cancel(const QString &serverPath);

signals:
    void progress(QString serverPath, int percent);
    void ready(QString serverPath, QString localPath);
    void failed(QString serverPath);

private:
    struct Transfer
    {
        QString serverPath;
        qint64 length = -1;
    };
    void onProgress(int id, int received, int status);
    void onLength(int id, qint64 length);

    OvFtpClientMgr &m_files;
    PlayCache &m_cache;
    QHash<int, Transfer> m_running;
    int m_nextId;
};
