#include <cstdio>

#include <jpeglib.h>

#include "protocol/bitmap_headers.h"
#include "scripted_server.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ImageFiles : public ScriptedServer {
protected:
    void SetUp() override {
        ScriptedServer::SetUp();
        LogIn();
        users = client->get_UserInfo();
    }

    ResultCode Save(ImageSize size, const Bytes& pixels, ImageFormat format) {
        Answer(PVREQ_GET_USER_FP_IMAGE,
               ReplyTo(PVREQ_GET_USER_FP_IMAGE).AddNumber(size.width).AddNumber(size.height).Add(pixels));
        return users->GetUserFPImage("0001", 1, format, path);
    }

    Bytes Content() const {
        const std::string content = ReadFile(path).value();
        return {content.begin(), content.end()};
    }

    std::shared_ptr<CUserInfo> users;
    std::string path = home.File("image");
};

TEST_F(ImageFiles, ABitmapHasAGreyPaletteAndPaddedRowsFromTheBottom) {
    ASSERT_EQ(Save({3, 2}, {1, 2, 3, 4, 5, 6}, ImageFormat::Bitmap), kOk);
    EXPECT_EQ(users->get_ImageWidth(), 3);
    EXPECT_EQ(users->get_ImageHeight(), 2);

    const Bytes file = Content();
    EXPECT_EQ(ToHex(ByteSpan(file).first(62)),
              "424d3e040000000000003604000028000000030000000200000001000800000000000800000000000000000000000001"
              "0000000100000000000001010100");
    EXPECT_EQ(ToHex(ByteSpan(file).subspan(1074)),
              "ffffff00"
              "04050600"
              "01020300");
}

TEST_F(ImageFiles, AJpegHasThreeEqualComponentsAndShowsTheImage) {
    Bytes pixels(16 * 16, 40);
    std::fill(pixels.begin() + 8 * 16, pixels.end(), 200);
    ASSERT_EQ(Save({16, 16}, pixels, ImageFormat::Jpeg), kOk);

    const Bytes file = Content();
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    ASSERT_EQ(decoder.num_components, 3);
    while (decoder.output_scanline < 16) {
        const int grey = pixels[decoder.output_scanline * 16];
        Bytes row(16 * 3);
        JSAMPROW start = row.data();
        jpeg_read_scanlines(&decoder, &start, 1);
        EXPECT_THAT(row, testing::Each(testing::AllOf(testing::Ge(grey - 2), testing::Le(grey + 2))));
    }
    jpeg_destroy_decompress(&decoder);
}

TEST_F(ImageFiles, WhatCannotBeWrittenIsReportedAndLeavesTheFileAlone) {
    ASSERT_EQ(Save({2, 1}, {8, 9, 10}, ImageFormat::Raw), kOk);
    EXPECT_EQ(Save({1, 1}, {1}, static_cast<ImageFormat>(5)), GKPVAPI_ERROR_INVALIDIMGTYPE);
    EXPECT_EQ(Save({70'000, 1}, Bytes(70'000), ImageFormat::Jpeg), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    EXPECT_THAT(Content(), ElementsAre(8, 9));
    EXPECT_EQ(users->get_ImageWidth(), 2);

    const auto nodes = client->get_NodeInfo();
    Answer(PVREQ_CAPTURE_FP_IMAGE, ReplyTo(PVREQ_CAPTURE_FP_IMAGE).AddNumber(3).AddNumber(1).Add(Bytes(3)));
    EXPECT_EQ(nodes->CaptureFPImage(1, "/dev/full", ImageFormat::Raw), GKPVAPI_ERROR_INVALIDIMGPATH);
    EXPECT_EQ(nodes->get_ImageWidth(), 3) << "a capture tells what the sensor gave";

    for (const char* bad : {"/dev/full", "/no/such/folder/image", ""}) {
        path = bad;
        EXPECT_EQ(Save({1, 1}, {1}, ImageFormat::Jpeg), GKPVAPI_ERROR_INVALIDIMGPATH) << bad;
    }
}

TEST_F(ImageFiles, AShortImageAndAWrongLogoAreNotSent) {
    EXPECT_EQ(users->SetUserFPImage("0001", 1, 2, 2, path), GKPVAPI_ERROR_INVALIDIMGPATH);
    ReplaceFile(path, "123");
    EXPECT_EQ(users->SetUserFPImage("0001", 1, 2, 2, path), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    EXPECT_EQ(users->SetUserFPImage("0001", 1, INT32_MAX, INT32_MAX, path), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    peer.Always(PVREQ_SET_USER_FP_IMAGE, CPeerScript().Reply(ReplyTo(PVREQ_SET_USER_FP_IMAGE)));
    EXPECT_EQ(users->SetUserFPImage("0001", 1, 400, 400, "/dev/zero"), GKPVAPI_ERROR_INVALIDIMGAEFORMAT)
        << "larger than the server keeps";

    const struct {
        std::int32_t width;
        std::uint16_t depth;
        std::size_t size;
    } logos[] = {{81, 1, 446}, {80, 4, 446}, {80, 1, 447}, {80, 1, 445}};
    for (const auto& logo : logos) {
        Bytes file;
        Append(file, AsBytes(BitmapHeaders{.width = logo.width, .height = 32, .bitsPerPixel = logo.depth}));
        file.resize(logo.size);
        ReplaceFile(path, BytesAsText(file));
        EXPECT_EQ(client->get_NodeInfo()->SetNodeLogo(1, path), GKPVAPI_ERROR_INVALIDIMGAEFORMAT);
    }
    RoundTrip();
    EXPECT_THAT(peer.Received(PVREQ_SET_USER_FP_IMAGE), IsEmpty());
    EXPECT_THAT(peer.Received(PVREQ_SET_NODE_LOGO), IsEmpty());
}

}  // namespace
}  // namespace gk::sdk
