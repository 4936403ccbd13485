#include "framework/BaseMessageDialog.h"

#include "framework/ModalRunner.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include <memory>

BaseMessageDialog::BaseMessageDialog(const QString &title, const QString &text, int type, QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/info18x18.png"), title, FrameTitleBar::Close, parent),
      m_text(text),
      m_type(type),
      m_area(new QTextEdit(this)),
      m_confirm(new QPushButton(QStringLiteral("确认"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)),
      m_timer(new QTimer(this))
{
    // A message without a caption is captioned as what it is.
    if (title.isEmpty()) {
        titleBar()->setTitle(QStringLiteral("信息"));
        setWindowTitle(QStringLiteral("信息"));
    }
    setWindowIcon(QIcon(QStringLiteral(":/images/info32x32.png")));
    setObjectName(QStringLiteral("baseMessageDialog"));

    m_area->setObjectName(QStringLiteral("messageText"));
    m_area->setReadOnly(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setFocusPolicy(Qt::NoFocus);
    // The document breaks lines at LF; the CR of the layout would show as a glyph.
    m_area->setPlainText(layoutText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (QTextBlock b = m_area->document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        QTextBlockFormat format = b.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(format);
    }
    body()->addWidget(m_area, 1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_confirm);
    row->addWidget(m_cancel);
    body()->addLayout(row);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    switch (type) {
    case ConfirmOnly:
        m_cancel->hide();
        break;
    case CancelOnly:
        m_confirm->hide();
        break;
    case SelfClosing:
        m_confirm->hide();
        m_cancel->hide();
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &QDialog::reject);
        m_timer->start(kSelfCloseMs);
        break;
    default:
        break;
    }
    m_confirm->setDefault(type != CancelOnly);
    fitToText();
}

void BaseMessageDialog::fitToText()
{
    // Measured in the font the text is drawn in: the style sheet's, which
    // polishing applies.
    ensurePolished();
    m_area->ensurePolished();
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // What the dialog adds around the text: beside it the frame's and the
    // body's margins; above and below it the title bar and the button row.
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = body()->contentsMargins();
    const int chromeWidth = outer.left() + outer.right() + inner.left() + inner.right();
    const int chromeHeight = qMax(0, sizeHint().height() - m_area->sizeHint().height());
    const int widest = qMin(kMaxWidth, room.width() * 9 / 10) - chromeWidth;
    const int tallest = room.height() * 9 / 10 - chromeHeight;

    // Each line on one line where the widest allowed holds it; longer lines
    // wrap at that width and the text grows downwards instead. The height
    // is measured at the width the text will have: the dialog's least width
    // may give it more than it asked for.
    QTextDocument *doc = m_area->document();
    const QFontMetrics metrics(m_area->font());
    int longest = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        longest = qMax(longest, metrics.horizontalAdvance(b.text()));
    const int frame = 2 * m_area->frameWidth();
    const int natural = longest + qCeil(2 * doc->documentMargin()) + frame + 4;
    const int width = qMax(qBound(kMinTextWidth, natural, widest), kMinDialogWidth - chromeWidth);
    // Laid out on a copy: the text area lays its own document out at its
    // own width, which it does not have yet.
    const std::unique_ptr<QTextDocument> copy(doc->clone());
    copy->setDefaultFont(m_area->font());
    copy->setDocumentMargin(doc->documentMargin());
    copy->setTextWidth(width - frame);
    const int height = qCeil(copy->size().height()) + frame + 2;
    if (height > tallest) {
        // Taller than the screen: the scroll bar takes its width from the text.
        const int bar = m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
        m_area->setMinimumSize(width + bar, tallest);
    } else {
        m_area->setMinimumSize(width, qMax(height, kMinTextHeight));
    }
    resize(sizeHint().expandedTo(QSize(kMinDialogWidth, 220)));
}

void BaseMessageDialog::makeCancelDefault()
{
    m_confirm->setDefault(false);
    m_cancel->setDefault(true);
}

QString BaseMessageDialog::layoutText(const QString &text)
{
    const QString gap = text.size() < 22 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    return QStringLiteral("    ") + gap + QStringLiteral("    ") + text;
}

QString BaseMessageDialog::title() const
{
    return titleBar()->title();
}

int showMessageDialog(const QString &title, const QString &text, int type, QWidget *parent)
{
    BaseMessageDialog dialog(title, text, type, parent);
    return modal::run(dialog);
}

int askBeforeDestroying(const QString &title, const QString &text, QWidget *parent)
{
    BaseMessageDialog dialog(title, text, BaseMessageDialog::ConfirmCancel, parent);
    dialog.makeCancelDefault();
    return modal::run(dialog);
}
