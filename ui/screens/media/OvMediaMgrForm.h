#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class MediaPlayerPanel;
class OvDownAndUploadViewCtr;
class OvFtpClientMgr;
class OvMediaViewCtrl;
class QAction;
class QLineEdit;
class QPushButton;
class QModelIndex;
class QRadioButton;
class QTableView;
class QTableWidget;

// The media library page: browse the server's media store, create, rename
// and delete directories and files, upload local audio (converted to the
// broadcast MP3 format first) and download files to this PC; the transfer
// table below shows what is under way.
class OvMediaMgrForm : public QWidget
{
    Q_OBJECT
public:
    // host and port: the file service (the login server, port 8906); an
    // empty host leaves the worker's endpoint as it is (tests set it).
    OvMediaMgrForm(OvFtpClientMgr &files, const QString &host, quint16 port, QWidget *parent = nullptr);
    ~OvMediaMgrForm() override;

    // How the operator picks a target directory and upload files; tests
    // answer them themselves.
    using DirectoryChooser = std::function<QString(QWidget *parent, const QString &start)>;
    using FilesChooser = std::function<QStringList(QWidget *parent, const QString &start)>;
    void setDirectoryChooser(DirectoryChooser chooser) { m_chooseDir = std::move(chooser); }
    void setFilesChooser(FilesChooser chooser) { m_chooseFiles = std::move(chooser); }
    static void setConfigPath(const QString &path);

    OvMediaViewCtrl *view() const { return m_view; }
    OvDownAndUploadViewCtr *transfers() const { return m_transfers; }
    QTableView *mediaTable() const { return m_mediaTable; }
    QTableWidget *transferTable() const { return m_transferTable; }
    QLineEdit *pathField() const { return m_path; }
    QAction *downloadMenuAction() const { return m_downloadAction; }
    QAction *deleteMenuAction() const { return m_deleteAction; }
    QAction *renameMenuAction() const { return m_renameAction; }
    QAction *playMenuAction() const { return m_playAction; }
    // Plays the chosen file in place ("播放", the menu, Space on its row).
    MediaPlayerPanel *player() const { return m_player; }

public slots:
    void slot_uploadClicked();
    void slot_downloadClicked();
    void playClicked();
    void upDirClicked();
    void newDirClicked();
    void delMediaClicked();
    void renameClicked();
    void mediaRadioClicked();
    void copyClicked();
    void cutClicked();
    void pasteClicked();
    void showMediaMenu(QPoint pos);
    void slot_ItemEnter(const QModelIndex &index);
    void slot_showMediaPath(QString path);

private:
    QPushButton *button(const QString &text, const char *name);
    void tips(const QString &title, const QString &text);
    void updateMenuFor(int row);
    // The server path of the file on that row; empty for a directory.
    QString playableAt(int row) const;
    // The name dialog (title: none keeps its own); false when cancelled or
    // when the name holds a character names may not hold (told).
    bool askName(const QString &title, const QString &current, QString *typed);
    // The row of the current directory's entry with this name, -1 if none.
    int rowNamed(const QString &name) const;
    // Asked before every change of the store: the advanced-settings level.
    bool mayChange();
    // A name that, in the shown directory, stays there and below the root.
    bool isBelowCurrent(const QString &name) const;
    // A new or renamed entry's name: below the root and not taken; says why not.
    bool mayTakeName(const QString &name);
    // Asks the file service for its root, where every listing starts.
    void askRoot();

    OvFtpClientMgr &m_files;
    QTableView *m_mediaTable;
    QTableWidget *m_transferTable;
    QLineEdit *m_path;
    bool m_rootFailed = false;  // the service did not tell its root: nothing can be listed
    QRadioButton *m_mediaRadio;
    OvMediaViewCtrl *m_view;
    OvDownAndUploadViewCtr *m_transfers;
    QAction *m_downloadAction;
    QAction *m_deleteAction;
    QAction *m_renameAction;
    QAction *m_playAction;
    MediaPlayerPanel *m_player;
    DirectoryChooser m_chooseDir;
    FilesChooser m_chooseFiles;
};
