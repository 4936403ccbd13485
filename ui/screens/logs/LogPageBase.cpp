#include "screens/logs/LogPageBase.h"

#include "framework/BaseMessageDialog.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "logs/LogCountReader.h"
#include "logs/LogDbAccount.h"
#include "logs/LogPageReader.h"
#include "logs/OvServiceLogMgr.h"
#include "screens/logs/LogExportDialog.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The pages read through connections of their own on their own threads
// (LogPageReader, LogCountReader); the shared connection stays the export's
// and the callers' business.
LogPageBase::LogPageBase(LogPageKind kind, OvServiceLogMgr &logs, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_logs(logs)
{
    buildWidgets();
    connect(&m_logs, &OvServiceLogMgr::logQueryFailed, this, &LogPageBase::onQueryFailed);
}

LogExportDialog *LogPageBase::exportDialog() const
{
    return m_exportDialog.data();
}

int LogPageBase::pagesFor(int count)
{
    const int pages = (count + logdb::kPageRows - 1) / logdb::kPageRows;
    return pages > 0 ? pages : 1;
}

void LogPageBase::buildWidgets()
{
    auto *title = new QLabel(m_kind.title, this);
    title->setObjectName(QStringLiteral("fLogTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    m_hostLabel = new QLabel(this);
    m_hostLabel->setObjectName(QStringLiteral("fLogHostLabel"));
    m_status = new QLabel(QStringLiteral("查询失败"), this);
    m_status->setObjectName(QStringLiteral("fLogStatus"));
    m_status->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_status->hide();

    m_table = new QTableWidget(0, m_kind.columns.size(), this);
    // Names the table's section of layout.ini (column widths, sort order).
    m_table->setObjectName(QStringLiteral("fLogTable"));
    m_table->setHorizontalHeaderLabels(m_kind.columns);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->setWordWrap(false);

    m_first = new QPushButton(QStringLiteral("首页"), this);
    m_previous = new QPushButton(QStringLiteral("上一页"), this);
    m_next = new QPushButton(QStringLiteral("下一页"), this);
    m_last = new QPushButton(QStringLiteral("尾页"), this);
    m_first->setObjectName(QStringLiteral("fFirstBtn"));
    m_last->setObjectName(QStringLiteral("fLastBtn"));
    // The ends of a long log are one press away on every log page.
    connect(m_first, &QPushButton::clicked, this, [this] { goToPage(1); });
    connect(m_last, &QPushButton::clicked, this, [this] { goToPage(m_pages); });
    m_refresh = new QPushButton(QStringLiteral("刷新"), this);
    m_download = new QPushButton(QStringLiteral("导出"), this);
    m_previous->setObjectName(QStringLiteral("fPreviousBtn"));
    m_next->setObjectName(QStringLiteral("fNextBtn"));
    m_refresh->setObjectName(QStringLiteral("fRefreshBtn"));
    m_download->setObjectName(QStringLiteral("fDownloadBtn"));
    m_download->setVisible(!m_kind.defaultFileName.isEmpty());
    m_pageLabel = new QLabel(QStringLiteral("1/1"), this);
    m_pageLabel->setObjectName(QStringLiteral("fPageLabel"));

    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addSpacing(16);
    top->addWidget(m_hostLabel);
    top->addStretch(1);
    top->addWidget(m_status);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_refresh);
    bottom->addWidget(m_download);
    bottom->addSpacing(16);
    bottom->addWidget(m_first);
    bottom->addWidget(m_previous);
    bottom->addWidget(m_pageLabel);
    bottom->addWidget(m_next);
    bottom->addWidget(m_last);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    // A log line has no single name or address column: every column is searched.
    TableComfort::attach(m_table, this);
    // Columns are sized without room for a sort arrow (showRows): the column
    // that gets one is widened to hold it beside its title.
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int section) {
        QHeaderView *header = m_table->horizontalHeader();
        if (section < 0 || section + 1 >= m_table->columnCount())
            return;
        const int wanted = std::min(header->sectionSizeHint(section), int(kMaxColumnWidth));
        if (m_table->columnWidth(section) < wanted)
            m_table->setColumnWidth(section, wanted);
    });
}

void LogPageBase::start()
{
    m_direct = m_logs.requestLogServer(&m_logHost);
    m_page = m_requestedPage = 1;
    m_count = 1;
    if (!isDirect()) {
        m_hostLabel->setText(QStringLiteral("[ ") + m_kind.hostWord + QStringLiteral("：本机 ]"));
        const int a = m_logs.query(m_kind.countKind, 0);
        const int b = m_logs.query(m_kind.pageKind, 0);
        showFailed(a != 0 || b != 0, requestfailure::why(a != 0 ? a : b));
        return;
    }
    m_hostLabel->setText(QStringLiteral("[ ") + m_kind.hostWord + QStringLiteral("：") + m_logHost
                         + QStringLiteral(" ]"));
    m_account = LogDbAccount::fromConfig();
    m_account.host = m_logHost;
    // Nothing here waits for the log server: the first page and the count
    // are read beside the GUI, and a failed connect is told when the first
    // page's answer says so.
    m_firstRead = true;
    requestCountDirect();
    readPageDirect(1);
}

void LogPageBase::showFailed(bool failed, const QString &why)
{
    m_readFailed = failed;
    m_status->setText(why.isEmpty() ? QStringLiteral("查询失败") : QStringLiteral("查询失败：") + why);
    m_status->setToolTip(why);
    m_status->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_status->setVisible(failed);
}

void LogPageBase::updatePageLabel()
{
    m_pageLabel->setText(QString::number(m_page) + QLatin1Char('/') + QString::number(m_pages));
    // Nothing before the first page or after the last: the buttons say so.
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < m_pages);
    m_last->setEnabled(m_page < m_pages);
}

void LogPageBase::setText(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    m_table->setItem(row, column, item);
}

void LogPageBase::writeTalkCells(int row, const OvLogRow &r)
{
    setText(row, 0, logrow::formatTime(r.date));
    setText(row, 1, logrow::formatTime(r.endTime));
    setText(row, 2, QString::number(r.callerId));
    setText(row, 3, r.callerName);
    setText(row, 4, QString::number(r.calledId));
    setText(row, 5, r.calledName);
    setText(row, 6, logrow::talkTypeText(r.type));
    setText(row, 7, r.content);
}

void LogPageBase::showRows(std::vector<OvLogRow> rows)
{
    m_rows = std::move(rows);
    m_table->setUpdatesEnabled(false);
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        fillRow(i, m_rows[static_cast<size_t>(i)]);
        m_table->item(i, 0)->setData(Qt::UserRole, m_rows[static_cast<size_t>(i)].id);
    }
    // Times and names get their whole width (within reason); the last
    // column takes the rest. A header keeps room for a sort arrow only where
    // one is drawn, on the sorted column: with that room in every header the
    // nine columns of the talk records would not fit a 1366-pixel screen.
    QHeaderView *header = m_table->horizontalHeader();
    const bool arrows = header->isSortIndicatorShown();
    const int sorted = header->sortIndicatorSection();
    for (int c = 0; c + 1 < m_table->columnCount(); ++c) {
        header->setSortIndicatorShown(arrows && c == sorted);
        m_table->resizeColumnToContents(c);
        if (m_table->columnWidth(c) > kMaxColumnWidth)
            m_table->setColumnWidth(c, kMaxColumnWidth);
    }
    header->setSortIndicatorShown(arrows);
    m_table->setUpdatesEnabled(true);
    updatePageLabel();
    emit pageShown(m_page);
}

bool LogPageBase::countPending() const
{
    return m_counter && m_counter->pending();
}

void LogPageBase::requestCountDirect()
{
    if (!m_counter) {
        m_counter = new LogCountReader(this);
        // Only the latest count reaches the page.
        connect(m_counter, &LogCountReader::latestCounted, this, &LogPageBase::onCounted);
        connect(m_counter, &LogCountReader::latestFailed, this, &LogPageBase::onCountFailed);
    }
    m_counter->request(m_account, m_kind.table);
}

void LogPageBase::onCounted(int count)
{
    m_count = count;
    m_pages = pagesFor(count);
    if (m_page > m_pages)
        m_page = m_pages;
    updatePageLabel();
}

void LogPageBase::onCountFailed()
{
    // The previous count and page stay, so no row becomes unreachable.
    showFailed(true);
}

bool LogPageBase::pagePending() const
{
    return m_reader && m_reader->pending();
}

int LogPageBase::steppingPage() const
{
    return isDirect() && pagePending() ? m_requestedPage : m_page;
}

void LogPageBase::readPageDirect(int target)
{
    if (!m_reader) {
        m_reader = new LogPageReader(this);
        connect(m_reader, &LogPageReader::latestRead, this, &LogPageBase::onPageRead);
    }
    // No page is an offset read (the server would read every row before it
    // whole): the neighbours come from the shown rows' ids, the first and
    // the last page from their end of the key, any other (after a failed
    // read, say) from its first id, found by walking the key alone.
    LogPageAsk ask;
    ask.account = m_account;
    ask.table = m_kind.table;
    ask.target = target;
    ask.count = m_count;
    ask.shownPage = m_page;
    ask.shown = m_rows;
    m_requestedPage = target;
    m_reader->request(std::move(ask));
    m_status->setText(QStringLiteral("查询中…"));
    m_status->setStyleSheet(QString());
    m_status->setVisible(true);
}

void LogPageBase::onPageRead(const LogPageAnswer &answer)
{
    const bool first = m_firstRead;
    m_firstRead = false;
    m_page = answer.target;
    showFailed(answer.outcome != LogPageAnswer::Read);
    m_status->setToolTip(answer.failure);
    m_readFailure = answer.failure;
    showRows(answer.outcome == LogPageAnswer::Read ? answer.rows : std::vector<OvLogRow>());
    if (first && answer.outcome == LogPageAnswer::ConnectFailed) {
        showMessageDialog(tr("Tips"), tr("Talkback log server connect error!"),
                          BaseMessageDialog::ConfirmOnly, this);
    }
}

void LogPageBase::queryPage(int target)
{
    m_requestedPage = target;
    const int rc = m_logs.query(m_kind.pageKind, (target - 1) * logdb::kPageRows);
    if (rc != 0) {
        showFailed(true, requestfailure::why(rc));
    }
}

void LogPageBase::onManagerList()
{
    if (isDirect())
        return;
    m_page = m_requestedPage;
    showFailed(false);
    showRows(managerRows());
}

void LogPageBase::onManagerSize(int size)
{
    if (isDirect())
        return;
    m_count = size;
    m_pages = pagesFor(size);
    updatePageLabel();
}

void LogPageBase::onQueryFailed(int kind)
{
    if (isDirect() || (kind != m_kind.countKind && kind != m_kind.pageKind))
        return;
    m_requestedPage = m_page;
    showFailed(true, requestfailure::unreadable());
}

void LogPageBase::goPrevious()
{
    const int from = steppingPage();
    if (from > 1)
        goToPage(from - 1);
}

void LogPageBase::goNext()
{
    const int from = steppingPage();
    if (from < m_pages)
        goToPage(from + 1);
}

void LogPageBase::goToPage(int page)
{
    const int target = qBound(1, page, m_pages);
    if (isDirect())
        readPageDirect(target);
    else
        queryPage(target);
}

void LogPageBase::doRefresh()
{
    m_refresh->setEnabled(false);
    QTimer::singleShot(kRefreshPauseMs, this, &LogPageBase::enableRefresh);
    // The count is read again: on a growing log the newest pages would stay
    // out of reach otherwise.
    if (isDirect()) {
        requestCountDirect();
        readPageDirect(1);
        return;
    }
    const int rc = m_logs.query(m_kind.countKind, 0);
    queryPage(1);
    if (rc != 0)
        showFailed(true, requestfailure::why(rc));
}

void LogPageBase::enableRefresh()
{
    m_refresh->setEnabled(true);
}

void LogPageBase::openExport()
{
    if (!isDirect()) {
        showMessageDialog(tr("Tips"), QStringLiteral("日志主机不存在，请选配主机!"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    if (m_table->rowCount() == 0) {
        // An empty table after a failed read is a database failure, not an empty log.
        const QString text = m_readFailed
            ? requestfailure::message(QStringLiteral("日志数据库读取失败！"), m_readFailure)
            : QStringLiteral("日志记录不存在!");
        showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    if (m_exportDialog) {
        m_exportDialog->raise();
        return;
    }
    QStringList header{QStringLiteral("序号")};
    for (int c = 0; c < m_table->columnCount(); ++c) {
        const QTableWidgetItem *h = m_table->horizontalHeaderItem(c);
        header << (h ? h->text() : QStringLiteral("NULL"));
    }
    LogDbAccount account = LogDbAccount::fromConfig();
    account.host = m_logHost;
    // Not modal: the export has its own connection and can be cancelled.
    m_exportDialog = new LogExportDialog(m_kind.table, header, m_kind.defaultFileName, account, this);
    m_exportDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_exportDialog->show();
}
