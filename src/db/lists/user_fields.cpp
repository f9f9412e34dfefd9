#include "db/lists/user_fields.h"

#include "protocol/user_records.h"

namespace gk::db {

const Fields& UserDataFields() {
    using User = GKDB_USERINFO;
    static const Fields fields = {
        Column("username", &User::username),
        Column("employeeno", &User::employeeno),
        Column("department", &User::department),
        Column("description", &User::description),
        Column("privilege", &User::privilege),
        Column("authtype", &User::authtype),
        Column("groupid", &User::groupid),
        Column("regdate", &User::regdate),
        Column("expdate", &User::expdate),
        Column("password", &User::password, FieldType::Password),
        Column("rfid", &User::rfid),
        Column("tzcode", &User::tzcode),
    };
    return fields;
}

}  // namespace gk::db
