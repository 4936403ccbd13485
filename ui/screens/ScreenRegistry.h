#pragma once

#include "screens/ScreenId.h"

#include <array>
#include <functional>

class QWidget;

// What a screen factory may use: the main window (the talkback-record screen
// takes it as its argument; the others are simply added to the page area).
struct ScreenContext
{
    QWidget *mainWindow = nullptr;
};

// Where the screens that the device, task, media and log work builds make
// themselves known to the main window. A screen without a factory has its
// button disabled.
class ScreenRegistry
{
public:
    using Factory = std::function<QWidget *(const ScreenContext &)>;
    // Fetches a built screen's list anew from the server (after the console
    // logged in again on a new connection).
    using Refetch = std::function<void(QWidget *screen)>;

    static ScreenRegistry &instance();

    // False when a factory for that screen exists already or is empty.
    bool registerScreen(ScreenId id, Factory factory);
    bool hasScreen(ScreenId id) const;
    // A new screen, or nullptr when none is registered.
    QWidget *create(ScreenId id, const ScreenContext &context) const;
    // False when that screen has a refetch already or it is empty.
    bool registerRefetch(ScreenId id, Refetch refetch);
    // Refetches a built screen: its registered refetch, else its own
    // invokable refetchList() if it has one. False when it has neither.
    bool refetch(ScreenId id, QWidget *screen) const;
    // Forgets every factory and refetch (tests).
    void clear();

private:
    std::array<Factory, kScreenCount> m_factories;
    std::array<Refetch, kScreenCount> m_refetches;
};

// Registers the factories of every screen built so far; start-up calls it
// once. Each new screen adds its line here.
void registerBuiltScreens(ScreenRegistry &registry);

// Registers how each family's screen fetches its list again; start-up calls
// it once, beside registerBuiltScreens.
void registerScreenRefetches(ScreenRegistry &registry);
