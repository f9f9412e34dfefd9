#pragma once

#include <functional>
#include <string_view>

#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "sdk/engine/request_target.h"
#include "sdk/rows/row_layout.h"

// The operations that take more than one request, or a file.

namespace gk::sdk {

/// Where an image is to be written, and how.
struct ImageFile {
    std::string_view path;
    ImageFormat format = ImageFormat::Raw;
};

/// A chunk size with which a list is always asked for in one request.
inline constexpr std::size_t kUnchunked = SIZE_MAX;

/// Fetches a window of a list, `chunkBytes` at a time, until it is complete or the list ends. `request` asks for one
/// part. Without a layout, which is to say for a list type that is not served, nothing is sent.
ResultCode FetchRows(const RowLayout* layout, ListWindow window, std::size_t chunkBytes, RowBlock& rows,
                     const std::function<CReply(ListWindow part)>& request);

/// Appends the users that a terminal stores to `rows`, which has its layout already.
ResultCode FetchNodeUsers(CRequestTarget& server, NodeId node, const GKTerminalListQuery& query, RowBlock& rows);

/// An empty file sends nothing, and neither does one larger than the server takes, which gives
/// `GKPVAPI_ERROR_INVALIDIMGAEFORMAT`.
ResultCode UploadFirmware(CRequestTarget& server, std::string_view path, std::size_t chunkBytes);

ResultCode SendLogo(CRequestTarget& server, NodeId node, std::string_view path);

/// An empty logo writes nothing.
ResultCode ReceiveLogo(CRequestTarget& server, NodeId node, std::string_view path);

/// Writes the image that a reply holds to a file. `size` is set even when the file cannot be written.
ResultCode SaveImage(const CReply& reply, const ImageFile& file, ImageSize& size);

}  // namespace gk::sdk
