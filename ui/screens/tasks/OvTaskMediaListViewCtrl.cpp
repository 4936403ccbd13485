#include "screens/tasks/OvTaskMediaListViewCtrl.h"

#include "framework/TableHelpers.h"
#include "media/FtpWorkItem.h"
#include "media/MediaPaths.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableWidget>

#include <mutex>

namespace {

const QString kUp = QStringLiteral("..");

}  // namespace

OvTaskMediaListViewCtrl::OvTaskMediaListViewCtrl(QTableWidget *table, OvFtpClientMgr *media, QObject *parent)
    : QObject(parent), m_table(table), m_media(media)
{
    tablehelp::setupTable(m_table);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Media Name"), tr("File Size")});
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->hide();
}

OvTaskMediaListViewCtrl::~OvTaskMediaListViewCtrl() = default;

QString OvTaskMediaListViewCtrl::currentDir() const
{
    return MediaPaths::normalise(m_root + m_relPath);
}

int OvTaskMediaListViewCtrl::showRoot()
{
    TcpSocketClient *worker = m_media && m_media->client() ? m_media->client()->worker() : nullptr;
    if (m_root == QLatin1String(".") && worker) {
        const QString root = worker->mediaRoot();
        if (root.isEmpty()) {
            // Not asked yet on this run: ask, and list once the answer is in.
            if (!m_askedRoot) {
                m_askedRoot = true;
                connect(
                    worker, &TcpSocketClient::socketGetMediaPath, this,
                    [this](const QString &) { showRoot(); }, Qt::QueuedConnection);
                FtpWorkItem item;
                item.kind = FtpWorkItem::GetFileRoot;
                worker->enqueue(item);
            }
            return -1;
        }
        m_root = MediaPaths::normalise(root);
    }
    m_relPath.clear();
    return list(currentDir());
}

int OvTaskMediaListViewCtrl::list(const QString &dirPath)
{
    if (!m_media || !m_media->client() || m_media->listTaskMedia(dirPath) != 0)
        return -1;
    QList<OvMediaFile_t> files;
    {
        std::lock_guard<std::mutex> lock(OvCFtpClient::listMutex());
        files = *m_media->client()->taskMediaListCopy();
    }
    showMediaTable(files);
    emit updateMediaPath(m_relPath.isEmpty() ? QStringLiteral(".") : m_relPath);
    return 0;
}

void OvTaskMediaListViewCtrl::showMediaTable(const QList<OvMediaFile_t> &files)
{
    m_files = files;
    const bool below = !m_relPath.isEmpty();
    m_table->setUpdatesEnabled(false);
    tablehelp::clearTable(m_table);
    m_table->setRowCount(files.size() + (below ? 1 : 0));
    int row = 0;
    if (below) {
        tablehelp::setCell(m_table, kUp, row, 0, 1);
        m_table->item(row, 0)->setIcon(QIcon(QStringLiteral(":/images/folder_24px.png")));
        ++row;
    }
    for (const OvMediaFile_t &f : files)
        addRow(f, row++);
    m_table->setUpdatesEnabled(true);
}

void OvTaskMediaListViewCtrl::addRow(const OvMediaFile_t &file, int row)
{
    tablehelp::setCell(m_table, file.name, row, 0, file.isDir ? 1 : 0);
    m_table->item(row, 0)->setIcon(QIcon(file.isDir ? QStringLiteral(":/images/folder_24px.png")
                                                    : QStringLiteral(":/images/file_mp3_24px.png")));
    if (!file.isDir) {
        const qint64 bytes = file.size.toLongLong();
        auto *size = new QTableWidgetItem(QString::asprintf("%0.2fMB", double(bytes) / 1048576.0));
        size->setData(tablehelp::kIdRole, bytes);
        m_table->setItem(row, 1, size);
    }
}

bool OvTaskMediaListViewCtrl::isDirRow(int row) const
{
    return tablehelp::idAt(m_table, row, 0) == 1;
}

QString OvTaskMediaListViewCtrl::filePath(int row) const
{
    const int index = row - (m_relPath.isEmpty() ? 0 : 1);
    if (index < 0 || index >= m_files.size() || m_files.at(index).isDir)
        return QString();
    return MediaPaths::normalise(currentDir() + QLatin1Char('/') + m_files.at(index).name);
}

void OvTaskMediaListViewCtrl::upDir()
{
    if (m_relPath.isEmpty())
        return;
    m_relPath = m_relPath.left(m_relPath.lastIndexOf(QLatin1Char('/')));
    list(currentDir());
}

void OvTaskMediaListViewCtrl::mediaTableDClicked(QTableWidgetItem *item)
{
    if (!item || !isDirRow(item->row()))
        return;
    const int row = item->row();
    if (!m_relPath.isEmpty() && row == 0) {
        upDir();
        return;
    }
    const int index = row - (m_relPath.isEmpty() ? 0 : 1);
    if (index < 0 || index >= m_files.size())
        return;
    m_relPath += QLatin1Char('/') + m_files.at(index).name;
    list(currentDir());
}
