/*
 * Builds the system-setting page: checkable groups for the record and log server addresses, the
 * admin password, the silence-detection timeout, the console title, the desktop alerts and backup
 * and restore, in a scrolling two-column grid. The constructor fills empty Environment hooks with
 * defaults, builds the widgets, connects them and then asks the manager for the parameters, whose
 * answer slot_gotServerConfig spreads over the groups and the title. Each set button checks its
 * input, asks m_level for permission, sends one parameter and, on Done, closes its group and marks
 * it set. Failed sends go through refusal, which treats a timeout as an unknown outcome and reads
 * the parameters again.
 */
#include "screens/settings/OvSystemSettingForm.h"

#include "config/ConfigFile.h"
#include "config/StartupSettings.h"
#include "framework/BaseMessageDialog.h"
#include "framework/FilePicker.h"
#include "framework/RequestFailureText.h"
#include "framework/TextUtils.h"
#include "managers/serverconfig/OvServerConfigMgr.h"
#include "managers/serverconfig/SettingChecks.h"
#include "media/TcpSocketClient.h"
#include "protocol/RequestResult.h"
#include "screens/settings/AlertChoiceGroup.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Title used until the server names the system, and again whenever an answer holds no SystemName
// parameter.
const QString kDefaultTitle = QStringLiteral("管理中心");
// Status texts beside a group: not set at start, set after a server value or an accepted write,
// failed after a refused or unsent write but not after a timeout.
const QString kNotSet = QStringLiteral("[未设置]");
const QString kSet = QStringLiteral("[已设置]");
const QString kSetFailed = QStringLiteral("[设置失败]");
// Passed as defaultPort to settingchecks::serverPort; the port fields' placeholders name the same
// numbers, so both must change together.
constexpr int kDefaultRecordPort = 7801;
constexpr int kDefaultLogPort = 7802;

QPushButton *fixedButton(const QString &caption, int width, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // The sizes of this page's buttons are fixed; the style sheet's minimum
    // width and padding would widen them.
    // (style-sheet sizes count without the 1-pixel border).
    b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; min-width: %1px; max-width: %1px; "
                                    "min-height: 21px; max-height: 21px; }")
                         .arg(width - 2));
    // Example: width 75 gives the style sheet 73px and the widget 75x23, the same 2-pixel border
    // as the 21px height.
    b->setFixedSize(width, 23);
    return b;
}

// An unchecked checkable QGroupBox disables its children, so a group's fields stay locked until
// the operator ticks it; the address, password and timeout slots also return early while their
// group is unchecked, and a success unticks it again.
QGroupBox *checkableGroup(const QString &title, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setCheckable(true);
    g->setChecked(false);
    return g;
}

}  // namespace

// Delegates with an empty Environment, so every hook below gets its default.
OvSystemSettingForm::OvSystemSettingForm(OvServerConfigMgr &mgr, QWidget *parent)
    : OvSystemSettingForm(mgr, Environment(), parent)
{ }

OvSystemSettingForm::OvSystemSettingForm(OvServerConfigMgr &mgr, Environment environment, QWidget *parent)
    : QWidget(parent), m_mgr(mgr), m_env(std::move(environment)), m_title(kDefaultTitle)
{
    // Only empty hooks are replaced: hooks passed in by the caller take precedence over the TCP
    // client singleton and the file pickers.
    if (!m_env.setRecordEndpoint) {
        m_env.setRecordEndpoint = [](const QString &host, quint16 port) {
            TcpSocketClient::instance()->setRecordServer(host, port);
        };
    }
    if (!m_env.chooseBackupDirectory) {
        m_env.chooseBackupDirectory = [](QWidget *p, const QString &start) {
            return filepick::folder(p, QStringLiteral("文件保存"), start);
        };
    }
    if (!m_env.chooseRestoreFile) {
        m_env.chooseRestoreFile = [](QWidget *p, const QString &start) {
            return filepick::file(p, QStringLiteral("文件选择"), start, {tr("Backup Files (*.backup)")});
        };
    }
    // Widgets must exist before connectSignals passes their pointers to connect, and the request
    // goes last so the answer's slot is connected and finds the fields built.
    buildWidgets();
    connectSignals();
    m_mgr.requestParameters();
}

// The answer comes back through gotServerList and refills every group, as in the constructor.
void OvSystemSettingForm::refetchList()
{
    m_mgr.requestParameters();
}

OvSystemSettingForm::~OvSystemSettingForm()
{
    // Only a backup still waiting for the server's answer is forgotten in the manager, as the
    // overdue and failure paths do.
    if (m_transfer == Transfer::AwaitingAnswer)
        m_mgr.forgetBackupAnswer();
}

void OvSystemSettingForm::buildWidgets()
{
    setObjectName(QStringLiteral("OvSystemSettingForm"));
    // The groups scroll rather than asking the main window for more height
    // than a 1366x768 screen has.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content widget follows the viewport's size, so the grid widens with the page and
    // scrolling starts only when it is taller.
    scroll->setWidgetResizable(true);
    frame->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(content);
    auto *heading = new QLabel(QStringLiteral("参数设置"), this);
    heading->setObjectName(QStringLiteral("settingHeading"));
    outer->addWidget(heading);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    // The stretch keeps the groups at the top when the page is taller than they need.
    outer->addStretch(1);

    // Both server groups share this layout; the created widgets are handed back through the
    // reference parameters, which sets the caller's member pointers.
    auto addressGroup = [this](const QString &title, const QString &placeholder, QLineEdit *&ip,
                               QLineEdit *&port, QLabel *&status, QPushButton *&button) {
        QGroupBox *g = checkableGroup(title, this);
        auto *l = new QGridLayout(g);
        ip = new QLineEdit(g);
        port = new QLineEdit(g);
        port->setPlaceholderText(placeholder);
        status = new QLabel(kNotSet, g);
        button = fixedButton(QStringLiteral("设置"), 75, g);
        l->addWidget(new QLabel(QStringLiteral("IP地址："), g), 0, 0);
        l->addWidget(ip, 0, 1);
        l->addWidget(status, 0, 2);
        l->addWidget(new QLabel(QStringLiteral("端口："), g), 1, 0);
        l->addWidget(port, 1, 1);
        l->addWidget(button, 1, 2);
        return g;
    };
    m_recordGroup = addressGroup(QStringLiteral("对讲录音服务器"), QStringLiteral("默认端口：7801"),
                                 m_recordIp, m_recordPort, m_recordStatus, m_recordButton);
    m_logGroup = addressGroup(QStringLiteral("对讲日志服务器"), QStringLiteral("默认端口：7802"), m_logIp,
                              m_logPort, m_logStatus, m_logButton);

    m_passwordGroup = checkableGroup(QStringLiteral("用户密码修改"), this);
    {
        auto *l = new QGridLayout(m_passwordGroup);
        // Read-only: this group only ever sends the admin password, under AdminPasswordCode.
        m_passwordUser = new QLineEdit(QStringLiteral("admin"), m_passwordGroup);
        m_passwordUser->setReadOnly(true);
        m_password = new QLineEdit(m_passwordGroup);
        m_password->setEchoMode(QLineEdit::Password);
        // QRegularExpressionValidator matches the whole input, so only letters and digits pass; an
        // empty field still counts as unfinished input, which is why the slot checks for it.
        m_password->setMaxLength(6);
        m_password->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")), m_password));
        // Typed twice: a typo in a masked field would lock the operator out.
        m_passwordAgain = new QLineEdit(m_passwordGroup);
        m_passwordAgain->setEchoMode(QLineEdit::Password);
        // The confirmation copies the first field's limit, so both stay equal if it changes.
        m_passwordAgain->setMaxLength(m_password->maxLength());
        m_passwordAgain->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]+$")),
                                            m_passwordAgain));
        m_passwordButton = fixedButton(QStringLiteral("设置"), 75, m_passwordGroup);
        l->addWidget(new QLabel(QStringLiteral("名称："), m_passwordGroup), 0, 0);
        l->addWidget(m_passwordUser, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("新密码："), m_passwordGroup), 1, 0);
        l->addWidget(m_password, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("确认密码："), m_passwordGroup), 2, 0);
        l->addWidget(m_passwordAgain, 2, 1);
        l->addWidget(m_passwordButton, 2, 2);
    }

    m_vadGroup = checkableGroup(QStringLiteral("静音检测"), this);
    {
        auto *l = new QGridLayout(m_vadGroup);
        // No validator here: the text is parsed by settingchecks::vadTimeout when the button is
        // clicked.
        m_vadTimeout = new QLineEdit(m_vadGroup);
        m_vadStatus = new QLabel(kNotSet, m_vadGroup);
        m_vadButton = fixedButton(QStringLiteral("设置"), 75, m_vadGroup);
        l->addWidget(new QLabel(QStringLiteral("超时时间（秒）："), m_vadGroup), 0, 0);
        l->addWidget(m_vadTimeout, 0, 1);
        l->addWidget(m_vadStatus, 0, 2);
        l->addWidget(m_vadButton, 1, 2);
    }

    m_nameGroup = checkableGroup(QStringLiteral("修改名称"), this);
    {
        auto *l = new QHBoxLayout(m_nameGroup);
        m_name = new QLineEdit(kDefaultTitle, m_nameGroup);
        m_name->setPlaceholderText(QStringLiteral("长度不超过16个中文字符或者32个英文字符！"));
        // Cut while it is typed or pasted: the title has to fit the window's title bar.
        connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (textutil::nameUnits(text) <= kTitleUnits)
                return;
            const int cursor = m_name->cursorPosition();
            m_name->setText(textutil::cutToUnits(text, kTitleUnits));
            // The cut text may be shorter than the old cursor position, so the cursor is clamped
            // to its end.
            m_name->setCursorPosition(qMin(cursor, m_name->text().size()));
        });
        m_nameButton = fixedButton(QStringLiteral("保存"), 75, m_nameGroup);
        l->addWidget(m_name, 1);
        l->addWidget(m_nameButton);
    }

    // The alert group reads and writes the config path on its own; its changed signal is passed on
    // as alertSettingsChanged.
    m_alerts = new AlertChoiceGroup(m_env.configPath, this);
    connect(m_alerts, &AlertChoiceGroup::changed, this, &OvSystemSettingForm::alertSettingsChanged);

    m_backupGroup = new QGroupBox(QStringLiteral("备份还原"), this);
    buildBackupGroup(m_backupGroup);

    // Two columns, so that the page fits the page area of a 1366 x 768 screen.
    grid->addWidget(m_recordGroup, 0, 0);
    grid->addWidget(m_logGroup, 0, 1);
    grid->addWidget(m_passwordGroup, 1, 0);
    grid->addWidget(m_vadGroup, 1, 1);
    grid->addWidget(m_nameGroup, 2, 0);
    grid->addWidget(m_alerts, 2, 1);
    // The backup group spans both columns of row 3.
    grid->addWidget(m_backupGroup, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void OvSystemSettingForm::buildBackupGroup(QGroupBox *group)
{
    auto *l = new QGridLayout(group);
    m_backupDir = new QLineEdit(group);
    // The path fields are disabled, so they are filled only through the pickers; the backup and
    // restore buttons stay disabled until a path is chosen.
    m_backupDir->setEnabled(false);
    m_backupDirButton = fixedButton(QStringLiteral("..."), 30, group);
    m_backupButton = fixedButton(QStringLiteral("备份"), 75, group);
    m_backupButton->setEnabled(false);
    m_restoreFile = new QLineEdit(group);
    m_restoreFile->setEnabled(false);
    m_restoreFileButton = fixedButton(QStringLiteral("..."), 30, group);
    m_restoreButton = fixedButton(QStringLiteral("还原"), 75, group);
    m_restoreButton->setEnabled(false);
    m_backupState = new QLabel(group);
    m_backupState->setObjectName(QStringLiteral("backupState"));
    l->addWidget(new QLabel(QStringLiteral("备份目录："), group), 0, 0);
    l->addWidget(m_backupDir, 0, 1);
    l->addWidget(m_backupDirButton, 0, 2);
    l->addWidget(m_backupButton, 0, 3);
    l->addWidget(new QLabel(QStringLiteral("还原文件："), group), 1, 0);
    l->addWidget(m_restoreFile, 1, 1);
    l->addWidget(m_restoreFileButton, 1, 2);
    l->addWidget(m_restoreButton, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("注意：成功还原数据会重启服务器"), group), 2, 0, 1, 2);
    l->addWidget(m_backupState, 3, 0, 1, 4);
    // Single-shot: started only when the backup request times out, stopped by setBackupState
    // whenever the state leaves AwaitingAnswer, and its timeout runs slot_backupAnswerOverdue.
    m_backupAnswerTimer = new QTimer(this);
    m_backupAnswerTimer->setSingleShot(true);
}

void OvSystemSettingForm::connectSignals()
{
    connect(&m_mgr, &OvServerConfigMgr::gotServerList, this, &OvSystemSettingForm::slot_gotServerConfig);
    connect(&m_mgr, &OvServerConfigMgr::gotBackupMd5, this, &OvSystemSettingForm::slot_gotBackupMd5);
    connect(&m_mgr, &OvServerConfigMgr::downloadFinish, this, &OvSystemSettingForm::slot_downlaodFinish);
    connect(&m_mgr, &OvServerConfigMgr::uploadFinish, this, &OvSystemSettingForm::slot_uplaodFinish);
    connect(&m_mgr, &OvServerConfigMgr::backupRefused, this, &OvSystemSettingForm::slot_backupRefused);
    connect(&m_mgr, &OvServerConfigMgr::transferFailed, this, &OvSystemSettingForm::slot_transferFailed);
    connect(&m_mgr, &OvServerConfigMgr::transferProgress, this, &OvSystemSettingForm::slot_transferProgress);
    connect(m_recordButton, &QPushButton::clicked, this, &OvSystemSettingForm::slot_setRecordServerBtnClick);
    connect(m_logButton, &QPushButton::clicked, this, &OvSystemSettingForm::slot_setLogServerBtnClick);
    connect(m_passwordButton, &QPushButton::clicked, this, &OvSystemSettingForm::slot_setPasswordBtnClick);
    connect(m_vadButton, &QPushButton::clicked, this, &OvSystemSettingForm::slot_setVadPttBtnClick);
    connect(m_nameButton, &QPushButton::clicked, this, &OvSystemSettingForm::slot_saveTitleClicked);
    connect(m_backupDirButton, &QPushButton::clicked, this,
            &OvSystemSettingForm::slot_backupDownloadDirClicked);
    connect(m_backupButton, &QPushButton::clicked, this,
            &OvSystemSettingForm::slot_backupDownloadStartClicked);
    connect(m_restoreFileButton, &QPushButton::clicked, this,
            &OvSystemSettingForm::slot_uploadRestoreDirClicked);
    connect(m_restoreButton, &QPushButton::clicked, this,
            &OvSystemSettingForm::slot_uploadRestoreStartClicked);
    connect(m_backupAnswerTimer, &QTimer::timeout, this, &OvSystemSettingForm::slot_backupAnswerOverdue);
}

void OvSystemSettingForm::message(const QString &title, const QString &text, int type)
{
    // Every message on this page is shown parented to this form, in the dialog type the caller
    // names.
    showMessageDialog(title, text, type, this);
}

// Refused uses the server's last refusal text when it has one; any code not listed below, such as
// kMissingManager, reads as a request that could not be sent.
QString OvSystemSettingForm::failureText(int result) const
{
    switch (result) {
    case Refused: {
        const QString reason = QString::fromUtf8(m_mgr.lastRefusal());
        return reason.isEmpty() ? QStringLiteral("服务器拒绝了此设置") : QStringLiteral("服务器：") + reason;
    }
    case TimedOut:
        return QStringLiteral("服务器没有应答");
    case NotConnected:
        return QStringLiteral("未连接服务器");
    default:
        return QStringLiteral("无法发送请求");
    }
}

void OvSystemSettingForm::refusal(const QString &what, int result)
{
    // Other results show what failed plus failureText, e.g. "设置失败！" followed by "未连接服务器" for
    // NotConnected.
    if (result == TimedOut) {
        // The server may well have taken the change: the parameters are read
        // again (that answer is taken however late, and fills the groups) and
        // the outcome is told as unknown, not as a failure.
        requestfailure::reportEdit(result, what, this, [this] { m_mgr.requestParameters(); });
        return;
    }
    message(QStringLiteral("提示"), what + QStringLiteral("\n") + failureText(result),
            BaseMessageDialog::ConfirmOnly);
}

void OvSystemSettingForm::slot_gotServerConfig()
{
    bool titleSeen = false;
    // The record endpoint takes its port from the local startup settings, not from the server's
    // value; that port is read once for the whole answer.
    const quint16 recordPort = quint16(StartupSettings::read(m_env.configPath).recordDownPort);
    for (const ServerParameter &p : m_mgr.parameters()) {
        const QString value = QString::fromUtf8(p.value);
        const QStringList parts = value.split(QLatin1Char(':'));
        switch (p.kind) {
        case ServerParameter::RecordServer:
            if (parts.size() >= 2) {
                m_recordIp->setText(parts[0]);
                m_recordPort->setText(parts[1]);
                m_recordStatus->setText(kSet);
                m_env.setRecordEndpoint(parts[0], recordPort);
            }
            break;
        case ServerParameter::TalkLogServer:
            if (parts.size() >= 2) {
                m_logIp->setText(parts[0]);
                m_logPort->setText(parts[1]);
                m_logStatus->setText(kSet);
            }
            break;
        case ServerParameter::VadPttTimeOut:
            m_vadTimeout->setText(value);
            m_vadStatus->setText(kSet);
            break;
        case ServerParameter::SystemName:
            titleSeen = true;
            m_title = value;
            m_name->setText(value);
            emit sendTitleString(value);
            break;
        default:
            break;
        }
    }
    // Without a SystemName parameter the title falls back to the default and is emitted again, so
    // a title from an earlier answer does not stay.
    if (!titleSeen) {
        m_title = kDefaultTitle;
        m_name->setText(kDefaultTitle);
        emit sendTitleString(kDefaultTitle);
    }
}

bool OvSystemSettingForm::setServerAddress(QLineEdit *ip, QLineEdit *port, QLabel *status, QGroupBox *group,
                                           int code, int defaultPort)
{
    if (!group->isChecked() || !m_level.checkPermission())
        return false;
    const QString host = ip->text().trimmed();
    if (!settingchecks::isServerHost(host)) {
        message(QStringLiteral("提示"), QStringLiteral("IP地址格式不正确！"), BaseMessageDialog::ConfirmOnly);
        return false;
    }
    const auto portNumber = settingchecks::serverPort(port->text(), defaultPort);
    if (!portNumber) {
        message(QStringLiteral("提示"), QStringLiteral("端口必须是1到65535之间的整数！"),
                BaseMessageDialog::ConfirmOnly);
        return false;
    }
    const QByteArray value = host.toUtf8() + ':' + QByteArray::number(*portNumber);
    const int result = m_mgr.setParameter(value, code);
    if (result != Done) {
        // The group stays open with the operator's text for another try; a
        // late answer's group is filled by the parameters read again.
        if (result != TimedOut)
            status->setText(kSetFailed);
        refusal(QStringLiteral("设置失败！"), result);
        return false;
    }
    // On success the fields are rewritten with the values actually sent, trimmed host and parsed
    // port.
    ip->setText(host);
    port->setText(QString::number(*portNumber));
    group->setChecked(false);
    status->setText(kSet);
    return true;
}

void OvSystemSettingForm::slot_setRecordServerBtnClick()
{
    // Only after the server accepted: the endpoint host comes from the now-trimmed field and the
    // port from the local startup settings, as in slot_gotServerConfig.
    if (setServerAddress(m_recordIp, m_recordPort, m_recordStatus, m_recordGroup,
                         OvServerConfigManage::RecordServerCode, kDefaultRecordPort)) {
        m_env.setRecordEndpoint(m_recordIp->text(),
                                quint16(StartupSettings::read(m_env.configPath).recordDownPort));
    }
}

void OvSystemSettingForm::slot_setLogServerBtnClick()
{
    setServerAddress(m_logIp, m_logPort, m_logStatus, m_logGroup, OvServerConfigManage::TalkLogServerCode,
                     kDefaultLogPort);
}

void OvSystemSettingForm::slot_setPasswordBtnClick()
{
    if (!m_passwordGroup->isChecked() || !m_level.checkPermission())
        return;
    const QString password = m_password->text();
    if (password.isEmpty()) {
        message(QStringLiteral("提示"), QStringLiteral("密码不能为空！"), BaseMessageDialog::ConfirmOnly);
        return;
    }
    // A mismatch clears only the confirmation field and puts the focus there, keeping the first
    // entry.
    if (m_passwordAgain->text() != password) {
        m_passwordAgain->clear();
        message(QStringLiteral("提示"), QStringLiteral("两次输入的密码不一致"),
                BaseMessageDialog::ConfirmOnly);
        m_passwordAgain->setFocus();
        return;
    }
    const int result = m_mgr.setParameter(password.toUtf8(), OvServerConfigManage::AdminPasswordCode);
    // Both fields are cleared whatever the result, so a retry needs the password typed twice
    // again.
    m_password->clear();
    m_passwordAgain->clear();
    if (result != Done) {
        refusal(QStringLiteral("密码修改失败！"), result);
        return;
    }
    m_passwordGroup->setChecked(false);
    message(QStringLiteral("提示"), QStringLiteral("密码修改成功！"), BaseMessageDialog::SelfClosing);
}

void OvSystemSettingForm::slot_setVadPttBtnClick()
{
    if (!m_vadGroup->isChecked() || !m_level.checkPermission())
        return;
    const auto seconds = settingchecks::vadTimeout(m_vadTimeout->text());
    if (!seconds) {
        message(QStringLiteral("提示"), QStringLiteral("超时时间必须是整数秒！"),
                BaseMessageDialog::ConfirmOnly);
        return;
    }
    // Below the minimum the field goes back to the last value the server reported, if any, and the
    // group stays open.
    if (*seconds < settingchecks::kMinVadTimeout) {
        message(QStringLiteral("提示"), QStringLiteral("超时时间必须大于或者等于300秒"),
                BaseMessageDialog::ConfirmOnly);
        for (const ServerParameter &p : m_mgr.parameters()) {
            if (p.kind == ServerParameter::VadPttTimeOut) {
                m_vadTimeout->setText(QString::fromUtf8(p.value));
                break;
            }
        }
        return;
    }
    // Sent through setVadTimeout, not setParameter; on success the field shows the parsed number
    // rather than the typed text.
    const int result = m_mgr.setVadTimeout(QByteArray::number(*seconds));
    if (result != Done) {
        if (result != TimedOut)
            m_vadStatus->setText(kSetFailed);
        refusal(QStringLiteral("设置失败！"), result);
        return;
    }
    m_vadTimeout->setText(QString::number(*seconds));
    m_vadStatus->setText(kSet);
    m_vadGroup->setChecked(false);
}

void OvSystemSettingForm::slot_saveTitleClicked()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        message(QStringLiteral("提示"), QStringLiteral("请输入名称！"), BaseMessageDialog::ConfirmOnly);
        return;
    }
    // A longer title can only have come from the server; it is not saved back.
    if (textutil::nameUnits(name) > kTitleUnits) {
        message(QStringLiteral("提示"), QStringLiteral("名称长度不可超过16个中文或者32个字符！"),
                BaseMessageDialog::ConfirmOnly);
        return;
    }
    // The name is checked before permission is asked, so an empty or over-long name is refused
    // first.
    if (!m_level.checkPermission())
        return;
    const int result = m_mgr.setParameter(name.toUtf8(), OvServerConfigManage::SystemNameCode);
    if (result != Done) {
        refusal(QStringLiteral("名称修改失败！"), result);
        return;
    }
    m_nameGroup->setChecked(false);
    m_title = name;
    emit sendTitleString(name);
    // Written to config.ini only after the server took the name; a failed write is only reported,
    // since the server and the window title already have the new name.
    if (!configfile::writeText(m_env.configPath, "Setting", "Title", name))
        message(QStringLiteral("提示"), QStringLiteral("名称无法写入config.ini！"),
                BaseMessageDialog::ConfirmOnly);
}
