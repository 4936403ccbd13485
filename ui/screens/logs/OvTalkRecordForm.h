#pragma once

#include "screens/logs/LogPageBase.h"

#include <functional>

class MediaPlayerPanel;
class MsgTipsGroup;
class OvDownAndUploadViewCtr;
class OvFtpClientMgr;

// The talk log with its recordings: a ninth column offers each call's
// recording, a double-click on it downloads the file through the media
// file channel into a directory of the operator's choice, and a tip at the
// bottom right of the window shows the progress. Where the media page's
// transfer table exists, the download is also one of its rows. "播放"
// (the button, the context menu, Enter or Space on a row) plays the
// recording in the player panel below the table instead.
class OvTalkRecordForm : public LogPageBase
{
    Q_OBJECT
public:
    static constexpr int kDownloadColumn = 8;
    static constexpr int kTipDoneMs = 4000;

    // tipHost: the widget whose corner shows the tips (the main window);
    // null: the page itself.
    OvTalkRecordForm(OvServiceLogMgr &logs, OvFtpClientMgr &files, QWidget *tipHost = nullptr,
                     QWidget *parent = nullptr);

    // How the target directory is asked for; tests answer it themselves.
    using DirectoryChooser = std::function<QString(QWidget *parent, const QString &start)>;
    void setDirectoryChooser(DirectoryChooser chooser) { m_chooser = std::move(chooser); }
    static void setConfigPath(const QString &path);

    MsgTipsGroup *tips() const { return m_tips; }
    MediaPlayerPanel *player() const { return m_player; }
    QPushButton *playButton() const { return m_playButton; }
    // The server path of the row's recording; empty: the row has none.
    QString recordingAt(int row) const;
    // The media page's transfer table, when it exists: recordings are
    // downloaded as its rows.
    OvDownAndUploadViewCtr *transferTable() const;

    // The tip text with its two line breaks (three lines in the tip).
    static QString breakTipText(QString text);

public slots:
    void slot_showRecordList();
    void slot_getRecordSize(int size);
    void slot_cellDoubleClicked(int row, int col);
    void set_refresh_btn_enable();
    void slot_updateRecordDownloadMsgTip(QString filename, int percent, int status);
    void slot_playClicked();

protected:
    void fillRow(int row, const OvLogRow &r) override;
    std::vector<OvLogRow> managerRows() const override;

private:
    bool findRow(int id, OvLogRow &out) const;
    void addPlayer();
    int startDownload(const QString &serverPath, const QString &localPath, const QString &name);

    OvFtpClientMgr &m_files;
    MsgTipsGroup *m_tips;
    DirectoryChooser m_chooser;
    MediaPlayerPanel *m_player = nullptr;
    QPushButton *m_playButton = nullptr;
};
