/*
 * Builds three stacked pages for a task's source: a media play list, a capture box choice and a
 * text to speech. The dialogs switch between them with showType, fill them from a stored task with
 * load and read them back with content. Every change to the play list is made in m_playPaths and
 * then either appended to the play table or redrawn from the list, so table rows and list entries
 * share their indices. A player panel is created only when a file channel is given; it is shown
 * only with the media page and stops when that page is left.
 */
#include "screens/tasks/TaskSourcePages.h"

#include "framework/BaseMessageDialog.h"
#include "framework/MediaPlayerPanel.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "media/PlayCache.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/TaskTextRules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The object name lets the button be found with findChild.
QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

TaskSourcePages::TaskSourcePages(OvFtpClientMgr *media, const std::vector<OvBaseTerminal> &captures,
                                 bool withButtons, QWidget *parent)
    : QWidget(parent)
{
    m_stack = new QStackedWidget(this);

    // Media files: the store on the left, the play list on the right.
    auto *mediaPage = new QWidget(m_stack);
    m_media = new QTableWidget(mediaPage);
    m_media->setObjectName(QStringLiteral("taskMediaTable"));
    // The store table is driven by m_mediaView, which is asked below whether a row is a directory,
    // a status row or a file, and for the file's path.
    m_mediaView = new OvTaskMediaListViewCtrl(m_media, media, this);
    m_play = new QTableWidget(mediaPage);
    m_play->setObjectName(QStringLiteral("playListTable"));
    tablehelp::setupTable(m_play);
    m_play->setColumnCount(1);
    m_play->setHorizontalHeaderLabels({tr("Play List")});
    // Several play rows can be chosen at once, so slot_removeSelectedPlay can take them out
    // together.
    m_play->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *up = button(QStringLiteral("向上"), "mediaUpDirBtn", mediaPage);
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(up);
    topRow->addStretch(1);
    auto *mediaColumn = new QVBoxLayout;
    mediaColumn->addLayout(topRow);
    mediaColumn->addWidget(m_media, 1);
    auto *mediaLayout = new QHBoxLayout(mediaPage);
    mediaLayout->setContentsMargins(0, 0, 0, 0);
    mediaLayout->addLayout(mediaColumn, 1);
    if (withButtons) {
        auto *middle = new QVBoxLayout;
        auto *add = button(QStringLiteral(">>"), "addMediaBtn", mediaPage);
        auto *remove = button(QStringLiteral("<<"), "removeMediaBtn", mediaPage);
        auto *moveUp = button(QStringLiteral("上移"), "moveUpBtn", mediaPage);
        auto *moveDown = button(QStringLiteral("下移"), "moveDownBtn", mediaPage);
        middle->addStretch(1);
        for (QPushButton *b : {add, remove, moveUp, moveDown})
            middle->addWidget(b);
        middle->addStretch(1);
        mediaLayout->addLayout(middle);
        connect(add, &QPushButton::clicked, this, &TaskSourcePages::slot_addSelectedMedia);
        connect(remove, &QPushButton::clicked, this, &TaskSourcePages::slot_removeSelectedPlay);
        connect(moveUp, &QPushButton::clicked, this, &TaskSourcePages::slot_moveUp);
        connect(moveDown, &QPushButton::clicked, this, &TaskSourcePages::slot_moveDown);
    }
    mediaLayout->addWidget(m_play, 1);
    connect(up, &QPushButton::clicked, m_mediaView, &OvTaskMediaListViewCtrl::upDir);
    connect(m_media, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        if (!item)
            return;
        // Any row that is neither a directory nor a status row is taken as a file, and its path
        // goes through the same checks as the ">>" button.
        if (m_mediaView->isDirRow(item->row()) || m_mediaView->isStatusRow(item->row()))
            m_mediaView->mediaTableDClicked(item);  // item is gone after this
        else
            addPlayPath(m_mediaView->filePath(item->row()));
    });
    connect(m_play, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        // The bound guards against a table row with no entry in m_playPaths; after the removal the
        // redraw renumbers the rows below it.
        if (!item || item->row() >= m_playPaths.size())
            return;
        m_playPaths.removeAt(item->row());
        rewritePlayTable();
    });

    // Capture boxes: at most one checked, found by the list pages' filter
    // (name, id, IP) among many.
    auto *capturePage = new QWidget(m_stack);
    capturePage->setObjectName(QStringLiteral("capturePage"));
    m_captures = new QTableWidget(capturePage);
    m_captures->setObjectName(QStringLiteral("captureTable"));
    m_captureSelect = new OvSelectTableCtrl(5, this);
    m_captureSelect->bind(m_captures, nullptr);
    m_captures->setHorizontalHeaderLabels({tr("Name"), tr("ID"), tr("IP")});
    // Repainting is held off while the rows are added, so a long capture list is painted once.
    m_captures->setUpdatesEnabled(false);
    for (const OvBaseTerminal &c : captures)
        m_captureSelect->addRow(QString::fromUtf8(c.name), c.id, QString::fromUtf8(c.ip), false);
    m_captures->setUpdatesEnabled(true);
    auto *captureLayout = new QVBoxLayout(capturePage);
    captureLayout->setContentsMargins(0, 0, 0, 0);
    captureLayout->addWidget(m_captures, 1);
    TableComfort::attach(m_captures, capturePage, {0, 1, 2}, false);

    // Text to speech: at most 200 characters.
    auto *textPage = new QWidget(m_stack);
    m_text = new QTextEdit(textPage);
    m_text->setObjectName(QStringLiteral("ttsTextEdit"));
    // Pasted rich text arrives as plain text, which is what content() sends.
    m_text->setAcceptRichText(false);
    m_counter = new QLabel(textPage);
    m_counter->setObjectName(QStringLiteral("ttsCounter"));
    // The counter gives the characters left and the limit; its caption says
    // so, lest "200/200" over an empty text read as a full one.
    auto *counterRow = new QHBoxLayout;
    counterRow->addStretch(1);
    counterRow->addWidget(new QLabel(QStringLiteral("剩余字数："), textPage));
    counterRow->addWidget(m_counter);
    auto *textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(m_text, 1);
    textLayout->addLayout(counterRow);
    connect(m_text, &QTextEdit::textChanged, this, &TaskSourcePages::slot_textChanged);
    // Called once here so that the counter reads "200/200" before any typing.
    slot_textChanged();

    // The order of adding fixes the stack indices 0, 1 and 2, which showType maps from types 1, 2
    // and 3.
    m_stack->addWidget(mediaPage);
    m_stack->addWidget(capturePage);
    m_stack->addWidget(textPage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    if (media) {
        // Listening before choosing: "试听" or Space on either list; Enter
        // keeps its meaning in the dialog.
        auto *listen = button(tr("Listen"), "listenBtn", mediaPage);
        // Index 1 puts the listen button just after "向上", ahead of the stretch.
        topRow->insertWidget(1, listen);
        m_player = new MediaPlayerPanel(*media, PlayCache::session(), this);
        layout->addWidget(m_player);
        m_player->attachTo(
            m_media, [this] { return storeFileAt(m_media->currentRow()); }, false);
        m_player->attachTo(
            m_play, [this] { return playFileAt(m_play->currentRow()); }, false);
        connect(listen, &QPushButton::clicked, this, &TaskSourcePages::slot_listen);
    }
}

TaskSourcePages::~TaskSourcePages() = default;

void TaskSourcePages::showType(int sourceType)
{
    // Types outside 1 to 3 are clamped: 0 shows the media page, and 5 shows the text page (5 → 3 →
    // index 2).
    m_stack->setCurrentIndex(std::clamp(sourceType, 1, 3) - 1);
    if (m_player) {
        // The player belongs to the media lists: leaving them stops it.
        if (m_stack->currentIndex() != 0)
            m_player->stop();
        m_player->setVisible(m_stack->currentIndex() == 0);
    }
}

QString TaskSourcePages::storeFileAt(int row) const
{
    // A current row of -1 (nothing current) gives an empty path.
    return row >= 0 ? m_mediaView->filePath(row) : QString();
}

QString TaskSourcePages::playFileAt(int row) const
{
    // Rows beyond the play list give an empty path rather than an out-of-range read.
    return row >= 0 && row < m_playPaths.size() ? m_playPaths.at(row) : QString();
}

void TaskSourcePages::slot_listen()
{
    const QString path =
        m_play->hasFocus() ? playFileAt(m_play->currentRow()) : storeFileAt(m_media->currentRow());
    // An empty path means no file is chosen; the operator is told, and nothing is played.
    if (path.isEmpty()) {
        showMessageDialog(tr("Tips"), tr("Please choose a file to listen to!"),
                          BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    m_player->playServerFile(path);
}

void TaskSourcePages::load(int sourceType, const QByteArray &sourceContent)
{
    showType(sourceType);
    if (sourceType == 1) {
        m_playPaths.clear();
        const QString text = QString::fromUtf8(sourceContent);
        // The guard is needed because splitting an empty string yields one empty entry;
        // "a/x.mp3@#$%b/y.mp3" becomes two entries.
        if (!text.isEmpty())
            m_playPaths = text.split(QLatin1String(tasktextrules::kMediaSeparator));
        rewritePlayTable();
    } else if (sourceType == 2) {
        bool ok = false;
        // Content that is not a number leaves ok false, so the loop never runs and no box is
        // checked.
        const int id = sourceContent.trimmed().toInt(&ok);
        for (int row = 0; ok && row < m_captures->rowCount(); ++row) {
            if (tablehelp::idAt(m_captures, row, 0) == id) {
                // The row is checked through the same slot that a click uses.
                m_captureSelect->slot_singleTableItemClicked(m_captures->item(row, 0));
                break;
            }
        }
    } else if (sourceType == 3) {
        // The server's text is shown whole, even beyond the limit of typing.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(QString::fromUtf8(sourceContent));
        m_counter->setText(QStringLiteral("%1/%2")
                               .arg(std::max(0, kTextLimit - int(m_text->toPlainText().size())))
                               .arg(kTextLimit));
    }
}

QByteArray TaskSourcePages::content(int sourceType) const
{
    switch (sourceType) {
    case 1:
        // An empty play list joins to empty bytes, which tasksource::store refuses as no file.
        return m_playPaths.join(QLatin1String(tasktextrules::kMediaSeparator)).toUtf8();
    case 2: {
        const QVector<int> ids = m_captureSelect->selectedIds();
        // Only the first selected id is stored; with none, the content is empty.
        return ids.isEmpty() ? QByteArray() : QByteArray::number(ids.front());
    }
    case 3:
        return m_text->toPlainText().toUtf8();
    default:
        return QByteArray();
    }
}

bool TaskSourcePages::addPlayPath(const QString &path)
{
    // An empty path is turned down without a message.
    if (path.isEmpty())
        return false;
    const QString problem = tasktextrules::mediaPathProblem(path);
    if (!problem.isEmpty()) {
        showMessageDialog(tr("Tips"), problem, BaseMessageDialog::ConfirmOnly, this);
        return false;
    }
    m_playPaths.append(path);
    const int row = m_play->rowCount();
    m_play->insertRow(row);
    // The cell shows only the text after the last '/': "music/a.mp3" shows "a.mp3", and a path
    // without '/' shows whole because lastIndexOf gives -1.
    tablehelp::setCell(m_play, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), row, 0, row);
    return true;
}

void TaskSourcePages::rewritePlayTable()
{
    tablehelp::clearTable(m_play);
    m_play->setRowCount(m_playPaths.size());
    for (int row = 0; row < m_playPaths.size(); ++row) {
        const QString &path = m_playPaths.at(row);
        tablehelp::setCell(m_play, path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), row, 0, row);
    }
}

void TaskSourcePages::slot_addSelectedMedia()
{
    QList<int> rows;
    for (const QModelIndex &index : m_media->selectionModel()->selectedRows(0))
        rows.append(index.row());
    // Sorting adds the files in table order, not in the order they were selected.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows) {
        // Directory rows are skipped; the first refused path stops the loop, so only one message
        // appears and no later file is added.
        if (!m_mediaView->isDirRow(row) && !addPlayPath(m_mediaView->filePath(row)))
            break;
    }
}

void TaskSourcePages::slot_removeSelectedPlay()
{
    QList<int> rows;
    for (const QModelIndex &index : m_play->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    // Removing from the highest row down keeps the lower indices valid: for rows 1 and 3, entry 3
    // goes first, then 1.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < m_playPaths.size())
            m_playPaths.removeAt(*it);
    }
    rewritePlayTable();
}

void TaskSourcePages::swapPlay(int a, int b)
{
    // At the first row, moving up gives b = -1, and with no current row a is -1; in either case
    // nothing moves.
    if (a < 0 || b < 0 || a >= m_playPaths.size() || b >= m_playPaths.size())
        return;
    m_playPaths.swapItemsAt(a, b);
    rewritePlayTable();
    // The redraw drops the selection, so the moved row is made selected and current again, and a
    // second press moves it further.
    m_play->selectRow(b);
    m_play->setCurrentCell(b, 0);
}

void TaskSourcePages::slot_moveUp()
{
    const int row = m_play->currentRow();
    swapPlay(row, row - 1);
}

void TaskSourcePages::slot_moveDown()
{
    const int row = m_play->currentRow();
    swapPlay(row, row + 1);
}

void TaskSourcePages::slot_textChanged()
{
    QString text = m_text->toPlainText();
    if (text.size() > kTextLimit) {
        // Take back what was just typed beyond the limit, keeping the cursor.
        QTextCursor cursor = m_text->textCursor();
        const int position = cursor.position();
        const int excess = text.size() - kTextLimit;
        // The just-typed excess is assumed to end at the cursor: with 203 characters and the
        // cursor at 150, characters 147 to 149 go. When the cursor sits before the excess
        // (position 2, excess 5), the tail from 200 is cut instead.
        const int from = position >= excess ? position - excess : kTextLimit;
        text.remove(from, excess);
        // Blocking stops setPlainText from calling this slot again.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(text);
        cursor = m_text->textCursor();
        // The cursor goes back to where the removal began, no further than the new end.
        cursor.setPosition(std::min(from, int(text.size())));
        m_text->setTextCursor(cursor);
    }
    // The text is within the limit here, so the count of characters left is never negative: 150
    // characters read "50/200".
    m_counter->setText(QStringLiteral("%1/%2").arg(kTextLimit - text.size()).arg(kTextLimit));
}
