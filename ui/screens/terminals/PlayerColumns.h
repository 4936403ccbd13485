#pragma once

// The nine columns of the player table, shared by its model and its table
// control (both derive from this, so either names a column).
struct PlayerColumns
{
    enum Column : int {
        TypeColumn,
        NameColumn,
        IdColumn,
        VolumeColumn,
        StatusColumn,
        PowerColumn,
        TemperatureColumn,
        SpeakerColumn,
        IpColumn,
        ColumnCount
    };
};
