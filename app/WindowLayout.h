#pragma once

#include "screens/ScreenId.h"

#include <QRect>
#include <QString>

#include <optional>

// What the main window remembers between runs in "layout.ini", section
// "MainWindow": the normal-layout rectangle, whether it was maximised, the
// category and the screen last shown. An entry that is missing or does not
// read as its kind stays empty and the window keeps its own default.
struct WindowLayout
{
    static constexpr const char *kSection = "MainWindow";

    std::optional<QRect> geometry;
    std::optional<bool> maximised;
    std::optional<int> category;
    std::optional<ScreenId> screen;

    static WindowLayout load(const QString &path);
    // Replaces this section of the file and keeps the others.
    bool save(const QString &path) const;
};
