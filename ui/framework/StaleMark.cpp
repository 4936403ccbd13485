/*
 * Greys a page's tables and tags each with a label until the mark is deleted. A page holds at most
 * one mark, found by its object name as a direct child, so mark reuses it and only its tooltips
 * change. The constructor changes each view and records what it changed; the destructor undoes it,
 * so clear, deleteLater or the page's own destruction all give the views back.
 */
#include "framework/StaleMark.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

const char kMarkName[] = "staleMark";
const char kTagName[] = "staleTag";
// Set on a marked view: it shows old rows.
const char kMarkedProperty[] = "staleRows";

}  // namespace

QString StaleMark::tagText()
{
    return QStringLiteral("未刷新");
}

QString StaleMark::toolTipText(const QString &why)
{
    return QStringLiteral("列表未刷新，表中仍是之前的数据：\n") + why;
}

StaleMark *StaleMark::mark(QWidget *page, const QString &why)
{
    if (!page)
        return nullptr;
    // Only direct children are searched, matching the page the constructor parents the mark to.
    StaleMark *m = page->findChild<StaleMark *>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
    if (!m)
        m = new StaleMark(page);
    m->setReason(why);
    return m;
}

void StaleMark::clear(QWidget *page)
{
    if (page)
        delete page->findChild<StaleMark *>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
}

bool StaleMark::isMarked(const QAbstractItemView *view)
{
    return view && view->property(kMarkedProperty).toBool();
}

StaleMark::StaleMark(QWidget *page) : QObject(page)
{
    setObjectName(QLatin1String(kMarkName));
    // The page's tables of rows (headers and drop-down lists are views too).
    for (QTableView *view : page->findChildren<QTableView *>()) {
        auto *tag = new QLabel(tagText(), view);
        tag->setObjectName(QLatin1String(kTagName));
        tag->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #7a5b00;"
                                          " border: 1px solid #d9b44a; padding: 1px 6px; }"));
        tag->adjustSize();
        tag->show();
        // The tag is a child of the view, so it moves and hides with it; raise keeps it above the
        // viewport.
        tag->raise();
        view->setProperty(kMarkedProperty, true);
        // The untouched palette is kept so the destructor can give it back exactly.
        const QPalette own = view->palette();
        // Old rows in grey, so they are not read as current ones.
        QPalette palette = own;
        palette.setColor(QPalette::Active, QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
        palette.setColor(QPalette::Inactive, QPalette::Text,
                         palette.color(QPalette::Disabled, QPalette::Text));
        view->setPalette(palette);
        // The filter lets the tag follow resizes; it never consumes events.
        view->installEventFilter(this);
        m_marked.append({view, tag, own});
        place(view, tag);
    }
}

StaleMark::~StaleMark()
{
    for (const Marked &m : qAsConst(m_marked)) {
        // Both pointers are guarded: a tag or view already destroyed reads as null, and deleting
        // null does nothing.
        delete m.tag.data();
        if (QAbstractItemView *view = m.view.data()) {
            view->removeEventFilter(this);
            view->setProperty(kMarkedProperty, false);
            view->setPalette(m.palette);
        }
    }
}

void StaleMark::setReason(const QString &why)
{
    for (const Marked &m : qAsConst(m_marked)) {
        if (m.tag)
            m.tag->setToolTip(toolTipText(why));
    }
}

void StaleMark::place(QAbstractItemView *view, QLabel *tag)
{
    if (!view || !tag)
        return;
    const int scrollBar = view->verticalScrollBar()->isVisible() ? view->verticalScrollBar()->width() : 0;
    // The tag sits 2 pixels from the top, right-aligned 4 pixels left of a visible scroll bar:
    // view 300 wide, tag 60, bar 16 gives x = 220; narrow views clamp to 0.
    tag->move(std::max(0, view->width() - tag->width() - scrollBar - 4), 2);
}

bool StaleMark::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (const Marked &m : qAsConst(m_marked)) {
            if (m.view == watched)
                place(m.view, m.tag);
        }
    }
    return QObject::eventFilter(watched, event);
}
