/*
 * A framed, keyboard-reachable tile showing a family's name, a line of counts and a private Bar
 * widget that paints the counts as coloured segments. setCounts stores the counts in both the tile
 * and the bar and repaints the bar; setStale greys the numbers and disables the bar, which then
 * paints at reduced opacity. A left button released inside the tile, or Return, Enter or Space
 * while it has focus, emits clicked. The tile starts with empty counts and "Not listed yet".
 */
#include "screens/overview/FamilyTile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// Online idle green, busy blue, offline grey, in proportion to the total.
class FamilyTile::Bar : public QWidget
{
public:
    using QWidget::QWidget;
    FamilyCounts counts;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!isEnabled())
            p.setOpacity(0.35);
        // Inset by half a pixel so the one-pixel outline falls on whole pixels inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillRect(r, QColor(0xe6, 0xe9, 0xed));
        if (counts.total > 0) {
            // Width per device. Example: 200 wide, total 10, online 6, busy 2, offline 4 give 20
            // each: idle 80, busy 40, offline 80.
            const double w = r.width() / counts.total;
            // Busy devices are counted within online; idle is clamped at 0 if busy ever exceeds
            // online.
            const int idle = counts.online - counts.busy;
            double x = r.left();
            // Each part starts where the previous one ended, so the segments abut in the order
            // idle, busy, offline; any part of the total not in these counts stays background
            // colour.
            const auto part = [&](int n, const QColor &c) {
                p.fillRect(QRectF(x, r.top(), n * w, r.height()), c);
                x += n * w;
            };
            part(std::max(idle, 0), QColor(0x3c, 0xa5, 0x5c));
            part(counts.busy, QColor(0x2f, 0x80, 0xed));
            part(counts.offline, QColor(0xc0, 0x39, 0x2b));
        }
        // The outline is drawn after the fills so it stays on top.
        p.setPen(QColor(0xb8, 0xbe, 0xc6));
        p.drawRect(r);
    }
};

FamilyTile::FamilyTile(const QString &name, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("familyTile"));
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
    // Tab focus lets the keyboard reach the tile for keyPressEvent.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tr("Click to show the offline devices of this family"));
    // The name above the numbers: side by side, eight tiles would not fit
    // the page area of a 1366 x 768 screen.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(2);
    m_name = new QLabel(name, this);
    m_name->setObjectName(QStringLiteral("tileName"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_numbers = new QLabel(this);
    m_numbers->setObjectName(QStringLiteral("tileNumbers"));
    m_bar = new Bar(this);
    m_bar->setFixedHeight(8);
    layout->addWidget(m_name);
    layout->addWidget(m_numbers);
    layout->addWidget(m_bar);
    setCounts(FamilyCounts(), false);
}

QString FamilyTile::numbersText() const
{
    return m_numbers->text();
}

void FamilyTile::setCounts(const FamilyCounts &counts, bool listed)
{
    m_counts = counts;
    m_bar->counts = counts;
    // When not listed the text ignores the counts, but the bar still receives them.
    m_numbers->setText(listed ? tr("Total %1  Online %2  Offline %3  Busy %4")
                                    .arg(counts.total)
                                    .arg(counts.online)
                                    .arg(counts.offline)
                                    .arg(counts.busy)
                              : tr("Not listed yet"));
    // The bar's counts is a plain field with no setter, so the repaint is asked for here.
    m_bar->update();
}

void FamilyTile::setStale(bool stale)
{
    m_stale = stale;
    // The console's style sheet gives labels one colour, enabled or not:
    // the faded grey is set here.
    m_numbers->setStyleSheet(stale ? QStringLiteral("color: #9aa0a6;") : QString());
    // A disabled bar paints at 0.35 opacity.
    m_bar->setEnabled(!stale);
}

void FamilyTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the tile counts, so pressing and dragging off cancels the click; the
    // base class still sees the event.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void FamilyTile::keyPressEvent(QKeyEvent *event)
{
    // These keys are taken and not passed on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}
