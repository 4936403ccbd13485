/*
 * Lists the timer tasks (the category 3 passed to the base form) of one scheme, with a family-0
 * scheme panel placed before the task list. The panel's showTaskInfo drives slot_showSchemeTasks,
 * which sets the current scheme and then reloads the task list and the name label. An
 * updateTerminal from the family-0 view refreshes the label when it names the current scheme.
 * startAllowed blocks starting a task while its scheme is missing or disabled. runEditDialog opens
 * the edit dialog modally and fetches the targets anew on each opening.
 */
#include "screens/tasks/OvTimerTaskMgrForm.h"

#include "framework/ModalRunner.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/QtSchemeInfo.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"

#include <QHBoxLayout>
#include <QLabel>

OvTimerTaskMgrForm::OvTimerTaskMgrForm(OvSsTaskDataMgr &tasks, OvSchemeStore &schemes,
                                       TaskDialogSources sources, QWidget *parent)
    : OvBaseTaskMgrForm(tasks, 3, parent), m_schemes(schemes), m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("OvTimerTaskMgrForm"));
    m_panel = new QtSchemeInfo(schemes, 0, this);
    m_panel->setFixedWidth(330);
    // Index 0 puts the panel before the task list in the body layout.
    bodyLayout()->insertWidget(0, m_panel);
    showSchemeLabels(true);
    connect(m_panel, &QtSchemeInfo::showTaskInfo, this, &OvTimerTaskMgrForm::slot_showSchemeTasks);
    // Without a family-0 view, renames of the current scheme do not reach the label.
    if (OvQtViewSignal *view = schemes.view(0))
        connect(view, &OvQtViewSignal::updateTerminal, this, [this](int id) {
            if (id == currentScheme())
                showSchemeName();
        });
    // The default scheme until the panel has its list.
    setCurrentScheme(1);
    slot_showTaskList();
    showSchemeName();
    // Fills the panel at once only when the store already holds a list; otherwise the view's
    // haveTerminals fills it later through showScheme.
    if (schemes.schemeList(0))
        m_panel->showScheme();
}

void OvTimerTaskMgrForm::slot_showSchemeTasks(int sch_id)
{
    // -1 means the panel has no scheme left; the page keeps listing the scheme it had.
    if (sch_id == -1)
        return;
    setCurrentScheme(sch_id);
    slot_showTaskList();
    showSchemeName();
}

void OvTimerTaskMgrForm::showSchemeName()
{
    const std::optional<OvScheme> scheme = m_schemes.findScheme(currentScheme(), 0);
    // An id the store does not hold empties the label.
    schemeNameLabel()->setText(scheme ? QString::fromUtf8(scheme->name) : QString());
}

bool OvTimerTaskMgrForm::startAllowed()
{
    const std::optional<OvScheme> scheme = m_schemes.findScheme(currentScheme(), 0);
    // A missing scheme refuses without a message; a disabled one tells why.
    if (!scheme)
        return false;
    if (!scheme->isEnabled()) {
        tips(QStringLiteral("方案已禁用!"));
        return false;
    }
    return true;
}

bool OvTimerTaskMgrForm::runEditDialog(SoundSourceTask &task, bool)
{
    OvTimerTaskEditDialog dialog(task, m_sources.fetch(), m_sources.media, this);
    return modal::run(dialog) == QDialog::Accepted;
}
