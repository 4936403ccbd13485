#pragma once

#include "managers/tasks/SoundSourceTask.h"

#include <QString>

class TaskCommonFields;

// The last step of both dialogs' OK: source type and content from the page
// of the chosen type, refused when that page holds nothing.
namespace tasksource {

struct Messages
{
    QString noFile;
    QString noCapture;
    QString noText;
};

// Stores sourceType and sourceContent; the message of the refusal, or empty.
QString store(SoundSourceTask &task, const TaskCommonFields &fields, const Messages &messages);

}  // namespace tasksource
