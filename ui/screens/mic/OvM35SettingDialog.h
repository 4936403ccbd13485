#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/mic/OvMic.h"
#include "screens/mic/MicBookChoices.h"
#include "screens/mic/MicFetchedBook.h"

#include <QByteArray>

#include <functional>
#include <unordered_set>

class MicPickList;
class MicPlanTab;
class OvMicListMgr;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// The settings of one M35 microphone: name, volumes and push-to-talk, and its
// five books. A book that could not be read for this microphone is shown
// disabled with a note and never committed; a book is committed only when it
// differs from what was read; entries the dialog has no row for are carried
// over after the table's tokens.
class OvM35SettingDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    enum Volume : int { CapVol, CallVol, BellVol, BroVol, VolumeCount };

    OvM35SettingDialog(const OvMic &mic, const MicFetchedBooks &books, const MicBookChoices &choices,
                       OvMicListMgr &list, QWidget *parent = nullptr);
    ~OvM35SettingDialog() override;

    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *nameEdit() const { return m_name; }
    QSpinBox *volumeBox(Volume v) const { return m_volumes[v]; }
    QComboBox *pttBox() const { return m_ptt; }
    MicPickList *callList() const { return m_call; }
    MicPickList *transferMics() const { return m_transferMics; }
    MicPickList *transferGroups() const { return m_transferGroups; }
    MicPickList *monitorList() const { return m_monitor; }
    MicPlanTab *planTab() const { return m_plans; }
    MicPickList *regionList() const { return m_regions; }
    // The page of a book (MicBookEntry::Book) and its note, shown when the book could not be read.
    QWidget *bookPage(int code) const;
    QLabel *bookNote(int code) const;
    // Above the tabs: the lists that could not be read, hidden when every one was.
    QLabel *unreadNote() const { return m_unreadNote; }

    // The list text the table would commit for a book, with the carried entries.
    QByteArray listText(int code) const;

public slots:
    void slot_ok_clicked();

private:
    QWidget *buildAttributes(const OvMic &mic);
    QWidget *bookPageFor(int code, QWidget *content);
    void fillCallBook(const MicBookChoices &choices);
    void fillTransferBook(const MicBookChoices &choices);
    void fillMonitorList(const MicBookChoices &choices);
    void fillPlans(const MicBookChoices &choices);
    void fillRegions(const MicBookChoices &choices);
    OvMic editedRecord() const;
    bool attributesDiffer(const OvMic &edited) const;
    bool touched(int code) const;
    std::function<bool(const MicBookEntry &)> handledByTable(int code) const;
    void tip(const QString &text);

    OvMicListMgr &m_list;
    // The record as opened; replaced only when the server accepted a save.
    OvMic m_opened;
    MicFetchedBooks m_books;
    std::unordered_set<int> m_knownPlans;

    QTabWidget *m_tabs;
    QLineEdit *m_name = nullptr;
    QSpinBox *m_volumes[VolumeCount] = {};
    QComboBox *m_ptt = nullptr;
    MicPickList *m_call = nullptr;
    MicPickList *m_transferMics = nullptr;
    MicPickList *m_transferGroups = nullptr;
    MicPickList *m_monitor = nullptr;
    MicPlanTab *m_plans = nullptr;
    MicPickList *m_regions = nullptr;
    QWidget *m_pages[5] = {};
    QLabel *m_notes[5] = {};
    QLabel *m_unreadNote = nullptr;
};
