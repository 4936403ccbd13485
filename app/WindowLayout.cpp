/*
 * Reads and writes the MainWindow section of a LayoutFile, filling each optional field only when
 * its entry parses and lies in range. load leaves unreadable entries empty; save reads the file
 * again, sets only the fields that hold a value, and writes it back, so other sections and unset
 * keys keep what they had.
 */
#include "WindowLayout.h"

#include "ScreenCatalog.h"

#include "framework/LayoutFile.h"

#include <QStringList>

namespace {

const QString kSectionName = QString::fromLatin1(WindowLayout::kSection);

// Needs exactly four comma-separated integers x,y,width,height, each within plus or minus 100000,
// with width and height above 0; "40, 30, 1200, 700" parses, "0,0,0,10" does not.
std::optional<QRect> parseRect(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || v[i] < -100000 || v[i] > 100000)
            return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

// Screens are stored by their button's objectName; an unknown or empty name gives no screen.
std::optional<ScreenId> screenByName(const QString &name)
{
    for (const catalog::ScreenButton &b : catalog::kButtons) {
        if (name == QLatin1String(b.objectName))
            return b.id;
    }
    return std::nullopt;
}

}  // namespace

WindowLayout WindowLayout::load(const QString &path)
{
    const LayoutFile file = LayoutFile::read(path);
    WindowLayout layout;
    layout.geometry = parseRect(file.value(kSectionName, QStringLiteral("Geometry")));
    // A result below 0 leaves maximised empty; only 1 reads as true.
    const int maximised = file.intValue(kSectionName, QStringLiteral("Maximised"), 0, 1, -1);
    if (maximised >= 0)
        layout.maximised = maximised == 1;
    const int category = file.intValue(kSectionName, QStringLiteral("Category"), 0,
                                       static_cast<int>(catalog::kCategories.size()) - 1, -1);
    if (category >= 0)
        layout.category = category;
    layout.screen = screenByName(file.value(kSectionName, QStringLiteral("Screen")));
    return layout;
}

bool WindowLayout::save(const QString &path) const
{
    LayoutFile file = LayoutFile::read(path);
    if (geometry) {
        const QRect &r = *geometry;
        file.setValue(kSectionName, QStringLiteral("Geometry"),
                      QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    if (maximised)
        file.setValue(kSectionName, QStringLiteral("Maximised"),
                      *maximised ? QStringLiteral("1") : QStringLiteral("0"));
    if (category)
        file.setValue(kSectionName, QStringLiteral("Category"), QString::number(*category));
    if (screen)
        file.setValue(kSectionName, QStringLiteral("Screen"),
                      QString::fromLatin1(catalog::button(*screen).objectName));
    return file.write(path);
}
