#include <memory>

#include <sys/stat.h>

#include "db/storage/password_seal.h"
#include "tests/db/fixture.h"

namespace gk::db {
namespace {

GKDB_USERREGINFO UserWithEverything() {
    GKDB_USERREGINFO record = NewUser("ab10", "O'Brien 김철수");
    record.user.groupid = 40'000;
    record.user.tzcode = -2;
    record.user.department = std::string(49, 'd');
    record.user.employeeno = "E-7";
    record.user.description = "X'41'";
    record.user.authtype = 131;
    record.user.rfid = -5;
    record.user.regdate = At(2021, 2, 3, 4, 5, 6);
    record.user.expdate = At(9999, 12, 31, 23, 59, 59);
    record.fingerprint.fir = std::string(3'999, 'F');
    record.fingerprint.length = 3'999;
    return record;
}

TEST_P(BaseSchema, AUserComesBackByteForByte) {
    const GKDB_USERREGINFO stored = UserWithEverything();
    AddUser(stored);

    GKDB_USERREGINFO loaded;
    std::ranges::fill(AsMutableBytes(loaded), 0xEE);
    ASSERT_OK(GKDB_GetUserInfo(m_db, "AB10", &loaded.user, nullptr));
    ASSERT_OK(GKDB_GetUserFPInfo(m_db, "ab10", &loaded.fingerprint, nullptr));
    EXPECT_TRUE(SameBytes(loaded, stored));
    EXPECT_EQ(SelectText("SELECT userid FROM HVGK_USERINFO"), "ab1000000000000");

    const GKDB_USERQUERY query = {.listtype = UserListType::FullRecords};
    const auto rows = ListRows<UserRecordRow>(GKDB_GetUserListEx, m_db, &query);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(SameBytes(rows[0], {.rowno = 1, .user = stored.user, .fingerprint = stored.fingerprint}));

    const auto image = std::make_unique<GKDB_USERIMAGE>();
    const auto loadedImage = std::make_unique<GKDB_USERIMAGE>();
    for (const std::uint32_t size : {144'832U, 100U}) {
        *image = {.count1 = size - 10, .count2 = 10};
        for (std::uint32_t i = 0; i < size; ++i)
            image->data[i] = static_cast<std::uint8_t>(i);
        ASSERT_OK(GKDB_UpdateUserImage(m_db, "ab10", image.get(), nullptr, kCommit));
        ASSERT_OK(GKDB_GetUserImage(m_db, "ab10", loadedImage.get(), nullptr));
        EXPECT_TRUE(SameBytes(*loadedImage, *image));
    }
    image->count1 = 0xFFFF'FFFF;
    EXPECT_EQ(GKDB_UpdateUserImage(m_db, "ab10", image.get(), nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
}

TEST_P(BaseSchema, RegisteringAndUpdatingCheckTheRecord) {
    GKDB_USERREGINFO holder = NewUser("abcd");
    holder.user.rfid = 77;
    AddUser(holder);
    AddUser(NewUser("0002"));

    const struct {
        const char* what;
        void (*change)(GKDB_USERINFO&);
        ResultCode registering;
        ResultCode updating;
    } cases[] = {
        {"long id", [](auto& user) { user.userid = "00020"; }, GKDBSVR_ERR_INVALID_PARAM, GKDBSVR_ERR_INVALID_PARAM},
        {"auth type", [](auto& user) { user.authtype = 8; }, GKDBSVR_ERR_INVALID_PARAM, GKDBSVR_ERR_INVALID_PARAM},
        {"privilege", [](auto& user) { user.privilege = 0; }, GKDBSVR_ERR_INVALID_PARAM, GKDBSVR_ERR_INVALID_PARAM},
        {"taken card", [](auto& user) { user.rfid = 77; }, GKDBSVR_ERR_RFID_EXIST, GKDBSVR_ERR_RFID_EXIST},
        {"no group", [](auto& user) { user.groupid = 9; }, GKDBSVR_ERR_DATA_DUPLICATED, GKDBSVR_ERR_GROUP_NOTEXIST},
        {"other case", [](auto& user) { user.userid = "ABCD"; }, GKDBSVR_ERR_DATA_DUPLICATED,
         GKDBSVR_ERR_INVALID_PARAM},
    };
    for (const auto& test : cases) {
        GKDB_USERREGINFO record = NewUser("0002");
        test.change(record.user);
        EXPECT_EQ(GKDB_RegisterUserInfo(m_db, &record, nullptr, kCommit), test.registering) << test.what;
        EXPECT_EQ(GKDB_UpdateUserInfo(m_db, "0002", &record.user, nullptr, kCommit), test.updating) << test.what;
    }

    // Keeping one's own card is no conflict, and a text without a terminator ends with its field.
    holder.user.username.AssignUnterminated(std::string(51, 'n'));
    EXPECT_OK(GKDB_UpdateUserInfo(m_db, "abcd", &holder.user, nullptr, kCommit));
    EXPECT_EQ(SelectText("SELECT username FROM HVGK_USERINFO WHERE rfid = 77"), std::string(50, 'n'));

    GKDB_USERINFO missing = NewUser("0003").user;
    EXPECT_EQ(GKDB_UpdateUserInfo(m_db, "0003", &missing, nullptr, kCommit), GKDBSVR_ERR_NODATA_UPDATED);
    missing.rfid = 5;
    EXPECT_EQ(GKDB_UpdateUserInfo(m_db, "0003", &missing, nullptr, kCommit), GKDBSVR_ERR_NODATA_QUERIED);
    EXPECT_EQ(GKDB_UpdateUserApbInfo(m_db, "0002", kMaxZoneId + 1, nullptr, kCommit), GKDBSVR_ERR_INVALID_PARAM);
}

TEST_P(BaseSchema, ProposesTheNextFreeUserId) {
    for (const char* id : {"0000", "0001", "0002", "0005", "9998", "9999", "1abc", "zzzz"})
        AddUser(NewUser(id));

    const std::pair<const char*, const char*> cases[] = {{"0", "0003"},    {"0004", "0004"}, {"0005", "0006"},
                                                         {"9999", "0003"}, {"", "0003"},     {"42", "0042"},
                                                         {"abc", "0003"},  {"12ab", "0012"}};
    char proposed[16];
    for (const auto& [start, expected] : cases) {
        ASSERT_OK(GKDB_GetValidUserID(m_db, start, 15, proposed, nullptr));
        EXPECT_STREQ(proposed, expected) << start;
    }
    for (const char* start : {"9998", "10000", "99999999999999999999999"}) {
        EXPECT_EQ(GKDB_GetValidUserID(m_db, start, 4, proposed, nullptr), GKDBSVR_ERR_INVALID_PARAM) << start;
    }
}

TEST_F(FileDatabase, PasswordsAreSealedAndOldOnesStillRead) {
    AddUser(NewUser("0001"));
    AddUser(NewUser("0002"));
    const std::string select = "SELECT password FROM HVGK_USERINFO ORDER BY userid";
    EXPECT_NE(SelectText(select), SelectText(select + " DESC"));
    m_connection.reset();
    EXPECT_THAT(*ReadFile(Profile(*m_home).file.name), testing::Not(testing::HasSubstr("sesame")));

    Reopen();
    Execute("UPDATE HVGK_USERINFO SET password = 'clear' WHERE userid LIKE '0002%'");
    GKDB_USERINFO user;
    ASSERT_OK(GKDB_GetUserInfo(m_db, "0002", &user, nullptr));
    EXPECT_EQ(user.password, "clear");
}

TEST_F(FileDatabase, AMissingOrWrongKeyStopsTheConnection) {
    AddUser(NewUser("0001"));
    m_connection.reset();
    const Path keyFile = Profile(*m_home).keyFile;
    GKDB_HANDLE handle = nullptr;

    ReplaceFile(keyFile, std::string(64, '7'));
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_THAT(testkit::LastDatabaseError(), testing::HasSubstr(keyFile.string() + " does not open"));
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, "zozizevori", nullptr, nullptr), GKDBSVR_ERR_SQLCONNECT);

    for (const mode_t open : {0604, 0602}) {
        CPasswordSeal::CreateKey(keyFile);
        chmod(keyFile.c_str(), open);
        EXPECT_EQ(GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr), GKDBSVR_ERR_SQLCONNECT) << open;
        EXPECT_THAT(testkit::LastDatabaseError(), testing::HasSubstr(keyFile.string() + " is open to other users"));
    }

    std::filesystem::remove(keyFile);
    EXPECT_EQ(GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr), GKDBSVR_ERR_SQLCONNECT);
    EXPECT_THAT(testkit::LastDatabaseError(), testing::HasSubstr(keyFile.string() + " is missing"));
    EXPECT_FALSE(std::filesystem::exists(keyFile));
}

TEST_F(ServerDatabase, PasswordsStayReadableForOtherPrograms) {
    AddUser(NewUser("0001"));
    EXPECT_EQ(SelectText("SELECT password FROM HVGK_USERINFO"), "sesame123");
}

}  // namespace
}  // namespace gk::db
