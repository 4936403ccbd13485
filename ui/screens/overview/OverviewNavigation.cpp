/*
 * Turns a family or a device into a page of the main window: each call asks the opener for the
 * family's screen, then narrows or moves that page through devicefocus. A false return means no
 * opener, no page, or a devicefocus call that reported failure.
 */
#include "screens/overview/OverviewNavigation.h"

#include "framework/DeviceFocus.h"
#include "overview/OverviewModel.h"
#include "screens/overview/OverviewTexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace overviewnav {

bool openOffline(const Opener &open, const OverviewModel &model, DeviceFamily family)
{
    QWidget *page = open ? open(overviewtexts::screenOf(family)) : nullptr;
    if (!page)
        return false;
    const OverviewModel *m = &model;
    return devicefocus::showOnly(
        page,
        [m, family](int id) {
            const DeviceState *device = m->device(family, id);
            return device && device->offline();
        },
        QCoreApplication::translate("OvOverviewForm", "Offline devices only (Esc shows all)"));
}

bool openDevice(const Opener &open, DeviceFamily family, int id)
{
    QWidget *page = open ? open(overviewtexts::screenOf(family)) : nullptr;
    return page && devicefocus::selectRecord(page, id);
}

Opener mainWindowOpener(QWidget *mainWindow)
{
    // Through the QPointer, once the window is destroyed every call returns nullptr without
    // invoking anything.
    QPointer<QWidget> window(mainWindow);
    return [window](ScreenId id) -> QWidget * {
        QWidget *page = nullptr;
        if (window)
            QMetaObject::invokeMethod(window, "openScreen", Q_RETURN_ARG(QWidget *, page),
                                      Q_ARG(int, static_cast<int>(id)));
        return page;
    };
}

}  // namespace overviewnav
