#include "console/shared/logo_preview.h"

#include <optional>
#include <system_error>

#include "console/shell/session/server_session.h"
#include "platform/temp_file.h"

namespace gk::console {
namespace {

constexpr std::string_view kPreviewFolder = "temp";

}  // namespace

NodeLogo ReadNodeLogo(const Context& context, NodeId node) {
    std::optional<CTempFile> file;
    try {
        file.emplace(context.home.Folder(kPreviewFolder), ".bmp");
    } catch (const std::system_error&) {
        return {.code = GKPVAPI_ERROR_INVALIDIMGPATH};
    }
    const std::string path = file->GetPath().string();
    const ResultCode code = context.session.Portiva().get_NodeInfo()->GetNodeLogo(node, path);
    if (code != kOk) return {.code = code};
    return {.image = QImage(QString::fromStdString(path), "BMP")};
}

}  // namespace gk::console
