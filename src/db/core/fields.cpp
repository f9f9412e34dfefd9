#include "db/core/fields.h"

namespace gk::db {

std::string ColumnList(const Fields& fields) {
    std::string list;
    for (const Field& field : fields)
        list.append(list.empty() ? "" : ", ").append(field.column);
    return list;
}

}  // namespace gk::db
