/*
 * Serves a media directory listing to a QTableView without building table items. Rows are
 * m_entries shifted down by m_offset, which is 1 when a ".." row sits on top. entryAt maps a row
 * back to its entry and returns null for ".." and for rows out of range. isDirAt, nameAt and
 * sizeAt build on entryAt, and data answers each column and role from them; setListing replaces
 * the whole listing in one model reset.
 */
#include "screens/media/MediaTableModel.h"

#include "framework/TextUtils.h"

#include <utility>

namespace {
const QString kUp = QStringLiteral("..");

bool isDirEntry(const OvMediaFile_t &file)
{
    // The size field is text; exactly "-1" marks a directory, and any other text is read as a byte
    // count by sizeAt.
    return file.size == QLatin1String("-1");
}
}  // namespace

MediaTableModel::MediaTableModel(Texts texts, QObject *parent)
    : QAbstractTableModel(parent),
      m_texts(std::move(texts)),
      m_fileIcon(QStringLiteral(":/images/file_mp3_24px.png")),
      m_folderIcon(QStringLiteral(":/images/folder_24px.png"))
{ }

int MediaTableModel::rowCount(const QModelIndex &parent) const
{
    // For example, three entries with ".." give four rows, and row 2 shows entry 1.
    return parent.isValid() ? 0 : m_entries.size() + m_offset;
}

int MediaTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const OvMediaFile_t *MediaTableModel::entryAt(int row) const
{
    const int at = row - m_offset;
    return at >= 0 && at < m_entries.size() ? &m_entries.at(at) : nullptr;
}

bool MediaTableModel::isDirAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    const OvMediaFile_t *file = entryAt(row);
    // A null entry within range can only be "..", so the way up counts as a directory.
    return !file || isDirEntry(*file);
}

QString MediaTableModel::nameAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const OvMediaFile_t *file = entryAt(row);
    return file ? file->name : kUp;
}

qint64 MediaTableModel::sizeAt(int row) const
{
    const OvMediaFile_t *file = entryAt(row);
    // ".." and directories give 0. A size text that toLongLong cannot read also gives 0.
    return file && !isDirEntry(*file) ? file->size.toLongLong() : 0;
}

QVariant MediaTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    // Both are computed once per call; for "..", file is null and dir is true, so the date cell is
    // empty.
    const bool dir = isDirAt(row);
    const OvMediaFile_t *file = entryAt(row);
    switch (index.column()) {
    case NameColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return nameAt(row);
        if (role == Qt::DecorationRole)
            return dir ? m_folderIcon : m_fileIcon;
        // The user role of the name cell tells the page's code whether the row is a directory.
        if (role == Qt::UserRole)
            return dir;
        break;
    case DateColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return file ? file->createDate : QString();
        break;
    case TypeColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return dir ? m_texts.folder : m_texts.file;
        break;
    case SizeColumn:
        // A directory has no size cell at all.
        if (dir)
            break;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return textutil::formatSizeMB(sizeAt(row));
        // The raw byte count in the user role lets sorting compare numbers instead of the MB text.
        if (role == Qt::UserRole)
            return sizeAt(row);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant MediaTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_texts.headers.size())
        return m_texts.headers.at(section);
    // Sections past the given headers, and every vertical header, fall back to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

void MediaTableModel::setListing(const QList<OvMediaFile_t> &entries, bool withUp)
{
    // A reset rather than row inserts, so views drop every old index at once.
    beginResetModel();
    m_entries = entries;
    m_offset = withUp ? 1 : 0;
    endResetModel();
}
