/*
 * Applies a whole new row order and hidden set to a QTableView's vertical header. bulkrows::apply
 * validates the input, then tries applyAtOnce: it parses the header's saveState bytes into a
 * HeaderImage, requires that writing them back gives identical bytes, rebuilds the section
 * mapping, hidden bits and sizes, and hands the result to restoreState in one call. When any check
 * fails it falls back to applyStepwise, which moves sections and hides rows one at a time. The
 * Applied result tells which path ran or that the input was refused; shownOrder reads the current
 * order back in the form apply takes.
 */
#include "framework/BulkRowLayout.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMetaObject>
#include <QTableView>
#include <QtEndian>

namespace {

// Big-endian fields in a byte array, as QDataStream lays them out.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_data(bytes.constData()), m_size(bytes.size()) { }
    bool ok() const { return m_ok; }
    int pos() const { return m_pos; }
    qint32 int32()
    {
        if (!take(4))
            return 0;
        return qFromBigEndian<qint32>(m_data + m_pos - 4);
    }
    bool flag() { return take(1) && m_data[m_pos - 1] != 0; }
    // A count of `width`-byte elements that must fit in what is left.
    int count(int width)
    {
        const qint32 n = int32();
        if (n < 0 || n > (m_size - m_pos) / width)
            m_ok = false;
        return m_ok ? n : 0;
    }
    QByteArray bytes(int n) { return take(n) ? QByteArray(m_data + m_pos - n, n) : QByteArray(); }

private:
    bool take(int n)
    {
        // Compared against what is left rather than adding to m_pos, which could overflow.
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }
    const char *m_data;
    int m_size;
    int m_pos = 0;
    bool m_ok = true;
};

// The mirror of Reader: the same big-endian fields, appended in call order.
class Writer
{
public:
    explicit Writer(int reserve) { m_out.reserve(reserve); }
    void int32(qint32 v)
    {
        char b[4];
        qToBigEndian(v, b);
        m_out.append(b, 4);
    }
    void flag(bool v) { m_out.append(v ? char(1) : char(0)); }
    void bytes(const QByteArray &b) { m_out.append(b); }
    QByteArray result() const { return m_out; }

private:
    QByteArray m_out;
};

// The vertical header's saved state, as QHeaderView writes it: what comes
// before the sections is kept as read, the sections and their mapping are
// rewritten, and whatever follows is carried over byte for byte.
struct HeaderImage
{
    qint32 head[5] = {};  // marker, version, orientation, sort order, sort section
    bool sortShown = false;
    QVector<qint32> visualOf, logicalAt;
    // Zero means no bits follow at all; otherwise it must equal the number of sections.
    int hiddenBitCount = 0;
    QByteArray hiddenBits;  // bit i of byte i/8, lowest bit first
    QVector<QPair<qint32, qint32>> hiddenSizes;
    qint32 length = 0, sectionCount = 0;
    bool flags[5] = {};
    qint32 settings[6] = {};  // stretch and contents sections, default and minimum size, alignment, mode
    struct Item
    {
        qint32 size = 0, span = 1, mode = 0;
    };
    QVector<Item> items;
    QByteArray tail;

    qint32 defaultSize() const { return settings[2]; }
    qint32 globalMode() const { return settings[5]; }
    bool hiddenAt(int visual) const
    {
        // Visual 10, for example, is bit 2 of byte 1.
        return hiddenBitCount != 0 && ((static_cast<uchar>(hiddenBits[visual >> 3]) >> (visual & 7)) & 1u);
    }

    static QVector<qint32> readInts(Reader &in)
    {
        QVector<qint32> v(in.count(4));
        for (qint32 &x : v)
            x = in.int32();
        return v;
    }
    static void writeInts(Writer &out, const QVector<qint32> &v)
    {
        out.int32(v.size());
        for (qint32 x : v)
            out.int32(x);
    }

    bool read(const QByteArray &state)
    {
        Reader in(state);
        for (qint32 &h : head)
            h = in.int32();
        sortShown = in.flag();
        visualOf = readInts(in);
        logicalAt = readInts(in);
        hiddenBitCount = in.int32();
        // Refuses absurd counts before allocating (count + 7) / 8 bytes for them.
        if (hiddenBitCount < 0 || hiddenBitCount > 100000000)
            return false;
        hiddenBits = in.bytes((hiddenBitCount + 7) / 8);
        const int pairs = in.count(8);
        hiddenSizes.resize(pairs);
        for (auto &p : hiddenSizes) {
            p.first = in.int32();
            p.second = in.int32();
        }
        length = in.int32();
        sectionCount = in.int32();
        for (bool &f : flags)
            f = in.flag();
        for (qint32 &v : settings)
            v = in.int32();
        items.resize(in.count(12));
        // Each section is three 32-bit fields, hence the 12-byte element width in count.
        for (Item &item : items) {
            item.size = in.int32();
            item.span = in.int32();
            item.mode = in.int32();
        }
        // No hidden section at all is written as no bits.
        if (!in.ok() || (hiddenBitCount != 0 && hiddenBitCount != items.size()))
            return false;
        // Bytes after the sections are kept unread so that write() reproduces them.
        tail = state.mid(in.pos());
        return true;
    }

    QByteArray write() const
    {
        Writer out(64 + 12 * items.size() + 8 * (visualOf.size() + hiddenSizes.size()) + hiddenBits.size());
        for (qint32 h : head)
            out.int32(h);
        out.flag(sortShown);
        writeInts(out, visualOf);
        writeInts(out, logicalAt);
        out.int32(hiddenBitCount);
        out.bytes(hiddenBits);
        out.int32(hiddenSizes.size());
        for (const auto &p : hiddenSizes) {
            out.int32(p.first);
            out.int32(p.second);
        }
        out.int32(length);
        out.int32(sectionCount);
        for (bool f : flags)
            out.flag(f);
        for (qint32 v : settings)
            out.int32(v);
        out.int32(items.size());
        for (const Item &item : items) {
            out.int32(item.size);
            out.int32(item.span);
            out.int32(item.mode);
        }
        out.bytes(tail);
        return out.result();
    }
};

bool isPermutation(const QVector<int> &order, int rows)
{
    if (order.size() != rows)
        return false;
    QVector<bool> seen(rows, false);
    for (int row : order) {
        if (row < 0 || row >= rows || seen[row])
            return false;
        seen[row] = true;
    }
    return true;
}

// Through the saved state: one pass over the rows. False when the state is
// not of the form this reads (another Qt), so nothing was changed.
bool applyAtOnce(QHeaderView *header, const QVector<int> &order, const QVector<bool> &hidden)
{
    const QByteArray state = header->saveState();
    HeaderImage image;
    // Only a state that re-serialises to exactly the same bytes is taken as understood.
    if (!image.read(state) || image.write() != state)
        return false;
    const int rows = hidden.size();
    // Only the marker 0xff and version 0 pass, and there must be one saved section per model row.
    if (image.items.size() != rows || image.head[0] != 0xff || image.head[1] != 0)
        return false;
    for (const HeaderImage::Item &item : image.items) {
        // A section spanning several rows has no single row to move.
        if (item.span != 1)
            return false;
    }
    // An empty mapping stands for visual order equal to model order.
    const bool mapped = !image.logicalAt.isEmpty();
    if (mapped && (image.logicalAt.size() != rows || image.visualOf.size() != rows))
        return false;

    // Each model row's height and resize mode, wherever it is shown now.
    QVector<qint32> height(rows, image.defaultSize());
    QVector<qint32> mode(rows, image.globalMode());
    for (const auto &p : image.hiddenSizes) {
        if (p.first >= 0 && p.first < rows)
            height[p.first] = p.second;
    }
    for (int visual = 0; visual < rows; ++visual) {
        const int logical = mapped ? image.logicalAt[visual] : visual;
        if (logical < 0 || logical >= rows)
            return false;
        const HeaderImage::Item &item = image.items[visual];
        mode[logical] = item.mode;
        if (!image.hiddenAt(visual))
            height[logical] = item.size;
    }

    // An empty order counts as identity, and identity is written as no mapping.
    bool identity = true;
    for (int visual = 0; visual < order.size() && identity; ++visual)
        identity = order[visual] == visual;
    image.logicalAt.clear();
    image.visualOf.clear();
    if (!identity) {
        image.logicalAt.resize(rows);
        image.visualOf.resize(rows);
        for (int visual = 0; visual < rows; ++visual) {
            image.logicalAt[visual] = order[visual];
            image.visualOf[order[visual]] = visual;
        }
    }
    // The bits are always written for every row, the form read() accepts alongside no bits.
    image.hiddenBitCount = rows;
    image.hiddenBits = QByteArray((rows + 7) / 8, '\0');
    image.hiddenSizes.clear();
    image.length = 0;
    // For order {2,0,1} and hidden {false,true,false}: visual 1 shows row 0, so bit 1 is set, (0,
    // its height) is kept aside and the section's size is 0; length sums only the two shown
    // heights.
    for (int visual = 0; visual < rows; ++visual) {
        const int logical = identity ? visual : order[visual];
        HeaderImage::Item &item = image.items[visual];
        item.mode = mode[logical];
        if (hidden[logical]) {
            image.hiddenBits[visual >> 3] =
                static_cast<char>(image.hiddenBits[visual >> 3] | (1 << (visual & 7)));
            image.hiddenSizes.append({logical, height[logical]});
            item.size = 0;
        } else {
            item.size = height[logical];
            image.length += item.size;
        }
    }
    // A refused state makes apply fall back to the row-by-row path.
    return header->restoreState(image.write());
}

// Row by row, for a header whose state this does not read.
void applyStepwise(QTableView *table, const QVector<int> &order, const QVector<bool> &hidden)
{
    QHeaderView *header = table->verticalHeader();
    const int rows = hidden.size();
    for (int visual = 0; visual < rows; ++visual) {
        const int logical = order.isEmpty() ? visual : order[visual];
        // Positions before visual already hold other rows, so the wanted row sits at visual or
        // later and moving it only shifts sections not yet placed.
        const int from = header->visualIndex(logical);
        if (from != visual)
            header->moveSection(from, visual);
    }
    for (int row = 0; row < rows; ++row) {
        // Hiding is by model row and touches only rows whose state differs.
        if (table->isRowHidden(row) != hidden[row])
            table->setRowHidden(row, hidden[row]);
    }
}

}  // namespace

namespace bulkrows {

Applied apply(QTableView *table, const QVector<int> &order, const QVector<bool> &hidden)
{
    // Refused also when hidden does not have one entry per model row or a non-empty order is not a
    // permutation of the rows; an empty order keeps model order.
    if (!table || !table->model())
        return Applied::Refused;
    const int rows = table->model()->rowCount();
    if (hidden.size() != rows || (!order.isEmpty() && !isPermutation(order, rows)))
        return Applied::Refused;
    QHeaderView *header = table->verticalHeader();
    if (applyAtOnce(header, order, hidden)) {
        // The header took its new state without telling the view, whose
        // scroll range follows the rows' total height.
        QMetaObject::invokeMethod(table, "updateGeometries");
        table->viewport()->update();
        return Applied::AtOnce;
    }
    applyStepwise(table, order, hidden);
    return Applied::RowByRow;
}

// Gives the model row at each visual position, empty without a table or model; the result can be
// passed straight back to apply as its order.
QVector<int> shownOrder(const QTableView *table)
{
    QVector<int> order;
    if (!table || !table->model())
        return order;
    const QHeaderView *header = table->verticalHeader();
    const int rows = table->model()->rowCount();
    order.reserve(rows);
    for (int visual = 0; visual < rows; ++visual)
        order.append(header->logicalIndex(visual));
    return order;
}

}  // namespace bulkrows
