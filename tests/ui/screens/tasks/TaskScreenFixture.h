#pragma once

#include "ScreenTestSupport.h"
#include "SimCentre.h"
#include "TaskDialogAnswers.h"
#include "framework/BulkRowLayout.h"
#include "framework/LayoutFile.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/OvTermTbCtrl.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "framework/TableLayoutEntry.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "protocol/OvManageCenter.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvExecTimeViewCtrl.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"
#include "screens/tasks/OvPlanTaskMgrForm.h"
#include "screens/tasks/OvSsTaskMgrForm.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskMgrForm.h"
#include "screens/tasks/QtSchemeInfo.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/tasks/TaskCells.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourcePages.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"
#include "view/ViewRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace taskcells;

// The helpers of the task page tests.
namespace taskscreens {

inline QList<int> ids(const QTableWidget *table)
{
    QList<int> out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << tablehelp::idAt(table, row, NameColumn);
    return out;
}

inline TaskTargets sampleTargets()
{
    TaskTargets t;
    for (int id : {1, 2, 3, 4, 5, 6}) {
        OvBaseTerminal term;
        term.id = id;
        term.name = "Player " + QByteArray::number(id);
        t.terminals.push_back(term);
    }
    OvBaseTerminal cap;
    cap.id = 502;
    cap.name = "Radio Tuner";
    t.captures.push_back(cap);
    // Checking the region checks its members.
    OvRegion region;
    region.id = 2;
    region.name = "Sports Area";
    for (int id : {5, 6}) {
        OvBaseTerminal m;
        m.id = id;
        region.members.push_back(m);
    }
    t.regions.push_back(region);
    return t;
}

inline QString status(OvBaseTaskMgrForm &page, int id)
{
    const int row = page.rowOf(id);
    return row < 0 ? QString() : page.table()->item(row, StateColumn)->text();
}

inline int statusValue(OvBaseTaskMgrForm &page, int id)
{
    const int row = page.rowOf(id);
    return row < 0 ? -100 : tablehelp::idAt(page.table(), row, StateColumn);
}

// Sends "fault release" to the simulator once `taken` holds: the page has
// taken the push the simulator let out while it holds the answer the page
// waits for (the request wait keeps the event loop, and this timer, turning).
inline void releaseWhen(SimProcess &sim, QObject *context, std::function<bool()> taken)
{
    auto *timer = new QTimer(context);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, context, [timer, &sim, taken] {
        if (!taken())
            return;
        timer->stop();
        timer->deleteLater();
        sim.command(QStringLiteral("fault release"));
    });
    timer->start();
}

inline void chooseScheme(OvTimerTaskMgrForm &page, int scheme)
{
    QTableWidget *table = page.schemePanel()->schemeTable();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (tablehelp::idAt(table, row, QtSchemeInfo::NameColumn) == scheme) {
            table->setCurrentCell(row, 0);
            page.schemePanel()->showTask();
            return;
        }
    }
}

// The schemes of the panel top to bottom as the operator sees them.
inline QStringList shownSchemes(const QTableWidget *table)
{
    QStringList names;
    for (const int row : bulkrows::shownOrder(table)) {
        if (!table->isRowHidden(row))
            names << table->item(row, QtSchemeInfo::NameColumn)->text();
    }
    return names;
}

// Answers the nested dialogs of one dialog by their class.
struct DialogsByClass
{
    std::function<int(OvTimerTaskEditDialog &)> timer;
    std::function<int(OvPlanTaskEditDialog &)> plan;
    std::function<int(OvExecTimeDialog &)> exec;
    std::function<int(QtSchemePropertyDialog &)> scheme;

    int operator()(QDialog &d) const
    {
        if (auto *x = qobject_cast<OvTimerTaskEditDialog *>(&d))
            return timer ? timer(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<OvPlanTaskEditDialog *>(&d))
            return plan ? plan(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<OvExecTimeDialog *>(&d))
            return exec ? exec(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<QtSchemePropertyDialog *>(&d))
            return scheme ? scheme(*x) : int(QDialog::Rejected);
        return int(QDialog::Rejected);
    }
};

// What a dialog showed that a test did not expect, collected while it is open.
struct Expectations
{
    QStringList problems;
    template <typename T> void same(const T &seen, const T &wanted, const char *what)
    {
        if (!(seen == wanted))
            problems << QString::fromLatin1(what);
    }
};

}  // namespace taskscreens

using namespace taskscreens;

// The task pages against the simulator's sample installation (tasks 1-4
// plans, 7/8/12 manual, 20/21 scheme 1, 22/23 scheme 2, 30 integration; task
// 8 running, task 4 a microphone source). Every test function starts its own
// simulator (startSite in init, stopSite in cleanup).
class TaskScreenFixture : public QObject
{
protected:
    void startSite();
    void stopSite();
    std::unique_ptr<OvBaseTaskMgrForm> makePage(int category, int scheme = 1, TaskDialogSources s = {});
    // The task as the server lists it now (the whole list fetched again).
    SoundSourceTask serverCopy(int id);

    TaskDialogSources sources() const
    {
        TaskDialogSources s;
        s.targets = sampleTargets;
        return s;
    }

    SimCentre m_site;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvSchemeStore> m_schemes;
};

inline void TaskScreenFixture::startSite()
{
    QVERIFY(m_site.start({"--task-second-ms", "3000"}));
    // The view layer takes the levels from this centre; the server sends them again.
    ViewRegistry::create(m_site.centre.get());
    QVERIFY(m_site.sim->command("levels").startsWith("ok"));
    OvTermTbCtrl probe;
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(m_site.centre.get());
    QTRY_COMPARE_WITH_TIMEOUT(int(m_tasks->copyList().size()), 12, 10000);
    m_schemes = std::make_unique<OvSchemeStore>(m_site.centre.get());
    m_schemes->schemeList(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_schemes->schemeList(0).has_value(), 10000);
}

inline void TaskScreenFixture::stopSite()
{
    m_site.stopThread();
    m_schemes.reset();
    m_tasks.reset();
    ViewRegistry::create(nullptr);
    m_site.centre.reset();
    m_site.sim.reset();
}

inline std::unique_ptr<OvBaseTaskMgrForm> TaskScreenFixture::makePage(int category, int scheme,
                                                                      TaskDialogSources s)
{
    if (!s.targets)
        s = sources();
    if (category == 1)
        return std::make_unique<OvPlanTaskMgrForm>(*m_tasks, s);
    if (category == 3) {
        auto page = std::make_unique<OvTimerTaskMgrForm>(*m_tasks, *m_schemes, s);
        chooseScheme(*page, scheme);
        return page;
    }
    return std::make_unique<OvSsTaskMgrForm>(*m_tasks, category, s);
}

inline SoundSourceTask TaskScreenFixture::serverCopy(int id)
{
    QSignalSpy listed(m_tasks.get(), &OvSsTaskDataMgr::gotTaskList);
    m_tasks->fetchList();
    if (!testwaits::waitFor([&listed] { return listed.count() > 0; }))
        return SoundSourceTask();
    return m_tasks->findCopy(id).value_or(SoundSourceTask());
}
