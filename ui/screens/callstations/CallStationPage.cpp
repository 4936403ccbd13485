/*
 * Builds the layout the call-station pages share, plus small helpers their templates rely on. The
 * StationTable is given a callback into the subclass's writeRow, so each page chooses its own
 * columns while the table manages the rows. editableCurrentId allows an edit only when a row is
 * selected and the permission check passes.
 */
#include "screens/callstations/CallStationPage.h"

#include "framework/BaseMessageDialog.h"
#include "framework/DevicePage.h"
#include "framework/TableHelpers.h"
#include "screens/callstations/CallStationCells.h"

#include <QPushButton>
#include <QTableWidget>

CallStationPage::CallStationPage(const QString &title, const QStringList &headers, ChoiceSource choices,
                                 QWidget *parent)
    : QWidget(parent),
      m_choices(std::move(choices)),
      m_stations(std::make_unique<StationTable>([this](int row, const OvMic &m) { writeRow(row, m); })),
      m_edit(new QPushButton(tr("Attribute"), this)),
      m_remove(new QPushButton(QStringLiteral("删除"), this))
{
    m_edit->setObjectName(QStringLiteral("fAttributeBtn"));
    m_remove->setObjectName(QStringLiteral("fDeleteBtn"));
    devicepage::build(this, title, headers, {m_edit, m_remove}, m_stations->ctrl(), &m_buttons);
}

CallStationPage::~CallStationPage() = default;

int CallStationPage::editableCurrentId()
{
    const int id = m_stations->ctrl().rows().currentId();
    // No current row gives a negative id, and a refused permission check also gives -1, so callers
    // test one value.
    if (id < 0 || !m_stations->ctrl().checkPermission())
        return -1;
    return id;
}

void CallStationPage::writeStatusCell(int row, int column, int status)
{
    tablehelp::setCell(table(), callstationcells::statusText(status), row, column, 0);
    // This recolours the item that setCell just wrote, so setCell has to run first.
    if (callstationcells::statusIsAlarm(status))
        table()->item(row, column)->setForeground(callstationcells::kRed);
}

void CallStationPage::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}
