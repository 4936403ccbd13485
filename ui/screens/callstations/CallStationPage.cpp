#include "screens/callstations/CallStationPage.h"

#include "framework/BaseMessageDialog.h"
#include "framework/TableHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CallStationPage::CallStationPage(const QString &title, const QStringList &headers, ChoiceSource choices,
                                 QWidget *parent)
    : QWidget(parent),
      m_choices(std::move(choices)),
      m_edit(new QPushButton(tr("Attribute"), this)),
      m_remove(new QPushButton(QStringLiteral("删除"), this)),
      m_buttons(new QHBoxLayout)
{
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("screenTitle"));
    auto *table = new QTableWidget(this);
    m_stations = std::make_unique<StationTable>(table, [this](int row, const OvMic &m) { writeRow(row, m); });
    tablehelp::setupTable(table);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();

    m_edit->setObjectName(QStringLiteral("fAttributeBtn"));
    m_remove->setObjectName(QStringLiteral("fDeleteBtn"));
    m_buttons->addWidget(m_edit);
    m_buttons->addWidget(m_remove);
    m_buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(heading);
    layout->addLayout(m_buttons);
    layout->addWidget(table, 1);
}

CallStationPage::~CallStationPage() = default;

int CallStationPage::editableCurrentId()
{
    const int id = m_stations->ctrl().rows().currentId();
    if (id < 0 || !m_stations->ctrl().checkPermission())
        return -1;
    return id;
}

void CallStationPage::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}
