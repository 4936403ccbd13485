#pragma once

#include "framework/OvTermTbCtrl.h"

#include <QWidget>

class CaptureHolder;
class OvCap;
class QPushButton;
class QTableWidget;

// The page "CaptureList": the capture boxes of the capture holder, kept
// current by its view signals; "Attributes" edits a box's name, capture
// volume and sample rate; "Delete" removes offline boxes.
class OvCapInfoForm : public QWidget
{
    Q_OBJECT
public:
    enum Column : int {
        IdColumn,
        NameColumn,
        CapVolColumn,
        SamplerateColumn,
        StatusColumn,
        IpColumn,
        ColumnCount
    };

    explicit OvCapInfoForm(CaptureHolder &holder, QWidget *parent = nullptr);
    ~OvCapInfoForm() override;

    QTableWidget *table() const { return m_table; }
    QPushButton *attributesButton() const { return m_attributes; }
    // The row showing this id, -1 when none does.
    int rowOf(int id) const;

public slots:
    void showCaps();
    void delCap(int id);
    void updateCap(int id);
    void capTableSelected();
    void slot_setNameClicked();
    void delClicked();

private:
    void writeRow(int row, const OvCap &cap);
    void tip(const QString &text);

    CaptureHolder &m_holder;
    QTableWidget *m_table = nullptr;
    OvTermTbCtrl m_ctrl;
    QPushButton *m_attributes = nullptr;
};
