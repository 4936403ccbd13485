#pragma once

#include "overview/AlertSink.h"

#include <vector>

// Stands in for the tray: keeps what the alerts showed.
class RecordingSink : public AlertSink
{
public:
    void showState(TrayState state) override { states.push_back(state); }
    void showMessage(const AlertMessage &message) override { messages.push_back(message); }

    std::vector<TrayState> states;
    std::vector<AlertMessage> messages;
};
