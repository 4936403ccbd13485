/*
 * Keeps the transfer table. Each download or upload is a TransferRecord in m_transfers, guarded by
 * m_lock, shown in a row whose state cell holds the record id in its user role. Downloads go
 * straight to the file client; uploads wait in the ConversionQueue, which asks beginConversion for
 * the source, and once conversionEnded reports success the converted file is sent. Worker signals
 * only change records: tick draws progress, paints failures and drops finished rows, stopping when
 * nothing moves. Records are copied under the lock and the table is changed after it is released;
 * the destructor saves the records to the note file.
 */
#include "screens/media/OvDownAndUploadViewCtr.h"

#include "screens/media/ConversionQueue.h"

#include "framework/TableHelpers.h"
#include "framework/TextUtils.h"
#include "media/OvCFtpClient.h"
#include "media/OvFileNote.h"
#include "media/OvFtpClientMgr.h"
#include "media/OvTranscodeProcess.h"
#include "media/TcpSocketClient.h"
#include "media/TempMp3Directory.h"
#include "screens/media/MediaNames.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QTableWidget>

namespace {

const QColor kFailedBackground(QStringLiteral("#fdf6ec"));

// The user role of the state cell carries the transfer id, which rowOf, selectedId and tick look
// up; the name and size cells carry the total bytes.
QTableWidgetItem *textItem(const QString &text, const QVariant &data)
{
    auto *item = new QTableWidgetItem(text);
    item->setData(Qt::UserRole, data);
    return item;
}

}  // namespace

OvDownAndUploadViewCtr::OvDownAndUploadViewCtr(QTableWidget *table, OvFtpClientMgr &files,
                                               const QString &noteFile, const QString &tempDir,
                                               QObject *parent)
    : QObject(parent),
      OvAdvancedCtr(table),
      m_table(table),
      m_files(files),
      m_tempDir(tempDir),
      m_note(std::make_unique<OvFileNote>(QFile::encodeName(noteFile).constData())),
      m_conversions(std::make_unique<ConversionQueue>(tempDir, [this](int id, QString *source) {
          // The queue knows only ids, so this callback marks the record converting and hands over
          // its source.
          return beginConversion(id, source);
      }))
{
    setObjectName(QStringLiteral("OvDownAndUploadViewCtr"));
    m_note->open("rb");  // kept open as the record file's holder; nothing reads it
    TempMp3Directory::prepare(m_tempDir);

    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels({QStringLiteral("状态"), QStringLiteral("名称"),
                                        QStringLiteral("传送进度"), QStringLiteral("文件大小")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);

    m_menu = new QMenu(m_table);
    // The two retry entries are labelled with the downloading and uploading state texts; the order
    // follows MenuEntry so m_actions[i] matches its entry.
    const QString captions[EntryCount] = {transferStateText(StateDownloading),
                                          transferStateText(StateUploading), transferStateText(StatePaused),
                                          QStringLiteral("删除"), QStringLiteral("清除已完成/失败")};
    for (int i = 0; i < EntryCount; ++i) {
        m_actions[i] = m_menu->addAction(captions[i]);
        // Every entry starts disabled; tableWidgetClick enables them for the selected row.
        m_actions[i]->setEnabled(false);
    }
    // A transfer cannot be resumed, so there is no pause entry to offer.
    m_actions[PauseEntry]->setVisible(false);
    connect(m_actions[RetryDownloadEntry], &QAction::triggered, this,
            &OvDownAndUploadViewCtr::downloadAction);
    connect(m_actions[RetryUploadEntry], &QAction::triggered, this, &OvDownAndUploadViewCtr::uploadAction);
    connect(m_actions[PauseEntry], &QAction::triggered, this, &OvDownAndUploadViewCtr::pauseAction);
    connect(m_actions[DeleteEntry], &QAction::triggered, this, &OvDownAndUploadViewCtr::deleteAction);
    connect(m_actions[ClearEntry], &QAction::triggered, this, &OvDownAndUploadViewCtr::clearFailedAction);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &OvDownAndUploadViewCtr::tableWidgetClick);
    connect(m_table, &QTableWidget::customContextMenuRequested, this, &OvDownAndUploadViewCtr::showMediaMenu);

    connect(m_conversions.get(), &ConversionQueue::ended, this, &OvDownAndUploadViewCtr::conversionEnded);
    connect(m_conversions.get(), &ConversionQueue::startFailed, this,
            [this](int id) { failTransfer(id, QStringLiteral("转码失败")); });

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &OvDownAndUploadViewCtr::tick);

    // With no client or no worker, no progress, length or failure signals ever arrive; rows then
    // change only through the menu and conversions.
    if (OvCFtpClient *client = m_files.client()) {
        client->setTransferView(this);
        if (TcpSocketClient *worker = client->worker()) {
            connect(worker, &TcpSocketClient::updateProgressIndicator, this,
                    &OvDownAndUploadViewCtr::slot_progressIndicator);
            connect(worker, &TcpSocketClient::transferLength, this,
                    &OvDownAndUploadViewCtr::slot_transferLength);
            // Raised before the failure's progress signal: the row shows why.
            connect(worker, &TcpSocketClient::transferFailed, this,
                    [this](int id, int kind, const QString &detail) {
                        // Only the upload flag is read under the lock; failTransfer takes the lock
                        // itself, so it is called after the scope closes.
                        bool upload = false;
                        {
                            std::lock_guard<std::mutex> lock(m_lock);
                            const TransferRecord *r = findLocked(id);
                            // An id with no record, for example one already deleted, is ignored.
                            if (!r)
                                return;
                            upload = r->upload;
                        }
                        failTransfer(id, medianames::transferFailure(upload, kind, detail));
                    });
        }
    }
}

OvDownAndUploadViewCtr::~OvDownAndUploadViewCtr()
{
    // The timer stops and the queue is destroyed, killing any running encoder, before the records
    // are saved, so no tick or conversion end runs during the write.
    m_timer.stop();
    m_conversions.reset();
    writeNoteFile();
}

void OvDownAndUploadViewCtr::writeNoteFile()
{
    m_note->close();
    // A nonzero result from opening the note for writing leaves the file unwritten.
    if (m_note->open("w+b") != 0)
        return;
    QList<TransferRecord> records = transfers();
    for (TransferRecord &r : records) {
        if (r.id > 0)
            r.id = -r.id;
        const QByteArray bytes = r.toBytes();
        m_note->write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    m_note->close();
}

QList<TransferRecord> OvDownAndUploadViewCtr::transfers() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Returns a copy, so the caller can loop over it without holding m_lock.
    return m_transfers;
}

void OvDownAndUploadViewCtr::setConversionLimit(int ms)
{
    m_conversions->setTimeLimit(ms);
}

int OvDownAndUploadViewCtr::conversionsWaiting() const
{
    return m_conversions->waiting();
}

QAction *OvDownAndUploadViewCtr::menuAction(MenuEntry entry) const
{
    return m_actions[entry];
}

int OvDownAndUploadViewCtr::percent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    // For example, 512 of 2048 bytes gives 25. A done value above the total is held at 100, and a
    // total of 0 or less gives 0 rather than dividing by it.
    return static_cast<int>(qBound<qint64>(0, done * 100 / total, 100));
}

// A linear search over records; callers must hold m_lock, as findLocked's name says.
int OvDownAndUploadViewCtr::indexOf(int id) const
{
    for (int i = 0; i < m_transfers.size(); ++i) {
        if (m_transfers.at(i).id == id)
            return i;
    }
    return -1;
}

TransferRecord *OvDownAndUploadViewCtr::findLocked(int id)
{
    const int i = indexOf(id);
    // The pointer is valid only while the lock is held and the list is not changed.
    return i < 0 ? nullptr : &m_transfers[i];
}

int OvDownAndUploadViewCtr::rowOf(int id) const
{
    // Rows are matched by the id in the state cell, not by their index, because tick and the
    // retries remove and append rows.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *item = m_table->item(row, StateColumn);
        if (item && item->data(Qt::UserRole).toInt() == id)
            return row;
    }
    return -1;
}

int OvDownAndUploadViewCtr::addDownload(const QString &name, const QString &serverPath,
                                        const QString &localPath, qint64 size)
{
    // Only a request with all three texts empty is refused with -1.
    if (name.isEmpty() && serverPath.isEmpty() && localPath.isEmpty())
        return -1;
    TransferRecord r;
    // The id is taken before the request, so a refused request still uses one up.
    r.id = m_nextId++;
    r.state = StateDownloading;
    r.name = name;
    r.total = size;
    r.path1 = serverPath;
    r.path2 = localPath;
    const int rc = m_files.download(r.path1, r.path2, r.id, r.total);
    // A nonzero code from the file client is returned, and no record or row is kept.
    if (rc != 0)
        return rc;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_transfers.append(r);
    }
    appendRow(r);
    return 0;
}

int OvDownAndUploadViewCtr::addUpload(const QString &name, const QString &localPath,
                                      const QString &serverPath, qint64 size)
{
    TransferRecord r;
    r.id = m_nextId++;
    r.state = StateWaitingConversion;
    r.name = name;
    r.total = size;
    r.path1 = localPath;
    r.source = localPath;
    r.path2 = serverPath;
    r.upload = true;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_transfers.append(r);
    }
    // The row is appended before startNext, because beginConversion at once calls refreshRow,
    // which needs the row to show the converting state.
    m_conversions->enqueue(r.id);
    appendRow(r);
    m_conversions->startNext();
    return 0;
}

bool OvDownAndUploadViewCtr::beginConversion(int id, QString *source)
{
    TransferRecord copy;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        TransferRecord *r = findLocked(id);
        // false makes the queue drop the id and try the next one.
        if (!r)
            return false;
        r->state = StateConverting;
        copy = *r;
    }
    refreshRow(copy);
    *source = copy.source;
    return true;
}

void OvDownAndUploadViewCtr::transcode_finished(bool ret, QString fname)
{
    // A finished encoder is matched to the queue's current id; finish treats 0 or a different id
    // as a removed conversion and only deletes its file.
    m_conversions->finish(m_conversions->convertingId(), ret, fname);
}

void OvDownAndUploadViewCtr::conversionEnded(int id, bool ret, const QString &fname)
{
    bool found = false;
    TransferRecord copy;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (TransferRecord *r = findLocked(id)) {
            found = true;
            // After success, path1 points to the converted file and total becomes its size; source
            // keeps the original, so removeTempFile and the retry check can tell the two apart.
            if (ret) {
                r->path1 = fname;
                r->total = QFileInfo(fname).size();
                r->done = 0;
                r->state = StateUploading;
            }
            copy = *r;
        }
    }
    if (found && !ret) {
        QFile::remove(fname);
        failTransfer(id, QStringLiteral("转码失败"));
    } else if (found) {
        refreshRow(copy);
        // The record is already in the uploading state; a nonzero result from the client marks it
        // failed.
        if (m_files.upload(copy.path1, copy.path2, id) != 0)
            failTransfer(id, QStringLiteral("上传失败"));
    } else {
        // The transfer was deleted during its conversion, so its converted file has no owner.
        QFile::remove(fname);
    }
}

void OvDownAndUploadViewCtr::failTransfer(int id, const QString &text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (TransferRecord *r = findLocked(id)) {
        r->state = StateFailed;
        r->failure = text;
        // errorTicks 0 lets tick mark the failure as seen, and the timer is started so the failed
        // row gets painted.
        r->errorTicks = 0;
    }
    if (!m_timer.isActive())
        m_timer.start();
}

void OvDownAndUploadViewCtr::slot_progressIndicator(int id, qint64 size, int status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    TransferRecord *r = findLocked(id);
    // A record already failed, for example by transferFailed just before, keeps its more specific
    // text.
    if (!r || r->state == StateFailed)
        return;
    r->done = size;
    // Status -1 is the worker's failure mark; the row itself changes at the next tick.
    if (status == -1) {
        r->failure = r->upload ? QStringLiteral("上传失败") : QStringLiteral("网络传输错误！");
        r->state = StateFailed;
        r->errorTicks = 0;
    }
}

void OvDownAndUploadViewCtr::slot_transferLength(int id, qint64 length)
{
    TransferRecord copy;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        TransferRecord *r = findLocked(id);
        if (!r)
            return;
        r->total = length;
        // lengthKnown is what allows tick to treat done >= total as finished; before the worker
        // reports the length, no row leaves the table.
        r->lengthKnown = true;
        copy = *r;
    }
    refreshRow(copy);
}

void OvDownAndUploadViewCtr::appendRow(const TransferRecord &r)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, StateColumn, textItem(transferStateText(r.state), r.id));
    m_table->setItem(row, NameColumn, textItem(r.name, r.total));
    // The progress bar is a cell widget, not an item; paintFailed swaps it for a text item, and
    // tick uses its presence to paint a failure only once.
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setAlignment(Qt::AlignCenter);
    m_table->setCellWidget(row, ProgressColumn, bar);
    m_table->setItem(row, SizeColumn, textItem(textutil::formatSizeMB(r.total), r.total));
    // Each new row restarts a stopped timer.
    if (!m_timer.isActive())
        m_timer.start();
}

void OvDownAndUploadViewCtr::refreshRow(const TransferRecord &r)
{
    const int row = rowOf(r.id);
    if (row < 0)
        return;
    // The row must already exist with all its items; the progress bar is left to tick.
    m_table->item(row, StateColumn)->setText(transferStateText(r.state));
    m_table->item(row, NameColumn)->setData(Qt::UserRole, r.total);
    m_table->item(row, SizeColumn)->setText(textutil::formatSizeMB(r.total));
    m_table->item(row, SizeColumn)->setData(Qt::UserRole, r.total);
}

void OvDownAndUploadViewCtr::paintFailed(int row, const TransferRecord &r)
{
    m_table->removeCellWidget(row, ProgressColumn);
    m_table->setItem(row, ProgressColumn, new QTableWidgetItem(r.failure));
    QString stateText = transferStateText(StateFailed);
    // Uploads show "上传错误" instead of the generic failed state text.
    if (r.upload)
        stateText = QStringLiteral("上传错误");
    m_table->item(row, StateColumn)->setText(stateText);
    for (int c = 0; c < ColumnCount; ++c) {
        if (QTableWidgetItem *item = m_table->item(row, c))
            item->setBackground(QBrush(kFailedBackground));
    }
}

void OvDownAndUploadViewCtr::removeTempFile(const TransferRecord &r)
{
    // Only a converted upload has a file of its own below the temporary
    // directory; it goes with its per-conversion directory.
    if (!r.upload)
        return;
    // The same targetFor call the queue used to place the conversion rebuilds the directory from
    // the source and id, so that whole directory is removed.
    const QString dir = QFileInfo(OvTranscodeProcess::targetFor(r.source, r.id, m_tempDir)).path();
    QDir(dir).removeRecursively();
}

void OvDownAndUploadViewCtr::removeTransfer(int id)
{
    TransferRecord removed;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const int i = indexOf(id);
        if (i >= 0) {
            // The record is taken out under the lock; file and row removal run after it is
            // released.
            removed = m_transfers.takeAt(i);
            found = true;
        }
    }
    if (found)
        removeTempFile(removed);
    const int row = rowOf(id);
    if (row >= 0)
        m_table->removeRow(row);
}

void OvDownAndUploadViewCtr::tick()
{
    // Every row moves on every tick; every finished row leaves, and a failed
    // row holds up no other. A failed row is painted once and then stays
    // for the operator to retry or remove.
    QList<int> leaving;
    bool moving = false;
    // Walking from the bottom up means removeRow never shifts a row that has not been visited yet.
    for (int row = m_table->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem *first = m_table->item(row, StateColumn);
        // A row without a state item gets id 0, finds no record and is removed.
        const int id = first ? first->data(Qt::UserRole).toInt() : 0;
        TransferRecord copy;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (TransferRecord *r = findLocked(id)) {
                if (r->state == StateFailed && r->errorTicks == 0)
                    r->errorTicks = 1;
                else if (r->state == StateDownloading || r->state == StateUploading)
                    r->shown = r->done;
                copy = *r;
                found = true;
            }
        }
        if (!found) {
            m_table->removeRow(row);
            continue;
        }
        if (copy.state == StateFailed) {
            // Only a row that still has its progress bar is painted, so each failure is drawn
            // once.
            if (m_table->cellWidget(row, ProgressColumn))
                paintFailed(row, copy);
            continue;
        }
        // Waiting and converting rows also count as moving, so the timer keeps running until their
        // conversion ends.
        moving = true;
        if (copy.state != StateDownloading && copy.state != StateUploading)
            continue;
        // A length-known transfer with done >= total is finished; it is collected and removed
        // after the loop so the walk is not disturbed.
        if (copy.lengthKnown && copy.done >= copy.total) {
            leaving.append(id);
            continue;
        }
        if (auto *bar = qobject_cast<QProgressBar *>(m_table->cellWidget(row, ProgressColumn)))
            bar->setValue(percent(copy.done, copy.total));
    }
    // removeTransfer takes the lock and removes rows, so it runs only after the loop is done.
    for (int id : leaving)
        removeTransfer(id);
    // Painted failed rows need no tick; a new transfer, a retry or a
    // failure starts the timer again.
    if (!moving)
        m_timer.stop();
}

int OvDownAndUploadViewCtr::selectedId() const
{
    const int row = m_table->currentRow();
    const QTableWidgetItem *item = row < 0 ? nullptr : m_table->item(row, StateColumn);
    // No current row, or one without a state item, gives 0, which never matches a record in the
    // other methods.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void OvDownAndUploadViewCtr::tableWidgetClick()
{
    const int id = selectedId();
    TransferRecord copy;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (const TransferRecord *r = findLocked(id)) {
            copy = *r;
            found = true;
        }
    }
    const bool failed = found && copy.state == StateFailed;
    m_actions[RetryDownloadEntry]->setEnabled(failed && !copy.upload);
    // An upload can be sent again once its converted file exists.
    m_actions[RetryUploadEntry]->setEnabled(failed && copy.upload && copy.path1 != copy.source
                                            && QFileInfo::exists(copy.path1));
    m_actions[PauseEntry]->setEnabled(false);
    m_actions[DeleteEntry]->setEnabled(found);
    // Clearing works on all rows, so it does not depend on the selection.
    m_actions[ClearEntry]->setEnabled(anyFailed());
}

bool OvDownAndUploadViewCtr::anyFailed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const TransferRecord &r : m_transfers) {
        if (r.state == StateFailed)
            return true;
    }
    return false;
}

void OvDownAndUploadViewCtr::showMediaMenu(QPoint pos)
{
    // Below the rows the menu still offers to clear the failed ones.
    if (!m_table->itemAt(pos)) {
        if (!anyFailed())
            return;
        // With the selection cleared, selectedId gives 0, so only the clear entry is enabled in
        // the menu.
        m_table->clearSelection();
        m_table->setCurrentItem(nullptr);
    }
    tableWidgetClick();
    m_menu->popup(m_table->viewport()->mapToGlobal(pos));
}

void OvDownAndUploadViewCtr::downloadAction()
{
    const int id = selectedId();
    TransferRecord copy;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const TransferRecord *r = findLocked(id);
        // Only a failed download can be retried; any other selection does nothing.
        if (!r || r->upload || r->state != StateFailed)
            return;
        copy = *r;
    }
    // A refused request leaves the failed row as it is.
    if (m_files.download(copy.path1, copy.path2, id) != 0)
        return;
    // The retry keeps its id; the old record and row are dropped, and a new downloading record
    // goes to the end of the table. removeTransfer deletes no files for a download.
    removeTransfer(id);
    const QString name = copy.name;
    TransferRecord r;
    r.id = id;
    r.state = StateDownloading;
    r.name = name;
    // The retry request is sent without the size, but the new record keeps the old total.
    r.total = copy.total;
    r.path1 = copy.path1;
    r.path2 = copy.path2;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_transfers.append(r);
    }
    appendRow(r);
}

void OvDownAndUploadViewCtr::uploadAction()
{
    // Sending a file again changes the store, like the first upload.
    if (!checkPermission())
        return;
    const int id = selectedId();
    TransferRecord copy;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        TransferRecord *r = findLocked(id);
        // A record whose path1 is still its source was never converted, so there is nothing to
        // resend.
        if (!r || !r->upload || r->state != StateFailed || r->path1 == r->source)
            return;
        r->state = StateUploading;
        r->done = 0;
        r->errorTicks = 0;
        r->lengthKnown = false;
        r->failure.clear();
        copy = *r;
    }
    const int row = rowOf(id);
    if (row >= 0) {
        // The failed row loses its bar when it is painted, so it is rebuilt at the bottom with a
        // fresh progress bar.
        m_table->removeRow(row);
    }
    appendRow(copy);
    if (m_files.upload(copy.path1, copy.path2, id) != 0)
        failTransfer(id, QStringLiteral("上传失败"));
}

void OvDownAndUploadViewCtr::clearFailedAction()
{
    QList<int> failed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const TransferRecord &r : m_transfers) {
            if (r.state == StateFailed)
                failed.append(r.id);
        }
    }
    // The ids are collected first because removeTransfer locks m_lock again, and std::mutex cannot
    // be locked twice by one thread.
    for (int id : failed)
        removeTransfer(id);
    // Refreshes the menu entries now that the failed rows are gone.
    tableWidgetClick();
}

void OvDownAndUploadViewCtr::pauseAction()
{
    // Not offered: the file channel cannot resume a transfer.
}

void OvDownAndUploadViewCtr::deleteAction()
{
    QList<int> ids;
    // Multi-row selections are read from the state cell's id; when no whole row is selected, the
    // current row is used.
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows(StateColumn))
        ids.append(index.data(Qt::UserRole).toInt());
    if (ids.isEmpty() && selectedId() != 0)
        ids.append(selectedId());
    for (int id : ids) {
        TransferRecord copy;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const TransferRecord *r = findLocked(id);
            if (!r)
                continue;
            copy = *r;
        }
        // An active transfer is cancelled through the file client. A waiting or converting one
        // leaves the queue, and only a converting one has its encoder killed.
        if (copy.state == StateDownloading || copy.state == StateUploading) {
            // The worker drops it from its queue or aborts it; an aborted
            // download leaves no partial file.
            m_files.cancel(id);
        } else {
            m_conversions->remove(id, copy.state == StateConverting);
        }
        removeTransfer(id);
    }
    // A removed conversion may have held the encoder, so the next waiting upload is started.
    m_conversions->startNext();
}
