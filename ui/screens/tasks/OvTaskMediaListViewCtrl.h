#pragma once

#include "media/OvMediaFile.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class OvFtpClientMgr;
class QTableWidget;
class QTableWidgetItem;

// The media list of the task dialogs: browses the server's media store
// through the file channel's task listing and gives the full server paths
// of the chosen files. Nothing here waits: a listing is asked for and the
// table shows "正在读取媒体列表…" until the answer fills it, or says in the
// same place that the directory could not be read (a double click there
// asks again). Column 0 the name (the directory flag as item data, an
// icon), column 1 a file's size in MB (the byte count as item data).
class OvTaskMediaListViewCtrl : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Reading, Shown, Failed };

    OvTaskMediaListViewCtrl(QTableWidget *table, OvFtpClientMgr *media, QObject *parent = nullptr);
    ~OvTaskMediaListViewCtrl() override;

    // Lists the media root. While the file channel does not know the root
    // yet, asks for it first and lists when it arrives.
    int showRoot();
    // Asks for a directory given as a full server path; -1 without a channel.
    virtual int list(const QString &dirPath);
    // Fills the table (rows below the root start with "..").
    void showMediaTable(const QList<OvMediaFile_t> &files);

    State state() const { return m_state; }
    QString rootText() const { return m_root; }
    QString relPath() const { return m_relPath; }
    // The directory as the operator knows it: "/" for the store's root, else
    // the path below it ("/背景音乐"); never the server's own directory.
    QString shownPath() const;
    // The full server path of the file in `row`; empty for a directory, ".."
    // or the reading / failure line.
    QString filePath(int row) const;
    bool isDirRow(int row) const;
    // The line that stands for the list while it is read or failed.
    bool isStatusRow(int row) const;

public slots:
    // Enters the directory of the row (".." goes up; the failure line asks
    // again). The owner connects it, with whatever else a double click does,
    // in one slot: entering a directory rebuilds the table and frees the
    // clicked item.
    void mediaTableDClicked(QTableWidgetItem *item);
    void upDir();

signals:
    void updateMediaPath(QString path);

private:
    void onListed(const QString &dirPath, const QList<OvMediaFile_t> &files);
    void onListFailed(const QString &dirPath);
    void onRoot(const QString &root);
    void showStatus(State state, const QString &text);
    QString failureText() const;
    void addRow(const OvMediaFile_t &file, int row);
    QTableWidgetItem *nameItem(const QString &name, bool isDir) const;
    QString currentDir() const;

    QTableWidget *m_table;
    OvFtpClientMgr *m_media;
    QIcon m_folderIcon;
    QIcon m_fileIcon;
    State m_state = State::Idle;
    QString m_root = QStringLiteral(".");
    QString m_relPath;
    // The relative path whose listing was asked for last; an answer for any
    // other directory (an older request) is not shown.
    QString m_pendingRel;
    QString m_pendingDir;
    bool m_waitingRoot = false;
    QList<OvMediaFile_t> m_files;  // the rows' entries (after a ".." row when there is one)
};
