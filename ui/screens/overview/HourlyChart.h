#pragma once

#include "logs/LogDbAccount.h"
#include "overview/HourlyLogCounts.h"

#include <QWidget>

#include <functional>

class HourlyLogReader;
class QLabel;
class QStackedLayout;
class QTimer;

namespace QtCharts {
class QBarSet;
class QChart;
class QChartView;
}  // namespace QtCharts

// The last 24 hours of the log database: terminal-log events and talk-log
// calls per hour, read on a thread of its own (HourlyLogReader) when the
// log database is reachable directly, as the log pages read it; a line of
// text says so when it is not.
class HourlyChart : public QWidget
{
    Q_OBJECT
public:
    // The log database's account, or none (empty host) when the log pages
    // would read over DBP instead.
    using AccountSource = std::function<LogDbAccount()>;

    // The log pages' way: the server names its talk-log server; when it
    // does, the account of "config.ini" on that host (DBP request, GUI
    // thread, as a log page's start).
    static LogDbAccount directAccount();

    HourlyChart(AccountSource account, QWidget *parent = nullptr);
    ~HourlyChart() override;

    // Reads the counts again (also every ten minutes while shown).
    void refresh();
    bool showsChart() const;
    const HourlyLogCounts &counts() const { return m_counts; }
    QString noteText() const;
    // The wrapped note would make the page's height depend on its width,
    // and the overview's scroll area then sizes the page to its preferred
    // height instead of the screen: the chart takes the room it is given.
    bool hasHeightForWidth() const override { return false; }

signals:
    void refreshed(bool ok);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCounts(const HourlyLogCounts &counts);
    void showNote(const QString &text);

    AccountSource m_account;
    HourlyLogReader *m_reader;
    QStackedLayout *m_stack;
    QtCharts::QChartView *m_view;
    QtCharts::QChart *m_chart;
    QLabel *m_note;
    QTimer *m_timer;
    HourlyLogCounts m_counts;
    bool m_asked = false;
};
