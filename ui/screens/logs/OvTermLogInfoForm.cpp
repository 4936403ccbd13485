/*
 * Shows the terminal log on a LogPageBase page. termKind fills in the description the base works
 * from: title, column titles, the count and page request kinds, the log table, the host word and
 * the default export file name. The constructor connects the log manager's list and size signals
 * and the four buttons to the base's slots, then calls start(). Rows come from the manager's
 * terminal log list, and fillRow writes each one into six cells; the three named slots only
 * forward to the base.
 */
#include "screens/logs/OvTermLogInfoForm.h"

#include "logs/LogColumns.h"
#include "logs/OvLogManage.h"
#include "logs/OvServiceLogMgr.h"

#include <QPushButton>

namespace {

LogPageKind termKind()
{
    LogPageKind k;
    k.title = QObject::tr("Terminal Log");
    k.columns = logdb::columnTitles(logdb::Term);
    k.countKind = OvLogManage::TermCount;
    k.pageKind = OvLogManage::TermPage;
    k.table = logdb::Term;
    // The same host word and the terminal table are what set this page apart from the user log
    // page, which uses the same base.
    k.hostWord = QStringLiteral("日志主机");
    k.defaultFileName = QStringLiteral("ov_terminal_log");
    return k;
}

}  // namespace

OvTermLogInfoForm::OvTermLogInfoForm(OvServiceLogMgr &logs, QWidget *parent)
    : LogPageBase(termKind(), logs, parent)
{
    connect(&logs, &OvServiceLogMgr::gotTermLogList, this, &OvTermLogInfoForm::slot_showLogList);
    connect(&logs, &OvServiceLogMgr::gotTermLogSize, this, &OvTermLogInfoForm::slot_getLogSize);
    connect(previousButton(), &QPushButton::clicked, this, &OvTermLogInfoForm::slot_previousClicked);
    connect(nextButton(), &QPushButton::clicked, this, &OvTermLogInfoForm::slot_nextClicked);
    connect(refreshButton(), &QPushButton::clicked, this, &OvTermLogInfoForm::slot_refreshClicked);
    connect(downloadButton(), &QPushButton::clicked, this, &OvTermLogInfoForm::slot_downloadClicked);
    start();
}

void OvTermLogInfoForm::fillRow(int row, const OvLogRow &r)
{
    // The date is formatted by logrow::formatTime, and the numeric type code becomes text through
    // logrow::terminalTypeText.
    setText(row, 0, logrow::formatTime(r.date));
    setText(row, 1, QString::number(r.terminalId));
    setText(row, 2, r.name);
    setText(row, 3, logrow::terminalTypeText(r.type));
    setText(row, 4, r.ip);
    setText(row, 5, r.content);
}

std::vector<OvLogRow> OvTermLogInfoForm::managerRows() const
{
    // The base reads this whole list when the manager announces a new one.
    return logs().termLogs();
}

void OvTermLogInfoForm::slot_showLogList()
{
    onManagerList();
}
void OvTermLogInfoForm::slot_getLogSize(int size)
{
    onManagerSize(size);
}
void OvTermLogInfoForm::set_query_btn_enable()
{
    enableRefresh();
}
