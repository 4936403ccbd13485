/*
 * Copies the chosen source type and the content of that type's page into the task, or returns the
 * refusal text for that type when the page holds nothing.
 */
#include "screens/tasks/TaskSourceCheck.h"

#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourcePages.h"

namespace tasksource {

QString store(SoundSourceTask &task, const TaskCommonFields &fields, const Messages &messages)
{
    const int type = fields.sourceType();
    const QByteArray content = fields.sourcePages()->content(type);
    if (content.isEmpty()) {
        switch (type) {
        case 1:
            return messages.noFile;
        case 2:
            return messages.noCapture;
        // Type 3 and any unexpected type both fall back to the text message.
        default:
            return messages.noText;
        }
    }
    task.sourceType = type;
    task.sourceContent = content;
    return QString();
}

}  // namespace tasksource
