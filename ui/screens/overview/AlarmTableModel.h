#pragma once

#include "overview/AlarmList.h"

#include <QAbstractTableModel>

#include <vector>

// The standing alarms, newest first: kind, device, what, first seen. Each
// row's record id is in the first cell's user role, as in every list.
class AlarmTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { KindColumn, DeviceColumn, DetailColumn, SeenColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setAlarms(std::vector<Alarm> alarms);
    const Alarm &alarmAt(int row) const { return m_alarms[static_cast<size_t>(row)]; }

private:
    std::vector<Alarm> m_alarms;
};
