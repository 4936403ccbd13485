#pragma once

#include "managers/common/OvBaseTerminal.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <vector>

class MediaPlayerPanel;
class OvFtpClientMgr;
class OvSelectTableCtrl;
class OvTaskMediaListViewCtrl;
class QLabel;
class QStackedWidget;
class QTableWidget;
class QTextEdit;

// The source of a task as the dialogs edit it: one page per source type
// (1 media files, 2 capture box, 3 text to speech). sourceContent is the
// play list joined by "@#$%", the capture box id, or the text as UTF-8.
class TaskSourcePages : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTextLimit = 200;

    // withButtons: add / remove / up / down buttons beside the play list (the
    // timer dialog); both dialogs add and remove by double clicks.
    TaskSourcePages(OvFtpClientMgr *media, const std::vector<OvBaseTerminal> &captures, bool withButtons,
                    QWidget *parent = nullptr);
    ~TaskSourcePages() override;

    // Shows the page of the type (1 to 3) and fills it from the content.
    void load(int sourceType, const QByteArray &sourceContent);
    void showType(int sourceType);
    // The content of the type's page; empty when nothing is chosen there.
    QByteArray content(int sourceType) const;

    QStringList playList() const { return m_playPaths; }
    // Appends a media path to the play list; false (and a message) when the
    // path holds the play-list separator.
    bool addPlayPath(const QString &path);

    QTableWidget *mediaTable() const { return m_media; }
    QTableWidget *playTable() const { return m_play; }
    QTableWidget *captureTable() const { return m_captures; }
    QTextEdit *textEdit() const { return m_text; }
    QLabel *textCounter() const { return m_counter; }
    OvTaskMediaListViewCtrl *mediaView() const { return m_mediaView; }
    OvSelectTableCtrl *captureSelect() const { return m_captureSelect; }
    // Plays a file of either list in place (null without a file channel).
    MediaPlayerPanel *player() const { return m_player; }

public slots:
    void slot_addSelectedMedia();
    void slot_removeSelectedPlay();
    void slot_moveUp();
    void slot_moveDown();
    void slot_textChanged();
    // "试听": the chosen file of the play list when it has the focus, else
    // of the media store.
    void slot_listen();

private:
    void rewritePlayTable();
    void swapPlay(int a, int b);
    QString storeFileAt(int row) const;
    QString playFileAt(int row) const;

    QStackedWidget *m_stack;
    QTableWidget *m_media;
    QTableWidget *m_play;
    QTableWidget *m_captures;
    QTextEdit *m_text;
    QLabel *m_counter;
    OvTaskMediaListViewCtrl *m_mediaView;
    OvSelectTableCtrl *m_captureSelect;
    MediaPlayerPanel *m_player = nullptr;
    QStringList m_playPaths;
    QString m_lastText;
};
