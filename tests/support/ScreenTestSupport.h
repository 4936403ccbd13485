#pragma once

// What the device-page tests share: a console centre logged in to the
// simulator's sample installation with the view layer bound to it, and a
// script that answers the modal dialogs a page opens.

#include "SimCentre.h"
#include "TestWaits.h"
#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvMessageBox.h"
#include "framework/OvTermTbCtrl.h"
#include "protocol/OvManageCenter.h"
#include "view/ViewRegistry.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The sample installation with the view registry bound to the centre before
// it logs in, so the level list that follows the login decides the
// permission.
struct ScreenSession : SimCentre
{
    // Logged in, with the server's levels received (the pages ask them).
    bool start(const QStringList &simArguments = {})
    {
        beforeConnect = [](OvManageCenter &c) { ViewRegistry::create(&c); };
        return SimCentre::start(simArguments) && waitFor([] { return OvTermTbCtrl().permitted(); });
    }

    // After stopThread() and once the list managers are gone: the centre last.
    void finish()
    {
        ViewRegistry::create(nullptr);
        centre.reset();
        sim.reset();
    }

    static bool waitFor(const std::function<bool()> &done, int ms = 15000)
    {
        return testwaits::waitFor(done, ms);
    }
};

// Selects the rows showing these ids (whole rows, the last one current,
// through the cell of `column`); false when an id has no row.
template <typename RowOf>
bool selectRows(QAbstractItemView *table, const RowOf &rowOf, const QList<int> &ids, int column = 0)
{
    table->clearSelection();
    for (const int id : ids) {
        const int row = rowOf(id);
        if (row < 0)
            return false;
        table->selectionModel()->setCurrentIndex(table->model()->index(row, column),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

// The same for a page that has table() and rowOf(id).
template <typename Page> bool selectIds(Page &page, const QList<int> &ids)
{
    return selectRows(
        page.table(), [&page](int id) { return page.rowOf(id); }, ids);
}

// Answers every modal dialog while it lives: message dialogs are confirmed
// and their texts recorded; a dialog with a handler goes to it (its result is
// what the dialog returns); any other dialog goes to `answer` when it is set,
// and is rejected when it is not.
class DialogScript
{
public:
    QStringList messages;
    // Gets the dialogs of the types without a handler, built and not shown.
    std::function<int(QDialog &)> answer;
    // The answer to a question ("确认" and "取消"); other messages are confirmed.
    int questionAnswer = QDialog::Accepted;
    // The questions that offered "取消" as the button Enter presses.
    QStringList cancelDefaultQuestions;

    DialogScript()
    {
        m_previous = modal::setHook([this](QDialog &d) {
            ++m_counts[std::type_index(typeid(d))];
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d)) {
                messages << box->text();
                if (box->type() != BaseMessageDialog::ConfirmCancel)
                    return int(QDialog::Accepted);
                if (!box->cancelButton()->isHidden() && box->cancelButton()->isDefault())
                    cancelDefaultQuestions << box->text();
                return questionAnswer;
            }
            if (auto *box = qobject_cast<OvMessageBox *>(&d)) {
                messages << box->text();
                return int(QDialog::Accepted);
            }
            const auto handler = m_handlers.find(std::type_index(typeid(d)));
            if (handler != m_handlers.end())
                return handler->second(d);
            return answer ? answer(d) : int(QDialog::Rejected);
        });
    }
    ~DialogScript() { modal::setHook(m_previous); }
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    // `handle` gets the dialog, built and not shown; it presses its buttons
    // and returns the dialog's result().
    template <typename Dialog> void on(std::function<int(Dialog &)> handle)
    {
        m_handlers[std::type_index(typeid(Dialog))] = [handle](QDialog &d) {
            return handle(static_cast<Dialog &>(d));
        };
    }

    // How many dialogs of exactly this type were opened, answered or not.
    template <typename Dialog> int opened() const
    {
        const auto count = m_counts.find(std::type_index(typeid(Dialog)));
        return count == m_counts.end() ? 0 : count->second;
    }

private:
    modal::Hook m_previous;
    std::unordered_map<std::type_index, std::function<int(QDialog &)>> m_handlers;
    std::unordered_map<std::type_index, int> m_counts;
};
