/*
 * Makes the recordings page out of the shared log page base. Each row is a talk record plus a
 * download column that reads "双击下载" when the call has a recording file. A double-click or the
 * context menu downloads that file into a folder the user picks, and that folder is kept as
 * "MediaLastFilePath". Each download holds a tip from a tip group, found again by file name when
 * the transfer worker reports progress. A player below the table plays the chosen row's recording.
 * Rows are looked up by the id stored in the first column.
 */
#include "screens/logs/OvTalkRecordForm.h"

#include "config/ConfigFile.h"
#include "config/ConfigLocation.h"
#include "framework/BaseMessageDialog.h"
#include "framework/ChosenRowButtons.h"
#include "framework/FilePicker.h"
#include "framework/FileReplaceQuestion.h"
#include "framework/MediaPlayerPanel.h"
#include "framework/MsgTips.h"
#include "framework/MsgTipsGroup.h"
#include "logs/LogColumns.h"
#include "logs/OvLogManage.h"
#include "logs/OvServiceLogMgr.h"
#include "media/LocalFileName.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "screens/media/OvDownAndUploadViewCtr.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A function-local static, so setConfigPath can redirect every later read and write, and the
// default location is only asked for on first use.
QString &configPath()
{
    static QString path = configlocation::configPath();
    return path;
}

LogPageKind recordKind()
{
    LogPageKind k;
    k.title = QObject::tr("Record List");
    // The download column is appended after the talk columns. With no defaultFileName, the base
    // hides the export button on this page.
    k.columns = logdb::columnTitles(logdb::Talk) << QObject::tr("Download");
    k.countKind = OvLogManage::RecordCount;
    k.pageKind = OvLogManage::RecordPage;
    k.table = logdb::Talk;
    k.hostWord = QStringLiteral("录音主机");
    return k;
}

// The download cell of a call without a recording; the double-click handler compares the cell's
// text against it.
const QString kNoRecording = QStringLiteral("------");

}  // namespace

void OvTalkRecordForm::setConfigPath(const QString &path)
{
    configPath() = path;
}

OvTalkRecordForm::OvTalkRecordForm(OvServiceLogMgr &logs, OvFtpClientMgr &files, QWidget *tipHost,
                                   QWidget *parent)
    : LogPageBase(recordKind(), logs, parent),
      m_files(files),
      m_tips(new MsgTipsGroup(tipHost ? tipHost : this, 250, 65, 25, 80, 65)),
      m_chooser([](QWidget *p, const QString &start) {
          return filepick::folder(p, QStringLiteral("选择下载目录"), start);
      })
{
    // The form takes ownership of the group, whatever host the tips were given.
    m_tips->setParent(this);
    connect(&logs, &OvServiceLogMgr::gotTalkRecordList, this, &OvTalkRecordForm::slot_showRecordList);
    connect(&logs, &OvServiceLogMgr::gotTalkRecordSize, this, &OvTalkRecordForm::slot_getRecordSize);
    connect(table(), &QTableWidget::cellDoubleClicked, this, &OvTalkRecordForm::slot_cellDoubleClicked);
    // Without a client and its worker, no progress signal is connected and download tips get no
    // further updates.
    if (m_files.client() && m_files.client()->worker())
        connect(m_files.client()->worker(), &TcpSocketClient::updateRecordDownloadMsgTip, this,
                &OvTalkRecordForm::slot_updateRecordDownloadMsgTip);
    connect(previousButton(), &QPushButton::clicked, this, &OvTalkRecordForm::slot_previousClicked);
    connect(nextButton(), &QPushButton::clicked, this, &OvTalkRecordForm::slot_nextClicked);
    connect(refreshButton(), &QPushButton::clicked, this, &OvTalkRecordForm::slot_refreshClicked);
    // Must follow the base constructor, which built the layout the player row is inserted into.
    addPlayer();
    start();
}

// Breaks a long tip into three lines, with positions taken from the original length. For 30
// characters, a newline goes in at 12, then one at 29 in the now 31-character text. A text of 3
// characters has neither position inside it and comes back unchanged.
QString OvTalkRecordForm::breakTipText(QString text)
{
    const int n = text.size();
    const int first = n / 3 + 2;
    if (first < text.size())
        text.insert(first, QLatin1Char('\n'));
    const int second = (n / 3) * 2 + 9;
    if (second < text.size())
        text.insert(second, QLatin1Char('\n'));
    return text;
}

void OvTalkRecordForm::fillRow(int row, const OvLogRow &r)
{
    writeTalkCells(row, r);
    setText(row, kDownloadColumn, r.recordFile.isEmpty() ? kNoRecording : QStringLiteral("双击下载"));
}

std::vector<OvLogRow> OvTalkRecordForm::managerRows() const
{
    return logs().talkRecords();
}

// Over DBP, the manager's stored records are searched. On the direct path only the rows of the
// shown page are searched, so an id from another page is not found.
bool OvTalkRecordForm::findRow(int id, OvLogRow &out) const
{
    if (!isDirect())
        return logs().findTalkRecord(id, out);
    for (const OvLogRow &r : shownRows()) {
        if (r.id == id) {
            out = r;
            return true;
        }
    }
    return false;
}

void OvTalkRecordForm::slot_cellDoubleClicked(int row, int col)
{
    if (col != kDownloadColumn)
        return;
    const QTableWidgetItem *cell = table()->item(row, col);
    const QTableWidgetItem *first = table()->item(row, 0);
    if (!cell || !first)
        return;
    // Compares against the placeholder text, so a row without a recording never reaches the file
    // name gate.
    if (cell->text() == kNoRecording) {
        showMessageDialog(tr("Tips"), QStringLiteral("录音文件不存在！"), BaseMessageDialog::ConfirmOnly,
                          this);
        return;
    }
    OvLogRow record;
    if (!findRow(first->data(Qt::UserRole).toInt(), record))
        return;
    // The name comes from the log database: it becomes a local file name
    // only through the gate every name from the server passes.
    const QString name = LocalFileName::fromServerName(record.recordFile);
    if (name.isEmpty()) {
        showMessageDialog(tr("Tips"), QStringLiteral("录音文件名无效，无法下载！"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // The picker starts at the last folder used; the folder is written back only when it changed.
    const QString last = configfile::text(configPath(), "Setting", "MediaLastFilePath").value_or(QString());
    const QString dir = m_chooser(this, last);
    // An empty result means the picker was cancelled.
    if (dir.isEmpty())
        return;
    if (dir != last)
        configfile::writeText(configPath(), "Setting", "MediaLastFilePath", dir);
    // Tips carry the file name, so a found tip means a download of the same name is still running.
    if (m_tips->findTip(name)) {
        showMessageDialog(tr("Tips"), QStringLiteral("录音文件下载中，请等待任务完成！"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // "取消" keeps the recording already there and ends quietly.
    if (!filereplace::mayWrite(dir + QLatin1Char('/') + name, this))
        return;
    // A tip is taken only after every question has been answered; a null tip means all tips are in
    // use.
    MsgTips *tip = m_tips->freeTip();
    if (!tip) {
        showMessageDialog(tr("Tips"), QStringLiteral("下载任务已满，请等待之前的任务结束。"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // startDownload returns 0 on success; any other value ends here with no tip shown.
    if (startDownload(record.recordFile, dir + QLatin1Char('/') + name, name) != 0) {
        showMessageDialog(tr("Tips"), QStringLiteral("录音文件 ") + name + QStringLiteral(" 下载失败！"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    tip->setTipText(name);
    tip->setStyle(MsgTips::Green);
    tip->setLabelText(breakTipText(QStringLiteral("录音文件 ") + name + QStringLiteral(" 下载中... [0%]")));
    // Shown with -1 while running; slot_updateRecordDownloadMsgTip shows it again with kTipDoneMs
    // once an end status arrives.
    tip->showTip(-1);
    m_tips->slot_updateMsgTipsGroup();
}

void OvTalkRecordForm::addPlayer()
{
    m_player = new MediaPlayerPanel(m_files, PlayCache::session(), this);
    m_playButton = new QPushButton(tr("Play"), this);
    m_playButton->setObjectName(QStringLiteral("fPlayBtn"));
    auto *line = new QHBoxLayout;
    line->addWidget(m_playButton, 0, Qt::AlignTop);
    line->addWidget(m_player, 1);
    // Below the table, above the page buttons.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertLayout(column->indexOf(table()) + 1, line);
    connect(m_playButton, &QPushButton::clicked, this, &OvTalkRecordForm::slot_playClicked);
    // The player asks for the path of the current row at the moment it needs one.
    m_player->attachTo(table(), [this] { return recordingAt(table()->currentRow()); });
    // Playing needs a chosen call that has a recording.
    new ChosenRowButtons(table(), {m_playButton},
                         [this] { return !recordingAt(table()->currentRow()).isEmpty(); });
    table()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const int row = table()->rowAt(at.y());
        if (row < 0)
            return;
        // Makes the clicked row current, because Play reads the path from currentRow().
        table()->setCurrentCell(row, kDownloadColumn);
        QMenu menu(this);
        menu.addAction(tr("Play"), this, &OvTalkRecordForm::slot_playClicked);
        menu.addAction(tr("Download"), this, [this, row] { slot_cellDoubleClicked(row, kDownloadColumn); });
        menu.exec(table()->viewport()->mapToGlobal(at));
    });
}

// Returns an empty string for no row, an id that findRow cannot find, or a call without a
// recording.
QString OvTalkRecordForm::recordingAt(int row) const
{
    const QTableWidgetItem *first = row >= 0 ? table()->item(row, 0) : nullptr;
    OvLogRow record;
    if (!first || !findRow(first->data(Qt::UserRole).toInt(), record) || record.recordFile.isEmpty())
        return QString();
    return record.recordFile;
}

void OvTalkRecordForm::slot_playClicked()
{
    const QString path = recordingAt(table()->currentRow());
    if (path.isEmpty()) {
        showMessageDialog(tr("Tips"), QStringLiteral("录音文件不存在！"), BaseMessageDialog::ConfirmOnly,
                          this);
        return;
    }
    m_player->playServerFile(path);
}

OvDownAndUploadViewCtr *OvTalkRecordForm::transferTable() const
{
    OvCFtpClient *client = m_files.client();
    return client ? qobject_cast<OvDownAndUploadViewCtr *>(client->transferView()) : nullptr;
}

int OvTalkRecordForm::startDownload(const QString &serverPath, const QString &localPath, const QString &name)
{
    // Where the media page's transfer table exists, the recording is one of
    // its rows (progress, failure, delete); the tip shows it here as well.
    if (OvDownAndUploadViewCtr *table = transferTable())
        return table->addDownload(name, serverPath, localPath, 0);
    // Otherwise it runs under an id of its own, below zero, so that a table
    // opened meanwhile never takes its progress for one of its rows.
    static int ownId = 0;
    // ownId is one static counter for all forms, so successive downloads get -1, -2, and so on.
    return m_files.download(serverPath, localPath, --ownId);
}

// A status of 0 is progress, 1 is completion and any other value is a failure; only the last two
// give the tip its closing time.
void OvTalkRecordForm::slot_updateRecordDownloadMsgTip(QString filename, int percent, int status)
{
    MsgTips *tip = m_tips->findTip(filename);
    if (!tip)
        return;
    const QString head = QStringLiteral("录音文件 ") + filename;
    if (status == 0) {
        tip->updateTip(breakTipText(head + QStringLiteral(" 下载中... [%1%]").arg(percent)));
        return;
    }
    if (status == 1) {
        tip->setLabelText(breakTipText(head + QStringLiteral(" 下载完成！ [100%]")));
    } else {
        tip->setStyle(MsgTips::Orange);
        tip->setLabelText(breakTipText(head + QStringLiteral(" 下载失败！ [%1%]").arg(percent)));
    }
    tip->showTip(kTipDoneMs);
}

void OvTalkRecordForm::slot_showRecordList()
{
    onManagerList();
}
void OvTalkRecordForm::slot_getRecordSize(int size)
{
    onManagerSize(size);
}
void OvTalkRecordForm::set_refresh_btn_enable()
{
    enableRefresh();
}
