#include "crypto/rsa/big_number.h"

#include <gtest/gtest.h>

#include "crypto/rsa/keys.h"
#include "crypto/rsa/number_theory.h"
#include "oracle.h"

namespace gk::crypto {
namespace {

OracleNumber ToOracle(const CBigNumber& number) {
    Bytes bytes(number.Magnitude().size_bytes());
    number.ToLittleEndian(bytes);
    OracleNumber converted = OracleNumberOf(bytes);
    BN_set_negative(converted.get(), number.IsNegative());
    return converted;
}

bool Same(const CBigNumber& ours, const OracleNumber& theirs) {
    return BN_cmp(ToOracle(ours).get(), theirs.get()) == 0 && ours.IsNegative() == BN_is_negative(theirs.get()) &&
           static_cast<int>(ours.BitLength()) == BN_num_bits(theirs.get());
}

/// Half of the words are extreme ones, which bring out the long carries and the rare corrections of a division.
CBigNumber RandomNumber(std::mt19937& random, std::size_t mostWords) {
    constexpr Word kExtremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    Words words(random() % (mostWords + 1));
    for (Word& word : words)
        word = random() % 2 ? random() : kExtremes[random() % std::size(kExtremes)];
    return CBigNumber(std::move(words));
}

TEST(BigNumber, SignedArithmeticAgreesWithOpenSsl) {
    std::mt19937 random(1);
    const auto withAnySign = [&](const CBigNumber& number) { return random() % 2 ? number : -number; };
    const OracleNumber expected = OracleNumberOf();
    const OracleNumber remainder = OracleNumberOf();
    for (int round = 0; round < 20'000; ++round) {
        const CBigNumber a = withAnySign(RandomNumber(random, 9));
        const CBigNumber b = withAnySign(RandomNumber(random, 5));
        const OracleNumber x = ToOracle(a);
        const OracleNumber y = ToOracle(b);

        ASSERT_EQ(a <=> b, BN_cmp(x.get(), y.get()) <=> 0) << round;
        ASSERT_TRUE(BN_add(expected.get(), x.get(), y.get()) && Same(a + b, expected)) << round;
        ASSERT_TRUE(BN_sub(expected.get(), x.get(), y.get()) && Same(a - b, expected)) << round;
        ASSERT_TRUE(BN_mul(expected.get(), x.get(), y.get(), OracleScratch()) && Same(a * b, expected)) << round;
        if (b == 0) continue;
        ASSERT_TRUE(BN_div(expected.get(), remainder.get(), x.get(), y.get(), OracleScratch()));
        ASSERT_TRUE(Same(a / b, expected) && Same(a % b, remainder)) << round;
    }
}

TEST(BigNumber, ModularArithmeticAgreesWithOpenSsl) {
    std::mt19937 random(2);
    const OracleNumber expected = OracleNumberOf();
    for (int round = 0; round < 1000; ++round) {
        const CBigNumber base = RandomNumber(random, 12);
        const CBigNumber exponent = RandomNumber(random, 4);
        CBigNumber modulus = RandomNumber(random, round % 10 == 0 ? 40 : 6);
        if (!modulus.Bit(0)) modulus += 1;
        const OracleNumber x = ToOracle(base);
        const OracleNumber m = ToOracle(modulus);

        ASSERT_TRUE(BN_mod_exp(expected.get(), x.get(), ToOracle(exponent).get(), m.get(), OracleScratch()));
        ASSERT_TRUE(Same(Power(base, exponent, modulus), expected)) << round;
        ASSERT_TRUE(BN_gcd(expected.get(), x.get(), m.get(), OracleScratch()) && Same(Gcd(base, modulus), expected));
        if (!BN_is_one(expected.get()) || modulus == 1) continue;
        ASSERT_TRUE(BN_mod_inverse(expected.get(), x.get(), m.get(), OracleScratch()));
        ASSERT_TRUE(Same(Inverse(base, modulus), expected)) << round;
    }
}

TEST(BigNumber, ThrowsWhereThereIsNoAnswer) {
    EXPECT_THROW(CBigNumber(1) / 0, std::domain_error);
    EXPECT_THROW(Power(2, 3, 10), std::domain_error);
    EXPECT_THROW(Inverse(6, 9), std::domain_error);
}

TEST(BigNumber, ACopyKeepsItsValueWhenTheOriginalChanges) {
    CBigNumber number = CBigNumber::FromBigEndian(Hex("0102030405"));
    const CBigNumber copy = number;
    number -= 5;
    EXPECT_EQ(number.LowWord(), 0x02030400U);
    EXPECT_EQ(copy, CBigNumber::FromLittleEndian(Hex("0504030201")));
}

TEST(Primes, TheNextOneIsFoundAlsoBeyondTheFirstWindow) {
    const CBigNumber mersenne = CBigNumber::FromBigEndian(Hex("7fffffffffffffffffffffffffffffff"));
    EXPECT_EQ(NextProbablePrime(mersenne), mersenne);

    // 2213 composite numbers in a row begin here.
    const CBigNumber start = CBigNumber::FromBigEndian(
        Hex("1a21aa61fa3db91b5101de5f86bc5a49e9901ae0c146882a53023c6ef77c93e7769e32c3bc3549ab3c992e"));
    EXPECT_EQ(NextProbablePrime(start), start + 2213);
}

TEST(RsaKeys, TheExponentRisesUntilItSuitsBothPrimes) {
    // 50001 shares a factor with 1327 - 1, and 50003 with 1489 - 1.
    const RsaKeyPair keys = DeriveKeyPair(1488, 1322);
    EXPECT_EQ(keys.privateKey.p, 1327);
    EXPECT_EQ(keys.privateKey.q, 1489);
    EXPECT_EQ(keys.publicKey.e, 50005);
    for (Word plain = 0; plain < 1327 * 1489; plain += 1327 / 2)
        ASSERT_EQ(keys.privateKey.Apply(keys.publicKey.Apply(plain)), plain);
}

}  // namespace
}  // namespace gk::crypto
