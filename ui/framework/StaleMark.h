#pragma once

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVector>

class QAbstractItemView;
class QLabel;
class QWidget;

// The mark of a page whose list could not be read again (refused,
// unanswered, an answer that does not parse): the rows it still shows are
// the old ones. Every list view of the page shows its rows greyed and a
// "未刷新" tag in its top right corner whose tooltip says why; the mark goes
// when the list is read again (clear, or the list signal given to mark).
class StaleMark : public QObject
{
    Q_OBJECT
public:
    // Marks the page's list views (a mark already there takes the new
    // reason). With a sender and its list signal, the mark goes by itself
    // once that signal comes (a list taken).
    static StaleMark *mark(QWidget *page, const QString &why);
    template <typename Sender, typename Signal>
    static void markUntil(QWidget *page, const QString &why, const Sender *sender, Signal listTaken)
    {
        StaleMark *m = mark(page, why);
        if (m && sender)
            connect(sender, listTaken, m, &QObject::deleteLater);
    }
    static void clear(QWidget *page);

    static bool isMarked(const QAbstractItemView *view);
    // The tag's text ("未刷新") and the tooltip's, for the reason why.
    static QString tagText();
    static QString toolTipText(const QString &why);

    ~StaleMark() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StaleMark(QWidget *page);
    void setReason(const QString &why);
    void place(QAbstractItemView *view, QLabel *tag);

    struct Marked
    {
        QPointer<QAbstractItemView> view;
        QPointer<QLabel> tag;
        QPalette palette;  // the view's own, given back with the mark
    };
    QVector<Marked> m_marked;
};
