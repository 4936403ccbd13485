/*
 * Builds the microphone settings dialog: an attributes page plus one page per book, with books
 * laid out in kOrder. Each book page wraps its list widget under a red note; a book that was not
 * read is disabled, and its tab is coloured and listed above the tabs. The fill functions check
 * rows whose 64-bit key (type code, id) appears among the read entries. On OK, changed attributes
 * are saved first. Then listText turns each touched, read book's checked rows back into text,
 * appending read entries no table row speaks for. Only texts that differs reports as changed are
 * committed, after all of them have been built.
 */
#include "screens/mic/OvM35SettingDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/NameWidthLimit.h"
#include "framework/OkCancelRow.h"
#include "framework/RequestFailureText.h"
#include "managers/common/TerminalTypeNames.h"
#include "managers/mic/MicBookTexts.h"
#include "managers/mic/OvMicListMgr.h"
#include "protocol/RequestResult.h"
#include "screens/mic/MicBookTokens.h"
#include "screens/mic/MicPickList.h"
#include "screens/mic/MicPlanTab.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <unordered_map>

namespace {

// Used both as the row code of group rows and as the key code of every non-TypeMic35 transfer
// entry, so a group and a microphone with the same id get different keys.
constexpr int kGroupKind = 10;  // transfer entries that are not microphones name call-service groups

// Returns the position in kOrder, or -1 for any other code, in which case bookPage and bookNote
// return null.
int indexOf(int code)
{
    for (size_t i = 0; i < MicFetchedBooks::kOrder.size(); ++i) {
        if (MicFetchedBooks::kOrder[i] == code)
            return static_cast<int>(i);
    }
    return -1;
}

// The commit command of a book: 268, 271, 273, 275, 277.
int commitCode(int book)
{
    return book == MicBookEntry::CallBook ? 268 : book + 1;
}

// Example: key(3, 7) is 0x0000000300000007. Passing id through quint32 keeps a negative id from
// filling the high half with sign bits.
quint64 key(int code, int id)
{
    return (quint64(quint32(code)) << 32) | quint32(id);
}

// What OK compares: 0 for "是" and for an unknown choice (-1), 1 for "否".
int pttChoice(int pttMode)
{
    return pttMode == 1 ? 1 : 0;
}

QString failureNote(const MicFetchedBook &b)
{
    return QStringLiteral("名单读取失败（%1），此页不能修改。").arg(b.failureReason());
}

}  // namespace

// m_books must be set before the tabs are built, because bookPageFor reads it to disable unread
// pages.
OvM35SettingDialog::OvM35SettingDialog(const OvMic &mic, const MicFetchedBooks &books,
                                       const MicBookChoices &choices, OvMicListMgr &list, QWidget *parent)
    : OvBaseDialog(parent), m_list(list), m_opened(mic), m_books(books), m_tabs(new QTabWidget(content()))
{
    setObjectName(QStringLiteral("OvM35SettingDialog"));
    setWindowTitle(tr("Mic Setting"));
    setTitle(tr("Mic Setting"));
    auto *heading = new QLabel(tr("Mic Setting"), content());
    heading->setObjectName(QStringLiteral("dialogHeading"));

    m_tabs->addTab(buildAttributes(mic), QStringLiteral("终端属性"));
    m_call = new MicPickList(3, QStringLiteral("通信名单"), true);
    m_tabs->addTab(bookPageFor(MicBookEntry::CallBook, m_call), QStringLiteral("通信名单"));

    auto *transfer = new QWidget;
    m_transferMics = new MicPickList(4, QStringLiteral("设备"), true, transfer);
    m_transferGroups = new MicPickList(4, QStringLiteral("分组"), true, transfer);
    auto *transferLayout = new QHBoxLayout(transfer);
    transferLayout->setContentsMargins(0, 0, 0, 0);
    transferLayout->addWidget(m_transferMics);
    transferLayout->addWidget(m_transferGroups);
    m_tabs->addTab(bookPageFor(MicBookEntry::TransferBook, transfer), QStringLiteral("转移名单"));

    m_monitor = new MicPickList(1, QStringLiteral("选择监听终端"), true);
    m_tabs->addTab(bookPageFor(MicBookEntry::MonitorList, m_monitor), QStringLiteral("监听名单"));
    m_plans = new MicPlanTab;
    m_tabs->addTab(bookPageFor(MicBookEntry::PlanList, m_plans), QStringLiteral("预案配置"));
    m_regions = new MicPickList(4, QStringLiteral("选择分区"), true);
    m_tabs->addTab(bookPageFor(MicBookEntry::Regions, m_regions), QStringLiteral("分区配置"));

    // The fill calls come after every list widget exists, since each one writes into one of them.
    fillCallBook(choices);
    fillTransferBook(choices);
    fillMonitorList(choices);
    fillPlans(choices);
    fillRegions(choices);

    // Whatever tab is shown, the operator sees at once which lists could not
    // be read (the attributes tab comes first and would hide it).
    m_unreadNote = new QLabel(content());
    m_unreadNote->setObjectName(QStringLiteral("unreadBooksNote"));
    m_unreadNote->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_unreadNote->setWordWrap(true);
    QStringList unread;
    // Example: if only the plans and regions were not read, the note reads
    // "以下名单读取失败，本次不能修改：预案配置（…）、分区配置（…）".
    for (const int code : MicFetchedBooks::kOrder) {
        const MicFetchedBook &b = m_books.book(code);
        if (b.read)
            continue;
        const int tab = m_tabs->indexOf(bookPage(code));
        m_tabs->tabBar()->setTabTextColor(tab, QColor(0xc0, 0x39, 0x2b));
        unread << QStringLiteral("%1（%2）").arg(m_tabs->tabText(tab), b.failureReason());
    }
    m_unreadNote->setText(QStringLiteral("以下名单读取失败，本次不能修改：")
                          + unread.join(QStringLiteral("、")));
    // The heading text is set in every case, but the note is shown only when at least one book is
    // unread.
    m_unreadNote->setVisible(!unread.isEmpty());

    auto *layout = new QVBoxLayout(content());
    layout->addWidget(heading);
    layout->addWidget(m_unreadNote);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(okCancelRow(this, content(), &OvM35SettingDialog::slot_ok_clicked));
    resize(820, 600);
}

OvM35SettingDialog::~OvM35SettingDialog() = default;

// The name field caps the name at 16 characters, and NameWidthLimit is applied on top of that.
// Each volume is a slider and a spin box linked both ways; setValue emits only on a real change,
// so the pair does not loop. The spin boxes are stored in m_volumes by Volume, and editedRecord
// reads them from there.
QWidget *OvM35SettingDialog::buildAttributes(const OvMic &mic)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_name = new QLineEdit(QString::fromLocal8Bit(mic.name), page);
    m_name->setObjectName(QStringLiteral("micNameEdit"));
    m_name->setMaxLength(16);
    NameWidthLimit::apply(m_name);
    m_name->setPlaceholderText(QStringLiteral("长度不超过8个中文字符或者16个英文字符！"));
    m_name->setToolTip(m_name->placeholderText());
    form->addRow(QStringLiteral("设备名称："), m_name);

    const struct
    {
        Volume v;
        const char *label;
        int value;
    } volumes[] = {
        {CapVol, "采集音量：", mic.capVol},
        {CallVol, "通话音量：", mic.callVol},
        {BellVol, "响铃音量：", mic.bellVol},
        {BroVol, "广播音量：", mic.broVol},
    };
    for (const auto &vol : volumes) {
        auto *slider = new QSlider(Qt::Horizontal, page);
        auto *spin = new QSpinBox(page);
        slider->setRange(0, 100);
        spin->setRange(0, 100);
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
        // The value is set after both connections exist, so the slider starts at the same value as
        // the spin box.
        spin->setValue(vol.value);
        auto *row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(spin);
        form->addRow(QString::fromUtf8(vol.label), row);
        m_volumes[vol.v] = spin;
    }
    m_ptt = new QComboBox(page);
    m_ptt->addItems({QStringLiteral("是"), QStringLiteral("否")});
    // pttMode 1 selects "否"; any other value, including -1, selects "是".
    m_ptt->setCurrentIndex(pttChoice(mic.pttMode));
    form->addRow(QStringLiteral("按住讲话："), m_ptt);
    return page;
}

// Reparents content into a new page under its note. For an unread book the content is disabled, so
// nothing on it can be edited or counted as touched. The page and note are stored at the book's
// kOrder index for bookPage and bookNote.
QWidget *OvM35SettingDialog::bookPageFor(int code, QWidget *content)
{
    const int i = indexOf(code);
    const MicFetchedBook &b = m_books.book(code);
    auto *page = new QWidget;
    auto *note = new QLabel(page);
    note->setObjectName(QStringLiteral("bookNote"));
    note->setStyleSheet(QStringLiteral("color: #c0392b;"));
    note->setWordWrap(true);
    content->setParent(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addWidget(content, 1);
    if (b.read) {
        note->hide();
    } else {
        note->setText(failureNote(b));
        content->setEnabled(false);
    }
    m_pages[i] = page;
    m_notes[i] = note;
    return page;
}

QWidget *OvM35SettingDialog::bookPage(int code) const
{
    const int i = indexOf(code);
    return i < 0 ? nullptr : m_pages[i];
}

QLabel *OvM35SettingDialog::bookNote(int code) const
{
    const int i = indexOf(code);
    return i < 0 ? nullptr : m_notes[i];
}

namespace {

// Rows of a family; checked when `held` has the row's key.
void appendFamily(const std::vector<OvBaseTerminal> &family, int code, int ownId,
                  const std::unordered_set<quint64> &held, bool byIdOnly, std::vector<MicPickList::Row> &rows,
                  std::vector<QByteArray> &names, std::vector<bool> &checked)
{
    // With byIdOnly the key's code is 0, matching the key(0, id) entries that fillMonitorList
    // inserts.
    for (const OvBaseTerminal &t : family) {
        // A microphone is never in its own books.
        if (t.id == ownId)
            continue;
        rows.push_back({t.id, t.type, code});
        names.push_back(t.name);
        checked.push_back(held.count(key(byIdOnly ? 0 : code, t.id)) != 0);
    }
}

}  // namespace

// The key includes the entry's type, so the same id in two families checks only the family the
// entry names. Rows follow the family order m26, m48, m35, m37. Entries matching no row stay
// unchecked here, and compose carries them over on commit.
void OvM35SettingDialog::fillCallBook(const MicBookChoices &c)
{
    std::unordered_set<quint64> held;
    for (const MicBookEntry &e : m_books.book(MicBookEntry::CallBook).entries)
        held.insert(key(e.targetType, e.targetId));
    std::vector<MicPickList::Row> rows;
    std::vector<QByteArray> names;
    std::vector<bool> checked;
    appendFamily(c.m26, TypeMic26, m_opened.id, held, false, rows, names, checked);
    appendFamily(c.m48, TypeMic48, m_opened.id, held, false, rows, names, checked);
    appendFamily(c.m35, TypeMic35, m_opened.id, held, false, rows, names, checked);
    appendFamily(c.m37, TypeM37, m_opened.id, held, false, rows, names, checked);
    m_call->setRows(rows, names, checked);
}

void OvM35SettingDialog::fillTransferBook(const MicBookChoices &c)
{
    std::unordered_set<quint64> held;
    for (const MicBookEntry &e : m_books.book(MicBookEntry::TransferBook).entries)
        held.insert(key(e.targetType == TypeMic35 ? TypeMic35 : kGroupKind, e.targetId));
    std::vector<MicPickList::Row> rows;
    std::vector<QByteArray> names;
    std::vector<bool> checked;
    appendFamily(c.m35, TypeMic35, m_opened.id, held, false, rows, names, checked);
    m_transferMics->setRows(rows, names, checked);
    rows.clear();
    names.clear();
    checked.clear();
    // Group rows carry an empty type text and kGroupKind as their code.
    for (const MicGroup &g : c.groups) {
        rows.push_back({g.id, QByteArray(), kGroupKind});
        names.push_back(g.name);
        checked.push_back(held.count(key(kGroupKind, g.id)) != 0);
    }
    m_transferGroups->setRows(rows, names, checked);
}

void OvM35SettingDialog::fillMonitorList(const MicBookChoices &c)
{
    // Terminal ids are unique across the families: a monitored terminal is its id.
    std::unordered_set<quint64> held;
    for (const MicBookEntry &e : m_books.book(MicBookEntry::MonitorList).entries)
        held.insert(key(0, e.targetId));
    std::vector<MicPickList::Row> rows;
    std::vector<QByteArray> names;
    std::vector<bool> checked;
    appendFamily(c.m26, TypeMic26, m_opened.id, held, true, rows, names, checked);
    appendFamily(c.m48, TypeMic48, m_opened.id, held, true, rows, names, checked);
    appendFamily(c.m35, TypeMic35, m_opened.id, held, true, rows, names, checked);
    appendFamily(c.players, TypeIp, m_opened.id, held, true, rows, names, checked);
    m_monitor->setRows(rows, names, checked);
}

// Every task becomes known and nameable, but only running tasks whose category is not 4 are
// offered. A read plan appears as chosen whenever its task is known, even if it is not offered,
// and it keeps its read order. Entries with unknown ids are not shown; handledByTable leaves them
// to be carried over.
void OvM35SettingDialog::fillPlans(const MicBookChoices &c)
{
    std::unordered_map<int, QByteArray> names;
    std::vector<MicPlanTab::Plan> offered;
    for (const SoundSourceTask &t : c.tasks) {
        names.emplace(t.id, t.displayName());
        m_knownPlans.insert(t.id);
        if (t.status == SoundSourceTask::Running && t.category != 4)
            offered.push_back({t.id, t.displayName()});
    }
    std::vector<MicPlanTab::Plan> chosen;
    for (const MicBookEntry &e : m_books.book(MicBookEntry::PlanList).entries) {
        const auto it = names.find(e.targetId);
        if (it != names.end())
            chosen.push_back({e.targetId, it->second});
    }
    m_plans->setOffered(offered);
    m_plans->setChosen(chosen);
}

// Region rows carry code 0 and are matched by id alone.
void OvM35SettingDialog::fillRegions(const MicBookChoices &c)
{
    std::unordered_set<quint64> held;
    for (const MicBookEntry &e : m_books.book(MicBookEntry::Regions).entries)
        held.insert(key(0, e.targetId));
    std::vector<MicPickList::Row> rows;
    std::vector<QByteArray> names;
    std::vector<bool> checked;
    for (const OvRegion &r : c.regions) {
        rows.push_back({r.id, QByteArray(), 0});
        names.push_back(r.name);
        checked.push_back(held.count(key(0, r.id)) != 0);
    }
    m_regions->setRows(rows, names, checked);
}

// Returns the test compose uses: true means the table speaks for the entry, so it is dropped from
// the carried part. The microphone's own id is always counted as handled, because appendFamily
// never lists it, and so it is never committed back. A call-book entry is handled only when a row
// with that id has the entry's type; any other type, or an unlisted id, is carried. Plans count as
// handled whenever their task is known, offered or not.
std::function<bool(const MicBookEntry &)> OvM35SettingDialog::handledByTable(int code) const
{
    const int own = m_opened.id;
    switch (code) {
    case MicBookEntry::CallBook:
        return [this, own](const MicBookEntry &e) {
            return e.targetId == own || m_call->codeOf(e.targetId) == e.targetType;
        };
    case MicBookEntry::TransferBook:
        return [this, own](const MicBookEntry &e) {
            if (e.targetType == TypeMic35)
                return e.targetId == own || m_transferMics->lists(e.targetId);
            return m_transferGroups->lists(e.targetId);
        };
    case MicBookEntry::MonitorList:
        return
            [this, own](const MicBookEntry &e) { return e.targetId == own || m_monitor->lists(e.targetId); };
    case MicBookEntry::PlanList:
        return [this](const MicBookEntry &e) { return m_knownPlans.count(e.targetId) != 0; };
    default:
        return [this](const MicBookEntry &e) { return m_regions->lists(e.targetId); };
    }
}

// Builds the table's text from the checked rows in table order, with the same formatters
// entriesText uses. The monitor list takes the row's type text where entriesText uses
// terminalTypeName(targetType), so differs sees equal tokens only when the two agree.
QByteArray OvM35SettingDialog::listText(int code) const
{
    QByteArray table;
    switch (code) {
    case MicBookEntry::CallBook: {
        QVector<micbooks::Contact> contacts;
        for (const MicPickList::Row &r : m_call->checkedRows())
            contacts.append({r.code, r.id});
        table = micbooks::callBookText(contacts);
        break;
    }
    case MicBookEntry::TransferBook: {
        QVector<int> mics;
        QVector<int> groups;
        for (const MicPickList::Row &r : m_transferMics->checkedRows())
            mics.append(r.id);
        for (const MicPickList::Row &r : m_transferGroups->checkedRows())
            groups.append(r.id);
        table = micbooks::transferBookText(mics, groups);
        break;
    }
    case MicBookEntry::MonitorList: {
        QVector<micbooks::Monitored> terminals;
        for (const MicPickList::Row &r : m_monitor->checkedRows())
            terminals.append({r.type, r.id});
        table = micbooks::monitorListText(terminals);
        break;
    }
    case MicBookEntry::PlanList: {
        const std::vector<int> ids = m_plans->chosenIds();
        table = micbooks::idListText(QVector<int>(ids.begin(), ids.end()));
        break;
    }
    default: {
        QVector<int> ids;
        for (const MicPickList::Row &r : m_regions->checkedRows())
            ids.append(r.id);
        table = micbooks::idListText(ids);
        break;
    }
    }
    return micbooktokens::compose(table, code, m_books.book(code).entries, handledByTable(code));
}

// A book the operator never touched is not committed, even if its rebuilt text would differ from
// the one read.
bool OvM35SettingDialog::touched(int code) const
{
    switch (code) {
    case MicBookEntry::CallBook:
        return m_call->changed();
    case MicBookEntry::TransferBook:
        return m_transferMics->changed() || m_transferGroups->changed();
    case MicBookEntry::MonitorList:
        return m_monitor->changed();
    case MicBookEntry::PlanList:
        return m_plans->changed();
    default:
        return m_regions->changed();
    }
}

// Starts from m_opened, so every field the dialog does not edit is sent as it was read.
OvMic OvM35SettingDialog::editedRecord() const
{
    OvMic edited = m_opened;
    edited.name = m_name->text().toLocal8Bit();
    edited.capVol = m_volumes[CapVol]->value();
    edited.callVol = m_volumes[CallVol]->value();
    edited.bellVol = m_volumes[BellVol]->value();
    edited.broVol = m_volumes[BroVol]->value();
    // An unknown choice (-1) shows "是"; it stays unknown, and unsent, unless the operator picks one.
    if (m_ptt->currentIndex() != pttChoice(m_opened.pttMode))
        edited.pttMode = m_ptt->currentIndex();
    return edited;
}

// Compares against m_opened, which is updated after a successful save; only the edited fields are
// compared.
bool OvM35SettingDialog::attributesDiffer(const OvMic &e) const
{
    const OvMic &o = m_opened;
    return e.name != o.name || e.capVol != o.capVol || e.callVol != o.callVol || e.bellVol != o.bellVol
        || e.broVol != o.broVol || e.pttMode != o.pttMode;
}

void OvM35SettingDialog::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void OvM35SettingDialog::slot_ok_clicked()
{
    // An empty name stops OK before anything is sent, and the dialog stays open.
    if (m_name->text().isEmpty()) {
        tip(tr("The name cannot be empty!"));
        return;
    }
    const OvMic edited = editedRecord();
    // A late answer may have been taken: the list (or the book) is read
    // again, told as outcome unknown, and the rest still goes out.
    const auto rereadList = [this] { m_list.fetchList(); };
    if (attributesDiffer(edited)) {
        const int result =
            requestfailure::reportEdit(m_list.saveSettings(edited), tr("Setting Error!"), this, rereadList);
        // Any outcome other than Done or TimedOut keeps the dialog open and sends no books. A
        // timeout still goes on, but m_opened is not updated.
        if (result != Done && result != TimedOut)
            return;
        if (result == Done)
            m_opened = edited;
    }

    // Every text is read from the tables before the first commit waits.
    struct Commit
    {
        int code;
        QByteArray text;
        QString error;
    };
    // Each book's own error title for reportEdit, looked up by code.
    const QMap<int, QString> errors = {
        {MicBookEntry::CallBook, tr("Setting Call Book Error!")},
        {MicBookEntry::TransferBook, tr("Setting Transfer Book Error!")},
        {MicBookEntry::MonitorList, tr("Setting Monitor List Error!")},
        {MicBookEntry::PlanList, tr("Setting Ss Task List Error!")},
        {MicBookEntry::Regions, tr("Setting Region List Error!")},
    };
    std::vector<Commit> commits;
    for (const int code : MicFetchedBooks::kOrder) {
        const MicFetchedBook &b = m_books.book(code);
        // An unread book is never committed, because its holder's content belongs to no trusted
        // read; an untouched book is skipped as well.
        if (!b.read || !touched(code))
            continue;
        QByteArray text = listText(code);
        // Filters out edits that end where they began, such as a row checked and then unchecked.
        if (micbooktokens::differs(code, text, b.entries))
            commits.push_back({code, std::move(text), errors.value(code)});
    }
    const int id = m_opened.id;
    for (const Commit &c : commits) {
        // Each commit is reported on its own, and a failure does not stop the later books. The
        // reread lambda fetches only that book again.
        requestfailure::reportEdit(m_list.commitBook(commitCode(c.code), id, c.text), c.error, this,
                                   [this, &c, id] { m_list.fetchBook(c.code, id); });
    }
    // The dialog closes once every commit has been tried, whatever their results.
    accept();
}
