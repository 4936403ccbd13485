/*
 * Builds the overview page inside a scroll area: a grid of family tiles above a two-by-two grid of
 * alarms, tasks, events and the log chart, all read from one OverviewModel. The model's changed
 * signal carries a bitmask of parts, and showParts redraws only those parts, while
 * connectionChanged rewrites the heading and marks the tiles stale. The alarm and event views sit
 * on their own item models; the two task tables are QTableWidgets refilled cell by cell. Clicking
 * a tile or double-clicking an alarm goes through the stored opener to another page, and the only
 * request this page sends is refetchList asking the model and chart to fetch again.
 */
#include "screens/overview/OvOverviewForm.h"

#include "overview/OverviewModel.h"
#include "screens/overview/AlarmTableModel.h"
#include "screens/overview/EventListModel.h"
#include "screens/overview/FamilyTile.h"
#include "screens/overview/OverviewTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {
// Makes an empty, read-only table with one column per title, whole-row selection, no row numbers
// and 22-pixel rows; the last column takes the leftover width.
QTableWidget *smallTable(const QStringList &titles, QWidget *parent)
{
    auto *t = new QTableWidget(0, titles.size(), parent);
    t->setHorizontalHeaderLabels(titles);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setWordWrap(false);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->setDefaultSectionSize(22);
    return t;
}

void setCell(QTableWidget *t, int row, int column, const QString &text)
{
    // Word wrap is off in these tables, so the tooltip repeats the text when a cell is cut short
    // by its column.
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    t->setItem(row, column, item);
}

// "HH:mm:ss" today, "明天 HH:mm:ss" tomorrow, "MM-dd HH:mm:ss" later.
QString whenText(const QDateTime &when, const QDate &today)
{
    const QString time = when.time().toString(QStringLiteral("HH:mm:ss"));
    // Only the date part is compared, and dates before today also fall through to the month-day
    // form, so a past time still shows its month and day.
    if (when.date() == today)
        return time;
    if (when.date() == today.addDays(1))
        return OvOverviewForm::tr("Tomorrow %1").arg(time);
    return when.toString(QStringLiteral("MM-dd HH:mm:ss"));
}
}  // namespace

OvOverviewForm::OvOverviewForm(OverviewModel &model, overviewnav::Opener opener,
                               HourlyChart::AccountSource logAccount, QWidget *parent)
    : QWidget(parent), m_model(model), m_open(std::move(opener))
{
    setObjectName(QStringLiteral("OvOverviewForm"));
    // The page scrolls rather than asking the main window for more height
    // than a 1366x768 screen has: every part keeps a usable size.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("overviewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // setWidgetResizable lets the content widget grow with the viewport so the stretch factors
    // below share any spare height; with horizontal scrolling off, the content is squeezed to the
    // viewport's width instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(8, 6, 8, 6);
    outer->setSpacing(6);
    // The heading's text is replaced by showConnection and read back by headingText.
    m_heading = new QLabel(tr("Overview"), this);
    m_heading->setObjectName(QStringLiteral("overviewHeading"));
    outer->addWidget(m_heading);
    outer->addWidget(buildTiles());

    // Alarms and tasks go on top, events and the chart below; the columns share width equally and
    // the rows split height 5:4, so of 900 spare pixels the top row gets 500.
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    grid->addWidget(buildAlarms(), 0, 0);
    grid->addWidget(buildTasks(), 0, 1);
    grid->addWidget(buildEvents(), 1, 0);
    auto *chartBox = new QGroupBox(tr("Log database, last 24 hours"), this);
    auto *chartLayout = new QVBoxLayout(chartBox);
    chartLayout->setContentsMargins(4, 4, 4, 4);
    m_chart = new HourlyChart(std::move(logAccount), chartBox);
    chartLayout->addWidget(m_chart);
    grid->addWidget(chartBox, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 5);
    grid->setRowStretch(1, 4);
    // Stretch 1 gives all spare height to the grid; the heading and tiles keep their size hints.
    outer->addLayout(grid, 1);

    // changed passes an int bitmask of OverviewModel part flags, which showParts tests one at a
    // time.
    connect(&m_model, &OverviewModel::changed, this, &OvOverviewForm::showParts);
    connect(&m_model, &OverviewModel::connectionChanged, this, &OvOverviewForm::showConnection);
    // The first fill draws all four parts from whatever the model already holds, without waiting
    // for a signal.
    showParts(OverviewModel::Counts | OverviewModel::Alarms | OverviewModel::Events | OverviewModel::Tasks);
}

QWidget *OvOverviewForm::buildTiles()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    int i = 0;
    // Four tiles per row in the order of kDeviceFamilies: the sixth family (i = 5) lands in row 1,
    // column 1.
    for (DeviceFamily f : kDeviceFamilies) {
        auto *t = new FamilyTile(overviewtexts::familyName(f), box);
        t->setObjectName(QStringLiteral("familyTile%1").arg(static_cast<int>(f)));
        // A family the model doesn't have gets a disabled tile.
        t->setEnabled(m_model.hasFamily(f));
        // The family is captured by value, so each tile opens its own family's page filtered to
        // offline devices.
        connect(t, &FamilyTile::clicked, this, [this, f] { overviewnav::openOffline(m_open, m_model, f); });
        // Indexed by the enum value, which is how tile() finds it again.
        m_tiles[static_cast<size_t>(f)] = t;
        grid->addWidget(t, i / 4, i % 4);
        ++i;
    }
    return box;
}

QWidget *OvOverviewForm::buildAlarms()
{
    auto *box = new QGroupBox(tr("Alarms"), this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    // The item model is parented to the form, not the box; the view uses it with no proxy, so a
    // view row is a model row in openAlarm.
    m_alarmModel = new AlarmTableModel(this);
    m_alarms = new QTableView(box);
    m_alarms->setObjectName(QStringLiteral("alarmTable"));
    m_alarms->setModel(m_alarmModel);
    m_alarms->verticalHeader()->hide();
    m_alarms->verticalHeader()->setDefaultSectionSize(22);
    m_alarms->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_alarms->setSelectionMode(QAbstractItemView::SingleSelection);
    m_alarms->setWordWrap(false);
    m_alarms->horizontalHeader()->setStretchLastSection(true);
    m_alarms->horizontalHeader()->setHighlightSections(false);
    m_alarms->setToolTip(tr("Double-click opens the device on its page"));
    connect(m_alarms, &QTableView::doubleClicked, this, &OvOverviewForm::openAlarm);
    // Starting widths for kind, device and detail; whichever column is last still stretches to
    // fill the rest.
    m_alarms->setColumnWidth(AlarmTableModel::KindColumn, 76);
    m_alarms->setColumnWidth(AlarmTableModel::DeviceColumn, 160);
    m_alarms->setColumnWidth(AlarmTableModel::DetailColumn, 150);
    layout->addWidget(m_alarms);
    return box;
}

QWidget *OvOverviewForm::buildTasks()
{
    auto *box = new QGroupBox(tr("Tasks"), this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(tr("Running now"), box));
    m_running = smallTable({tr("Name"), tr("Type"), tr("Scheme"), tr("Since")}, box);
    m_running->setObjectName(QStringLiteral("runningTasks"));
    m_running->setColumnWidth(0, 170);
    m_running->setColumnWidth(1, 90);
    m_running->setColumnWidth(2, 110);
    // Stretch 2 here against 3 below splits the box's spare height 2:3 between running tasks and
    // upcoming executions.
    layout->addWidget(m_running, 2);
    layout->addWidget(new QLabel(tr("Next executions (enabled schemes)"), box));
    m_upcoming = smallTable({tr("Time"), tr("Task"), tr("Execution"), tr("Scheme")}, box);
    m_upcoming->setObjectName(QStringLiteral("upcomingTasks"));
    m_upcoming->setColumnWidth(0, 130);
    m_upcoming->setColumnWidth(1, 150);
    m_upcoming->setColumnWidth(2, 100);
    layout->addWidget(m_upcoming, 3);
    return box;
}

QWidget *OvOverviewForm::buildEvents()
{
    auto *box = new QGroupBox(tr("Events since login"), this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    m_eventFilter = new QLineEdit(box);
    m_eventFilter->setObjectName(QStringLiteral("eventFilter"));
    m_eventFilter->setPlaceholderText(tr("Filter events…"));
    m_eventFilter->setClearButtonEnabled(true);
    m_eventModel = new EventListModel(m_model.events(), this);
    // The list shows the proxy, not the event model: each keystroke sets a fixed, case-insensitive
    // substring, and rows whose text lacks it stay hidden until the filter is cleared.
    m_eventProxy = new QSortFilterProxyModel(this);
    m_eventProxy->setSourceModel(m_eventModel);
    m_eventProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(m_eventFilter, &QLineEdit::textChanged, m_eventProxy,
            &QSortFilterProxyModel::setFilterFixedString);
    m_events = new QListView(box);
    m_events->setObjectName(QStringLiteral("eventList"));
    m_events->setModel(m_eventProxy);
    m_events->setUniformItemSizes(true);
    m_events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_eventFilter);
    layout->addWidget(m_events, 1);
    return box;
}

QString OvOverviewForm::headingText() const
{
    // Returns the label as shown, so after a lost connection it includes the time stamp.
    return m_heading->text();
}

void OvOverviewForm::showConnection(bool connected)
{
    // The numbers stay, as they were when the connection went, and say so.
    if (connected) {
        // Back online, the heading drops both the red style sheet and the stamp.
        m_heading->setText(tr("Overview"));
        m_heading->setStyleSheet(QString());
    } else {
        // The stamp is the local clock when the signal arrives, not the time of the model's last
        // data.
        m_heading->setText(tr("Overview: the connection to the server is lost; the state as of %1")
                               .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
        m_heading->setStyleSheet(QStringLiteral("color: #c0392b;"));
    }
    for (FamilyTile *t : m_tiles)
        t->setStale(!connected);
}

void OvOverviewForm::refetchList()
{
    // Only requests go out here; no table on this page is touched directly.
    m_model.fetchAll();
    m_chart->refresh();
}

void OvOverviewForm::showParts(int parts)
{
    // Each flag is tested alone, so changed(Alarms | Tasks) redraws the alarm table and both task
    // tables but leaves tiles and events as they are.
    if (parts & OverviewModel::Counts) {
        for (DeviceFamily f : kDeviceFamilies)
            tile(f)->setCounts(m_model.counts(f), m_model.listed(f));
    }
    if (parts & OverviewModel::Alarms)
        m_alarmModel->setAlarms(m_model.alarms());
    // Events get no list argument: the event model, constructed from m_model.events(), is told to
    // sync.
    if (parts & OverviewModel::Events)
        m_eventModel->sync();
    if (parts & OverviewModel::Tasks)
        showTasks();
}

void OvOverviewForm::showTasks()
{
    // setRowCount trims or adds rows, and setItem on a filled cell deletes the old item, so a
    // refill leaves no stale cells.
    const std::vector<RunningTask> running = m_model.runningTasks();
    m_running->setRowCount(static_cast<int>(running.size()));
    for (int row = 0; row < static_cast<int>(running.size()); ++row) {
        const RunningTask &t = running[static_cast<size_t>(row)];
        setCell(m_running, row, 0, QString::fromUtf8(t.name));
        setCell(m_running, row, 1, overviewtexts::taskCategory(t.category));
        setCell(m_running, row, 2, QString::fromUtf8(t.schemeName));
        // The start time is shown in local time, without a date.
        setCell(m_running, row, 3, t.since.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
    }
    const std::vector<UpcomingExecution> &upcoming = m_model.upcoming();
    // Today comes from the model's clock in local time rather than the system clock, so the
    // tomorrow label follows the model's idea of now.
    const QDate today = m_model.now().toLocalTime().date();
    m_upcoming->setRowCount(static_cast<int>(upcoming.size()));
    for (int row = 0; row < static_cast<int>(upcoming.size()); ++row) {
        const UpcomingExecution &e = upcoming[static_cast<size_t>(row)];
        setCell(m_upcoming, row, 0, whenText(e.when, today));
        setCell(m_upcoming, row, 1, QString::fromUtf8(e.taskName));
        setCell(m_upcoming, row, 2, QString::fromUtf8(e.execName));
        setCell(m_upcoming, row, 3, QString::fromUtf8(e.schemeName));
    }
}

void OvOverviewForm::openAlarm(const QModelIndex &index)
{
    // An invalid index opens nothing.
    if (!index.isValid())
        return;
    const Alarm &alarm = m_alarmModel->alarmAt(index.row());
    // The result is ignored: if the page can't be opened or the row can't be selected, nothing
    // visible happens.
    overviewnav::openDevice(m_open, alarm.family, alarm.id);
}
