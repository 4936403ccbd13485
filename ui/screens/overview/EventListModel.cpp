/*
 * Mirrors the newest-first rows of an EventLog by count alone; row i is the log's newest(i),
 * turned into text on request. sync compares the log's appended() counter with m_seen to learn how
 * many events came since the last call, then reports removals at the bottom and insertions at the
 * top, or a reset when more came than the log keeps. The constructor syncs once, so the model
 * starts with what the log already holds.
 */
#include "screens/overview/EventListModel.h"

#include "overview/EventLog.h"
#include "screens/overview/OverviewTexts.h"

#include <algorithm>

EventListModel::EventListModel(const EventLog &log, QObject *parent) : QAbstractListModel(parent), m_log(log)
{
    sync();
}

int EventListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant EventListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || role != Qt::DisplayRole)
        return QVariant();
    return overviewtexts::eventLine(m_log.newest(index.row()));
}

void EventListModel::sync()
{
    // Example: m_seen 100 and appended() 103 give 3 new events.
    const qint64 added = m_log.appended() - m_seen;
    if (added <= 0)
        return;
    m_seen = m_log.appended();
    const int size = m_log.size();
    if (added >= size) {
        // More came than the log keeps: all of it is new.
        beginResetModel();
        m_rows = size;
        endResetModel();
        return;
    }
    const int fresh = static_cast<int>(added);
    // The oldest rows the log dropped to make room leave first.
    const int dropped = std::max(0, m_rows + fresh - size);
    if (dropped > 0) {
        beginRemoveRows(QModelIndex(), m_rows - dropped, m_rows - 1);
        m_rows -= dropped;
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, fresh - 1);
    m_rows += fresh;
    endInsertRows();
}
