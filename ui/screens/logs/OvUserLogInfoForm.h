#pragma once

#include "screens/logs/LogPageBase.h"

// The page of the operator actions, 100 rows a page, newest first.
class OvUserLogInfoForm : public LogPageBase
{
    Q_OBJECT
public:
    OvUserLogInfoForm(OvServiceLogMgr &logs, QWidget *parent = nullptr);

public slots:
    void slot_showUserLogList();
    void slot_getUserLogSize(int size);
    void set_refresh_btn_enable();

protected:
    void fillRow(int row, const OvLogRow &r) override;
    std::vector<OvLogRow> managerRows() const override;
};
