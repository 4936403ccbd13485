/*
 * Holds the player table's rows in a vector it owns, and hands a view each cell's text, id and
 * colour, built from that row when asked. The page either replaces every row with setRows or
 * changes one with setRow, setName, setVolume or removeRowAt. Each of these checks the row with
 * validRow and then sends the Qt notification the view needs for that change. The header texts are
 * fixed UTF-8 strings and are not translated.
 */
#include "screens/terminals/PlayerTableModel.h"

#include "framework/OvTerTableWidgetStr.h"
#include "framework/TableHelpers.h"

#include <QBrush>

namespace {
// Negatives are rejected before the unsigned cast, so -1 cannot wrap to a huge size_t that would
// pass the size check.
bool validRow(const std::vector<PlayerRow> &rows, int row)
{
    return row >= 0 && static_cast<size_t>(row) < rows.size();
}
}  // namespace

PlayerTableModel::PlayerTableModel(const OvTerTableWidgetStr &onOff, QObject *parent)
    : QAbstractTableModel(parent), m_onOff(onOff)
{ }

int PlayerTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlayerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The status, temperature and speaker cases build a whole Cell and keep only its text; data asks
// for the same Cell again under ForegroundRole for its colour.
QString PlayerTableModel::text(const PlayerRow &r, int column) const
{
    switch (column) {
    case TypeColumn:
        return terminalmodels::familyLabel(r.family);
    case NameColumn:
        // Names and addresses are kept as local 8-bit bytes and decoded only for the rows the view
        // asks about.
        return QString::fromLocal8Bit(r.name);
    case IdColumn:
        return QString::number(r.id);
    case VolumeColumn:
        return QString::number(r.broVol);
    case StatusColumn:
        return playercells::statusCell(r.state).text;
    case PowerColumn:
        return m_onOff.onOffText(r.power ? 1 : 0);
    case TemperatureColumn:
        return playercells::temperatureCell(r.state).text;
    case SpeakerColumn:
        return playercells::speakerCell(r.state).text;
    case IpColumn:
        return QString::fromLocal8Bit(r.ip);
    default:
        return QString();
    }
}

QVariant PlayerTableModel::data(const QModelIndex &index, int role) const
{
    // A view can ask with an index that went stale after a reset or removal; any row outside the
    // vector gets an empty variant.
    if (!index.isValid() || !validRow(m_rows, index.row()))
        return QVariant();
    const PlayerRow &r = m_rows[static_cast<size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, column);
    // For a row with id 42, columns 0 to 2 answer 42, the power column answers 1 or 0, and every
    // other column answers 0.
    case tablehelp::kIdRole:
        switch (column) {
        case TypeColumn:
        case NameColumn:
        case IdColumn:
            return r.id;
        case PowerColumn:
            return r.power ? 1 : 0;
        default:
            return 0;
        }
    // Columns other than the three computed ones give an empty variant, so the view keeps its
    // default text colour.
    case Qt::ForegroundRole:
        switch (column) {
        case StatusColumn:
            return QBrush(playercells::statusCell(r.state).colour);
        case TemperatureColumn:
            return QBrush(playercells::temperatureCell(r.state).colour);
        case SpeakerColumn:
            return QBrush(playercells::speakerCell(r.state).colour);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

QVariant PlayerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Indexed by Column; the range check below keeps every lookup inside these nine entries.
    static const char *const kHeaders[ColumnCount] = {"设备类型", "设备名称", "设备ID",
                                                      "播放音量", "工作状态", "功放开启",
                                                      "功放温度", "喇叭状态", "IP地址"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags PlayerTableModel::flags(const QModelIndex &index) const
{
    // No ItemIsEditable flag is set, so the edit role only ever yields the display text.
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void PlayerTableModel::setRows(std::vector<PlayerRow> &&rows)
{
    // The swap happens between begin and end, so views never see the old and new rows mixed;
    // afterwards the caller's vector holds the old rows.
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
}

void PlayerTableModel::setRow(int row, PlayerRow &&value)
{
    if (!validRow(m_rows, row))
        return;
    m_rows[static_cast<size_t>(row)] = std::move(value);
    // The whole row is announced because a replaced record can change any column.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void PlayerTableModel::setName(int row, const QByteArray &name)
{
    if (!validRow(m_rows, row))
        return;
    m_rows[static_cast<size_t>(row)].name = name;
    // Only the name cell shows the name, so only that one cell is announced.
    cellChanged(row, NameColumn);
}

void PlayerTableModel::setVolume(int row, int volume)
{
    if (!validRow(m_rows, row))
        return;
    m_rows[static_cast<size_t>(row)].broVol = volume;
    cellChanged(row, VolumeColumn);
}

void PlayerTableModel::removeRowAt(int row)
{
    if (!validRow(m_rows, row))
        return;
    // The begin/end bracket lets views drop this row's indexes before the erase moves every later
    // row up by one.
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void PlayerTableModel::cellChanged(int row, int column)
{
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}
