/*
 * Keeps the media table in step with listings of the server's media store. A move stores the
 * wanted relative path as pending and queues a listing. showMediaTable copies the listing the
 * client holds under the shared list mutex, maps its directory below the root, and only then
 * commits relPath, fills the model and emits updateMediaPath; a listing of the shown directory
 * just refills it. Until a root is known (rootText is "."), moves and refreshes do nothing;
 * slot_setMediaRoot or goRoot sets the root and lists it. Worker errors and refusals can cancel a
 * pending move and open a dialog.
 */
#include "screens/media/OvMediaViewCtrl.h"

#include "framework/BaseMessageDialog.h"
#include "framework/TextUtils.h"
#include "media/MediaPaths.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "screens/media/MediaNames.h"
#include "screens/media/MediaTableModel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <mutex>
#include <utility>

namespace {
const QString kUp = QStringLiteral("..");

// The parent of a relative path: "/a/b" gives "/a"; "/a" (slash at 0) and "" (no slash) both give
// "", the root.
QString parentOf(const QString &rel)
{
    const int slash = rel.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : rel.left(slash);
}
}  // namespace

OvMediaViewCtrl::OvMediaViewCtrl(QTableView *table, OvFtpClientMgr &files, QObject *parent)
    : QObject(parent),
      OvAdvancedCtr(),
      m_table(table),
      m_model(new MediaTableModel({{QStringLiteral("名称"), QStringLiteral("修改日期"),
                                    QStringLiteral("类型"), QStringLiteral("文件大小")},
                                   tr("Folder"),
                                   tr("Media File")},
                                  table)),
      m_files(files)
{
    setObjectName(QStringLiteral("OvMediaViewCtrl"));
    m_table->setModel(m_model);
    // The operator sizes the date, type and size columns (the widths are
    // remembered with the table's layout); the name takes what is left.
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);
    // Wide enough at first for the caption and the longest text the column
    // shows, so the name keeps most of the row.
    const QFontMetrics metrics(m_table->font());
    // Each column's sample texts; its width is the widest of the caption and these texts, plus
    // three average characters of padding.
    const std::pair<int, QStringList> samples[] = {
        {DateColumn, {QStringLiteral("0000-00-00 00:00:00")}},
        {TypeColumn, {tr("Media File"), tr("Folder")}},
        {SizeColumn, {QStringLiteral("0000.00MB")}},
    };
    for (const auto &sample : samples) {
        int text = metrics.horizontalAdvance(m_model->headerData(sample.first, Qt::Horizontal).toString());
        for (const QString &s : sample.second)
            text = qMax(text, metrics.horizontalAdvance(s));
        header->resizeSection(sample.first, text + 3 * metrics.averageCharWidth());
    }
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_table, &QTableView::clicked, this, &OvMediaViewCtrl::mediaTableClicked);
    connect(m_table, &QTableView::doubleClicked, this, &OvMediaViewCtrl::mediaTableDClicked);
    connect(this, QOverload<QList<OvMediaFile_t> *>::of(&OvMediaViewCtrl::getDirListFinished), this,
            &OvMediaViewCtrl::showMediaTable);
    // The worker's signals are wired only if a client and worker exist now; without them no root,
    // update, error or refusal reaches this controller.
    if (OvCFtpClient *client = m_files.client()) {
        if (TcpSocketClient *worker = client->worker()) {
            connect(worker, &TcpSocketClient::socketUpdateMedia, this,
                    &OvMediaViewCtrl::slot_updateCurrentPathList);
            connect(worker, &TcpSocketClient::socketGetMediaPath, this, &OvMediaViewCtrl::slot_setMediaRoot);
            connect(worker, &TcpSocketClient::ftpError, this, &OvMediaViewCtrl::slot_ftpError);
            connect(worker, &TcpSocketClient::ftpRefused, this, &OvMediaViewCtrl::slot_ftpRefused);
        }
    }
}

QString OvMediaViewCtrl::shownPath() const
{
    return m_relPath.isEmpty() ? QStringLiteral("/") : m_relPath;
}

QString OvMediaViewCtrl::dirOf(const QString &rel) const
{
    return MediaPaths::normalise(m_rootText + rel);
}

QString OvMediaViewCtrl::currentDir() const
{
    return dirOf(m_relPath);
}

QString OvMediaViewCtrl::fullPath(const QString &name) const
{
    // Root "/media", relPath "/a", name "x.mp3" gives normalise("/media/a/x.mp3").
    return MediaPaths::normalise(m_rootText + m_relPath + QLatin1Char('/') + name);
}

bool OvMediaViewCtrl::isDirAt(int row) const
{
    return m_model->isDirAt(row);
}

QString OvMediaViewCtrl::nameAt(int row) const
{
    return m_model->nameAt(row);
}

qint64 OvMediaViewCtrl::sizeAt(int row) const
{
    return m_model->sizeAt(row);
}

int OvMediaViewCtrl::list(const QString &dirPath)
{
    return m_files.listMedia(dirPath);
}

void OvMediaViewCtrl::moveTo(const QString &rel)
{
    if (m_rootText == QLatin1String("."))
        return;  // nothing to list before the server has named its root
    m_pendingRel = rel;
    m_moving = true;
    list(dirOf(m_pendingRel));
}

void OvMediaViewCtrl::refresh()
{
    if (m_rootText != QLatin1String("."))
        list(currentDir());
}

void OvMediaViewCtrl::enterSelected()
{
    const int row = m_table->currentIndex().row();
    if (row < 0 || !isDirAt(row))
        return;
    const QString name = nameAt(row);
    // ".." goes to the parent; any other directory is appended, so relPath "/a" and name "b" give
    // "/a/b".
    moveTo(name == kUp ? parentOf(m_relPath) : m_relPath + QLatin1Char('/') + name);
}

void OvMediaViewCtrl::goUp()
{
    // At the root parentOf gives "", so the root is listed again.
    moveTo(parentOf(m_relPath));
}

void OvMediaViewCtrl::goRoot()
{
    // The root may have arrived before the signal was connected; the worker's stored value is used
    // then, and an empty one leaves rootText at ".".
    if (m_rootText == QLatin1String(".") && m_files.client() && m_files.client()->worker()) {
        const QString root = m_files.client()->worker()->mediaRoot();
        if (!root.isEmpty())
            m_rootText = MediaPaths::normalise(root);
    }
    moveTo(QString());
}

void OvMediaViewCtrl::mediaTableDClicked()
{
    enterSelected();
}

void OvMediaViewCtrl::mediaTableClicked()
{
    // A click only selects; opening is the double-click's.
}

void OvMediaViewCtrl::slot_setMediaRoot(QString root)
{
    // A null root is ignored; any other resets relPath and lists the new root.
    if (root.isNull())
        return;
    m_rootText = MediaPaths::normalise(root);
    m_relPath.clear();
    moveTo(QString());
}

void OvMediaViewCtrl::slot_updateCurrentPathList()
{
    refresh();
}

void OvMediaViewCtrl::showMediaTable(QList<OvMediaFile_t> *fileList)
{
    QList<OvMediaFile_t> entries;
    QString dir;
    {
        // The listing and its directory are copied under the lock, so the client can replace them
        // once it is released.
        std::lock_guard<std::mutex> lock(OvCFtpClient::listMutex());
        if (OvCFtpClient *client = m_files.client())
            dir = client->mediaListDir();
        if (fileList)
            entries = *fileList;
    }
    if (dir.isEmpty() || m_rootText == QLatin1String("."))
        return;
    bool below = false;
    // Only listings at or below the root count; a rest of "a/b" becomes the relative path "/a/b",
    // an empty rest the root "".
    const QString rest = MediaPaths::belowRoot(MediaPaths::normalise(dir), m_rootText, &below);
    if (!below)
        return;
    const QString rel = rest.isEmpty() ? QString() : QLatin1Char('/') + rest;
    // The listing that answers the pending move completes it; a listing of the shown directory
    // refills it; any other, such as one from an earlier move, is dropped.
    if (m_moving && rel == m_pendingRel) {
        m_relPath = rel;
        m_moving = false;
        fill(entries);
        emit updateMediaPath(shownPath());
    } else if (rel == m_relPath) {
        fill(entries);  // the shown directory listed again
    }
}

void OvMediaViewCtrl::fill(const QList<OvMediaFile_t> &entries)
{
    // Below the root the way up comes first.
    m_model->setListing(entries, !m_relPath.isEmpty());
}

void OvMediaViewCtrl::slot_ftpError(int code, QString path, int status)
{
    if (code == 1)
        m_moving = false;  // the move failed: stay where the table is
    else if (code == 6)
        refresh();  // a new directory without an answer: show what the server holds
    // (a delete or rename has its listing queued right behind it)
    QString title;
    QString text;
    // A dialog appears only when medianames has a message for this code; it is parented to the
    // table's window, or to none without a table.
    if (medianames::errorMessage(code, path, status, &title, &text))
        showMessageDialog(title, text, BaseMessageDialog::ConfirmOnly, m_table ? m_table->window() : nullptr);
}

void OvMediaViewCtrl::slot_ftpRefused(int code, QString path, int status, int kind, QString detail)
{
    // A refused code-1 request cancels the pending move, so relPath, the path field and the table
    // stay on the shown directory.
    if (code == 1)
        m_moving = false;
    QString title;
    QString text;
    if (medianames::refusalMessage(code, path, status, kind, detail, &title, &text))
        showMessageDialog(title, text, BaseMessageDialog::ConfirmOnly, m_table ? m_table->window() : nullptr);
}
