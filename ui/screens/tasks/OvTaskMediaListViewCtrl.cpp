/*
 * Drives a media table through a small state machine. showRoot or list puts up a one-line status
 * and asks the file channel for a directory, and the queued answers from the client either fill
 * the table or replace the line with a failure text. m_pendingRel and m_pendingDir record the
 * request in flight: an answer is used only while Reading and only for that directory, and
 * m_relPath moves to the pending path only when a listing arrives. Double clicks enter
 * directories, go up through "..", or retry after a failure, each by calling list again.
 */
#include "screens/tasks/OvTaskMediaListViewCtrl.h"

#include "framework/TableHelpers.h"
#include "media/MediaPaths.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>

namespace {

const QString kUp = QStringLiteral("..");
// Item data of the reading / failure line: neither a file (0) nor a directory (1).
constexpr int kStatusId = -1;
const QString kReading = QStringLiteral("正在读取媒体列表…");

}  // namespace

QString OvTaskMediaListViewCtrl::failureText() const
{
    // During Reading or Failed, shownPath gives the path that was asked for, so the text names the
    // directory that could not be read.
    return QStringLiteral("获取目录媒体：%1 失败。双击此处重试。").arg(shownPath());
}

namespace { }  // namespace

OvTaskMediaListViewCtrl::OvTaskMediaListViewCtrl(QTableWidget *table, OvFtpClientMgr *media, QObject *parent)
    : QObject(parent),
      m_table(table),
      m_media(media),
      // One icon of each kind for every row: an icon made from its file
      // name reads the image's header, 10,000 reads for a directory of
      // 10,000 files.
      m_folderIcon(QStringLiteral(":/images/folder_24px.png")),
      m_fileIcon(QStringLiteral(":/images/file_mp3_24px.png"))
{
    tablehelp::setupTable(m_table);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Media Name"), tr("File Size")});
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->hide();
    if (OvCFtpClient *client = m_media ? m_media->client() : nullptr) {
        // The answers come from the lister's thread, queued to this one.
        connect(client, &OvCFtpClient::taskMediaListed, this, &OvTaskMediaListViewCtrl::onListed);
        connect(client, &OvCFtpClient::taskMediaListFailed, this, &OvTaskMediaListViewCtrl::onListFailed);
        connect(client, &OvCFtpClient::taskMediaRootKnown, this, &OvTaskMediaListViewCtrl::onRoot);
        // Only a root request this view made turns into the failure line; a later retry then goes
        // back through showRoot.
        connect(client, &OvCFtpClient::taskMediaRootFailed, this, [this] {
            if (m_waitingRoot) {
                m_waitingRoot = false;
                showStatus(State::Failed, failureText());
            }
        });
    }
}

OvTaskMediaListViewCtrl::~OvTaskMediaListViewCtrl() = default;

QString OvTaskMediaListViewCtrl::currentDir() const
{
    // m_root stays "." until the root is known, so before that the directory is relative to it.
    return MediaPaths::normalise(m_root + m_relPath);
}

QString OvTaskMediaListViewCtrl::shownPath() const
{
    const QString rel = m_state == State::Reading || m_state == State::Failed ? m_pendingRel : m_relPath;
    return rel.isEmpty() ? QStringLiteral("/") : rel;
}

int OvTaskMediaListViewCtrl::showRoot()
{
    OvCFtpClient *client = m_media ? m_media->client() : nullptr;
    if (!client)
        return -1;
    // The "." default marks a root not yet learned; once it is set it is kept, so later calls list
    // straight away.
    if (m_root == QLatin1String(".")) {
        const QString root = client->knownMediaRoot();
        if (root.isEmpty()) {
            // Not asked yet on this run: ask, and list once the answer is in.
            m_pendingRel.clear();
            m_waitingRoot = true;
            showStatus(State::Reading, kReading);
            return client->askTaskMediaRoot();
        }
        m_root = MediaPaths::normalise(root);
    }
    m_relPath.clear();
    m_pendingRel.clear();
    return list(currentDir());
}

void OvTaskMediaListViewCtrl::onRoot(const QString &root)
{
    // Ignores root answers this view did not ask for, or ones that arrive after the root request
    // has failed.
    if (!m_waitingRoot)
        return;
    m_waitingRoot = false;
    m_root = MediaPaths::normalise(root);
    m_relPath.clear();
    m_pendingRel.clear();
    list(currentDir());
}

int OvTaskMediaListViewCtrl::list(const QString &dirPath)
{
    if (!m_media || !m_media->client())
        return -1;
    // Stored normalised so that the answer's path, normalised the same way, compares equal.
    m_pendingDir = MediaPaths::normalise(dirPath);
    showStatus(State::Reading, kReading);
    // A refused request shows the failure line at once and returns -1.
    if (m_media->listTaskMedia(m_pendingDir) != 0) {
        showStatus(State::Failed, failureText());
        return -1;
    }
    return 0;
}

void OvTaskMediaListViewCtrl::onListed(const QString &dirPath, const QList<OvMediaFile_t> &files)
{
    if (m_state != State::Reading || MediaPaths::normalise(dirPath) != m_pendingDir)
        return;  // an older request, or one this view did not make
    // The pending path becomes current only now, so a failed or stale request leaves m_relPath at
    // the directory last shown.
    m_relPath = m_pendingRel;
    showMediaTable(files);
    // The root is sent as "." rather than as an empty path.
    emit updateMediaPath(m_relPath.isEmpty() ? QStringLiteral(".") : m_relPath);
}

void OvTaskMediaListViewCtrl::onListFailed(const QString &dirPath)
{
    if (m_state != State::Reading || MediaPaths::normalise(dirPath) != m_pendingDir)
        return;
    showStatus(State::Failed, failureText());
}

void OvTaskMediaListViewCtrl::showStatus(State state, const QString &text)
{
    m_state = state;
    // m_files is emptied with the table so no row index can reach entries of an earlier listing.
    m_files.clear();
    tablehelp::clearTable(m_table);
    m_table->setRowCount(1);
    tablehelp::setCell(m_table, text, 0, 0, kStatusId);
    m_table->item(0, 0)->setFlags(Qt::ItemIsEnabled);
    // The line spans the list; a narrow dialog still shows it whole on hover.
    m_table->item(0, 0)->setToolTip(text);
    // The status cell spans both columns of the single row.
    m_table->setSpan(0, 0, 1, 2);
}

void OvTaskMediaListViewCtrl::showMediaTable(const QList<OvMediaFile_t> &files)
{
    m_state = State::Shown;
    m_files = files;
    const bool below = !m_relPath.isEmpty();
    // Updates are off while possibly thousands of rows are set, then turned back on so the table
    // repaints once.
    m_table->setUpdatesEnabled(false);
    tablehelp::clearTable(m_table);
    // Without this, the status line's span would still cover the first two cells of row 0.
    m_table->clearSpans();
    // Below the root the first row is "..", so a directory of 3 entries takes 4 rows and entry i
    // sits at row i + 1.
    m_table->setRowCount(files.size() + (below ? 1 : 0));
    int row = 0;
    if (below) {
        m_table->setItem(row, 0, nameItem(kUp, true));
        ++row;
    }
    for (const OvMediaFile_t &f : files)
        addRow(f, row++);
    m_table->setUpdatesEnabled(true);
}

QTableWidgetItem *OvTaskMediaListViewCtrl::nameItem(const QString &name, bool isDir) const
{
    // Made whole before it goes into the table: a change to an item in the
    // table is a change signal, and a directory lists thousands.
    auto *item = new QTableWidgetItem(isDir ? m_folderIcon : m_fileIcon, name);
    item->setData(tablehelp::kIdRole, isDir ? 1 : 0);
    return item;
}

void OvTaskMediaListViewCtrl::addRow(const OvMediaFile_t &file, int row)
{
    m_table->setItem(row, 0, nameItem(file.name, file.isDir));
    // A directory gets no size cell.
    if (!file.isDir) {
        const qint64 bytes = file.size.toLongLong();
        // Sizes are in units of 1048576 bytes to two places: 3145728 bytes shows as 3.00MB.
        auto *size = new QTableWidgetItem(QString::asprintf("%0.2fMB", double(bytes) / 1048576.0));
        size->setData(tablehelp::kIdRole, bytes);
        m_table->setItem(row, 1, size);
    }
}

bool OvTaskMediaListViewCtrl::isDirRow(int row) const
{
    // ".." is made as a directory item, so it counts here too.
    return m_state == State::Shown && tablehelp::idAt(m_table, row, 0) == 1;
}

bool OvTaskMediaListViewCtrl::isStatusRow(int row) const
{
    // Outside Shown, the table holds only the lone status row.
    return m_state != State::Shown && row == 0 && m_table->rowCount() == 1;
}

QString OvTaskMediaListViewCtrl::filePath(int row) const
{
    // Skips the ".." row: below the root, row 1 is m_files[0].
    const int index = row - (m_relPath.isEmpty() ? 0 : 1);
    if (m_state != State::Shown || index < 0 || index >= m_files.size() || m_files.at(index).isDir)
        return QString();
    return MediaPaths::normalise(currentDir() + QLatin1Char('/') + m_files.at(index).name);
}

void OvTaskMediaListViewCtrl::upDir()
{
    if (m_relPath.isEmpty())
        return;
    // Cuts the last segment, so "/a/b" becomes "/a" and "/a" becomes empty (the root); m_relPath
    // itself changes only when the listing arrives.
    m_pendingRel = m_relPath.left(m_relPath.lastIndexOf(QLatin1Char('/')));
    list(MediaPaths::normalise(m_root + m_pendingRel));
}

void OvTaskMediaListViewCtrl::mediaTableDClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    if (isStatusRow(row)) {
        // A double click on the reading line does nothing; only a failure is retried.
        if (m_state != State::Failed)
            return;
        // With no root yet, the failure came from the root request, so that request is made again.
        if (m_root == QLatin1String("."))
            showRoot();
        else
            list(MediaPaths::normalise(m_root + m_pendingRel));
        return;
    }
    if (!isDirRow(row))
        return;
    // Below the root, row 0 is "..".
    if (!m_relPath.isEmpty() && row == 0) {
        upDir();
        return;
    }
    const int index = row - (m_relPath.isEmpty() ? 0 : 1);
    if (index < 0 || index >= m_files.size())
        return;
    // Relative paths start with a slash: entering "x" from the root gives "/x".
    m_pendingRel = m_relPath + QLatin1Char('/') + m_files.at(index).name;
    list(MediaPaths::normalise(m_root + m_pendingRel));
}
