#include "screens/overview/HourlyChart.h"

#include "logs/OvServiceLogMgr.h"
#include "overview/HourlyLogReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include <algorithm>

using namespace QtCharts;

namespace {
constexpr int kRefreshMs = 10 * 60 * 1000;
}  // namespace

LogDbAccount HourlyChart::directAccount()
{
    QString host;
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
    m_chart = new QChart;
    m_chart->setTitle(tr("Last 24 hours"));
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("hourlyChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_note = new QLabel(tr("Reading the log database…"), this);
    m_note->setObjectName(QStringLiteral("hourlyChartNote"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_stack->addWidget(m_note);
    m_stack->addWidget(m_view);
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
    if (!m_asked)
        refresh();
    m_timer->start();
}

void HourlyChart::refresh()
{
    m_asked = true;
    const LogDbAccount account = m_account ? m_account() : LogDbAccount();
    if (account.host.isEmpty()) {
        showNote(tr("The logs are read through the server: no chart."));
        emit refreshed(false);
        return;
    }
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
    m_chart->removeAllSeries();
    for (QAbstractAxis *axis : m_chart->axes())
        m_chart->removeAxis(axis);
    auto *terminal = new QBarSet(tr("Terminal log events"));
    auto *talk = new QBarSet(tr("Talk log calls"));
    QStringList hours;
    int top = 1;
    for (int h = 0; h < HourlyLogCounts::kHours; ++h) {
        const int t = counts.terminalEvents.value(h);
        const int c = counts.talkCalls.value(h);
        *terminal << t;
        *talk << c;
        top = std::max({top, t, c});
        hours << QDateTime::fromSecsSinceEpoch(counts.from + qint64(h) * 3600).toString(QStringLiteral("HH"));
    }
    auto *series = new QBarSeries;
    series->append(terminal);
    series->append(talk);
    m_chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(hours);
    QFont small = x->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    x->setLabelsFont(small);
    auto *y = new QValueAxis;
    y->setRange(0, top);
    y->setLabelFormat(QStringLiteral("%d"));
    y->setLabelsFont(small);
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    m_stack->setCurrentWidget(m_view);
}
