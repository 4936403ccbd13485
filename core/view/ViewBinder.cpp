/*
 * Connects a screen's slot to one of four view signals sent by the bound holder's view control. It
 * first checks the holder, the receiver, the slot text and the type.
 */
#include "view/ViewBinder.h"

#include "view/OvQtViewCtrl.h"
#include "view/OvQtViewSignal.h"
#include "view/ViewHolderBase.h"

#include <QByteArray>
#include <QObject>

namespace {

// Only the four SignalType values have a signal. Any other type gives nullptr, which bindView
// turns into -1.
const char *signalFor(int type)
{
    switch (type) {
    case ViewBinder::HaveTerminals:
        return SIGNAL(haveTerminals());
    case ViewBinder::AddTerminal:
        return SIGNAL(addTerminal(int));
    case ViewBinder::DelTerminal:
        return SIGNAL(delTerminal(int));
    case ViewBinder::UpdateTerminal:
        return SIGNAL(updateTerminal(int));
    default:
        return nullptr;
    }
}

}  // namespace

int ViewBinder::bindView(int type, QObject *receiver, const char *slot) const
{
    if (!m_holder || !m_holder->viewCtrl() || !m_holder->viewCtrl()->viewSignal())
        return -1;
    if (!receiver || !slot || !*slot)
        return -1;
    const char *signal = signalFor(type);
    if (!signal)
        return -1;
    QByteArray slotText(slot);
    // SLOT("showCaps()") yields "1showCaps()". A plain "showCaps()" starts with no digit and gets
    // the same prefix, so both forms connect.
    if (slotText.front() < '0' || slotText.front() > '9')
        slotText.prepend(QByteArray::number(QSLOT_CODE));
    const bool ok =
        QObject::connect(m_holder->viewCtrl()->viewSignal(), signal, receiver, slotText.constData());
    return ok ? 0 : -1;
}
