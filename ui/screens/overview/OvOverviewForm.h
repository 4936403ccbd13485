#pragma once

#include "overview/DeviceFamily.h"
#include "screens/overview/HourlyChart.h"
#include "screens/overview/OverviewNavigation.h"

#include <QWidget>

#include <array>

class AlarmTableModel;
class EventListModel;
class FamilyTile;
class OverviewModel;
class QLabel;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;

// The page "总览": is everything all right? One tile per device family, the
// standing alarms, the tasks running now and the next executions, what
// changed since login, and the log database's last 24 hours. Everything
// follows the overview model live; nothing here changes the server.
class OvOverviewForm : public QWidget
{
    Q_OBJECT
public:
    OvOverviewForm(OverviewModel &model, overviewnav::Opener opener, HourlyChart::AccountSource logAccount,
                   QWidget *parent = nullptr);

    FamilyTile *tile(DeviceFamily family) const { return m_tiles[static_cast<size_t>(family)]; }
    QTableView *alarmTable() const { return m_alarms; }
    AlarmTableModel *alarmModel() const { return m_alarmModel; }
    QListView *eventList() const { return m_events; }
    QLineEdit *eventFilter() const { return m_eventFilter; }
    QTableWidget *runningTable() const { return m_running; }
    QTableWidget *upcomingTable() const { return m_upcoming; }
    HourlyChart *chart() const { return m_chart; }
    QString headingText() const;

public slots:
    // After a new login: every list asked for again.
    void refetchList();

private:
    QWidget *buildTiles();
    QWidget *buildAlarms();
    QWidget *buildTasks();
    QWidget *buildEvents();
    void showParts(int parts);
    void showTasks();
    void openAlarm(const QModelIndex &index);
    void showConnection(bool connected);

    OverviewModel &m_model;
    overviewnav::Opener m_open;
    QLabel *m_heading = nullptr;
    std::array<FamilyTile *, kDeviceFamilyCount> m_tiles{};
    QTableView *m_alarms = nullptr;
    AlarmTableModel *m_alarmModel = nullptr;
    QListView *m_events = nullptr;
    EventListModel *m_eventModel = nullptr;
    QSortFilterProxyModel *m_eventProxy = nullptr;
    QLineEdit *m_eventFilter = nullptr;
    QTableWidget *m_running = nullptr;
    QTableWidget *m_upcoming = nullptr;
    HourlyChart *m_chart = nullptr;
};
