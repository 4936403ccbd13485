#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"
#include "logs/OvLogRow.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class LogCountReader;
class LogExportDialog;
class LogPageReader;
struct LogPageAnswer;
class OvServiceLogMgr;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// What sets one log page apart from the others.
struct LogPageKind
{
    QString title;  // translated source text
    QStringList columns;  // translated header texts
    int countKind = 0;  // DBP query kinds
    int pageKind = 1;
    logdb::Table table = logdb::User;
    QString hostWord;  // "日志主机" or "录音主机"
    QString defaultFileName;  // of the export; empty: no export
};

// The machinery every log page shares: 100 rows a page, newest first, read
// over DBP or, when the server names a talk-log server, directly from the
// log database; first, previous, next, last, refresh, the host label and
// the export.
// On the direct path the neighbouring page is read from the shown page's
// first or last id, so a page of a huge log costs as little as the first,
// and the count runs beside the page on a connection of its own.
class LogPageBase : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRefreshPauseMs = 1000;
    static constexpr int kMaxColumnWidth = 240;

    QTableWidget *table() const { return m_table; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QLabel *hostLabel() const { return m_hostLabel; }
    // "查询失败" when the last query could not be answered.
    QLabel *statusLabel() const { return m_status; }
    QPushButton *firstButton() const { return m_first; }
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *lastButton() const { return m_last; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *downloadButton() const { return m_download; }
    LogExportDialog *exportDialog() const;

    int page() const { return m_page; }
    int pages() const { return m_pages; }
    int count() const { return m_count; }
    bool isDirect() const { return m_direct >= 1; }
    // Direct path: a count of the log is still under way (the page label
    // shows the previous number of pages until it arrives).
    bool countPending() const;
    // Direct path: a page read is under way ("查询中…"; the page shown and
    // its buttons stay as they are until the rows arrive).
    bool pagePending() const;
    QString logHost() const { return m_logHost; }
    const std::vector<OvLogRow> &shownRows() const { return m_rows; }

    static int pagesFor(int count);

    // Shows page `page` (clamped to 1..pages()): the step the buttons take,
    // and any other page (the first, the last, one far away).
    void goToPage(int page);

public slots:
    // The buttons every log page has.
    void slot_previousClicked() { goPrevious(); }
    void slot_nextClicked() { goNext(); }
    void slot_refreshClicked() { doRefresh(); }
    void slot_downloadClicked() { openExport(); }
    void widget_item_double_clicked(QTableWidgetItem *) { }
    void widget_item_clicked(QTableWidgetItem *) { }

signals:
    // A page's rows were put into the table (either path).
    void pageShown(int page);

protected:
    LogPageBase(LogPageKind kind, OvServiceLogMgr &logs, QWidget *parent);

    // The building steps; a derived page calls it at the end of its constructor.
    void start();

    // Writes the cells of one table row.
    virtual void fillRow(int row, const OvLogRow &r) = 0;
    // The manager's latest page of this log (DBP path).
    virtual std::vector<OvLogRow> managerRows() const = 0;

    void onManagerList();
    void onManagerSize(int size);
    void onQueryFailed(int kind);
    void goPrevious();
    void goNext();
    void doRefresh();
    void enableRefresh();
    void openExport();

    void setText(int row, int column, const QString &text);
    // The columns of a call: start, end, caller id and name, called id and
    // name, talk type, content.
    void writeTalkCells(int row, const OvLogRow &r);
    OvServiceLogMgr &logs() const { return m_logs; }

private:
    void buildWidgets();
    void showRows(std::vector<OvLogRow> rows);
    // "查询失败", with why when it is known (the request's result over DBP);
    // the whole reason in the tooltip.
    void showFailed(bool failed, const QString &why = QString());
    void updatePageLabel();
    void requestCountDirect();
    void onCounted(int count);
    void onCountFailed();
    void readPageDirect(int target);
    void onPageRead(const LogPageAnswer &answer);
    // The page the buttons step from: the one asked for last while a read
    // is under way, so two clicks on "下一页" go two pages on.
    int steppingPage() const;
    void queryPage(int target);

    LogPageKind m_kind;
    OvServiceLogMgr &m_logs;
    int m_direct = 0;
    QString m_logHost;
    int m_page = 1;
    int m_requestedPage = 1;
    int m_pages = 1;
    int m_count = 1;
    QString m_readFailure;  // the database's reason of the last failed direct read
    bool m_readFailed = false;  // the last read (or connect) failed: an empty table is not an empty log
    std::vector<OvLogRow> m_rows;
    LogCountReader *m_counter = nullptr;
    LogPageReader *m_reader = nullptr;
    LogDbAccount m_account;  // direct path: where and as whom pages and count read
    bool m_firstRead = false;  // the first read since start(): a failed connect is told once

    QTableWidget *m_table = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_hostLabel = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_download = nullptr;
    QPointer<LogExportDialog> m_exportDialog;
};
