#pragma once

#include "screens/logs/LogPageBase.h"

// The page of the terminal events, 100 rows a page, newest first.
class OvTermLogInfoForm : public LogPageBase
{
    Q_OBJECT
public:
    OvTermLogInfoForm(OvServiceLogMgr &logs, QWidget *parent = nullptr);

public slots:
    void slot_showLogList();
    void slot_getLogSize(int size);
    void set_query_btn_enable();

protected:
    void fillRow(int row, const OvLogRow &r) override;
    std::vector<OvLogRow> managerRows() const override;
};
