/*
 * Builds the settings dialog of an M48 LED call station and turns its fields into up to three
 * separate records for the page. The constructor lays out the shared name-and-volume group, an LED
 * group made by buildLedBox, and a checkable call box with one ButtonCallRow. That row is preset
 * from the binding started by ButtonPushDown. slot_ok_clicked fills m_settings, m_led and m_call.
 * ledChanged compares m_led with the opened station, so it and the three record getters mean
 * something only after OK.
 */
#include "screens/callstations/OvM48SettingDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OkCancelRow.h"
#include "managers/callstations/ButtonCallRecords.h"
#include "screens/callstations/ButtonCallRow.h"
#include "screens/callstations/CallStationCells.h"
#include "screens/callstations/StationBasics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The ledColor codes the three colour radios stand for; colourRadio and slot_ok_clicked map
// between them.
constexpr int kRed = 224;
constexpr int kGreen = 28;
constexpr int kYellow = 252;

}  // namespace

OvM48SettingDialog::OvM48SettingDialog(const OvMic &station, const CalleeChoices &choices,
                                       const std::vector<OvMicBtnCall> &bindings, QWidget *parent)
    : OvBaseDialog(parent),
      m_station(station),
      m_basics(new StationBasics(content())),
      m_callBox(new QGroupBox(QStringLiteral("呼叫配置："), content()))
{
    setObjectName(QStringLiteral("OvM48SettingDialog"));
    setWindowTitle(tr("Mic Setting"));
    setTitle(tr("Mic Setting"));
    m_basics->load(m_station);
    QGroupBox *led = buildLedBox();

    m_callBox->setObjectName(QStringLiteral("callBox"));
    m_callBox->setCheckable(true);
    // Unchecked on open, so OK produces no button call unless the user ticks it.
    m_callBox->setChecked(false);
    auto *grid = new QGridLayout(m_callBox);
    m_row = new ButtonCallRow(QString(), choices, grid, 0, QStringLiteral("button"), m_callBox);
    connect(m_row->groupBox(), &QCheckBox::stateChanged, this,
            &OvM48SettingDialog::slot_setBlueGroupStateChanged);
    connect(m_row->micBox(), &QCheckBox::stateChanged, this,
            &OvM48SettingDialog::slot_setBlueMicStateChanged);
    for (const OvMicBtnCall &b : bindings) {
        // Only the binding started by ButtonPushDown belongs to this single button; each matching
        // entry is passed to preset in list order.
        if (b.startCall == "ButtonPushDown")
            m_row->preset(b);
    }

    auto *layout = new QVBoxLayout(content());
    layout->addWidget(m_basics);
    layout->addWidget(led);
    layout->addWidget(m_callBox);
    layout->addLayout(okCancelRow(this, content(), &OvM48SettingDialog::slot_ok_clicked));
}

OvM48SettingDialog::~OvM48SettingDialog() = default;

QGroupBox *OvM48SettingDialog::buildLedBox()
{
    auto *box = new QGroupBox(QStringLiteral("LED显示："), content());
    box->setObjectName(QStringLiteral("ledBox"));
    // fromLocal8Bit here and toLocal8Bit in slot_ok_clicked keep the LED text in the same encoding
    // as the stored bytes.
    m_ledText = new QLineEdit(QString::fromLocal8Bit(m_station.ledTxt), box);
    m_ledText->setObjectName(QStringLiteral("ledText"));
    m_displayTime = new QSpinBox(box);
    m_displayTime->setObjectName(QStringLiteral("displayTime"));
    // QSpinBox clamps on setValue, so a stored display time above 3600 opens as 3600.
    m_displayTime->setRange(0, 3600);
    m_displayTime->setValue(m_station.displayTime);
    m_moveMode = new QComboBox(box);
    m_moveMode->setObjectName(QStringLiteral("moveMode"));
    // Each entry carries its mode code as item data, which slot_ok_clicked reads back; 2 to 5 are
    // the codes offered.
    for (int mode = 2; mode <= 5; ++mode)
        m_moveMode->addItem(callstationcells::moveModeText(mode), mode);
    // A code above the four the station offers stays a visible entry of its
    // own, so saving keeps it instead of turning it into "Left Move".
    const int mode = std::max(m_station.switchMode, 2);
    // For example, switchMode 0 gives mode 2, an existing entry, while switchMode 7 finds no
    // entry, so a fifth is added and then selected.
    if (m_moveMode->findData(mode) < 0)
        m_moveMode->addItem(callstationcells::moveModeText(mode), mode);
    m_moveMode->setCurrentIndex(m_moveMode->findData(mode));

    m_red = new QRadioButton(QStringLiteral("红"), box);
    m_red->setObjectName(QStringLiteral("red"));
    m_green = new QRadioButton(QStringLiteral("绿"), box);
    m_green->setObjectName(QStringLiteral("green"));
    m_yellow = new QRadioButton(QStringLiteral("黄"), box);
    m_yellow->setObjectName(QStringLiteral("yellow"));
    auto *colours = new QButtonGroup(this);
    for (QRadioButton *r : {m_red, m_green, m_yellow})
        colours->addButton(r);
    // An unknown code checks no radio, and slot_ok_clicked then keeps the opened ledColor.
    if (QRadioButton *r = colourRadio(m_station.ledColor))
        r->setChecked(true);

    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("显示内容："), box), 0, 0);
    grid->addWidget(m_ledText, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("切换时长："), box), 1, 0);
    grid->addWidget(m_displayTime, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("移动模式："), box), 1, 2);
    grid->addWidget(m_moveMode, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("字体颜色："), box), 2, 0);
    auto *colourRow = new QHBoxLayout;
    colourRow->addWidget(m_red);
    colourRow->addWidget(m_green);
    colourRow->addWidget(m_yellow);
    colourRow->addStretch(1);
    grid->addLayout(colourRow, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    return box;
}

QRadioButton *OvM48SettingDialog::colourRadio(int ledColor) const
{
    switch (ledColor) {
    case kRed:
        return m_red;
    case kGreen:
        return m_green;
    case kYellow:
        return m_yellow;
    default:
        return nullptr;
    }
}

bool OvM48SettingDialog::ledChanged() const
{
    // Meaningful only after OK, when m_led has been filled from the widgets.
    return m_led.ledTxt != m_station.ledTxt || m_led.displayTime != m_station.displayTime
        || m_led.switchMode != m_station.switchMode || m_led.ledColor != m_station.ledColor;
}

void OvM48SettingDialog::slot_ok_clicked()
{
    if (m_basics->nameEdit()->text().isEmpty()) {
        showMessageDialog(tr("Tips"), tr("The name cannot be empty!"), BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // m_settings keeps the opened LED fields, so settingsRecord carries no LED change; m_led
    // copies it and adds only the LED values.
    m_settings = m_station;
    m_basics->store(m_settings);
    m_led = m_settings;
    m_led.ledTxt = m_ledText->text().toLocal8Bit();
    m_led.displayTime = m_displayTime->value();
    m_led.switchMode = m_moveMode->currentData().toInt();
    // With no radio checked, ledColor stays as copied from the opened station.
    if (m_red->isChecked())
        m_led.ledColor = kRed;
    else if (m_green->isChecked())
        m_led.ledColor = kGreen;
    else if (m_yellow->isChecked())
        m_led.ledColor = kYellow;
    // Cleared first, so without the ticked call box buttonCall stays empty and the page sends no
    // binding.
    m_call.reset();
    if (m_callBox->isChecked())
        m_call = callstations::m48CommitRecord(m_station.id, m_row->callee());
    accept();
}

void OvM48SettingDialog::slot_setBlueGroupStateChanged(int state)
{
    m_row->groupCombo()->setEnabled(state == Qt::Checked);
}

void OvM48SettingDialog::slot_setBlueMicStateChanged(int state)
{
    m_row->micCombo()->setEnabled(state == Qt::Checked);
}
