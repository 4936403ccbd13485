#pragma once

#include "overview/DeviceFamily.h"
#include "screens/ScreenId.h"

#include <functional>

class OverviewModel;
class QWidget;

// Opening a family's page from the overview or a desktop notification. The
// opener shows a page in the main window and hands it back (nullptr when it
// has none).
namespace overviewnav {

using Opener = std::function<QWidget *(ScreenId)>;

// The family's page showing only its devices the overview counts offline
// (and those that go offline later, while the condition stands).
bool openOffline(const Opener &open, const OverviewModel &model, DeviceFamily family);
// The family's page with the device's row current.
bool openDevice(const Opener &open, DeviceFamily family, int id);

// An opener through the main window's invokable openScreen(int).
Opener mainWindowOpener(QWidget *mainWindow);

}  // namespace overviewnav
