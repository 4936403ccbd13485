/*
 * Shows the user log on a LogPageBase page, built like the terminal log page but over the user
 * table. userKind describes the page's title, columns, request kinds, table, host word and default
 * export file name. The constructor connects the log manager's user list and size signals and the
 * paging, refresh and download buttons, then calls start(). fillRow writes four cells (time, name,
 * address, content), and the three named slots only forward to the base's handlers.
 */
#include "screens/logs/OvUserLogInfoForm.h"

#include "logs/LogColumns.h"
#include "logs/OvLogManage.h"
#include "logs/OvServiceLogMgr.h"

#include <QPushButton>

namespace {

LogPageKind userKind()
{
    LogPageKind k;
    k.title = QObject::tr("User Log");
    k.columns = logdb::columnTitles(logdb::User);
    k.countKind = OvLogManage::UserCount;
    k.pageKind = OvLogManage::UserPage;
    k.table = logdb::User;
    k.hostWord = QStringLiteral("日志主机");
    k.defaultFileName = QStringLiteral("ov_user_log");
    return k;
}

}  // namespace

OvUserLogInfoForm::OvUserLogInfoForm(OvServiceLogMgr &logs, QWidget *parent)
    : LogPageBase(userKind(), logs, parent)
{
    connect(&logs, &OvServiceLogMgr::gotUserLogList, this, &OvUserLogInfoForm::slot_showUserLogList);
    connect(&logs, &OvServiceLogMgr::gotUserLogSize, this, &OvUserLogInfoForm::slot_getUserLogSize);
    connect(previousButton(), &QPushButton::clicked, this, &OvUserLogInfoForm::slot_previousClicked);
    connect(nextButton(), &QPushButton::clicked, this, &OvUserLogInfoForm::slot_nextClicked);
    connect(refreshButton(), &QPushButton::clicked, this, &OvUserLogInfoForm::slot_refreshClicked);
    connect(downloadButton(), &QPushButton::clicked, this, &OvUserLogInfoForm::slot_downloadClicked);
    start();
}

void OvUserLogInfoForm::fillRow(int row, const OvLogRow &r)
{
    // Unlike the terminal page there is no id or type column, so the content lands in column 3.
    setText(row, 0, logrow::formatTime(r.date));
    setText(row, 1, r.name);
    setText(row, 2, r.ip);
    setText(row, 3, r.content);
}

std::vector<OvLogRow> OvUserLogInfoForm::managerRows() const
{
    return logs().userLogs();
}

void OvUserLogInfoForm::slot_showUserLogList()
{
    onManagerList();
}
void OvUserLogInfoForm::slot_getUserLogSize(int size)
{
    onManagerSize(size);
}
// Only this page's slot name differs from the terminal page's set_query_btn_enable; both end in
// enableRefresh.
void OvUserLogInfoForm::set_refresh_btn_enable()
{
    enableRefresh();
}
