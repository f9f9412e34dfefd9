#pragma once

#include <cstdint>
#include <string_view>

#include "platform/export.h"

namespace gk::inline protocol {

/// The outcome of an operation, 0 for success. It travels unchanged from the layer that made it, which its high word
/// names, to the operator.
using ResultCode = std::uint32_t;

/// The name that clients show. Many of the later codes have none and read "GKPVAPI_ERROR_UNKNOWN".
GK_EXPORT std::string_view ResultCodeName(ResultCode code);

/// Success, in every layer.
inline constexpr ResultCode kOk = 0;
inline constexpr ResultCode GKPVAPI_ERROR_NONE = kOk;

// Terminals
inline constexpr ResultCode GKTERMINAL_ERR_SAVE_USER = 1;
inline constexpr ResultCode GKTERMINAL_ERR_LOAD_USER = 2;
inline constexpr ResultCode GKTERMINAL_ERR_NO_USER = 3;
inline constexpr ResultCode GKTERMINAL_ERR_USER_EXIST = 4;
inline constexpr ResultCode GKTERMINAL_ERR_DELETE_FP = 5;
inline constexpr ResultCode GKTERMINAL_ERR_USER_FULL = 6;
inline constexpr ResultCode GKTERMINAL_ERR_SAVE_OPT = 10;
inline constexpr ResultCode GKTERMINAL_ERR_SAVE_LOGO = 11;
inline constexpr ResultCode GKTERMINAL_ERR_LOAD_LOGO = 12;
inline constexpr ResultCode GKTERMINAL_ERR_SAVE_FIX = 13;
inline constexpr ResultCode GKTERMINAL_ERR_GET_COUNT = 20;
inline constexpr ResultCode GKTERMINAL_ERR_GET_LIST = 21;
inline constexpr ResultCode GKTERMINAL_ERR_FW_INDEX = 30;
inline constexpr ResultCode GKTERMINAL_ERR_FW_SIZE = 31;
inline constexpr ResultCode GKTERMINAL_ERR_FLASH_ERASE = 40;
inline constexpr ResultCode GKTERMINAL_ERR_FLASH_WRITE = 41;
inline constexpr ResultCode GKTERMINAL_ERR_FORMAT = 50;
inline constexpr ResultCode GKTERMINAL_ERR_MALLOC = 60;
inline constexpr ResultCode GKTERMINAL_ERR_MEM_FREE = 61;
inline constexpr ResultCode GKTERMINAL_ERR_GET_IMG = 62;

// Database module
inline constexpr ResultCode GKDBSVR_ERR_INVALID_PARAM = 0x10010001;
inline constexpr ResultCode GKDBSVR_ERR_UNKNOWN = 0x10010002;
inline constexpr ResultCode GKDBSVR_ERR_GETMDBPATH = 0x10010003;
inline constexpr ResultCode GKDBSVR_ERR_INVALID_DBHANDLE = 0x10010004;
inline constexpr ResultCode GKDBSVR_ERR_SQLALLOCENV = 0x10010010;
inline constexpr ResultCode GKDBSVR_ERR_SQLALLOCCONNECT = 0x10010011;
inline constexpr ResultCode GKDBSVR_ERR_SQLSETCONNECTATTR = 0x10010012;
inline constexpr ResultCode GKDBSVR_ERR_SQLSETSTMTATTR = 0x10010013;
inline constexpr ResultCode GKDBSVR_ERR_SQLCONNECT = 0x10010014;
inline constexpr ResultCode GKDBSVR_ERR_SQLDISCONNECT = 0x10010015;
inline constexpr ResultCode GKDBSVR_ERR_SQLFREECONNECT = 0x10010016;
inline constexpr ResultCode GKDBSVR_ERR_SQLFREEENV = 0x10010017;
inline constexpr ResultCode GKDBSVR_ERR_SQLALLOCSTMT = 0x10010018;
inline constexpr ResultCode GKDBSVR_ERR_SQLBINDPARAMETER = 0x10010019;
inline constexpr ResultCode GKDBSVR_ERR_SQLEXECDIRECT = 0x1001001A;
inline constexpr ResultCode GKDBSVR_ERR_SQLBINDCOL = 0x1001001B;
inline constexpr ResultCode GKDBSVR_ERR_SQLFETCH = 0x1001001C;
inline constexpr ResultCode GKDBSVR_ERR_SQLFETCHSCROLL = 0x1001001D;
inline constexpr ResultCode GKDBSVR_ERR_SQLROWCOUNT = 0x1001001E;
inline constexpr ResultCode GKDBSVR_ERR_SQLENDTRAN = 0x1001001F;
inline constexpr ResultCode GKDBSVR_ERR_NODATA_QUERIED = 0x10010031;
inline constexpr ResultCode GKDBSVR_ERR_NODATA_UPDATED = 0x10010032;
inline constexpr ResultCode GKDBSVR_ERR_NODATA_DELETED = 0x10010033;
inline constexpr ResultCode GKDBSVR_ERR_USER_EXIST = 0x10010034;
inline constexpr ResultCode GKDBSVR_ERR_USER_NOTEXIST = 0x10010035;
inline constexpr ResultCode GKDBSVR_ERR_USER_EXPIRED = 0x10010036;
inline constexpr ResultCode GKDBSVR_ERR_TERMINALUSER_EXIST = 0x10010037;
inline constexpr ResultCode GKDBSVR_ERR_TERMIMAL_NOTREGISTERED = 0x10010038;
inline constexpr ResultCode GKDBSVR_ERR_DATA_DUPLICATED = 0x10010039;
inline constexpr ResultCode GKDBSVR_ERR_GROUP_NOTEXIST = 0x10010040;
inline constexpr ResultCode GKDBSVR_ERR_RFID_EXIST = 0x10010041;
inline constexpr ResultCode GKDBSVR_ERR_SQL_INVALID_DATEFORMAT = 0x10010051;
inline constexpr ResultCode GKDBSVR_ERR_SQL_DATEFIELD_OVERFLOW = 0x10010052;
inline constexpr ResultCode GKDBSVR_ERR_SQL_INTEGRIRY_VIOLATION = 0x10010053;
inline constexpr ResultCode GKDBSVR_ERR_SQL_INVALID_CURSORSTATE = 0x10010054;
inline constexpr ResultCode GKDBSVR_ERR_SQL_SERIALIZE_FAILURE = 0x10010055;
inline constexpr ResultCode GKDBSVR_ERR_SQL_SYNTAX_ERROR = 0x10010056;
inline constexpr ResultCode GKDBSVR_ERR_SQL_MEMALLOC_ERROR = 0x10010057;
inline constexpr ResultCode GKDBSVR_ERR_CONNECTION_LOST = 0x10010060;
inline constexpr ResultCode GKDBSVR_ERR_PRIVSCOPE_EXIST = 0x10010061;
inline constexpr ResultCode GKDBSVR_ERR_ZONE_RESERVED = 0x10010062;
inline constexpr ResultCode GKDBSVR_ERR_ZONE_READONLY = 0x10010063;
inline constexpr ResultCode GKDBSVR_ERR_ZONE_INUSE = 0x10010064;
inline constexpr ResultCode GKDBSVR_ERR_TERMINAL_APBZONE = 0x10010065;

// Terminal link library
inline constexpr ResultCode GKCOMSVR_ERR_INVALID_PARAM = 0x10020001;
inline constexpr ResultCode GKCOMSVR_ERR_PARAM_OVERFLOW = 0x10020002;
inline constexpr ResultCode GKCOMSVR_ERR_CONNECTION_FAIL = 0x10020011;
inline constexpr ResultCode GKCOMSVR_ERR_TIMEOUT = 0x10020012;
inline constexpr ResultCode GKCOMSVR_ERR_CALLBACK_FAIL = 0x10020013;
inline constexpr ResultCode GKCOMSVR_ERR_CALLBACK_ERROR = 0x10020014;
inline constexpr ResultCode GKCOMSVR_ERR_USER_NOT_EXIST = 0x10020021;
inline constexpr ResultCode GKCOMSVR_ERR_AUTH_NOT_EXIST = 0x10020022;
inline constexpr ResultCode GKCOMSVR_ERR_USER_EXIST = 0x10020023;
inline constexpr ResultCode GKCOMSVR_ERR_AUTH_EXIST = 0x10020024;
inline constexpr ResultCode GKCOMSVR_ERR_AUTHENTICATE_FAIL = 0x10020031;
inline constexpr ResultCode GKCOMSVR_ERR_AUTHENTICATE_ERROR = 0x10020032;
inline constexpr ResultCode GKCOMSVR_ERR_SERVER_FAIL = 0x10020041;
inline constexpr ResultCode GKCOMSVR_ERR_GETIPADDR = 0x10020042;
inline constexpr ResultCode GKCOMSVR_ERR_CONVERTLOGO_LCDTOBMP = 0x10020051;
inline constexpr ResultCode GKCOMSVR_ERR_CONVERTLOGO_BMPTOLCD = 0x10020052;
inline constexpr ResultCode GKCOMSVR_ERR_SERVER_BUSY = 0x10020061;
inline constexpr ResultCode GKCOMSVR_ERR_FINGERPRINT_EXIST = 0x10020071;

// Client SDK
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDHANDLE = 0x20010001;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDPOINTER = 0x20010002;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDPARAMETER = 0x20010003;
inline constexpr ResultCode GKPVAPI_ERROR_CREATEOBJECTFAIL = 0x20010004;
inline constexpr ResultCode GKPVAPI_ERROR_CHECKLOGINFAIL = 0x20010005;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDIMGTYPE = 0x20010006;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDIMGPATH = 0x20010007;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDPOLL = 0x20010008;
inline constexpr ResultCode GKPVAPI_ERROR_DBCONNECTFAIL = 0x20010009;
inline constexpr ResultCode GKPVAPI_ERROR_DBOPTIONFAIL = 0x2001000A;
inline constexpr ResultCode GKPVAPI_ERROR_SETOPTIONFAIL = 0x2001000B;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDUSERIDLEN = 0x2001000C;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDFINGERCNT = 0x2001000D;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDIDENTIFYTIMEOUT = 0x2001000E;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDFPCHECKINTERVAL = 0x2001000F;
inline constexpr ResultCode GKPVAPI_ERROR_SERVERSNOTREADY = 0x20010010;
inline constexpr ResultCode GKPVAPI_ERROR_NOPRIVILEGE = 0x20010011;
inline constexpr ResultCode GKPVAPI_ERROR_CONNECTIONFAIL = 0x20010101;
inline constexpr ResultCode GKPVAPI_ERROR_DISCONNECTIONFAIL = 0x20010102;
inline constexpr ResultCode GKPVAPI_ERROR_TIMEOUT = 0x20010103;
inline constexpr ResultCode GKPVAPI_ERROR_SENDMSGFAIL = 0x20010104;
inline constexpr ResultCode GKPVAPI_ERROR_SETENCTYPEFAIL = 0x20010105;
inline constexpr ResultCode GKPVAPI_ERROR_SERVERNOTFOUND = 0x20010106;
inline constexpr ResultCode GKPVAPI_ERROR_SERVERNOTREADY = 0x20010107;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDREPLY = 0x20010108;
inline constexpr ResultCode GKPVAPI_ERROR_USERNOTFOUND = 0x20010201;
inline constexpr ResultCode GKPVAPI_ERROR_USERLISTNOTOPEN = 0x20010202;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDUSERID = 0x20010203;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDPASSWORD = 0x20010204;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDEXPIREDATE = 0x20010205;
inline constexpr ResultCode GKPVAPI_ERROR_ADMINNOTFOUND = 0x20010206;
inline constexpr ResultCode GKPVAPI_ERROR_GROUPLISTNOTOPEN = 0x20010301;
inline constexpr ResultCode GKPVAPI_ERROR_NODELISTNOTOPEN = 0x20010401;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDIMGAEFORMAT = 0x20010402;
inline constexpr ResultCode GKPVAPI_ERROR_SYSLOGLISTNOTOPEN = 0x20010501;
inline constexpr ResultCode GKPVAPI_ERROR_LOGINLISTNOTOPEN = 0x20010601;
inline constexpr ResultCode GKPVAPI_ERROR_AGENTCONNECTFAIL = 0x20010A03;
inline constexpr ResultCode GKPVAPI_ERROR_AGENTVERSION = 0x20010A04;
inline constexpr ResultCode GKPVAPI_ERROR_NOREGISTERPRIVILEGE = 0x20010B02;
inline constexpr ResultCode GKPVAPI_ERROR_INVALIDMESSAGETEXT = 0x20011001;
inline constexpr ResultCode GKPVAPI_ERROR_MESSAGEDATEEXIST = 0x20011003;

// Server
inline constexpr ResultCode GKSERVER_ERROR_ADMINNOTFOUND = 0x30010001;
inline constexpr ResultCode GKSERVER_ERROR_HXBIOAPI = 0x30010002;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDBACKUPPATH = 0x30010003;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDLOGTEXT = 0x30010004;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDUSERIDLEN = 0x30010005;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDUSERIDLEN_2 = 0x30010006;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDFINGERCNT = 0x30010007;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDFINGERCNT_2 = 0x30010008;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDLOGAGE = 0x30010009;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDBACKUPCYCLE = 0x3001000A;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDBACKUPTIME = 0x3001000B;
inline constexpr ResultCode GKSERVER_ERROR_NODEUSERNOTEMPTY = 0x3001000C;
inline constexpr ResultCode GKSERVER_ERROR_USERNOTFOUND = 0x3001000D;
inline constexpr ResultCode GKSERVER_ERROR_DBBACKUPFAIL = 0x3001000E;
inline constexpr ResultCode GKSERVER_ERROR_USERSTOP = 0x3001000F;
inline constexpr ResultCode GKSERVER_ERROR_LOCKED_MEM = 0x30010010;
inline constexpr ResultCode GKSERVER_ERROR_TIMEZONEFILE = 0x30010011;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDPVVERSION = 0x30010012;
inline constexpr ResultCode GKSERVER_ERROR_BACKUPNOTSUPPORTED = 0x30010013;
inline constexpr ResultCode GKSERVER_ERROR_INVALIDIDENTIFYTIMEOUT = 0x30010014;
inline constexpr ResultCode GKSERVER_ERROR_INVALID_NODE_TYPE = 0x30010016;
inline constexpr ResultCode GKSERVER_ERROR_USERNOTADMIN = 0x30010201;
inline constexpr ResultCode GKSERVER_ERROR_USEREXPIRED = 0x30010202;
inline constexpr ResultCode GKSERVER_ERROR_AUTHFAIL = 0x30010203;
inline constexpr ResultCode GKSERVER_ERROR_NOUSER = 0x30010204;
inline constexpr ResultCode GKSERVER_ERROR_NOFPDATA = 0x30010205;
inline constexpr ResultCode GKSERVER_ERROR_BSPERROR = 0x30010206;
inline constexpr ResultCode GKSERVER_ERROR_MAXSERVERUSER = 0x30010207;
inline constexpr ResultCode GKSERVER_ERROR_REGISTDATE = 0x30010208;
inline constexpr ResultCode GKSERVER_ERROR_NOGROUP = 0x30010301;
inline constexpr ResultCode GKSERVER_ERROR_NODEERROR = 0x30010401;
inline constexpr ResultCode GKSERVER_ERROR_INVALID_NODE_STATUS = 0x30010402;
inline constexpr ResultCode GKSERVER_ERROR_MAX_NODEUSER = 0x30010403;
inline constexpr ResultCode GKSERVER_ERROR_LOCKED_NODE = 0x30010404;
inline constexpr ResultCode GKSERVER_ERROR_INVALID_NODEID = 0x30010405;
inline constexpr ResultCode GKSERVER_ERROR_NODETIMEZONE = 0x30010406;
inline constexpr ResultCode GKSERVER_ERROR_ALREADYSTART = 0x30010701;
inline constexpr ResultCode GKSERVER_ERROR_ALREADYSTOP = 0x30010702;
inline constexpr ResultCode GKSERVER_ERROR_DOWNLOADFIRMWARE = 0x30010801;
inline constexpr ResultCode GKSERVER_ERROR_NOFIRMWARE = 0x30010802;
inline constexpr ResultCode GKSERVER_ERROR_FIRMWAREFINGERCNT = 0x30010803;
inline constexpr ResultCode GKSERVER_ERROR_FIRMWARENOTSUPPORTED = 0x30010804;
inline constexpr ResultCode GKSERVER_ERROR_RESERVEDPRIVILEGE = 0x30010901;
inline constexpr ResultCode GKSERVER_ERROR_MESSAGEDATEEXIST = 0x30011002;

}  // namespace gk::inline protocol
