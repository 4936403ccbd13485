#pragma once

#include "framework/OvBaseDialog.h"

class QLineEdit;

// Name (at most 32 characters, not empty) and comment (at most 64) of a
// timer scheme.
class QtSchemePropertyDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    explicit QtSchemePropertyDialog(const QString &name = QString(), const QString &comment = QString(),
                                    QWidget *parent = nullptr);

    QString name() const;
    QString comment() const;
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *commentEdit() const { return m_comment; }

public slots:
    void slot_okClicked();

private:
    QLineEdit *m_name;
    QLineEdit *m_comment;
};
