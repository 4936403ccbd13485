#pragma once

#include "managers/schemes/OvScheme.h"

#include <QWidget>

#include <memory>
#include <optional>

class OvSchemeStore;
class OvTerBaseCtr;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The scheme panel of the timer-task page: the schemes of one family, their
// edits (each checked against the operator's level like every other change)
// and which scheme's tasks the page lists (showTaskInfo).
class QtSchemeInfo : public QWidget
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, StateColumn, CommentColumn, ColumnCount };

    QtSchemeInfo(OvSchemeStore &store, int family, QWidget *parent = nullptr);
    ~QtSchemeInfo() override;

    QTableWidget *schemeTable() const { return m_table; }
    int family() const { return m_family; }
    // The scheme of the current row, or -1.
    int currentSchemeId() const;

signals:
    void showTaskInfo(int scheme_id);

public slots:
    void showScheme();
    void showTask();
    void addScheme(int id);
    void updateScheme(int id);
    void deleteScheme(int id);
    void addSchemeClicked();
    void editSchemeClicked();
    void delSchemeClicked();
    void startOrStopSchemeClicked();

private:
    // The current row's scheme once the operator's level allows a change
    // (otherwise the refusal is shown); none without a listed current scheme.
    std::optional<OvScheme> schemeToChange();
    int rowOf(int id) const;
    void writeRow(int row, int id);
    void tips(const QString &text);
    // Tells a change's result: nothing for 0; a late answer (the server may
    // have made the change) as "outcome unknown" after the list has been
    // asked for again; anything else as actionError with the reason under
    // it (a refusal's reason is the one the store kept from its answer).
    void tell(int result, const QString &actionError);
    // Tells the page which scheme's tasks to list (-1: none).
    void announce(int id);

    OvSchemeStore &m_store;
    const int m_family;
    QTableWidget *m_table;
    std::unique_ptr<OvTerBaseCtr> m_ctrl;
    int m_shown = -1;  // the scheme whose tasks the page was last told to list
};
