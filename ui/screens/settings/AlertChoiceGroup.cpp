/*
 * Shows four check boxes for the desktop alerts, each started from the settings read at the config
 * path. Any toggle writes the whole set of four back at once, and changed is emitted only when
 * that write succeeds, so listeners reread only what was stored.
 */
#include "screens/settings/AlertChoiceGroup.h"

#include <QCheckBox>
#include <QGridLayout>

AlertChoiceGroup::AlertChoiceGroup(const QString &configPath, QWidget *parent)
    : QGroupBox(tr("Desktop alerts"), parent), m_configPath(configPath)
{
    setObjectName(QStringLiteral("alertChoiceGroup"));
    const AlertSettings settings = AlertSettings::read(configPath);
    // Each box gets its state through setChecked before it is connected, so building the group
    // writes nothing; tr here translates the texts that QT_TR_NOOP only marked.
    const auto box = [this](const char *text, const char *name, bool checked) {
        auto *b = new QCheckBox(tr(text), this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        connect(b, &QCheckBox::toggled, this, &AlertChoiceGroup::store);
        return b;
    };
    m_fireAlarm = box(QT_TR_NOOP("Fire alarm triggered"), "alertFireAlarm", settings.fireAlarm);
    m_offline = box(QT_TR_NOOP("Terminals offline"), "alertOffline", settings.offline);
    m_lost = box(QT_TR_NOOP("Connection lost"), "alertConnectionLost", settings.connectionLost);
    m_restored =
        box(QT_TR_NOOP("Connection restored"), "alertConnectionRestored", settings.connectionRestored);
    auto *l = new QGridLayout(this);
    l->addWidget(m_fireAlarm, 0, 0);
    l->addWidget(m_offline, 0, 1);
    l->addWidget(m_lost, 1, 0);
    l->addWidget(m_restored, 1, 1);
}

AlertSettings AlertChoiceGroup::shown() const
{
    AlertSettings s;
    s.fireAlarm = m_fireAlarm->isChecked();
    s.offline = m_offline->isChecked();
    s.connectionLost = m_lost->isChecked();
    s.connectionRestored = m_restored->isChecked();
    return s;
}

void AlertChoiceGroup::store()
{
    if (shown().write(m_configPath))
        emit changed();
}
