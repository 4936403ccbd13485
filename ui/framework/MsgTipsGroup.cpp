/*
 * Cuts a column of slots along the right edge of the widget, from the bottom up, and creates one
 * MsgTips per slot. The slots are fixed by the widget's size at construction. freeTip hands out
 * the first hidden tip, and findTip finds a tip by its text. When a tip expires, the shown tips
 * move to the front and take the lowest slots.
 */
#include "framework/MsgTipsGroup.h"

#include "framework/MsgTips.h"

#include <QWidget>

#include <algorithm>

MsgTipsGroup::MsgTipsGroup(QWidget *widget, int w, int h, int right, int top, int bottom) : QObject(widget)
{
    const int pitch = h + 5;
    // A height of 600 with top 50, bottom 20 and h 60 gives a pitch of 65 and 530 / 65 = 8 slots.
    // A pitch of 0 or less gives none.
    const int n = pitch > 0 ? qMax(0, (widget->height() - top - bottom) / pitch) : 0;
    for (int i = 0; i < n; ++i) {
        const int x = widget->width() - right - w;
        // Slot 0 sits against the bottom margin, and each later slot sits one pitch higher.
        const int y = widget->height() - bottom - i * pitch - h;
        m_slots.emplace_back(x, y, w, h);
        auto *tip = new MsgTips(widget);
        tip->placeIn(m_slots.back());
        connect(tip, &MsgTips::updateMsgTipsGroup, this, &MsgTipsGroup::slot_updateMsgTipsGroup);
        m_tips.push_back(tip);
    }
}

MsgTips *MsgTipsGroup::freeTip() const
{
    for (MsgTips *tip : m_tips) {
        if (!tip->isShown())
            return tip;
    }
    return nullptr;
}

MsgTips *MsgTipsGroup::findTip(const QString &text) const
{
    for (MsgTips *tip : m_tips) {
        if (tip->tipText() == text)
            return tip;
    }
    return nullptr;
}

void MsgTipsGroup::slot_updateMsgTipsGroup()
{
    // Stable: shown tips keep their order among themselves.
    std::stable_partition(m_tips.begin(), m_tips.end(), [](const MsgTips *t) { return t->isShown(); });
    // After the partition, tip j goes into slot j, so the hidden tips end up in the top slots.
    for (size_t j = 0; j < m_tips.size(); ++j)
        m_tips[j]->placeIn(m_slots[j]);
}
