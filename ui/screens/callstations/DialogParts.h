#pragma once

#include <QString>

class QLabel;
class QWidget;

// The fetch note both station dialogs show; their confirm and cancel row is
// the framework's okCancelRow.
namespace dialogparts {

// The red note that tells why the bindings cannot be changed; hidden until
// given a text.
QLabel *fetchNote(QWidget *parent);
void showFetchNote(QLabel *note, const QString &text);

} // namespace dialogparts
