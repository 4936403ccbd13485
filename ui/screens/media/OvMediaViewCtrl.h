#pragma once

#include "framework/OvAdvancedCtr.h"
#include "media/OvMediaFile.h"

#include <QList>
#include <QObject>
#include <QString>

class MediaTableModel;
class OvFtpClientMgr;
class QTableView;

// Fills the media table (a view over MediaTableModel) from listings of the server's media store and
// keeps where the operator is: the media root and relPath, the current
// directory below it ("" at the root, "/a/b" further down). A move to
// another directory takes effect when that directory's listing arrives, so
// the path field, relPath and the table always show the same directory; a
// listing that fails leaves the operator where they were.
class OvMediaViewCtrl : public QObject, public OvAdvancedCtr
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, DateColumn, TypeColumn, SizeColumn, ColumnCount };

    OvMediaViewCtrl(QTableView *table, OvFtpClientMgr &files, QObject *parent = nullptr);

    MediaTableModel *model() const { return m_model; }

    QString rootText() const { return m_rootText; }
    QString relPath() const { return m_relPath; }
    // The text of the path field: relPath, or "/" at the root.
    QString shownPath() const;
    // Full server paths of the current directory and of an entry in it.
    QString currentDir() const;
    QString fullPath(const QString &name) const;
    // True while a move waits for its listing.
    bool moving() const { return m_moving; }

    bool isDirAt(int row) const;
    QString nameAt(int row) const;
    qint64 sizeAt(int row) const;

    // Queues a listing of a directory (full server path).
    virtual int list(const QString &dirPath);
    // The double-click action on the current row.
    virtual void enterSelected();
    // Moves one level up (at the root: lists the root again).
    void goUp();
    // Back to the media root (the media button).
    void goRoot();
    // Lists the current directory again.
    void refresh();

signals:
    void getDirListFinished(QList<OvMediaFile_t> *list);
    void updateMediaPath(QString path);

public slots:
    void mediaTableDClicked();
    void mediaTableClicked();
    void showMediaTable(QList<OvMediaFile_t> *fileList);
    void slot_updateCurrentPathList();
    void slot_setMediaRoot(QString root);
    void slot_ftpError(int code, QString path, int status);
    void slot_ftpRefused(int code, QString path, int status, int kind, QString detail);

private:
    void moveTo(const QString &rel);
    QString dirOf(const QString &rel) const;
    void fill(const QList<OvMediaFile_t> &entries);

    QTableView *m_table;
    MediaTableModel *m_model;
    OvFtpClientMgr &m_files;
    QString m_rootText = QStringLiteral(".");
    QString m_relPath;
    QString m_pendingRel;
    bool m_moving = false;
};
