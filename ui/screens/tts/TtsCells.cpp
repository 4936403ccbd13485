/*
 * Maps a TTS status number to its translated text.
 */
#include "screens/tts/TtsCells.h"

#include <QCoreApplication>

namespace ttscells {

QString statusText(int status)
{
    static const char *const kTexts[] = {
        QT_TRANSLATE_NOOP("OvTtsInfoForm", "Off Line"),   QT_TRANSLATE_NOOP("OvTtsInfoForm", "Idle"),
        QT_TRANSLATE_NOOP("OvTtsInfoForm", "Begin Work"), QT_TRANSLATE_NOOP("OvTtsInfoForm", "Working"),
        QT_TRANSLATE_NOOP("OvTtsInfoForm", "End Work"),
    };
    const int count = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
    // Values such as -1 or 7 fall back to index 0 and read "Off Line"; count comes from the array,
    // so a new text widens the accepted range.
    return QCoreApplication::translate("OvTtsInfoForm", kTexts[status >= 0 && status < count ? status : 0]);
}

}  // namespace ttscells
