#pragma once

#include "media/OvMediaFile.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>

// The media table's rows over one directory listing, for a QTableView: the
// listing is kept as it arrived (shared with the file client's copy, not
// copied) and a cell's text is made only when the view or the table's
// filter and sort ask for it, so a directory of 200,000 entries costs the
// listing itself and no item per cell. Below the root the first row is the
// way up (".."). Each cell answers as the page's table items always did:
// the name cell its icon and, in the user role, whether it is a directory;
// the size cell the bytes in the user role; a directory has no size cell.
class MediaTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, DateColumn, TypeColumn, SizeColumn, ColumnCount };

    struct Texts
    {
        QStringList headers;
        QString folder;  // the type column of a directory
        QString file;  // the type column of a media file
    };
    MediaTableModel(Texts texts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Replaces every row in one reset; `withUp` puts ".." on top.
    void setListing(const QList<OvMediaFile_t> &entries, bool withUp);

    bool isDirAt(int row) const;
    QString nameAt(int row) const;
    qint64 sizeAt(int row) const;

private:
    // The entry on a row; nullptr for ".." and rows out of range.
    const OvMediaFile_t *entryAt(int row) const;

    Texts m_texts;
    QIcon m_fileIcon;
    QIcon m_folderIcon;
    QList<OvMediaFile_t> m_entries;
    int m_offset = 0;
};
