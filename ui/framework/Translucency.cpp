/*
 * Decides once per process whether see-through windows can be drawn, probing X11 for a compositing
 * manager only when Qt runs on the xcb platform. decide holds the rule and takes the probe as a
 * function, so the rule can be run with any probe in place of the real one.
 */
#include "framework/Translucency.h"

#include <QGuiApplication>

#ifdef TALKBACK_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace translucency {

namespace {

#ifdef TALKBACK_HAVE_XCB
// A compositing manager owns the selection "_NET_WM_CM_S<screen>" of the
// screen it composes.
bool x11CompositorRunning()
{
    int screen = 0;
    // The display comes from the environment; the connection is disconnected below even when it
    // reports an error.
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    bool running = false;
    if (!xcb_connection_has_error(connection)) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        // With only_if_exists set to 1 the atom is not created, so XCB_ATOM_NONE means the name
        // was never interned and no manager can own that selection.
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()),
                                                  name.constData()),
                                  nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_selection_owner_reply_t *owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                              nullptr);
            running = owner && owner->owner != XCB_WINDOW_NONE;
            // xcb allocates the replies and they are released with free; a reply is null when its
            // request fails.
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return running;
}
#else
bool x11CompositorRunning()
{
    return false;
}
#endif

}  // namespace

bool decide(const QString &platformName, const std::function<bool()> &compositorRunning)
{
    if (platformName == QLatin1String("xcb"))
        return compositorRunning();
    return true;
}

bool available()
{
    // A function-local static, so the probe runs on the first call only and a compositor started
    // or stopped later is not noticed.
    static const bool translucent = decide(QGuiApplication::platformName(), x11CompositorRunning);
    return translucent;
}

}  // namespace translucency
