/*
 * Splits a byte stream into messages, each a header block ended by CR LF CR LF followed by a body
 * of Content-Length bytes, and hands every header/body pair to a handler. feed appends chunks to
 * m_buffer, with m_pos marking the consumed bytes. takeHeaders cuts the header at m_pos and sizes
 * m_body, then body bytes are copied until m_expected reaches zero and deliver swaps both out to
 * the handler. While a body is in progress and the buffer is fully consumed, bytes go straight
 * into m_body, either through feed or through bodySpace followed by commitBody. An oversized
 * header or body sets m_broken, and every feed fails until reset.
 */
#include "protocol/StreamFramer.h"

#include "util/ByteSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace {

// Bodies of 8 MiB or more use the spare buffer or the huge-page advice; a spare above 64 MiB is
// never kept.
constexpr qsizetype kLargeBody = 8 * 1024 * 1024;
constexpr int kMaxSpareBytes = 64 * 1024 * 1024;

// Multi-megabyte bodies land in memory the process has never touched; huge
// pages turn thousands of page faults into a handful.
void preferHugePages(char *data, qsizetype length)
{
    // begin is rounded up and end rounded down to 2 MiB boundaries. Example: a 6 MiB buffer
    // starting 1 MiB past a boundary gets advice only for the 4 MiB between the boundaries at 2
    // and 6 MiB.
    constexpr uintptr_t kHuge = 2 * 1024 * 1024;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + static_cast<uintptr_t>(length)) & ~(kHuge - 1);
    // A region that holds no whole aligned 2 MiB page gets no advice.
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

void StreamFramer::reset()
{
    m_buffer.clear();
    m_pos = 0;
    m_scanFrom = 0;
    m_header.clear();
    m_body.clear();
    m_filled = 0;
    m_expected = 0;
    m_state = State::Header;
    m_broken = false;
}

void StreamFramer::recycle(QByteArray &&spent)
{
    // A buffer replaces the spare only if no other QByteArray shares it, its size falls within the
    // large-body range and it is bigger than the current spare. Otherwise the caller's array is
    // left untouched.
    if (spent.isDetached() && spent.capacity() >= kLargeBody && spent.capacity() <= kMaxSpareBytes
        && spent.capacity() > m_spare.capacity())
        m_spare = std::move(spent);
}

StreamFramer::Status StreamFramer::takeHeaders()
{
    const char *data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    // The search resumes at m_scanFrom, so bytes scanned in earlier chunks are not searched again.
    const qsizetype end = findBytes(data, size, "\r\n\r\n", 4, std::max(m_pos, m_scanFrom));
    if (end < 0) {
        if (size - m_pos > kMaxHeaderBytes)
            return Status::Oversized;
        // A terminator may straddle this chunk and the next.
        m_scanFrom = std::max(m_pos, size - 3);
        return Status::Ok;
    }
    // The header length includes the four terminator bytes, and m_pos moves past them below.
    const qsizetype headerLength = end + 4 - m_pos;
    if (headerLength > kMaxHeaderBytes)
        return Status::Oversized;

    // Content-Length is searched only inside this header and is case-sensitive. A missing field
    // means an empty body, and a negative value is clamped to 0.
    const qsizetype lengthAt = findBytes(data + m_pos, headerLength, "Content-Length:", 15);
    qint64 bodyLength = 0;
    if (lengthAt >= 0)
        bodyLength = std::max<qint64>(0, leadingDecimal(data + m_pos, lengthAt + 15, headerLength));
    if (bodyLength > kMaxBodyBytes)
        return Status::Oversized;

    m_header = QByteArray(data + m_pos, static_cast<int>(headerLength));
    const int length = static_cast<int>(bodyLength);
    // The spare is reused only when its capacity already fits the body, and it is reset explicitly
    // after the move.
    if (length >= kLargeBody && m_spare.capacity() >= length) {
        m_body = std::move(m_spare);
        m_spare = QByteArray();
    } else if (length >= kLargeBody) {
        m_body = QByteArray();
        m_body.reserve(length);
        preferHugePages(m_body.data(), length);
    }
    // Smaller bodies are allocated here; a zero-length body is delivered at once by the loop in
    // feed.
    m_body.resize(length);
    m_filled = 0;
    m_pos += headerLength;
    m_scanFrom = m_pos;
    m_expected = bodyLength;
    m_state = State::Body;
    return Status::Ok;
}

char *StreamFramer::bodySpace(qsizetype &capacity)
{
    // Direct writes are offered only while a body is pending and no buffered bytes are left;
    // otherwise those buffered bytes would be bypassed.
    if (m_broken || m_state != State::Body || m_buffer.size() != m_pos || m_expected <= 0) {
        capacity = 0;
        return nullptr;
    }
    // Capacity is exactly the remaining body length, so a read into this space cannot run into the
    // next message's header.
    capacity = static_cast<qsizetype>(m_expected);
    return m_body.data() + m_filled;
}

void StreamFramer::commitBody(qsizetype length, const Handler &handler)
{
    // The caller must have written exactly length bytes at the bodySpace pointer, and no more than
    // the capacity it was given.
    m_filled += length;
    m_expected -= length;
    if (m_expected == 0)
        deliver(handler);
}

void StreamFramer::deliver(const Handler &handler)
{
    // The state is reset before the handler runs. The swaps leave m_header and m_body empty, ready
    // for the next message.
    m_state = State::Header;
    m_filled = 0;
    QByteArray header;
    QByteArray body;
    header.swap(m_header);
    body.swap(m_body);
    handler(std::move(header), std::move(body));
}

StreamFramer::Status StreamFramer::feed(const char *data, qsizetype length, const Handler &handler)
{
    // A broken stream stays broken until reset.
    if (m_broken)
        return Status::Oversized;

    // A body in progress takes its bytes straight from the chunk.
    if (m_state == State::Body && m_buffer.size() == m_pos) {
        // Example: with 10 body bytes outstanding and a 25-byte chunk, 10 bytes go into the body
        // and the other 15 are buffered for header parsing.
        const qsizetype take = static_cast<qsizetype>(std::min<qint64>(m_expected, length));
        if (take > 0)
            std::memcpy(m_body.data() + m_filled, data, static_cast<size_t>(take));
        m_filled += take;
        m_expected -= take;
        data += take;
        length -= take;
        if (m_expected > 0)
            return Status::Ok;
    }
    if (length > 0) {
        // When everything buffered has been consumed, the buffer is cleared rather than grown.
        if (m_pos > 0 && m_pos == m_buffer.size()) {
            m_buffer.clear();
            m_scanFrom = m_pos = 0;
        }
        m_buffer.append(data, static_cast<int>(length));
    }

    for (;;) {
        if (m_state == State::Header) {
            // Looping lets one chunk complete several messages in turn.
            if (takeHeaders() == Status::Oversized) {
                m_broken = true;
                return Status::Oversized;
            }
            // No complete header is buffered yet, so the loop waits for more data.
            if (m_state == State::Header)
                break;
        }
        const qsizetype available = m_buffer.size() - m_pos;
        const qsizetype take = static_cast<qsizetype>(std::min<qint64>(m_expected, available));
        if (take > 0)
            std::memcpy(m_body.data() + m_filled, m_buffer.constData() + m_pos, static_cast<size_t>(take));
        m_filled += take;
        m_pos += take;
        m_scanFrom = m_pos;
        m_expected -= take;
        if (m_expected > 0)
            break;
        // Empty bodies reach this point at once and are delivered without waiting for data.
        deliver(handler);
    }

    // Drop what has been consumed once it is the larger part of the buffer.
    if (m_pos > 0 && (m_pos == m_buffer.size() || m_pos > m_buffer.size() / 2)) {
        // m_scanFrom moves back by the same amount so it still marks the same byte. Example: with
        // 100 bytes buffered, m_pos at 60 and m_scanFrom at 70, sixty bytes are removed and
        // m_scanFrom becomes 10.
        m_buffer.remove(0, static_cast<int>(m_pos));
        m_scanFrom -= m_pos;
        m_pos = 0;
    }
    return Status::Ok;
}
