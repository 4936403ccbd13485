#pragma once

#include <QAbstractListModel>

class EventLog;

// The overview's event list, newest first, as lines of text. sync() brings
// it up to the log: the new events come in at the top and those the log let
// go of leave at the bottom, so a view keeps its place and a filter on top
// of it only looks at what changed.
class EventListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit EventListModel(const EventLog &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void sync();

private:
    const EventLog &m_log;
    int m_rows = 0;
    qint64 m_seen = 0;  // the log's appended() when last synced
};
