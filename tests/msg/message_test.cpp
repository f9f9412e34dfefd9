#include <array>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "msg/net_reader.h"

namespace gk::msg {
namespace {

using testing::ElementsAre;

TEST(Message, ReportsTypesAndSizes) {
    CNetMessage message(1);
    for (const std::uint8_t code : {0, 3, 8, 9, 200}) {
        message.Add(NetDataType{code}, 1);
    }
    message.Add("OK").Add(Bytes(7));

    std::vector<std::size_t> sizes;
    for (int index = -1; index <= message.GetNbElements(); ++index) {
        sizes.push_back(message.GetElementSize(index));
    }
    EXPECT_THAT(sizes, ElementsAre(0, 1, 2, 4, 8, 0, 3, 7, 0));
    EXPECT_EQ(message.GetElementType(4), NetDataType{200});
    EXPECT_EQ(message.GetElementType(7), NetDataType::Text);
}

TEST(Message, LenientReadingNeverOverrunsAndNeverComplains) {
    CNetMessage message = CNetMessage(1).Add(Bytes{1, 2, 3}).Add("text");
    std::array<std::uint8_t, 4> buffer = {9, 9, 9, 9};
    message.GetAt(1, buffer);
    message.GetAt(0, MutableByteSpan(buffer).first(2));
    EXPECT_THAT(buffer, ElementsAre(1, 2, 9, 9));

    std::uint32_t ofBuffer = 5;
    std::string text;
    std::int32_t beyond = 5;
    message.GetNext(ofBuffer);
    message.GetNext(text);
    message.GetNext(beyond);
    EXPECT_EQ(ofBuffer, 0u);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(beyond, 5);

    message.ResetReadPosition();
    message.GetNext(buffer);
    EXPECT_THAT(buffer, ElementsAre(1, 2, 3, 9));
}

TEST(Reader, NoticesWhatIsMissingShortOrOfAnotherKind) {
    const CNetMessage message =
        CNetMessage(1).Add(NetDataType::Long, -2).Add("id").Add(Bytes{1, 0, 2, 0, 3}).AddNumber(77);
    auto reader = CNetReader::WithoutTag(message);
    EXPECT_EQ(reader.ReadSigned(), -2);
    EXPECT_EQ(reader.ReadText(), "id");
    EXPECT_THAT(CNetReader(reader).ReadAll<std::uint16_t>(), ElementsAre(1, 2));

    CNetReader strict = reader;
    strict.Read<std::uint64_t>();
    EXPECT_FALSE(strict.Ok());
    CNetReader mistaken = reader;
    mistaken.ReadText();
    EXPECT_FALSE(mistaken.Ok());

    EXPECT_EQ(reader.ReadPadded<std::uint64_t>(), 0x0300020001u);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.ReadNumber(), 0u) << "the tag is no argument";
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
}  // namespace gk::msg
