/*
 * Builds the editor part that every task kind shares: name, volume, the choice between play
 * duration and play count, and the source type with its TaskSourcePages. The two check boxes work
 * as a pair: checking one unchecks the other and gives its own field a nonzero value. The
 * constructor fills every field from the task or, for a new one, from defaults (the caller's name,
 * volume 75, one play). storeBasics checks the fields, writes name, volume and either duration or
 * count back, and returns an error text, or an empty string on success.
 */
#include "screens/tasks/TaskCommonFields.h"

#include "screens/tasks/TaskSourcePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

TaskCommonFields::TaskCommonFields(const SoundSourceTask &task, bool isNew, const QString &newName,
                                   OvFtpClientMgr *media, const std::vector<OvBaseTerminal> &captures,
                                   bool mediaButtons, QWidget *parent)
    : QWidget(parent)
{
    m_basics = new QWidget(this);
    m_name = new QLineEdit(m_basics);
    m_name->setObjectName(QStringLiteral("taskNameEdit"));
    m_name->setMaxLength(32);
    m_name->setText(isNew ? newName : QString::fromUtf8(task.name));
    m_volume = new QSpinBox(m_basics);
    m_volume->setObjectName(QStringLiteral("volumeBox"));
    m_volume->setRange(0, 100);
    m_slider = new QSlider(Qt::Horizontal, m_basics);
    m_slider->setRange(0, 100);
    // The spin box and the slider mirror each other; the value is set after both connections, so
    // the slider starts in step with the box.
    connect(m_volume, QOverload<int>::of(&QSpinBox::valueChanged), m_slider, &QSlider::setValue);
    connect(m_slider, &QSlider::valueChanged, m_volume, &QSpinBox::setValue);
    m_volume->setValue(isNew ? 75 : task.playVolume);

    m_timeBox = new QCheckBox(tr("Play Time"), m_basics);
    m_timeBox->setObjectName(QStringLiteral("playTimeBox"));
    m_time = new QTimeEdit(m_basics);
    m_time->setObjectName(QStringLiteral("playTimeEdit"));
    m_time->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_countBox = new QCheckBox(tr("Play Counts"), m_basics);
    m_countBox->setObjectName(QStringLiteral("playCountBox"));
    m_count = new QLineEdit(m_basics);
    m_count->setObjectName(QStringLiteral("playCountEdit"));
    // The validator allows 0; storeBasics turns 0 away.
    m_count->setValidator(new QIntValidator(0, 9999, m_count));
    m_count->setMaximumWidth(80);
    // Duration is preselected only for an existing task whose count is 0; a new task starts with a
    // count.
    const bool byTime = !isNew && task.playTimes == 0;
    m_timeBox->setChecked(byTime);
    m_time->setEnabled(byTime);
    // duration % 86400 keeps the time within one day: 90061 becomes 01:01:01. Otherwise the edit
    // starts at one minute.
    m_time->setTime(byTime ? QTime(0, 0).addSecs(task.duration % 86400) : QTime(0, 1, 0));
    m_countBox->setChecked(!byTime);
    m_count->setEnabled(!byTime);
    // The count shows 0 when duration is chosen, 1 for a new task, and otherwise the task's count.
    m_count->setText(QString::number(byTime ? 0 : (isNew ? 1 : task.playTimes)));
    connect(m_timeBox, &QCheckBox::toggled, this, &TaskCommonFields::slot_timeBoxToggled);
    connect(m_countBox, &QCheckBox::toggled, this, &TaskCommonFields::slot_countBoxToggled);

    m_type = new QComboBox(m_basics);
    m_type->setObjectName(QStringLiteral("sourceTypeCombo"));
    // The item data holds the type numbers 1 to 3, and the index type - 1 below relies on this
    // order.
    m_type->addItem(tr("File Play Broadcast"), 1);
    m_type->addItem(tr("Cap Broadcast"), 2);
    m_type->addItem(tr("TTS Broadcast"), 3);
    m_pages = new TaskSourcePages(media, captures, mediaButtons, this);
    // Source types outside 1 to 3 show as type 1.
    const int type = (task.sourceType >= 1 && task.sourceType <= 3) ? task.sourceType : 1;
    m_type->setCurrentIndex(type - 1);
    // A new task loads empty content.
    m_pages->load(type, isNew ? QByteArray() : task.sourceContent);
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { m_pages->showType(sourceType()); });

    auto *grid = new QGridLayout(m_basics);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("Name:"), m_basics), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(tr("Volume:"), m_basics), 1, 0);
    grid->addWidget(m_volume, 1, 1);
    grid->addWidget(m_slider, 1, 2, 1, 2);
    grid->addWidget(m_timeBox, 2, 0);
    grid->addWidget(m_time, 2, 1);
    grid->addWidget(m_countBox, 2, 2);
    grid->addWidget(m_count, 2, 3);
    grid->addWidget(new QLabel(tr("Source:"), m_basics), 3, 0);
    grid->addWidget(m_type, 3, 1, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_basics);
    layout->addWidget(m_pages, 1);
}

int TaskCommonFields::sourceType() const
{
    return m_type->currentData().toInt();
}

void TaskCommonFields::slot_timeBoxToggled(bool on)
{
    m_time->setEnabled(on);
    if (!on)
        return;
    // A zero time would fail storeBasics, so it becomes one minute.
    if (m_time->time() == QTime(0, 0))
        m_time->setTime(QTime(0, 1, 0));
    // Unchecking the count box runs its slot with false, which only disables the count field.
    m_countBox->setChecked(false);
}

void TaskCommonFields::slot_countBoxToggled(bool on)
{
    m_count->setEnabled(on);
    if (!on)
        return;
    // A count of 0 would fail storeBasics, so it becomes 1.
    if (m_count->text().toInt() == 0)
        m_count->setText(QStringLiteral("1"));
    m_timeBox->setChecked(false);
}

QString TaskCommonFields::storeBasics(SoundSourceTask &task, const Messages &messages) const
{
    if (m_name->text().isEmpty())
        return messages.emptyName;
    // Name and volume are written before the play choice is checked, so a later error still leaves
    // them changed in the task.
    task.name = m_name->text().toUtf8();
    task.playVolume = m_volume->value();
    // Unchecking the checked box leaves both boxes off, which is reported here.
    if (!m_timeBox->isChecked() && !m_countBox->isChecked())
        return tr("Play times or counts must be selected!");
    if (m_timeBox->isChecked()) {
        const QTime t = m_time->time();
        // 00:01:30 gives 90 seconds.
        const int seconds = t.hour() * 3600 + t.minute() * 60 + t.second();
        if (seconds == 0)
            return messages.zeroTime;
        task.duration = seconds;
        // The unused field is zeroed; playText reads a count of 0 as meaning the duration applies.
        task.playTimes = 0;
    } else {
        const int count = m_count->text().toInt();
        if (count == 0)
            return messages.zeroCount;
        task.playTimes = count;
        task.duration = 0;
    }
    // An empty string means every field was stored.
    return QString();
}
