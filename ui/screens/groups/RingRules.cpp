/*
 * Maps a ring rule number to its translated name, or its number when out of range.
 */
#include "screens/groups/RingRules.h"

#include <QCoreApplication>

namespace ringrules {

QString name(int rule)
{
    static const char *const names[kCount] = {
        QT_TRANSLATE_NOOP("MicGroup", "All Ring"),
        QT_TRANSLATE_NOOP("MicGroup", "Ring Least First"),
        QT_TRANSLATE_NOOP("MicGroup", "Answer Least First"),
        QT_TRANSLATE_NOOP("MicGroup", "Talk Least First"),
        QT_TRANSLATE_NOOP("MicGroup", "Fixed Order"),
    };
    if (rule < 1 || rule > kCount)
        return QString::number(rule);
    // Rule 3 reads names[2]; the strings were only marked, so translation happens here.
    return QCoreApplication::translate("MicGroup", names[rule - 1]);
}

}  // namespace ringrules
