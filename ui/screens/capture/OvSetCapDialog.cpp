/*
 * Builds a modal editor over a capture record that the caller owns: a name field, a volume from 0
 * to 100 held equal between a slider and a spin box, and three exclusive quality buttons. Nothing
 * is written while the dialog is open. slot_confirm first checks the name, then copies the name,
 * the volume and chosenRate into the record and accepts, so a rejected dialog leaves the record
 * untouched.
 */
#include "screens/capture/OvSetCapDialog.h"

#include "framework/BaseMessageDialog.h"
#include "managers/capture/OvCap.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The status value the capture page shows as "Broadcasting".
constexpr int kBroadcasting = 2;
}  // namespace

OvSetCapDialog::OvSetCapDialog(OvCap &cap, QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/edit20x20.png"), tr("Set Name"), FrameTitleBar::Close, parent),
      m_cap(cap),
      m_name(new QLineEdit(this)),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_volume(new QSpinBox(this)),
      m_high(new QRadioButton(QStringLiteral("高等"), this)),
      m_medium(new QRadioButton(QStringLiteral("中等"), this)),
      m_general(new QRadioButton(QStringLiteral("普通"), this)),
      m_confirm(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("fSetCapForm"));

    auto *heading = new QLabel(QStringLiteral("终端属性"), this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    m_name->setObjectName(QStringLiteral("capNameEdit"));
    m_name->setMaxLength(kMaxNameLength);
    // The record holds the name as local 8-bit bytes; slot_confirm converts it back the same way.
    m_name->setText(QString::fromLocal8Bit(cap.name));
    // Slider and spin box share the range 0 to 100, so the value each passes to the other is never
    // clamped.
    m_slider->setRange(0, 100);
    m_volume->setRange(0, 100);
    m_slider->setValue(cap.capVol);
    m_volume->setValue(cap.capVol);
    m_volume->setMinimumWidth(64);
    // The two connections form a loop, but setValue emits nothing when the value is unchanged, so
    // each change echoes only once.
    connect(m_slider, &QSlider::valueChanged, m_volume, &QSpinBox::setValue);
    connect(m_volume, QOverload<int>::of(&QSpinBox::valueChanged), m_slider, &QSlider::setValue);

    // Exclusive, but a rate that is none of the three leaves all unchecked.
    auto *qualities = new QButtonGroup(this);
    qualities->addButton(m_high);
    qualities->addButton(m_medium);
    qualities->addButton(m_general);
    m_high->setChecked(cap.capSamplerate == HighRate);
    m_medium->setChecked(cap.capSamplerate == MediumRate);
    m_general->setChecked(cap.capSamplerate == GeneralRate);
    // A box on air cannot change its quality.
    const bool onAir = cap.status == kBroadcasting;
    for (QRadioButton *b : {m_high, m_medium, m_general})
        b->setEnabled(!onAir);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("采集音量："), this), 1, 0);
    grid->addWidget(m_slider, 1, 1, 1, 2);
    grid->addWidget(m_volume, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("采集音质："), this), 2, 0);
    grid->addWidget(m_high, 2, 1);
    grid->addWidget(m_medium, 2, 2);
    grid->addWidget(m_general, 2, 3);
    // Columns 1 and 2 share the spare width, while the spin box column keeps its natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    m_confirm->setObjectName(QStringLiteral("confirmBtn"));
    // Return in the dialog presses "确定".
    m_confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_confirm);
    row->addWidget(cancel);

    body()->addWidget(heading);
    body()->addLayout(grid);
    body()->addStretch(1);
    body()->addLayout(row);
    connect(m_confirm, &QPushButton::clicked, this, &OvSetCapDialog::slot_confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 250);
}

int OvSetCapDialog::chosenRate() const
{
    if (m_general->isChecked())
        return GeneralRate;
    if (m_medium->isChecked())
        return MediumRate;
    if (m_high->isChecked())
        return HighRate;
    // Example: an idle box at 44100 leaves all three buttons unchecked and is stored at 24000,
    // while a broadcasting box at 44100 keeps 44100.
    return m_cap.status == kBroadcasting ? m_cap.capSamplerate : MediumRate;
}

void OvSetCapDialog::slot_confirm()
{
    // An empty name stops here with the dialog still open and the record unchanged.
    if (m_name->text().isEmpty()) {
        showMessageDialog(tr("Tips"), tr("The name cannot be empty！"), BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    m_cap.name = m_name->text().toLocal8Bit();
    m_cap.capVol = m_volume->value();
    m_cap.capSamplerate = chosenRate();
    accept();
}
