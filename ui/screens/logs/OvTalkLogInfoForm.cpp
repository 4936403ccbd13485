/*
 * Makes the talk log page out of the shared log page base. talkKind supplies the title, the talk
 * table's column titles, the talk count and page query kinds and the export file name. The
 * constructor connects the manager's talk list and size signals and the page buttons, then calls
 * start() last, so the first queries go out only once their answers have somewhere to go.
 */
#include "screens/logs/OvTalkLogInfoForm.h"

#include "logs/LogColumns.h"
#include "logs/OvLogManage.h"
#include "logs/OvServiceLogMgr.h"

#include <QPushButton>

namespace {

LogPageKind talkKind()
{
    LogPageKind k;
    k.title = QObject::tr("Talk Log");
    k.columns = logdb::columnTitles(logdb::Talk);
    k.countKind = OvLogManage::TalkCount;
    k.pageKind = OvLogManage::TalkPage;
    k.table = logdb::Talk;
    k.hostWord = QStringLiteral("日志主机");
    // A non-empty name is also what makes the base show the export button on this page.
    k.defaultFileName = QStringLiteral("ov_talkback_log");
    return k;
}

}  // namespace

OvTalkLogInfoForm::OvTalkLogInfoForm(OvServiceLogMgr &logs, QWidget *parent)
    : LogPageBase(talkKind(), logs, parent)
{
    connect(&logs, &OvServiceLogMgr::gotTalkLogList, this, &OvTalkLogInfoForm::slot_showLogList);
    connect(&logs, &OvServiceLogMgr::gotTalkLogSize, this, &OvTalkLogInfoForm::slot_getLogSize);
    connect(previousButton(), &QPushButton::clicked, this, &OvTalkLogInfoForm::slot_previousClicked);
    connect(nextButton(), &QPushButton::clicked, this, &OvTalkLogInfoForm::slot_nextClicked);
    connect(refreshButton(), &QPushButton::clicked, this, &OvTalkLogInfoForm::slot_refreshClicked);
    connect(downloadButton(), &QPushButton::clicked, this, &OvTalkLogInfoForm::slot_downloadClicked);
    start();
}

void OvTalkLogInfoForm::fillRow(int row, const OvLogRow &r)
{
    writeTalkCells(row, r);
}

std::vector<OvLogRow> OvTalkLogInfoForm::managerRows() const
{
    return logs().talkLogs();
}

// Both manager answers are handed to the base, which ignores them while the page reads the log
// database directly.
void OvTalkLogInfoForm::slot_showLogList()
{
    onManagerList();
}
void OvTalkLogInfoForm::slot_getLogSize(int size)
{
    onManagerSize(size);
}
void OvTalkLogInfoForm::set_query_btn_enable()
{
    enableRefresh();
}
