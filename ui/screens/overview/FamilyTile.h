#pragma once

#include "overview/FamilyState.h"

#include <QFrame>

class QLabel;

// One device family at a glance: its name, total, online, offline and busy
// devices, and a bar of the three shares. A click opens the family's page on
// its offline devices.
class FamilyTile : public QFrame
{
    Q_OBJECT
public:
    FamilyTile(const QString &name, QWidget *parent = nullptr);

    void setCounts(const FamilyCounts &counts, bool listed);
    const FamilyCounts &counts() const { return m_counts; }
    QString numbersText() const;
    // While the server is away the counts are those of the moment it went:
    // drawn faded, so that nobody takes them for the state now.
    void setStale(bool stale);
    bool isStale() const { return m_stale; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Bar;

    QLabel *m_name;
    QLabel *m_numbers;
    Bar *m_bar;
    FamilyCounts m_counts;
    bool m_stale = false;
};
