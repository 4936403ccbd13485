/*
 * Checks the visible texts of windows and collects problems as strings in m_problems. Two kinds
 * are reported: Latin-letter words that are not on an allowed list, and texts their widget cuts
 * short without a tooltip that carries them whole. walk takes a visible window, checks its title,
 * then hands the window and each visible child of the same window to checkWidget. checkWidget
 * dispatches by widget type to the text, header and cell checks. Texts registered through
 * addDataTexts are blanked before the word check wherever mayBeData is true, and all size
 * comparisons allow kSlack pixels.
 */
#include "TextAudit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace {

// A pixel of rounding between a size hint and the room given.
constexpr int kSlack = 1;

// Only text that Qt guesses is rich goes through a document fragment, so tags and entities never
// count as words or width.
QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Dropping all whitespace lets a tip that wraps the text differently still match it.
QString withoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Whether a tooltip shows the whole text (line breaks may differ).
bool carries(const QString &tip, const QString &text)
{
    // An empty text counts as carried. Otherwise the tip must contain the whole text, ignoring
    // spaces: the tip "Room A\nfloor 2" carries "Room A floor 2".
    const QString whole = withoutSpaces(plain(text));
    if (whole.isEmpty())
        return true;
    if (!tip.isEmpty() && withoutSpaces(plain(tip)).contains(whole))
        return true;
    return false;
}

// A text cut short with an ellipsis by the code that set it: its tooltip
// must begin with what is shown.
bool elidedByCode(const QString &shown, const QString &tip)
{
    // Only a text ending in the ellipsis character U+2026 counts as cut by code.
    if (!shown.endsWith(QChar(0x2026)))
        return false;
    const QString kept = withoutSpaces(shown.chopped(1));
    // Flagged when the tip does not begin with the kept part, or is only that part. Shown "Main
    // hall…" with tip "Main hall east" passes; with tip "Main hall" it is flagged.
    return !withoutSpaces(plain(tip)).startsWith(kept) || withoutSpaces(plain(tip)) == kept;
}

// What the mouse resting on the cell shows.
QString hoverTip(QAbstractItemView *view, const QModelIndex &index)
{
    // A synthetic ToolTip help event at the cell's centre lets the view or its delegate show its
    // own tip. The tip is read only if visible, then hidden so it cannot leak into the next check.
    const QPoint at = view->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

// Only ASCII letters count, so CJK and accented letters never form words.
bool isLatinLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isLatinDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

// Built once and compared case-insensitively, so "ctrl" also passes.
const QStringList &TextAudit::allowedWords()
{
    static const QStringList words{// Addresses, numbers and protocols as the devices' labels name them.
                                   QStringLiteral("IP"), QStringLiteral("ID"), QStringLiteral("TCP"),
                                   // Audio and export files by their extensions.
                                   QStringLiteral("MP3"), QStringLiteral("WAV"), QStringLiteral("AIF"),
                                   QStringLiteral("AIFF"), QStringLiteral("CSV"), QStringLiteral("MB"),
                                   // Device models, the speech box and the call stations' display.
                                   QStringLiteral("TTS"), QStringLiteral("M26"), QStringLiteral("M35"),
                                   QStringLiteral("M37"), QStringLiteral("M48"), QStringLiteral("LED"),
                                   // Keys.
                                   QStringLiteral("Ctrl"), QStringLiteral("Enter"), QStringLiteral("Esc"),
                                   QStringLiteral("Del"), QStringLiteral("Delete")};
    return words;
}

// Blank and duplicate texts are skipped. Sorting longest first replaces a longer data text before
// any shorter one inside it, for example "Stage 2" before "Stage".
void TextAudit::addDataTexts(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty() && !m_dataTexts.contains(text))
            m_dataTexts << text;
    }
    std::sort(m_dataTexts.begin(), m_dataTexts.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

// Scans runs of ASCII letters and digits. "0.5MB" gives the run "5MB", stripped to the allowed
// "MB"; "V2" has one letter and is skipped; "Room12" is reported as "Room12".
QStringList TextAudit::foreignWords(const QString &input, bool mayBeData) const
{
    QString text = plain(input);
    if (mayBeData) {
        for (const QString &data : m_dataTexts) {
            if (text.contains(data))
                text.replace(data, QStringLiteral(" "));
        }
    }
    QStringList found;
    int at = 0;
    while (at < text.size()) {
        if (!isLatinLetter(text.at(at)) && !isLatinDigit(text.at(at))) {
            ++at;
            continue;
        }
        const int start = at;
        int letters = 0;
        while (at < text.size() && (isLatinLetter(text.at(at)) || isLatinDigit(text.at(at)))) {
            letters += isLatinLetter(text.at(at)) ? 1 : 0;
            ++at;
        }
        // A single letter is a mark (a key, a unit, a version's "V"), no word.
        if (letters < 2)
            continue;
        // Digits before the letters are a number with its unit ("0.5MB").
        QString word = text.mid(start, at - start);
        // The loop ends because the run holds at least two letters; only leading digits go, so
        // "M26" still matches the list.
        while (isLatinDigit(word.at(0)))
            word.remove(0, 1);
        const bool allowed = std::any_of(allowedWords().begin(), allowedWords().end(), [&](const QString &w) {
            return w.compare(word, Qt::CaseInsensitive) == 0;
        });
        if (!allowed)
            found << word;
    }
    return found;
}

void TextAudit::checkText(const QString &where, const QString &text, bool mayBeData)
{
    // One problem per text, naming all its foreign words at once.
    const QStringList words = foreignWords(text, mayBeData);
    if (!words.isEmpty()) {
        m_problems << QStringLiteral("%1: \"%2\" is not Chinese (%3)")
                          .arg(where, plain(text).simplified(), words.join(QLatin1Char(' ')));
    }
}

void TextAudit::clipped(const QString &where, const QString &what, const QString &text)
{
    m_problems << QStringLiteral("%1: %2 \"%3\" is cut without a tooltip")
                      .arg(where, what, plain(text).simplified());
}

void TextAudit::walk(QWidget *window, const QString &where)
{
    // A hidden window is skipped together with all its children.
    if (!window->isVisible())
        return;
    if (window->isWindow()) {
        const QString title = window->windowTitle();
        // Only dialogs must have a title; any title is still word-checked, and an empty one yields
        // nothing.
        if (title.isEmpty() && qobject_cast<QDialog *>(window))
            m_problems << QStringLiteral("%1: the window has no title").arg(where);
        checkText(where + QStringLiteral(" title"), title);
    }
    checkWidget(window, where);
    // findChildren searches all descendants, and isVisible is false under a hidden ancestor, so
    // hidden parts are skipped.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Windows of their own (tips, open dialogs) are walked by themselves.
        if (child->isVisible() && !child->isWindow() && child->window() == window->window())
            checkWidget(child, where);
    }
}

void TextAudit::checkWidget(QWidget *widget, const QString &where)
{
    // Problems are located by a path of objectName, or by the class name when the object has no
    // name.
    const QString at = where + QLatin1Char('/')
        + (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName());
    const QString tip = widget->toolTip();
    // Every widget's tooltip is word-checked, with data texts allowed.
    checkText(at + QStringLiteral(" tooltip"), tip, true);

    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = plain(label->text());
        if (text.isEmpty())
            return;
        // A label may hold the server's data (an address, a user's name).
        checkText(at, text, true);
        // A wrapped label is cut when it needs more height at its width; an unwrapped label is cut
        // when its size hint is wider.
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height() + kSlack
                                           : label->sizeHint().width() > label->width() + kSlack;
        if ((cut && !carries(tip, text)) || elidedByCode(text, tip))
            clipped(at, QStringLiteral("label"), text);
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QString text = button->text();
        // Mnemonic markers are removed so they count neither as text nor as width.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            return;
        checkText(at, text);
        bool cut = false;
        if (auto *push = qobject_cast<QPushButton *>(button)) {
            QStyleOptionButton option;
            option.initFrom(push);
            option.text = push->text();
            option.icon = push->icon();
            option.iconSize = push->iconSize();
            // The room is the style's content rectangle, compared with the text's width plus the
            // icon's width and a 4 px gap.
            const QRect room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            cut = push->fontMetrics().horizontalAdvance(text) + icon > room.width() + kSlack;
        } else if (auto *tool = qobject_cast<QToolButton *>(button)) {
            // Icon-only tool buttons show no text, so they are never cut.
            cut = tool->toolButtonStyle() != Qt::ToolButtonIconOnly
                && tool->sizeHint().width() > tool->width() + kSlack;
        } else {
            cut = button->sizeHint().width() > button->width() + kSlack;
        }
        if ((cut && !carries(tip, text)) || elidedByCode(text, tip))
            clipped(at, QStringLiteral("button"), text);
        return;
    }
    if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        // A tab is cut when its text plus the style's horizontal tab padding is wider than its
        // rectangle.
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = tabs->tabText(i).remove(QLatin1Char('&'));
            checkText(at + QStringLiteral(" tab"), text);
            const bool cut =
                tabs->fontMetrics().horizontalAdvance(text) + space > tabs->tabRect(i).width() + kSlack;
            if (cut && !carries(tabs->tabToolTip(i), text))
                clipped(at, QStringLiteral("tab"), text);
        }
        return;
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        checkText(at, box->title());
        return;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        // A read-only text is a message: it shows whole, without scrolling.
        if (!edit->isReadOnly())
            return;
        const QString text = edit->toPlainText();
        checkText(at, text, true);
        // Any scroll range, in either direction, counts as not fitting.
        if (edit->verticalScrollBar()->maximum() > 0 || edit->horizontalScrollBar()->maximum() > 0)
            m_problems
                << QStringLiteral("%1: text \"%2\" does not fit, it scrolls").arg(at, text.simplified());
        return;
    }
    // Headers must be matched before the generic view branch, because QHeaderView is a
    // QAbstractItemView.
    if (auto *header = qobject_cast<QHeaderView *>(widget)) {
        checkHeader(header, at);
        return;
    }
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        checkCells(view, at);
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            checkText(at + QStringLiteral(" item"), combo->itemText(i), true);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        checkText(at + QStringLiteral(" placeholder"), edit->placeholderText());
        return;
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
        checkText(at + QStringLiteral(" special value"), spin->specialValueText());
        if (auto *integer = qobject_cast<QSpinBox *>(spin))
            checkText(at + QStringLiteral(" suffix"),
                      integer->prefix() + QLatin1Char(' ') + integer->suffix());
        return;
    }
}

void TextAudit::checkHeader(QHeaderView *header, const QString &where)
{
    // A row header grows with its numbers: only the column headers are given
    // a width.
    if (!header->model() || header->orientation() != Qt::Horizontal)
        return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        // Hidden and empty sections are skipped; a section is cut when its size hint exceeds its
        // size and its ToolTipRole data does not carry it.
        const QString text = header->model()->headerData(section, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        checkText(where + QStringLiteral(" header"), text);
        const QString tip =
            header->model()->headerData(section, header->orientation(), Qt::ToolTipRole).toString();
        if (header->sectionSizeHint(section) > header->sectionSize(section) + kSlack && !carries(tip, text))
            clipped(where, QStringLiteral("header"), text);
    }
}

void TextAudit::checkCells(QAbstractItemView *view, const QString &where)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    auto *table = qobject_cast<QTableView *>(view);
    auto *list = qobject_cast<QListView *>(view);
    // Only table views and lists in ListMode are checked; icon-mode lists and other views are
    // skipped.
    if (!table && !(list && list->viewMode() == QListView::ListMode))
        return;
    const int height = view->viewport()->height();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex first = model->index(row, 0, view->rootIndex());
        const QRect rowRect = view->visualRect(first);
        // Only the rows on the screen: a list may hold thousands.
        if (rowRect.bottom() < 0 || rowRect.top() >= height || (table && table->isRowHidden(row))
            || (list && list->isRowHidden(row)))
            continue;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (table && table->isColumnHidden(column))
                continue;
            const QModelIndex index = model->index(row, column, view->rootIndex());
            // A cell holding an index widget is skipped, because the widget is checked as a child.
            if (view->indexWidget(index))
                continue;  // walked as a widget of its own
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            checkText(where + QStringLiteral(" cell"), text, true);
            // A table cell has its column's width; a list row has the whole viewport width.
            const int room = table ? table->columnWidth(column) : view->viewport()->width();
            const QString tip = index.data(Qt::ToolTipRole).toString();
            const bool cut = view->sizeHintForIndex(index).width() > room + kSlack;
            // A cut cell passes if either its ToolTipRole data or the hover tip carries it.
            // Short-circuiting means the hover event is sent only when the data tip falls short.
            if ((cut && !carries(tip, text) && !carries(hoverTip(view, index), text))
                || elidedByCode(text, tip))
                clipped(where, QStringLiteral("cell"), text);
        }
    }
}
