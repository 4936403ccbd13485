#pragma once

#include "framework/FramedDialog.h"

class OvCap;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

// The settings of one capture box: name, capture volume and capture quality
// (sample rate). "确定" writes them into the record given by the page.
class OvSetCapDialog : public FramedDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 32;
    enum Rate : int { HighRate = 32000, MediumRate = 24000, GeneralRate = 16000 };

    explicit OvSetCapDialog(OvCap &cap, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QSlider *volumeSlider() const { return m_slider; }
    QSpinBox *volumeBox() const { return m_volume; }
    QRadioButton *highButton() const { return m_high; }
    QRadioButton *mediumButton() const { return m_medium; }
    QRadioButton *generalButton() const { return m_general; }
    QPushButton *confirmButton() const { return m_confirm; }

    // The rate to store: the checked quality; with none checked 24000, except
    // for a broadcasting box, whose quality cannot be changed and so keeps
    // its own rate.
    int chosenRate() const;

private slots:
    void slot_confirm();

private:
    OvCap &m_cap;
    QLineEdit *m_name;
    QSlider *m_slider;
    QSpinBox *m_volume;
    QRadioButton *m_high;
    QRadioButton *m_medium;
    QRadioButton *m_general;
    QPushButton *m_confirm;
};
