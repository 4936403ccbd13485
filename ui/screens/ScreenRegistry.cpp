/*
 * Keeps one screen factory and one refetch per ScreenId slot, in two fixed arrays indexed by the
 * enum's value, filled at start-up and read by the main window. Registration refuses an
 * out-of-range id, an empty function or a second entry for a taken slot, so the first registration
 * for a slot stays. create builds a screen only when its slot holds a factory. refetch prefers the
 * registered function and otherwise falls back to a page's own refetchList() slot.
 */
#include "screens/ScreenRegistry.h"

#include <QMetaObject>
#include <QWidget>

ScreenRegistry &ScreenRegistry::instance()
{
    // A function-local static built on the first call, so every caller shares this one registry.
    static ScreenRegistry registry;
    return registry;
}

bool ScreenRegistry::registerScreen(ScreenId id, Factory factory)
{
    const int index = static_cast<int>(id);
    // Overview (index 20) is the last accepted slot; Count (21) is refused like any other
    // out-of-range value.
    if (index < 0 || index >= kScreenCount || !factory || m_factories[static_cast<size_t>(index)])
        return false;
    m_factories[static_cast<size_t>(index)] = std::move(factory);
    return true;
}

bool ScreenRegistry::hasScreen(ScreenId id) const
{
    const int index = static_cast<int>(id);
    return index >= 0 && index < kScreenCount && m_factories[static_cast<size_t>(index)];
}

QWidget *ScreenRegistry::create(ScreenId id, const ScreenContext &context) const
{
    if (!hasScreen(id))
        return nullptr;
    // hasScreen has already checked the range, so the cast index is in bounds here.
    return m_factories[static_cast<size_t>(id)](context);
}

bool ScreenRegistry::registerRefetch(ScreenId id, Refetch refetch)
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kScreenCount || !refetch || m_refetches[static_cast<size_t>(index)])
        return false;
    m_refetches[static_cast<size_t>(index)] = std::move(refetch);
    return true;
}

bool ScreenRegistry::refetch(ScreenId id, QWidget *screen) const
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kScreenCount || !screen)
        return false;
    if (const Refetch &r = m_refetches[static_cast<size_t>(index)]) {
        r(screen);
        return true;
    }
    // A page may instead offer the slot itself.
    if (screen->metaObject()->indexOfMethod("refetchList()") >= 0)
        return QMetaObject::invokeMethod(screen, "refetchList");
    return false;
}

void ScreenRegistry::clear()
{
    for (Factory &f : m_factories)
        f = nullptr;
    for (Refetch &r : m_refetches)
        r = nullptr;
}
