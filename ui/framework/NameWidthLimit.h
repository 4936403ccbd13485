#pragma once

#include <QValidator>

class QLineEdit;

// The device names the server keeps are at most 16 bytes wide on the
// devices' displays: a Chinese character takes two, a Latin letter, digit or
// sign one. The notes beside the name fields say so ("8个中文或者16个字符");
// this keeps the field to it, dropping what is typed or pasted beyond.
class NameWidthLimit : public QValidator
{
    Q_OBJECT
public:
    static constexpr int kWidth = 16;

    // Installs the limit on `edit` (the field owns it).
    static NameWidthLimit *apply(QLineEdit *edit, int width = kWidth);

    explicit NameWidthLimit(int width, QObject *parent = nullptr);

    // A character outside ASCII counts two.
    static int widthOf(const QString &text);
    // The longest beginning of `text` within `width`.
    static QString cut(const QString &text, int width);

    State validate(QString &input, int &pos) const override;

private:
    int m_width;
};
