/*
 * Serves a vector of alarms as a flat four-column table model. setAlarms swaps the whole vector
 * inside a model reset, so views read every row again. data gives the same text for display and
 * tooltip, colours every alarm but the Offline kind red, and returns the alarm's id under the user
 * role in the kind column.
 */
#include "screens/overview/AlarmTableModel.h"

#include "screens/overview/OverviewTexts.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>

int AlarmTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child level, which this flat table never has.
    return parent.isValid() ? 0 : static_cast<int>(m_alarms.size());
}

int AlarmTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AlarmTableModel::data(const QModelIndex &index, int role) const
{
    // rowCount() with no parent bounds the row, so alarmAt never indexes past the vector.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Alarm &a = alarmAt(index.row());
    if (role == Qt::UserRole && index.column() == KindColumn)
        return a.id;
    // The red applies to every column of the row; offline alarms keep the view's default colour.
    if (role == Qt::ForegroundRole && a.kind != Alarm::Offline)
        return QBrush(QColor(0xc0, 0x39, 0x2b));
    // The tooltip repeats the cell text, so a cut-off cell can be read in full on hover.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    switch (index.column()) {
    case KindColumn:
        return overviewtexts::alarmKind(a.kind);
    case DeviceColumn:
        return QString::fromLocal8Bit(a.name);
    case DetailColumn:
        return overviewtexts::alarmDetail(a);
    case SeenColumn:
        // Shown in local time without the year.
        return a.firstSeen.toLocalTime().toString(QStringLiteral("MM-dd HH:mm:ss"));
    default:
        return QVariant();
    }
}

QVariant AlarmTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles are only marked for extraction here; translate runs on each call, so a language
    // change shows at once.
    static const char *const kTitles[] = {
        QT_TRANSLATE_NOOP("OvOverviewForm", "Alarm"),
        QT_TRANSLATE_NOOP("OvOverviewForm", "Device"),
        QT_TRANSLATE_NOOP("OvOverviewForm", "Detail"),
        QT_TRANSLATE_NOOP("OvOverviewForm", "First seen"),
    };
    return section >= 0 && section < ColumnCount
        ? QCoreApplication::translate("OvOverviewForm", kTitles[section])
        : QVariant();
}

void AlarmTableModel::setAlarms(std::vector<Alarm> alarms)
{
    beginResetModel();
    m_alarms = std::move(alarms);
    endResetModel();
}
