#include "framework/NameWidthLimit.h"

#include <QLineEdit>

namespace {

// A surrogate pair is one character: its high half counts, its low half not.
int widthOfChar(QChar c)
{
    if (c.isLowSurrogate())
        return 0;
    return c.unicode() < 0x80 ? 1 : 2;
}

}  // namespace

NameWidthLimit *NameWidthLimit::apply(QLineEdit *edit, int width)
{
    auto *limit = new NameWidthLimit(width, edit);
    // A longer name the server already holds is shown whole until edited.
    edit->setValidator(limit);
    return limit;
}

NameWidthLimit::NameWidthLimit(int width, QObject *parent) : QValidator(parent), m_width(width) { }

int NameWidthLimit::widthOf(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += widthOfChar(c);
    return width;
}

QString NameWidthLimit::cut(const QString &text, int width)
{
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        int next = end + 1;
        if (text.at(end).isHighSurrogate() && next < text.size() && text.at(next).isLowSurrogate())
            ++next;
        const int w = widthOfChar(text.at(end));
        if (used + w > width)
            break;
        used += w;
        end = next;
    }
    return text.left(end);
}

QValidator::State NameWidthLimit::validate(QString &input, int &pos) const
{
    if (widthOf(input) > m_width) {
        input = cut(input, m_width);
        pos = qMin(pos, input.size());
    }
    return Acceptable;
}
