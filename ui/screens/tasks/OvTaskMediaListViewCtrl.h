#pragma once

#include "media/OvMediaFile.h"

#include <QList>
#include <QObject>
#include <QString>

class OvFtpClientMgr;
class QTableWidget;
class QTableWidgetItem;

// The media list of the task dialogs: browses the server's media store
// through the file channel's task listing (synchronous: the rows are there
// when list() returns) and gives the full server paths of the chosen files.
// Column 0 the name (the directory flag as item data, an icon), column 1 a
// file's size in MB (the byte count as item data).
class OvTaskMediaListViewCtrl : public QObject
{
    Q_OBJECT
public:
    OvTaskMediaListViewCtrl(QTableWidget *table, OvFtpClientMgr *media, QObject *parent = nullptr);
    ~OvTaskMediaListViewCtrl() override;

    // Lists the media root. While the file channel does not know the root
    // yet, asks for it once and lists when it arrives.
    int showRoot();
    // Lists a directory given as a full server path; -1 without a channel.
    virtual int list(const QString &dirPath);
    // Fills the table (rows below the root start with "..").
    void showMediaTable(const QList<OvMediaFile_t> &files);

    QString rootText() const { return m_root; }
    QString relPath() const { return m_relPath; }
    // The full server path of the file in `row`; empty for a directory or "..".
    QString filePath(int row) const;
    bool isDirRow(int row) const;

public slots:
    // Enters the directory of the row (".." goes up). The owner connects it,
    // with whatever else a double click does, in one slot: entering a
    // directory rebuilds the table and frees the clicked item.
    void mediaTableDClicked(QTableWidgetItem *item);
    void upDir();

signals:
    void updateMediaPath(QString path);

private:
    void addRow(const OvMediaFile_t &file, int row);
    QString currentDir() const;

    QTableWidget *m_table;
    OvFtpClientMgr *m_media;
    QString m_root = QStringLiteral(".");
    QString m_relPath;
    bool m_askedRoot = false;
    QList<OvMediaFile_t> m_files;  // the rows' entries (after a ".." row when there is one)
};
