#include "console/shell/session/error_reporter.h"

#include <algorithm>
#include <iterator>

#include <QObject>

#include "console/shell/session/reconnect_queue.h"
#include "ui/client/error_text.h"

namespace gk::console {
namespace {

// What a call was about.
constexpr unsigned kGeneral = 0x1;
constexpr unsigned kUser = 0x2;
constexpr unsigned kNode = 0x4;
constexpr unsigned kBatch = 0x8;
constexpr unsigned kAny = kGeneral | kUser | kNode | kBatch;

struct Wording {
    ResultCode code;
    unsigned operations;
    const char* text = nullptr;  ///< %1 is the terminal. Without one, the caller's text says it all.
    bool onlyOk = false;         ///< There is nothing to decide, whatever buttons the caller wants.
};

constexpr bool kOnlyOk = true;

constexpr Wording kWordings[] = {
    {kOk, kAny},
    {GKDBSVR_ERR_USER_EXIST, kUser | kNode},
    {GKDBSVR_ERR_TERMINALUSER_EXIST, kUser | kNode},
    {GKDBSVR_ERR_PRIVSCOPE_EXIST, kNode},

    {GKPVAPI_ERROR_NOPRIVILEGE, kAny,
     QT_TRANSLATE_NOOP("QObject",
                       "you don't have the privilege about this function. \n\nPlease ask the system administrator."),
     kOnlyOk},
    {GKPVAPI_ERROR_TIMEOUT, kAny,
     QT_TRANSLATE_NOOP("QObject", "The Portiva has not recieved the response from server.")},
    {GKDBSVR_ERR_SQLEXECDIRECT, kAny, QT_TRANSLATE_NOOP("QObject", "The server is too busy on database operations.")},
    {GKDBSVR_ERR_SQLFETCH, kAny, QT_TRANSLATE_NOOP("QObject", "The server is too busy on database operations.")},
    {GKSERVER_ERROR_LOCKED_MEM, kAny,
     QT_TRANSLATE_NOOP(
         "QObject",
         "The server memory is currently locked for synchronization or user modification by another Portiva.\n"
         "Please try again.")},
    {GKPVAPI_ERROR_CHECKLOGINFAIL, kAny,
     QT_TRANSLATE_NOOP("QObject", "A manager must login first to use the Portiva.")},

    {GKSERVER_ERROR_INVALIDBACKUPPATH, kGeneral,
     QT_TRANSLATE_NOOP("QObject",
                       "Invalid backup path location.\n\n"
                       "The server writes a backup only as a new or ordinary file with an absolute path outside its "
                       "own files and folders; a manual backup also only into the backups or textlogs folder of its "
                       "home, or into a folder that GK_OUTPUT_FOLDERS names in its settings.toml.")},
    {GKSERVER_ERROR_INVALIDLOGTEXT, kGeneral,
     QT_TRANSLATE_NOOP("QObject",
                       "Invalid log text location.\n\n"
                       "The server writes its text log only as a new or ordinary file with an absolute path outside "
                       "its own files and folders.")},
    {GKDBSVR_ERR_CONNECTION_LOST, kGeneral | kUser,
     QT_TRANSLATE_NOOP(
         "QObject",
         "Network status of SQL DB is abnormal. therefore, close the server and confirm your database status.")},

    {GKDBSVR_ERR_DATA_DUPLICATED, kUser,
     QT_TRANSLATE_NOOP("QObject", "The user already exists. Please enter another user id.")},
    {GKDBSVR_ERR_RFID_EXIST, kUser, QT_TRANSLATE_NOOP("QObject", "it already exists  RF ID. Modify RF ID...")},
    {GKPVAPI_ERROR_INVALIDEXPIREDATE, kUser,
     QT_TRANSLATE_NOOP("QObject", "Register date can't be set after expire date."), kOnlyOk},
    {GKSERVER_ERROR_REGISTDATE, kUser,
     QT_TRANSLATE_NOOP("QObject", "Registered user in terminals can't set register date after today."), kOnlyOk},

    {GKCOMSVR_ERR_CONNECTION_FAIL, kNode | kBatch,
     QT_TRANSLATE_NOOP("QObject", "The terminal is not connected to server properly. (Terminal ID: %1)")},
    {GKCOMSVR_ERR_TIMEOUT, kNode | kBatch,
     QT_TRANSLATE_NOOP("QObject", "The server has not recieved the response from the terminal. (Terminal ID:%1)")},
    {GKSERVER_ERROR_MAX_NODEUSER, kNode | kBatch,
     QT_TRANSLATE_NOOP("QObject",
                       "User enrollment is not completed. "
                       "The number of terminal users exceeds the maximum user count for the terminal.")},
    {GKSERVER_ERROR_LOCKED_NODE, kNode | kBatch,
     QT_TRANSLATE_NOOP("QObject",
                       "This terminal is currently locked by another Portiva. (Terminal ID:%1)\nPlease try again.")},

    {GKDBSVR_ERR_ZONE_RESERVED, kNode,
     QT_TRANSLATE_NOOP("QObject", "Because zone 1 is default zone, it can't be deleted."), kOnlyOk},
    {GKDBSVR_ERR_ZONE_READONLY, kNode,
     QT_TRANSLATE_NOOP("QObject", "Because zone 1 is default zone, it can't be modified."), kOnlyOk},
    {GKDBSVR_ERR_ZONE_INUSE, kNode, QT_TRANSLATE_NOOP("QObject", "You can't delete the zone including terminal."),
     kOnlyOk},
    {GKDBSVR_ERR_TERMINAL_APBZONE, kNode,
     QT_TRANSLATE_NOOP("QObject",
                       "APB Value is included in this termianl. (Terminal ID: %1)\n\n"
                       "In this case, you can't delete the terminal.\n\n"
                       "After you delete APB Value for this terminal, Try to delete the terminal."),
     kOnlyOk},
};

const Wording* FindWording(unsigned operation, ResultCode code) {
    const auto* wording = std::ranges::find_if(
        kWordings, [&](const Wording& each) { return each.code == code && (each.operations & operation) != 0; });
    return wording == std::end(kWordings) ? nullptr : wording;
}

QString Describe(const Wording* wording, const QString& text, NodeId node, ResultCode code) {
    if (!wording) return text + '\n' + ui::GetErrorText(code, ui::Product::Console);
    return wording->text ? QObject::tr(wording->text).replace("%1", QString::number(node)) : text;
}

}  // namespace

CErrorReporter::CErrorReporter(ui::CMessageBoxes& messages, CReconnectQueue& reconnects)
    : m_messages(messages), m_reconnects(reconnects) {}

ui::Answer CErrorReporter::ShowError(const QString& text, ResultCode code, Buttons buttons) {
    return Show(kGeneral, text, 0, code, buttons);
}

ui::Answer CErrorReporter::ShowUserError(const QString& text, ResultCode code, Buttons buttons) {
    return Show(kUser, text, 0, code, buttons);
}

ui::Answer CErrorReporter::ShowNodeError(const QString& text, NodeId node, ResultCode code, Buttons buttons) {
    return Show(kNode, text, node, code, buttons);
}

ui::Answer CErrorReporter::ShowBatchError(const QString& text, NodeId node, ResultCode code, Buttons buttons) {
    return Show(kBatch, text, node, code, buttons);
}

void CErrorReporter::ShowListError(ResultCode code) {
    ShowError(QObject::tr("Failed to retrieve list information."), code);
}

QString CErrorReporter::BatchErrorText(const QString& text, NodeId node, ResultCode code) {
    if (code == GKPVAPI_ERROR_SENDMSGFAIL) {
        return QObject::tr("Server connection has an error to send a message to server.");
    }
    return Describe(FindWording(node == 0 ? kGeneral : kBatch, code), text, node, code);
}

ui::Answer CErrorReporter::Show(unsigned operation, const QString& text, NodeId node, ResultCode code,
                                Buttons buttons) {
    // The news that the server has closed can arrive while the box is open.
    const auto hold = m_reconnects.Hold();

    if (code == GKPVAPI_ERROR_SENDMSGFAIL) {
        const QString question =
            QObject::tr("Server connection has an error to send a message to server.\n\nDo you want to reconnect?");
        if (m_messages.Ask(question)) m_reconnects.Request(CReconnectQueue::Cause::SendFailed);
        return ui::Answer::Cancel;
    }

    const Wording* const wording = FindWording(operation, code);
    return m_messages.Show(
        {.text = Describe(wording, text, node, code), .buttons = wording && wording->onlyOk ? Buttons::Ok : buttons});
}

}  // namespace gk::console
