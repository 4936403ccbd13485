#pragma once

#include <QByteArray>
#include <QWidget>

#include <vector>

class QPushButton;
class QTableWidget;

// The plan page of the microphone settings dialog: the plans on offer
// ("预案列表："), and the microphone's chosen plans in their order, which the
// operator adds to, removes from and reorders.
class MicPlanTab : public QWidget
{
    Q_OBJECT
public:
    struct Plan
    {
        int id = 0;
        QByteArray name;
    };

    explicit MicPlanTab(QWidget *parent = nullptr);

    void setOffered(const std::vector<Plan> &plans);
    void setChosen(const std::vector<Plan> &plans);
    std::vector<int> chosenIds() const;
    // Whether the operator added, removed or moved a chosen plan.
    bool changed() const { return m_changed; }

    QTableWidget *offeredTable() const { return m_offered; }
    QTableWidget *chosenTable() const { return m_chosen; }

public slots:
    void moveup_broad_file();
    void movedown_broad_file();
    void slot_delSelectedSsTask();
    void slot_delSelectedSsTask(int row, int column);
    void slot_addSsPlan(int row, int column);
    void slot_addAllSelectedPlan();

private:
    // False (and "已经选择!" shown) when the plan is chosen already.
    bool addPlan(int offeredRow);
    void moveChosen(int step);

    QTableWidget *m_offered;
    QTableWidget *m_chosen;
    bool m_changed = false;
};
