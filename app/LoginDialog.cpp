/*
 * Builds and runs the login dialog. The constructor loads the shared LoginConfig, lets the
 * command-line options override it, and fills the fields that buildFields creates. A click on "连接"
 * checks for empty fields and a usable configuration, saves the typed values, then hands them to
 * the LoginAttempt member and acts on its result. setConnecting locks the inputs for the length of
 * the attempt. While connecting, "取消", reject and Return abandon the attempt or drop the click, so
 * the dialog is never closed under a running attempt.
 */
#include "LoginDialog.h"

#include "TitleSetting.h"

#include "config/LoginConfig.h"
#include "framework/BaseMessageDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The last part stops at 254: .255 is the broadcast address, never a server.
const char *const kServerPattern = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-4]|[01]?\\d\\d?)";
// Letters and digits only, at least one; the validator tests the whole text, so typing any other
// character is refused.
const char *const kPasswordPattern = "[a-zA-Z0-9]+$";

// Falls back to titlesetting::kDefaultTitle when the configured title reads as empty, so the frame
// never shows a blank title.
QString titleFrom(const QString &configPath)
{
    const QString title = titlesetting::read(configPath);
    return title.isEmpty() ? titlesetting::kDefaultTitle : title;
}
}  // namespace

LoginDialog::LoginDialog(OvManageCenter &centre, const QString &configPath, const LoginOptions &options,
                         QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/info18x18.png"), titleFrom(configPath), FrameTitleBar::Close,
                   parent),
      m_centre(centre),
      m_attempt(centre),
      m_configPath(configPath)
{
    setObjectName(QStringLiteral("loginDialog"));
    setWindowTitle(titleBar()->title());
    setWindowIcon(QIcon(QStringLiteral(":/images/info32x32.png")));

    LoginConfig &config = LoginConfig::instance();
    // The problem is judged before load and before the options apply, so the message describes the
    // file as it is on disk.
    m_configProblem = LoginConfig::unusable(configPath);
    config.load(configPath);
    if (options.serverIp)
        config.serverIp = options.serverIp->toLocal8Bit();
    if (options.user)
        config.user = options.user->toLocal8Bit();
    // A given port clears the problem: the login again after a refused reconnection keeps the lost
    // session's port, and configUsable then lets it through whatever state the file is in.
    if (options.serverPort) {
        config.serverPort = *options.serverPort;
        m_configProblem.clear();
    }

    // The fields must exist before the lines below fill them; only a non-empty password from the
    // options is filled, and focus starts on the password field.
    buildFields();
    m_port->setText(QString::number(config.serverPort));
    m_server->setText(QString::fromLocal8Bit(config.serverIp));
    m_user->setText(QString::fromLocal8Bit(config.user));
    if (options.password && !options.password->isEmpty())
        m_password->setText(*options.password);
    m_password->setFocus();
    m_status->setText(m_configProblem);
}

void LoginDialog::setAutomatic(bool automatic)
{
    m_automatic = automatic;
    m_attempt.setAnswerLimit(automatic ? 0 : LoginAttempt::kAnswerLimitSeconds);
}

bool LoginDialog::configUsable()
{
    // Once the file has been found usable it is not checked again.
    if (m_configProblem.isEmpty())
        return true;
    // The operator may have mended the file meanwhile.
    m_configProblem = LoginConfig::unusable(m_configPath);
    if (m_configProblem.isEmpty()) {
        // On a mended file the configuration is reloaded and the hidden port field refreshed from
        // it, because on_login_clicked reads the port only from that field.
        LoginConfig::instance().load(m_configPath);
        m_port->setText(QString::number(LoginConfig::instance().serverPort));
        m_status->clear();
        return true;
    }
    m_status->setText(m_configProblem);
    // The status label always shows the problem; the message box is left out for the automatic
    // login, which keeps to its exit code.
    if (!m_automatic)
        showMessageDialog(QStringLiteral("提示"), m_configProblem, BaseMessageDialog::ConfirmOnly, this);
    return false;
}

void LoginDialog::buildFields()
{
    m_portLabel = new QLabel(QStringLiteral("端口："), this);
    m_port = new QLineEdit(this);
    m_port->setPlaceholderText(QStringLiteral("8999"));
    // Range 0 to 65535, the span of a 16-bit port number.
    m_port->setValidator(new QIntValidator(0, 65535, m_port));

    m_server = new QLineEdit(this);
    m_server->setPlaceholderText(QStringLiteral("192.168.1.100"));
    m_server->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kServerPattern)), m_server));

    m_user = new QLineEdit(this);

    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    // kMaxPasswordLength (20) caps typed and pasted text alike.
    m_password->setMaxLength(kMaxPasswordLength);
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kPasswordPattern)),
                                        m_password));

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(12);
    form->addRow(m_portLabel, m_port);
    form->addRow(new QLabel(QStringLiteral("服务器："), this), m_server);
    form->addRow(new QLabel(QStringLiteral("用户名："), this), m_user);
    form->addRow(new QLabel(QStringLiteral("密码："), this), m_password);
    // The port comes from "config.ini"; operators never type it.
    m_portLabel->hide();
    m_port->hide();
    body()->setContentsMargins(40, 24, 40, 18);
    body()->addLayout(form);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("loginStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    body()->addWidget(m_status);

    m_connect = new QPushButton(QStringLiteral("连接"), this);
    m_connect->setObjectName(QStringLiteral("loginConnectButton"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    // Default button, though keyPressEvent also handles Return itself.
    m_connect->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_connect);
    row->addWidget(m_cancel);
    row->addStretch(1);
    body()->addLayout(row);
    connect(m_connect, &QPushButton::clicked, this, &LoginDialog::on_login_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::cancelClicked);
    resize(420, 300);
}

QLineEdit *LoginDialog::firstEmptyField() const
{
    // Checked in form order, port first: with both the port and the user empty, the port field
    // comes back.
    for (QLineEdit *field : {m_port, m_server, m_user, m_password}) {
        if (field->text().isEmpty())
            return field;
    }
    return nullptr;
}

void LoginDialog::on_login_clicked()
{
    // Events keep being handled while the attempt runs, so a second click or Return can arrive
    // here; it is dropped.
    if (m_connecting)
        return;
    if (QLineEdit *empty = firstEmptyField()) {
        showMessageDialog(QStringLiteral("提示"), QStringLiteral("用户名或者密码不能为空，请重新输入!"),
                          BaseMessageDialog::ConfirmOnly, this);
        // The port field is hidden: focus the empty field the operator can fill.
        (empty->isHidden() ? m_server : empty)->setFocus();
        return;
    }
    if (!configUsable())
        return;
    const QByteArray user = m_user->text().toLocal8Bit();
    const QByteArray password = m_password->text().toLocal8Bit();
    const QByteArray serverIp = m_server->text().toLocal8Bit();
    const int port = m_port->text().toInt();
    // Saved before connecting, so what was typed is kept even when the attempt fails or is
    // abandoned.
    LoginConfig::instance().storeAndSave(user, password, serverIp, port);

    setConnecting(true);
    // setConnecting is undone as soon as run returns, whatever the result, before the result is
    // shown.
    const LoginAttempt::Result result = m_attempt.run(QString::fromLocal8Bit(serverIp), port, user, password);
    setConnecting(false);

    switch (result) {
    case LoginAttempt::Result::Accepted:
        // Set before accept, so succeeded() already reads true once the dialog has finished.
        m_success = true;
        accept();
        break;
    case LoginAttempt::Result::Refused:
        showMessageDialog(QStringLiteral("提示"), QStringLiteral("用户名或者密码错误，请重新输入!"),
                          BaseMessageDialog::ConfirmOnly, this);
        m_password->setFocus();
        break;
    case LoginAttempt::Result::Failed:
    case LoginAttempt::Result::Unanswered: {
        if (m_automatic)
            break;  // the exit code tells it
        const QString text =
            LoginAttempt::failureText(result, m_attempt.end(), QString::fromLocal8Bit(serverIp), port);
        m_status->setText(text);
        showMessageDialog(QStringLiteral("提示"), text, BaseMessageDialog::ConfirmOnly, this);
        m_server->setFocus();
        break;
    }
    // Both leave the dialog as it is, with its fields already unlocked by setConnecting(false).
    case LoginAttempt::Result::Pending:
    case LoginAttempt::Result::Abandoned:
        break;
    }
}

void LoginDialog::cancelClicked()
{
    // While connecting, "取消" gives the attempt up and the dialog stays.
    if (m_connecting) {
        m_attempt.abandon();
        return;
    }
    reject();
}

void LoginDialog::setConnecting(bool connecting)
{
    m_connecting = connecting;
    // The cancel button stays enabled so it can abandon the attempt; the hidden port field is left
    // out of the loop below.
    m_connect->setEnabled(!connecting);
    m_connect->setText(connecting ? QStringLiteral("连接中…") : QStringLiteral("连接"));
    for (QLineEdit *field : {m_server, m_user, m_password})
        field->setEnabled(!connecting);
    m_status->setText(
        connecting ? QStringLiteral("正在连接服务器 %1:%2，请稍候…").arg(m_server->text(), m_port->text())
                   : QString());
}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter press "连接", as in every dialog (not while it is
    // connecting); every other key, Escape included, is ignored.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_connect->isEnabled())
            m_connect->click();
        return;
    }
    // Ignoring the event hands the key to the parent instead of QDialog's handler, which keeps
    // Escape from closing the dialog.
    event->ignore();
}

void LoginDialog::reject()
{
    // Every route into reject abandons a running attempt before the dialog closes.
    if (m_connecting)
        m_attempt.abandon();
    FramedDialog::reject();
}
