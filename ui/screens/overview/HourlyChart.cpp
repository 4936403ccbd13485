/*
 * A widget stacking a note label over a bar chart. refresh takes the account from the
 * AccountSource; with an empty host it shows a note, otherwise it asks HourlyLogReader for counts
 * from firstHour of the current time. The reader's counted signal draws the bars and shows the
 * chart, failed shows a note, and both emit refreshed with the outcome. The first show schedules
 * refresh through a zero timer, and each show starts the ten-minute timer.
 */
#include "screens/overview/HourlyChart.h"

#include "logs/OvServiceLogMgr.h"
#include "overview/HourlyLogReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGraphicsLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>

using namespace QtCharts;

namespace {
// Ten minutes in milliseconds: 600000.
constexpr int kRefreshMs = 10 * 60 * 1000;
}  // namespace

LogDbAccount HourlyChart::directAccount()
{
    QString host;
    // The port is the server's answer; 0 means it named no log server, and the host is then left
    // empty so refresh shows the note instead of connecting.
    const int port = OvServiceLogMgr::instance()->requestLogServer(&host);
    LogDbAccount account = LogDbAccount::fromConfig();
    account.host = port != 0 ? host : QString();
    return account;
}

HourlyChart::HourlyChart(AccountSource account, QWidget *parent)
    : QWidget(parent),
      m_account(std::move(account)),
      m_reader(new HourlyLogReader(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("hourlyChart"));
    m_stack = new QStackedLayout(this);
    // Created without a parent: the chart view it is given to takes ownership of it.
    m_chart = new QChart;
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->setBackgroundRoundness(0);
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->legend()->setAlignment(Qt::AlignTop);
    QFont small = m_chart->legend()->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_chart->legend()->setFont(small);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("hourlyChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_note = new QLabel(tr("Reading the log database…"), this);
    m_note->setObjectName(QStringLiteral("hourlyChartNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    // The note is added first, so it is the current page until the first answer arrives.
    m_stack->addWidget(m_note);
    m_stack->addWidget(m_view);
    // The connections use this widget as context, so they end when it is destroyed.
    connect(m_reader, &HourlyLogReader::counted, this, [this](const HourlyLogCounts &c) {
        showCounts(c);
        emit refreshed(true);
    });
    connect(m_reader, &HourlyLogReader::failed, this, [this] {
        showNote(tr("The log database cannot be reached: no chart."));
        emit refreshed(false);
    });
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &HourlyChart::refresh);
}

HourlyChart::~HourlyChart() = default;

void HourlyChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Not here: asking the server for its log host waits on a request, and
    // a wait inside a show event runs the window's events before its first
    // show is done (a window closed then never ends the application).
    if (!m_asked) {
        // refresh also sets the flag, so a refresh run before the first show prevents a second one
        // here.
        m_asked = true;
        QTimer::singleShot(0, this, &HourlyChart::refresh);
    }
    // Started again on each show, which restarts the ten-minute interval.
    m_timer->start();
}

void HourlyChart::refresh()
{
    m_asked = true;
    // A missing source gives a default-constructed account, which goes through the same host
    // check.
    const LogDbAccount account = m_account ? m_account() : LogDbAccount();
    if (account.host.isEmpty()) {
        showNote(tr("The logs are read through the server: no chart."));
        emit refreshed(false);
        return;
    }
    // The reader answers later through counted or failed; nothing is shown here.
    m_reader->request(account, hourlylog::firstHour(QDateTime::currentSecsSinceEpoch()));
}

bool HourlyChart::showsChart() const
{
    return m_stack->currentWidget() == m_view;
}

QString HourlyChart::noteText() const
{
    return m_note->text();
}

void HourlyChart::showNote(const QString &text)
{
    m_note->setText(text);
    m_stack->setCurrentWidget(m_note);
}

void HourlyChart::showCounts(const HourlyLogCounts &counts)
{
    m_counts = counts;
    // Series and axes from the last refresh are removed first, so refreshes never stack them.
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto *terminal = new QBarSet(tr("Terminal log events"));
    auto *talk = new QBarSet(tr("Talk log calls"));
    // Starting at 1 keeps the y range from being empty when every hour is 0; with a highest count
    // of 37 the range starts as 0 to 37 before nice numbers round it.
    int top = 1;
    for (int h = 0; h < HourlyLogCounts::kHours; ++h) {
        // value() gives 0 for an hour the counts lack, so there is always one bar per hour.
        const int t = counts.terminalEvents.value(h);
        const int c = counts.talkCalls.value(h);
        *terminal << t;
        *talk << c;
        top = std::max({top, t, c});
    }
    auto *series = new QBarSeries;
    series->append(terminal);
    series->append(talk);
    m_chart->addSeries(series);
    // Every fourth hour named ("08:00"): 24 names do not fit under the bars.
    auto *x = new QCategoryAxis;
    // Hour h sits on value h with half a unit either side, and labels placed on the value fall
    // under the bar's centre.
    x->setRange(-0.5, HourlyLogCounts::kHours - 0.5);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int h = 0; h < HourlyLogCounts::kHours; h += 4) {
        // Each label is counts.from plus h hours in local time: from at 08:00 gives 08:00, 12:00,
        // 16:00 for h 0, 4, 8.
        x->append(QDateTime::fromSecsSinceEpoch(counts.from + qint64(h) * 3600)
                      .toString(QStringLiteral("HH:00")),
                  h);
    }
    x->setGridLineVisible(false);
    QFont small = x->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    x->setLabelsFont(small);
    auto *y = new QValueAxis;
    y->setRange(0, top);
    y->setTickCount(3);
    // Nice numbers may widen the range and change the tick count set above.
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(small);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // The chart page is shown only once the series and both axes are attached.
    m_stack->setCurrentWidget(m_view);
}
