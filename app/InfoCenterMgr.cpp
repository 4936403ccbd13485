/*
 * Builds and runs the main window: a custom title bar, a horizontal bar of screen categories with
 * a server clock and a reconnect banner, a fixed-width stack of per-category button pages, a stack
 * of screen pages, and a status bar. Screens come from ScreenRegistry; a few are built with the
 * window and the rest on first opening, and they sit in arrays indexed by ScreenId beside their
 * buttons. Choosing a category row shows that category's opening screen through changePage, and
 * showScreen marks the current button. Geometry, category, screen and table column layouts are
 * read from a layout file beside the configuration at start and written back on close.
 */
#include "InfoCenterMgr.h"

#include "ConsoleStatusLine.h"
#include "OvTitleDClicked.h"
#include "ReconnectBanner.h"
#include "ScreenCatalog.h"
#include "ServerClock.h"
#include "TitleSetting.h"
#include "WindowLayout.h"

#include "framework/FrameTitleBar.h"
#include "framework/LayoutFile.h"
#include "framework/RowCountReporter.h"
#include "framework/StallMeter.h"
#include "framework/TableComfort.h"
#include "framework/TableLayoutEntry.h"
#include "media/TcpSocketClient.h"
#include "protocol/OvLoginNetHandle.h"
#include "protocol/OvManageCenter.h"
#include "screens/ScreenRegistry.h"
#include "util/Clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Screens and buttons live in arrays indexed by the ScreenId value, so ids are taken to run from 0
// to kScreenCount - 1; refreshCurrentScreen and saveTableLayouts cast the index back the same way.
size_t slotOf(ScreenId id)
{
    return static_cast<size_t>(id);
}

// Built when the window is: the others wait until they are first opened.
constexpr ScreenId kEagerScreens[] = {ScreenId::PlanTask,     ScreenId::Player, ScreenId::Mic,
                                      ScreenId::M37,          ScreenId::Media,  ScreenId::MicGroup,
                                      ScreenId::SystemSetting};
}  // namespace

QString InfoCenterMgr::versionText()
{
    return QStringLiteral("v") + QString::number(3) + QStringLiteral(".") + QString::number(8)
        + QStringLiteral(".") + QString::number(1717);
}

// m_startLayout, read once here, is the source for every table layout restored in ensureScreen,
// including screens first opened long after start.
InfoCenterMgr::InfoCenterMgr(OvManageCenter *centre, int maximise, const QString &configPath, QWidget *parent)
    : ShadowWidget<QWidget>(parent),
      m_centre(centre),
      m_configPath(configPath),
      m_layoutPath(LayoutFile::besideConfig(configPath)),
      m_startLayout(LayoutFile::read(m_layoutPath)),
      m_dragger(new WindowDragger(this))
{
    // The screens built here fetch their lists: a stall meanwhile is the
    // main window's.
    const StallMeter::Action building(QStringLiteral("主窗口"), QStringLiteral("建立页面"));
    setObjectName(QStringLiteral("infoCenterMgr"));
    setMouseTracking(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/info32x32.png")));
    setWindowTitle(titlesetting::kDefaultTitle);

    m_outer = new QVBoxLayout(this);
    const int border = frameBorder();
    // The frame border is kept as an outer margin only in the normal state; maxWindow sets it to
    // zero and normalWindow puts it back.
    m_outer->setContentsMargins(border, border, border, border);
    m_outer->setSpacing(0);
    m_titleBar = new FrameTitleBar(QStringLiteral(":/images/info32x32.png"), titlesetting::kDefaultTitle,
                                   FrameTitleBar::Minimise | FrameTitleBar::Maximise | FrameTitleBar::Restore
                                       | FrameTitleBar::Close,
                                   this);
    m_outer->addWidget(m_titleBar);
    m_outer->addWidget(buildCategoryBar());

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    m_categoryPages = new QStackedWidget(this);
    m_categoryPages->setObjectName(QStringLiteral("categoryPages"));
    m_categoryPages->setFixedWidth(180);
    // One category page per catalog entry, added in catalog order, so a category row and its page
    // index are the same number; changePage depends on this.
    for (int c = 0; c < static_cast<int>(catalog::kCategories.size()); ++c)
        m_categoryPages->addWidget(buildCategoryPage(c));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageArea"));
    // The empty page is added first and is shown when a category's opening screen cannot be built.
    m_emptyPage = new QWidget(m_pages);
    m_emptyPage->setObjectName(QStringLiteral("emptyPage"));
    m_pages->addWidget(m_emptyPage);
    middle->addWidget(m_categoryPages);
    middle->addWidget(m_pages, 1);
    m_outer->addLayout(middle, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("mainStatusBar"));
    status->setSizeGripEnabled(false);
    m_statusLine = new ConsoleStatusLine(status);
    // Without a centre the status line shows no server or user and gets no silence probe, so it
    // never reports the server as silent.
    if (m_centre) {
        m_statusLine
            ->setSession(QStringLiteral("%1:%2").arg(m_centre->serverIpText()).arg(m_centre->serverPort()),
                         QString::fromLocal8Bit(m_centre->loginRecord().name));
    }
    // The worker exists once the media page or a recording download made it.
    m_statusLine->setQueueProbe([] {
        const TcpSocketClient *worker = TcpSocketClient::existingInstance();
        // No worker yet reads as (0, 0), which hides the queue part.
        return worker ? std::make_pair(worker->runningCount(), worker->pendingCount()) : std::make_pair(0, 0);
    });
    if (m_centre) {
        OvManageCenter *session = m_centre;
        m_statusLine->setSilenceProbe([session]() -> int {
            const OvLoginNetHandle *handle = session->loginHandle();
            // Silence is the seconds since the last answer: now 1000 and last answer 950 give 50,
            // past the 45-second threshold; -1 hides it while not logged in.
            if (!handle || session->state() != ConnectionState::LoggedIn)
                return -1;
            return int(Clock::instance().nowSeconds() - qint64(handle->lastAnswer()));
        });
    }
    status->addWidget(m_statusLine, 1);
    auto *version = new QLabel(versionText(), status);
    version->setObjectName(QStringLiteral("versionLabel"));
    status->addPermanentWidget(version);
    m_outer->addWidget(status);

    // Restore stays hidden until maxWindow swaps it with Maximise.
    m_titleBar->button(FrameTitleBar::Restore)->hide();
    connectScreenButtons();
    connect(m_titleBar->button(FrameTitleBar::Close), &QPushButton::clicked, this, &QWidget::close);
    connect(m_titleBar->button(FrameTitleBar::Maximise), &QPushButton::clicked, this,
            &InfoCenterMgr::maxWindow);
    connect(m_titleBar->button(FrameTitleBar::Restore), &QPushButton::clicked, this,
            &InfoCenterMgr::normalWindow);
    connect(m_titleBar->button(FrameTitleBar::Minimise), &QPushButton::clicked, this,
            &QWidget::showMinimized);

    // The eager screens are built before the title is chosen, so applyInitialTitle can read the
    // system-setting screen's title.
    for (ScreenId id : kEagerScreens)
        ensureScreen(id);
    applyInitialTitle();

    // Connected before the first row is set, so that setCurrentRow goes through changePage and
    // actually shows the category's opening screen.
    connect(m_categories, &QListWidget::currentItemChanged, this, &InfoCenterMgr::changePage);
    // The overview is the first page after login where it is built; the
    // remembered page (applied below) still wins.
    m_categories->setCurrentRow(
        ScreenRegistry::instance().hasScreen(ScreenId::Overview) ? catalog::kOverviewCategory : 0);
    addCategoryShortcuts();

    // The normal layout's size: what "restore" returns to.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The normal size is at most 1280 by 800 and at most 90 % of the available area: 1920 by 1040
    // gives 1280 by 800, 1366 by 728 gives 1229 by 655, never below the minimum size hint.
    resize(QSize(qMin(1280, available.width() * 9 / 10), qMin(800, available.height() * 9 / 10))
               .expandedTo(minimumSizeHint()));
    move(available.center() - rect().center());
    // This centred normal rectangle is what normalWindow returns to; maxWindow does not update it,
    // only applyLayout may replace it.
    m_savedGeometry = geometry();
    // The window starts maximised; only a saved layout with maximised false brings it back to
    // normal.
    maxWindow();

    m_titleBar->installEventFilter(
        new OvTitleDClicked([this] { m_maximised ? normalWindow() : maxWindow(); }, this));

    if (StallMeter *meter = StallMeter::current()) {
        // A stall outside any named action is told by the page on show.
        meter->setContext([window = QPointer<InfoCenterMgr>(this)] {
            if (!window)
                return QString();
            return window->m_currentButton ? window->m_currentButton->text() : window->windowTitle();
        });
    }
    // The clock reads server time from the centre and gets an empty array without one.
    m_clock = new ServerClock([this] { return m_centre ? m_centre->systemTime() : QByteArray(); }, this);
    connect(m_clock, &ServerClock::displayChanged, this, [this](const QString &date, const QString &time) {
        m_dateLabel->setText(date);
        m_timeLabel->setText(time);
    });
    centreGetSystemTime(m_centre);
    m_clock->start();

    // Applied last, so the remembered geometry, category and screen override the defaults set
    // above.
    applyLayout(WindowLayout::load(m_layoutPath));
    // A non-zero option maximises again even when the saved layout chose the normal state.
    if (maximise != 0)
        maxWindow();
}

void InfoCenterMgr::addCategoryShortcuts()
{
    // Ctrl+1 .. Ctrl+5 choose the five screen categories in their row order,
    // Ctrl+0 the overview.
    auto *overview = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    overview->setObjectName(QStringLiteral("categoryShortcut0"));
    connect(overview, &QShortcut::activated, this,
            [this] { m_categories->setCurrentRow(catalog::kOverviewCategory); });
    // Key_1 + row gives consecutive keys: row 0 is Ctrl+1, row 1 Ctrl+2, and so on up to the row
    // before the overview's.
    for (int row = 0; row < catalog::kOverviewCategory; ++row) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + row)), this);
        shortcut->setObjectName(QStringLiteral("categoryShortcut%1").arg(row + 1));
        connect(shortcut, &QShortcut::activated, this, [this, row] { m_categories->setCurrentRow(row); });
    }
    auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setObjectName(QStringLiteral("refreshShortcut"));
    // F5 refetches the lists of the screen on show.
    connect(refresh, &QShortcut::activated, this, &InfoCenterMgr::refreshCurrentScreen);
}

bool InfoCenterMgr::refreshCurrentScreen()
{
    // Returns false when the empty page is shown or the current page is none of the built screens;
    // otherwise it returns whatever the registry's refetch returns.
    for (int i = 0; i < kScreenCount; ++i) {
        QWidget *screen = m_screens[static_cast<size_t>(i)];
        if (screen && screen == m_pages->currentWidget())
            return ScreenRegistry::instance().refetch(static_cast<ScreenId>(i), screen);
    }
    return false;
}

void InfoCenterMgr::restoreTableLayouts(ScreenId id, QWidget *screen)
{
    // Each table is looked up under a section built from the screen button's object name and the
    // table's own object name.
    const QString key = QString::fromLatin1(catalog::button(id).objectName);
    for (TableComfort *comfort : screen->findChildren<TableComfort *>())
        comfort->restoreLayout(m_startLayout, TableLayoutEntry::section(key, comfort->table()->objectName()));
}

bool InfoCenterMgr::saveTableLayouts() const
{
    // The file is read first and only built screens write into it, so sections of screens never
    // opened in this run are carried over.
    LayoutFile file = LayoutFile::read(m_layoutPath);
    for (int i = 0; i < kScreenCount; ++i) {
        QWidget *screen = m_screens[static_cast<size_t>(i)];
        if (!screen)
            continue;
        const QString key = QString::fromLatin1(catalog::button(static_cast<ScreenId>(i)).objectName);
        for (const TableComfort *comfort : screen->findChildren<TableComfort *>())
            comfort->saveLayout(file, TableLayoutEntry::section(key, comfort->table()->objectName()));
    }
    // closeEvent ignores this result.
    return file.write(m_layoutPath);
}

WindowLayout InfoCenterMgr::currentLayout() const
{
    WindowLayout layout;
    // While maximised, the stored rectangle is the normal one, so the next start restores to it.
    layout.geometry = m_maximised ? m_savedGeometry : geometry();
    layout.maximised = m_maximised;
    layout.category = m_categories->currentRow();
    // Finds the ScreenId of the highlighted button; with the empty page shown there is none and
    // layout.screen stays unset.
    for (const catalog::ScreenButton &b : catalog::kButtons) {
        if (m_currentButton && m_buttons[slotOf(b.id)] == m_currentButton)
            layout.screen = b.id;
    }
    return layout;
}

void InfoCenterMgr::applyLayout(const WindowLayout &layout)
{
    if (layout.geometry) {
        // A rectangle on no screen of this desktop (a monitor since removed)
        // would put the window out of reach: it is not used.
        const QRect wanted = *layout.geometry;
        bool onScreen = false;
        for (const QScreen *s : QGuiApplication::screens())
            onScreen = onScreen || s->availableGeometry().intersects(wanted);
        // The rectangle is kept only if it meets some screen's available area, is at least half
        // the minimum width and is at least 200 pixels tall.
        if (onScreen && wanted.width() >= minimumSizeHint().width() / 2 && wanted.height() >= 200)
            m_savedGeometry = wanted;
    }
    // Only a stored false restores the normal state; a missing value or true keeps the maximised
    // start.
    if (layout.maximised && !*layout.maximised) {
        normalWindow();
        // Restoring centres the window; the remembered place wins here.
        setGeometry(m_savedGeometry);
    }
    // Changing the row runs changePage, which shows the category's opening screen before the
    // remembered one is tried.
    if (layout.category && *layout.category != m_categories->currentRow())
        m_categories->setCurrentRow(*layout.category);
    if (layout.screen) {
        const catalog::ScreenButton &b = catalog::button(*layout.screen);
        // The remembered screen is shown only if it belongs to the category now current and is
        // registered.
        if (b.category == m_categories->currentRow() && ScreenRegistry::instance().hasScreen(b.id))
            showScreen(b.id);
    }
}

void InfoCenterMgr::closeEvent(QCloseEvent *event)
{
    // Window layout and table layouts are both written before the base class handles the close.
    currentLayout().save(m_layoutPath);
    saveTableLayouts();
    ShadowWidget<QWidget>::closeEvent(event);
}

void InfoCenterMgr::refetchOpenScreens()
{
    for (int i = 0; i < kScreenCount; ++i) {
        if (QWidget *screen = m_screens[static_cast<size_t>(i)])
            ScreenRegistry::instance().refetch(static_cast<ScreenId>(i), screen);
    }
    // Emitted after every built screen was asked to refetch; ConsoleAlerts marks the overview
    // model connected on it.
    emit sessionRestored();
}

void InfoCenterMgr::followRowCounts(QWidget *screen)
{
    // Drops the link to the previous page's reporter so only the page on show updates the row
    // count.
    disconnect(m_rowCounts);
    auto *reporter =
        screen ? screen->findChild<RowCountReporter *>(QStringLiteral("rowCountReporter")) : nullptr;
    if (!reporter) {
        m_statusLine->setRows(0, -1);
        return;
    }
    m_rowCounts =
        connect(reporter, &RowCountReporter::rowsChanged, m_statusLine, &ConsoleStatusLine::setRows);
    // The current counts are shown at once instead of waiting for the next change.
    m_statusLine->setRows(reporter->shownRows(), reporter->totalRows());
}

QWidget *InfoCenterMgr::buildCategoryBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("categoryBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 0, 16, 0);
    m_categories = new QListWidget(bar);
    m_categories->setObjectName(QStringLiteral("categoryList"));
    m_categories->setViewMode(QListView::IconMode);
    m_categories->setIconSize(QSize(32, 32));
    m_categories->setMovement(QListView::Static);
    m_categories->setFlow(QListView::LeftToRight);
    m_categories->setWrapping(false);
    m_categories->setSpacing(6);
    m_categories->setMinimumWidth(350);
    m_categories->setMaximumWidth(1000);
    m_categories->setFixedHeight(80);
    m_categories->setGridSize(QSize(120, 66));
    m_categories->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_categories->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_categories->setFrameShape(QFrame::NoFrame);
    m_categories->setFocusPolicy(Qt::NoFocus);
    for (const catalog::Category &c : catalog::kCategories) {
        auto *item = new QListWidgetItem(QIcon(QString::fromLatin1(c.icon)), tr(c.text), m_categories);
        item->setTextAlignment(Qt::AlignHCenter);
        item->setForeground(Qt::white);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    layout->addWidget(m_categories, 1);

    auto *clockBox = new QVBoxLayout;
    clockBox->setSpacing(2);
    m_dateLabel = new QLabel(QStringLiteral("--------"), bar);
    m_timeLabel = new QLabel(QStringLiteral("--------"), bar);
    m_dateLabel->setObjectName(QStringLiteral("clockDate"));
    m_timeLabel->setObjectName(QStringLiteral("clockTime"));
    m_dateLabel->setAlignment(Qt::AlignRight);
    m_timeLabel->setAlignment(Qt::AlignRight);
    clockBox->addStretch(1);
    clockBox->addWidget(m_timeLabel);
    clockBox->addWidget(m_dateLabel);
    clockBox->addStretch(1);
    layout->addLayout(clockBox);

    // The banner floats in the bar's free middle, between the categories and
    // the clock; on a window too narrow for it, over the categories.
    m_banner = new ReconnectBanner(bar);
    m_banner->setPlacement([this, bar] {
        const int count = m_categories->count();
        // The categories' used width is estimated from the grid: four items with a 120-wide grid
        // and spacing 6 give 4 × 120 + 12 = 492.
        const int used = count * m_categories->gridSize().width() + 2 * m_categories->spacing();
        const int left = m_categories->x() + qMin(m_categories->width(), used) + 8;
        // The clock's labels are right-aligned in a wider box: stop at their text.
        const int clockText = qMax(m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text()),
                                   m_dateLabel->fontMetrics().horizontalAdvance(m_dateLabel->text()));
        // right stops 24 pixels before the wider of the two clock texts.
        const int right = m_timeLabel->x() + m_timeLabel->width() - clockText - 24;
        const int height = qMin(bar->height() - 8, qMax(44, m_banner->sizeHint().height()));
        const int top = (bar->height() - height) / 2;
        // A gap of at least 360 pixels takes the banner; otherwise it starts at x 8 and runs to
        // right, never narrower than 200.
        if (right - left >= 360)
            return QRect(left, top, right - left, height);
        return QRect(8, top, qMax(200, right - 8), height);
    });
    return bar;
}

QWidget *InfoCenterMgr::buildCategoryPage(int category)
{
    const catalog::Category &c = catalog::kCategories[static_cast<size_t>(category)];
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("categoryPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(6);
    // pageTitleTranslated chooses between tr and the raw UTF-8 text; captionTranslated does the
    // same for the buttons below.
    auto *title = new QLabel(c.pageTitleTranslated ? tr(c.pageTitle) : QString::fromUtf8(c.pageTitle), page);
    title->setObjectName(QStringLiteral("categoryPageTitle"));
    layout->addWidget(title);
    for (const catalog::ScreenButton &b : catalog::kButtons) {
        if (b.category != category)
            continue;
        auto *button =
            new QPushButton(QIcon(QString::fromLatin1(b.icon)),
                            b.captionTranslated ? tr(b.caption) : QString::fromUtf8(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.objectName));
        button->setProperty("screenButton", true);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(40);
        // A screen that is not built yet has no page to show.
        button->setEnabled(ScreenRegistry::instance().hasScreen(b.id));
        // Buttons are stored by ScreenId, so showScreen, screenButton and connectScreenButtons
        // reach them without knowing the category.
        m_buttons[slotOf(b.id)] = button;
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return page;
}

void InfoCenterMgr::connectScreenButtons()
{
    using Slot = void (InfoCenterMgr::*)();
    // Pairs each ScreenId with its slot; every slot only calls showScreen with that id.
    const std::pair<ScreenId, Slot> table[] = {
        {ScreenId::Player, &InfoCenterMgr::showPlayerInfoForm},
        {ScreenId::Mic, &InfoCenterMgr::showMicInfoForm},
        {ScreenId::Tts, &InfoCenterMgr::showTtsInfoForm},
        {ScreenId::Capture, &InfoCenterMgr::showCaptureInfoForm},
        {ScreenId::M26, &InfoCenterMgr::showM26InfoForm},
        {ScreenId::M48, &InfoCenterMgr::showM48InfoForm},
        {ScreenId::M37, &InfoCenterMgr::showM37InfoForm},
        {ScreenId::FAlarm, &InfoCenterMgr::showFAlarmInfoForm},
        {ScreenId::Media, &InfoCenterMgr::showMediaInfoForm},
        {ScreenId::MicGroup, &InfoCenterMgr::showMicGroupInfoForm},
        {ScreenId::Region, &InfoCenterMgr::showRegionInfoForm},
        {ScreenId::SystemSetting, &InfoCenterMgr::showSystemSetForm},
        {ScreenId::PlanTask, &InfoCenterMgr::showSsTaskInfoForm},
        {ScreenId::ManualTask, &InfoCenterMgr::showManualTaskInfoForm},
        {ScreenId::TimerTask, &InfoCenterMgr::showTimerTaskInfoForm},
        {ScreenId::SdkTask, &InfoCenterMgr::showSdkTaskInfoForm},
        {ScreenId::UserLog, &InfoCenterMgr::showUserLogInfoForm},
        {ScreenId::TalkLog, &InfoCenterMgr::showTalkLogInfoForm},
        {ScreenId::TermLog, &InfoCenterMgr::showTermLogInfoForm},
        {ScreenId::TalkRecord, &InfoCenterMgr::showTalkRecordInfoForm},
        {ScreenId::Overview, &InfoCenterMgr::showOverviewForm},
    };
    for (const auto &entry : table)
        connect(m_buttons[slotOf(entry.first)], &QPushButton::clicked, this, entry.second);
}

QPushButton *InfoCenterMgr::screenButton(ScreenId id) const
{
    return m_buttons[slotOf(id)];
}

QWidget *InfoCenterMgr::screen(ScreenId id) const
{
    return m_screens[slotOf(id)];
}

QWidget *InfoCenterMgr::ensureScreen(ScreenId id)
{
    // A reference into the array, so the created screen is cached there; a null result stays
    // uncached and the next call asks the registry again.
    QWidget *&screen = m_screens[slotOf(id)];
    if (screen)
        return screen;
    ScreenContext context;
    context.mainWindow = this;
    screen = ScreenRegistry::instance().create(id, context);
    if (!screen)
        return nullptr;
    m_pages->addWidget(screen);
    restoreTableLayouts(id, screen);
    // The string-based connection is made only when the screen's class declares the signal,
    // checked by name at run time.
    if (id == ScreenId::SystemSetting
        && screen->metaObject()->indexOfSignal("sendTitleString(QString)") >= 0) {
        connect(screen, SIGNAL(sendTitleString(QString)), this, SLOT(slot_setTitleName(QString)));
    }
    return screen;
}

void InfoCenterMgr::showScreen(ScreenId id)
{
    QPushButton *button = m_buttons[slotOf(id)];
    // The stall action lives for the whole method, covering both building and showing the screen.
    const StallMeter::Action action(button ? button->text() : QString(), QStringLiteral("打开页面"));
    QWidget *screen = ensureScreen(id);
    // The previously current button gets normal weight and is enabled again.
    if (m_currentButton && m_currentButton != button) {
        QFont font = m_currentButton->font();
        font.setWeight(QFont::Normal);
        m_currentButton->setFont(font);
        m_currentButton->setEnabled(true);
    }
    if (!screen) {
        // Nothing to show yet: the category opens onto an empty page.
        m_currentButton = nullptr;
        m_pages->setCurrentWidget(m_emptyPage);
        followRowCounts(nullptr);
        return;
    }
    QFont font = button->font();
    // 75 is Qt 5's bold weight.
    font.setWeight(75);
    button->setFont(font);
    // The current screen's button is disabled, so clicking it again does nothing, and
    // currentLayout finds it as m_currentButton.
    button->setEnabled(false);
    m_currentButton = button;
    m_pages->setCurrentWidget(screen);
    followRowCounts(screen);
}

void InfoCenterMgr::showPlayerInfoForm()
{
    showScreen(ScreenId::Player);
}
void InfoCenterMgr::showMicInfoForm()
{
    showScreen(ScreenId::Mic);
}
void InfoCenterMgr::showTtsInfoForm()
{
    showScreen(ScreenId::Tts);
}
void InfoCenterMgr::showCaptureInfoForm()
{
    showScreen(ScreenId::Capture);
}
void InfoCenterMgr::showM26InfoForm()
{
    showScreen(ScreenId::M26);
}
void InfoCenterMgr::showM48InfoForm()
{
    showScreen(ScreenId::M48);
}
void InfoCenterMgr::showM37InfoForm()
{
    showScreen(ScreenId::M37);
}
void InfoCenterMgr::showFAlarmInfoForm()
{
    showScreen(ScreenId::FAlarm);
}
void InfoCenterMgr::showMediaInfoForm()
{
    showScreen(ScreenId::Media);
}
void InfoCenterMgr::showMicGroupInfoForm()
{
    showScreen(ScreenId::MicGroup);
}
void InfoCenterMgr::showRegionInfoForm()
{
    showScreen(ScreenId::Region);
}
void InfoCenterMgr::showSystemSetForm()
{
    showScreen(ScreenId::SystemSetting);
}
void InfoCenterMgr::showSsTaskInfoForm()
{
    showScreen(ScreenId::PlanTask);
}
void InfoCenterMgr::showManualTaskInfoForm()
{
    showScreen(ScreenId::ManualTask);
}
void InfoCenterMgr::showTimerTaskInfoForm()
{
    showScreen(ScreenId::TimerTask);
}
void InfoCenterMgr::showSdkTaskInfoForm()
{
    showScreen(ScreenId::SdkTask);
}
void InfoCenterMgr::showUserLogInfoForm()
{
    showScreen(ScreenId::UserLog);
}
void InfoCenterMgr::showTalkLogInfoForm()
{
    showScreen(ScreenId::TalkLog);
}
void InfoCenterMgr::showTermLogInfoForm()
{
    showScreen(ScreenId::TermLog);
}
void InfoCenterMgr::showTalkRecordInfoForm()
{
    showScreen(ScreenId::TalkRecord);
}

void InfoCenterMgr::showOverviewForm()
{
    showScreen(ScreenId::Overview);
}

QWidget *InfoCenterMgr::openScreen(int screenId)
{
    // Ids outside 0 to kScreenCount - 1 give null.
    if (screenId < 0 || screenId >= kScreenCount)
        return nullptr;
    const ScreenId id = static_cast<ScreenId>(screenId);
    const int category = catalog::button(id).category;
    if (m_categories->currentRow() != category) {
        // Choosing the category opens its first screen; the wanted one follows.
        m_categories->setCurrentRow(category);
    }
    // An unregistered screen gives null, although its category has already been switched to.
    if (!ScreenRegistry::instance().hasScreen(id))
        return nullptr;
    showScreen(id);
    // Still null when the registry failed to create the screen.
    return m_screens[slotOf(id)];
}

void InfoCenterMgr::changePage(QListWidgetItem *current, QListWidgetItem *previous)
{
    // With current null, the previous item is used, so the category pages follow even when the
    // selection is cleared.
    QListWidgetItem *item = current ? current : previous;
    if (!item)
        return;
    const int row = m_categories->row(item);
    if (row < 0 || row >= static_cast<int>(catalog::kCategories.size()))
        return;
    m_categoryPages->setCurrentIndex(row);
    // Every category names one screen it opens with.
    showScreen(catalog::kCategories[static_cast<size_t>(row)].opens);
}

void InfoCenterMgr::maxWindow()
{
    // Repeated calls return here, so margins and buttons are switched only once.
    if (m_maximised)
        return;
    m_maximised = true;
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_titleBar->button(FrameTitleBar::Maximise)->hide();
    m_titleBar->button(FrameTitleBar::Restore)->show();
    // Maximising fills the primary screen's available area, whatever screen the window is on.
    setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    setCursor(Qt::ArrowCursor);
}

void InfoCenterMgr::normalWindow()
{
    if (!m_maximised)
        return;
    m_maximised = false;
    const int b = frameBorder();
    m_outer->setContentsMargins(b, b, b, b);
    setGeometry(m_savedGeometry);
    m_titleBar->button(FrameTitleBar::Maximise)->show();
    m_titleBar->button(FrameTitleBar::Restore)->hide();
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // Centring uses the primary screen's full geometry: a 1280-wide window on a 1920-wide desktop
    // lands at x 320.
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
}

void InfoCenterMgr::applyTitle(const QString &title)
{
    setWindowTitle(title);
    m_titleBar->setTitle(title);
}

void InfoCenterMgr::applyInitialTitle()
{
    // The system-setting screen holds the server's title once it has one;
    // until then the title last stored here is shown, and nothing is written.
    QString title;
    // The title is read from the screen's titleName property.
    if (QWidget *system = m_screens[slotOf(ScreenId::SystemSetting)])
        title = system->property("titleName").toString();
    // The page may have had the server's title while it was being built,
    // before its signal was connected: that title is stored as well.
    if (!title.isEmpty() && title != titlesetting::kDefaultTitle) {
        slot_setTitleName(title);
        return;
    }
    // An empty stored title falls back to the default.
    const QString stored = titlesetting::read(m_configPath);
    applyTitle(stored.isEmpty() ? titlesetting::kDefaultTitle : stored);
}

void InfoCenterMgr::slot_setTitleName(const QString &title)
{
    applyTitle(title);
    // Written only when it differs from the stored title, so repeats leave the configuration file
    // untouched.
    if (titlesetting::read(m_configPath) != title)
        titlesetting::write(m_configPath, title);
}
