/*
 * Shows one family's schemes in a three-column table and keeps it in step with the store's view
 * signals: haveTerminals rebuilds the whole table, while addTerminal, updateTerminal and
 * delTerminal each touch a single row. The buttons send add, modify, delete and toggle requests
 * through the store and report the result with tell. Rows change only when a view signal arrives,
 * except after a successful delete, which removes its row at once. Whenever the listed scheme
 * changes, announce records it in m_shown and emits showTaskInfo, with -1 when no scheme is left.
 */
#include "screens/tasks/QtSchemeInfo.h"

#include "framework/BaseMessageDialog.h"
#include "framework/BulkRowLayout.h"
#include "framework/ChosenRowButtons.h"
#include "framework/ModalRunner.h"
#include "framework/OvTerBaseCtr.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "protocol/RequestResult.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/tasks/TaskResultText.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *familyName(int family)
{
    // Any family other than 0, 1 and 2, negative ones included, gets the volume title.
    switch (family) {
    case 0:
        return "Play Task";
    case 1:
        return "Amp Task";
    case 2:
        return "Power Task";
    default:
        return "Volume Task";
    }
}

}  // namespace

QtSchemeInfo::QtSchemeInfo(OvSchemeStore &store, int family, QWidget *parent)
    : QWidget(parent), m_store(store), m_family(family)
{
    setObjectName(QStringLiteral("QtSchemeInfo"));
    auto *title = new QLabel(tr(familyName(family)), this);
    // The title exists but stays hidden, so only the buttons and the table take space.
    title->hide();
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("schemeTable"));
    tablehelp::setupTable(m_table);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("方案名称"), QStringLiteral("状态"), QStringLiteral("备注")});
    m_table->setColumnWidth(NameColumn, 100);
    m_table->setColumnWidth(StateColumn, 50);
    // m_ctrl maps rows to scheme ids; rowOf and currentSchemeId both go through it.
    m_ctrl = std::make_unique<OvTerBaseCtr>(m_table);

    auto *add = new QPushButton(QStringLiteral("增加方案"), this);
    add->setObjectName(QStringLiteral("addSchemeBtn"));
    auto *edit = new QPushButton(QStringLiteral("方案属性"), this);
    edit->setObjectName(QStringLiteral("editSchemeBtn"));
    auto *remove = new QPushButton(QStringLiteral("删除方案"), this);
    remove->setObjectName(QStringLiteral("delSchemeBtn"));
    auto *toggle = new QPushButton(QStringLiteral("启用/禁用方案"), this);
    toggle->setObjectName(QStringLiteral("toggleSchemeBtn"));

    auto *buttons = new QGridLayout;
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(edit, 0, 1);
    buttons->addWidget(remove, 1, 0);
    buttons->addWidget(toggle, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);
    // A second list on the timer page: its own filter field, Ctrl+F stays
    // with the task list, and the status line counts the tasks.
    TableComfort *comfort = TableComfort::attach(m_table, this, {NameColumn, CommentColumn}, false);
    comfort->setKeyButtons(remove, edit);
    comfort->setSecondary();
    // A scheme's properties, deletion and switch act on the chosen scheme.
    new ChosenRowButtons(m_table, {edit, remove, toggle});

    connect(add, &QPushButton::clicked, this, &QtSchemeInfo::addSchemeClicked);
    connect(edit, &QPushButton::clicked, this, &QtSchemeInfo::editSchemeClicked);
    connect(remove, &QPushButton::clicked, this, &QtSchemeInfo::delSchemeClicked);
    connect(toggle, &QPushButton::clicked, this, &QtSchemeInfo::startOrStopSchemeClicked);
    // A click announces the clicked scheme; a double click opens its properties.
    connect(m_table, &QTableWidget::itemClicked, this, &QtSchemeInfo::showTask);
    connect(m_table, &QTableWidget::itemDoubleClicked, this, &QtSchemeInfo::editSchemeClicked);
    // Without a view for this family, the table is filled only by explicit showScheme calls.
    if (OvQtViewSignal *view = m_store.view(family)) {
        connect(view, &OvQtViewSignal::haveTerminals, this, &QtSchemeInfo::showScheme);
        connect(view, &OvQtViewSignal::addTerminal, this, &QtSchemeInfo::addScheme);
        connect(view, &OvQtViewSignal::delTerminal, this, &QtSchemeInfo::deleteScheme);
        connect(view, &OvQtViewSignal::updateTerminal, this, &QtSchemeInfo::updateScheme);
    }
}

QtSchemeInfo::~QtSchemeInfo() = default;

void QtSchemeInfo::tips(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void QtSchemeInfo::tell(int result, const QString &actionError)
{
    if (result == TimedOut) {
        // The list arrives with haveTerminals and rewrites the table.
        requestfailure::reportEdit(result, actionError, this, [this] { m_store.fetchList(m_family); });
        return;
    }
    // Done shows nothing; every other result shows actionError with the store's last refusal
    // reason.
    if (result != Done)
        tips(taskresult::message(actionError, result, m_store.lastRefusal(m_family)));
}

int QtSchemeInfo::rowOf(int id) const
{
    return m_ctrl->rows().findRow(id);
}

int QtSchemeInfo::currentSchemeId() const
{
    const int row = m_table->currentRow();
    // No current row gives -1, the same value announce uses for no scheme.
    return row < 0 ? -1 : m_ctrl->rows().idAtRow(row);
}

void QtSchemeInfo::writeRow(int row, int id)
{
    const std::optional<OvScheme> scheme = m_store.findScheme(id, m_family);
    // A scheme the store no longer holds leaves the row as it was.
    if (!scheme)
        return;
    tablehelp::setCell(m_table, QString::fromUtf8(scheme->name), row, NameColumn, scheme->id);
    // The state cell carries the enabled value as its data, while the name and comment cells carry
    // the id.
    tablehelp::setCell(m_table, scheme->isEnabled() ? QStringLiteral("启用") : QStringLiteral("禁用"), row,
                       StateColumn, scheme->enabled);
    tablehelp::setCell(m_table, QString::fromUtf8(scheme->comment), row, CommentColumn, scheme->id);
}

void QtSchemeInfo::showScheme()
{
    // A list fetched again (F5, a new login) keeps the operator's scheme
    // while it still exists; the first one otherwise.
    const int kept = m_shown;
    // No list yet counts as an empty one.
    const std::vector<OvScheme> schemes = m_store.schemeList(m_family).value_or(std::vector<OvScheme>());
    tablehelp::clearTable(m_table);
    m_table->setRowCount(static_cast<int>(schemes.size()));
    // Row 0 unless the kept id is found: with kept 7 and ids [1, 7, 9], row 1 becomes current.
    int current = 0;
    for (size_t i = 0; i < schemes.size(); ++i) {
        const OvScheme &s = schemes[i];
        const int row = static_cast<int>(i);
        tablehelp::setCell(m_table, QString::fromUtf8(s.name), row, NameColumn, s.id);
        tablehelp::setCell(m_table, s.isEnabled() ? QStringLiteral("启用") : QStringLiteral("禁用"), row,
                           StateColumn, s.enabled);
        tablehelp::setCell(m_table, QString::fromUtf8(s.comment), row, CommentColumn, s.id);
        if (s.id == kept)
            current = row;
    }
    // An empty list tells the page -1, so it lists no scheme's tasks.
    if (schemes.empty()) {
        announce(-1);
        return;
    }
    // The row is selected before announcing, so currentSchemeId agrees with the announced id.
    m_table->selectRow(current);
    m_table->setCurrentCell(current, NameColumn);
    announce(schemes[static_cast<size_t>(current)].id);
}

void QtSchemeInfo::announce(int id)
{
    m_shown = id;
    emit showTaskInfo(id);
}

void QtSchemeInfo::showTask()
{
    const int id = currentSchemeId();
    // With no current row, the previous announcement stands.
    if (id != -1)
        announce(id);
}

void QtSchemeInfo::addScheme(int id)
{
    // An id already in the table is rewritten rather than added twice.
    if (rowOf(id) >= 0) {
        updateScheme(id);
        return;
    }
    // Ids the store does not hold for this family add no row.
    if (!m_store.findScheme(id, m_family))
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    writeRow(row, id);
}

void QtSchemeInfo::updateScheme(int id)
{
    const int row = rowOf(id);
    // addScheme calls back here only when the row exists, and this calls addScheme only when it
    // does not, so the two never loop.
    if (row < 0) {
        addScheme(id);
        return;
    }
    writeRow(row, id);
}

void QtSchemeInfo::deleteScheme(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    // The scheme the page lists, also when the filter hides its row.
    const bool wasCurrent = id == m_shown || row == m_table->currentRow();
    m_table->removeRow(row);
    // With the last row gone, the page is told -1.
    if (m_table->rowCount() == 0) {
        announce(-1);
        return;
    }
    // Deleting any other scheme leaves the selection and the listed tasks as they were.
    if (!wasCurrent)
        return;
    // The top row the operator sees (a filter may hide some, a sort reorder them).
    for (const int next : bulkrows::shownOrder(m_table)) {
        if (m_table->isRowHidden(next))
            continue;
        m_table->selectRow(next);
        m_table->setCurrentCell(next, NameColumn);
        // showTask announces the newly current row's scheme. When every remaining row is hidden,
        // nothing is announced.
        showTask();
        return;
    }
}

void QtSchemeInfo::addSchemeClicked()
{
    // The permission check comes before the dialog opens.
    if (!m_ctrl->checkPermission())
        return;
    QtSchemePropertyDialog dialog(QString(), QString(), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    OvScheme scheme;
    // kUnknownId marks the new scheme as having no id yet; it starts enabled.
    scheme.id = OvScheme::kUnknownId;
    scheme.enabled = 1;
    scheme.name = dialog.name().toUtf8();
    scheme.comment = dialog.comment().toUtf8();
    // No row is inserted here; rows come only through addScheme on the view's addTerminal.
    tell(m_store.sendAdd(scheme, m_family), QStringLiteral("方案添加失败!"));
}

std::optional<OvScheme> QtSchemeInfo::schemeToChange()
{
    const int id = currentSchemeId();
    // Without a current scheme, this returns before the permission check, so no refusal is shown.
    if (id == -1 || !m_ctrl->checkPermission())
        return std::nullopt;
    return m_store.findScheme(id, m_family);
}

void QtSchemeInfo::editSchemeClicked()
{
    std::optional<OvScheme> scheme = schemeToChange();
    if (!scheme)
        return;
    QtSchemePropertyDialog dialog(QString::fromUtf8(scheme->name), QString::fromUtf8(scheme->comment), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    const QByteArray name = dialog.name().toUtf8();
    const QByteArray comment = dialog.comment().toUtf8();
    // An unchanged name and comment send nothing.
    if (name == scheme->name && comment == scheme->comment)
        return;
    // findScheme returned a value, so these edits reach the store only through sendModify.
    scheme->name = name;
    scheme->comment = comment;
    tell(m_store.sendModify(*scheme, m_family), QStringLiteral("方案修改失败!"));
}

void QtSchemeInfo::delSchemeClicked()
{
    const std::optional<OvScheme> scheme = schemeToChange();
    if (!scheme)
        return;
    const int id = scheme->id;
    // Scheme 1, the one the page starts on, is refused before the confirmation is asked.
    if (id == 1) {
        tips(QStringLiteral("默认方案不可以删除！"));
        return;
    }
    if (askBeforeDestroying(tr("Tips"), QStringLiteral("确认删除方案？"), this) != QDialog::Accepted)
        return;
    const int result = m_store.sendDelete(*scheme, m_family);
    switch (result) {
    case Done:
        // A successful delete removes the scheme from the store and the row at once, without
        // waiting for a view signal.
        m_store.removeScheme(id, m_family);
        deleteScheme(id);
        break;
    case Refused: {
        const QByteArray reason = m_store.lastRefusal(m_family);
        // The hint to delete the scheme's tasks first is shown alone, or with the store's refusal
        // reason when one was kept.
        tips(reason.isEmpty()
                 ? QStringLiteral("删除方案失败，如有任务请先删除!")
                 : taskresult::message(QStringLiteral("删除方案失败，如有任务请先删除!"), result, reason));
        break;
    }
    default:
        // Other results, a late answer included, go through tell.
        tell(result, QStringLiteral("删除方案失败!"));
        break;
    }
}

void QtSchemeInfo::startOrStopSchemeClicked()
{
    std::optional<OvScheme> scheme = schemeToChange();
    if (!scheme)
        return;
    // The state cell changes only when updateTerminal arrives for this scheme.
    tell(m_store.sendToggle(*scheme, m_family), QStringLiteral("方案启用/禁用失败!"));
}
