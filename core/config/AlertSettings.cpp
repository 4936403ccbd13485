/*
 * Reads and writes four alert on/off flags in the "Setting" section of a config file. The kKeys
 * table pairs each ini key with a member pointer, so read and write walk the same list and cannot
 * disagree about which key belongs to which flag.
 */
#include "config/AlertSettings.h"

#include "config/ConfigFile.h"

namespace {
const QByteArray kSection = QByteArrayLiteral("Setting");

struct Key
{
    const char *name;
    // Pointer to the AlertSettings bool that this key controls.
    bool AlertSettings::*flag;
};

const Key kKeys[] = {
    {"AlertFireAlarm", &AlertSettings::fireAlarm},
    {"AlertOffline", &AlertSettings::offline},
    {"AlertConnectionLost", &AlertSettings::connectionLost},
    {"AlertConnectionRestored", &AlertSettings::connectionRestored},
};
}  // namespace

AlertSettings AlertSettings::read(const QString &configPath)
{
    AlertSettings settings;
    for (const Key &key : kKeys) {
        // Only an explicit 0 turns an alert off: a missing or unreadable
        // value keeps the operator informed.
        const std::optional<QByteArray> value = configfile::value(configPath, kSection, key.name);
        // Only a trimmed value of exactly "0" gives false. For example, "0 " gives false, while
        // "2", an empty value or a missing key gives true.
        settings.*key.flag = !(value && value->trimmed() == "0");
    }
    return settings;
}

bool AlertSettings::write(const QString &configPath) const
{
    return configfile::update(configPath, [this](IniStore &store) {
        for (const Key &key : kKeys)
            store.setValue(kSection, key.name, this->*key.flag ? 1 : 0);
        return true;
    });
}
