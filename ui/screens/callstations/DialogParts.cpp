/*
 * Creates the hidden, red, word-wrapping note that the station dialogs use; showFetchNote sets its
 * text and shows it.
 */
#include "screens/callstations/DialogParts.h"

#include <QLabel>

namespace dialogparts {

QLabel *fetchNote(QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setObjectName(QStringLiteral("fetchNote"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    note->setWordWrap(true);
    note->hide();
    return note;
}

void showFetchNote(QLabel *note, const QString &text)
{
    note->setText(text);
    note->show();
}

} // namespace dialogparts
