#include "crypto/aes/stream.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gk::crypto {
namespace {

bool IsBlockMode(AesMode mode) {
    return mode == AesMode::Ecb || mode == AesMode::Cbc;
}

bool IsStreamMode(AesMode mode) {
    return mode == AesMode::Ofb || mode == AesMode::Cfb;
}

AesBlock Xor(AesBlock a, const AesBlock& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] ^= b[i];
    return a;
}

AesOutcome Emit(const AesBlock& block, std::size_t count, std::uint8_t* output) {
    std::copy_n(block.begin(), count, output);
    return {.written = count};
}

}  // namespace

// The stream modes only ever make a key stream, so they run the cipher forwards in both directions.
CAesStream::CAesStream(ByteSpan key, const AesOptions& options)
    : m_options(options),
      m_cipher(key, IsBlockMode(options.mode) ? options.direction : AesDirection::Encrypt),
      m_register(options.initialisationVector) {}

AesOutcome CAesStream::Update(ByteSpan input, std::uint8_t* output) {
    if (!IsBlockMode(m_options.mode) && !IsStreamMode(m_options.mode)) return {CryptoResult::Failed};

    const std::size_t neededForBlock = Encrypts() ? kAesBlockSize : kAesBlockSize + 1;
    std::size_t written = 0;
    while (m_pendingCount + input.size() >= neededForBlock) {
        if (written == 0 && input.data() == output) return {CryptoResult::Failed};
        const std::size_t missing = kAesBlockSize - std::exchange(m_pendingCount, 0);
        std::copy_n(input.begin(), missing, m_pending.end() - missing);
        input = input.subspan(missing);
        written += Emit(ProcessPending(), kAesBlockSize, output + written).written;
    }
    std::copy(input.begin(), input.end(), m_pending.begin() + m_pendingCount);
    m_pendingCount += input.size();
    return {.written = written};
}

AesOutcome CAesStream::Final(std::uint8_t* output) {
    if (IsStreamMode(m_options.mode)) return Emit(ProcessPending(), m_pendingCount, output);

    const bool knownPadding = m_options.padding == AesPadding::None || m_options.padding == AesPadding::Block;
    if (!IsBlockMode(m_options.mode) || !knownPadding) return {CryptoResult::Failed};
    return Encrypts() ? FinishEncryption(output) : FinishDecryption(output);
}

AesBlock CAesStream::ProcessPending() {
    switch (m_options.mode) {
        case AesMode::Cbc:
            if (Encrypts()) return m_register = m_cipher.Transform(Xor(m_pending, m_register));
            return Xor(m_cipher.Transform(m_pending), std::exchange(m_register, m_pending));
        case AesMode::Cfb:
            if (Encrypts()) return m_register = Xor(m_pending, m_cipher.Transform(m_register));
            return Xor(m_pending, m_cipher.Transform(std::exchange(m_register, m_pending)));
        case AesMode::Ofb: m_register = m_cipher.Transform(m_register); return Xor(m_pending, m_register);
        case AesMode::Ecb: break;
    }
    return m_cipher.Transform(m_pending);
}

AesOutcome CAesStream::FinishEncryption(std::uint8_t* output) {
    if (m_options.padding == AesPadding::None)
        return {m_pendingCount == 0 ? CryptoResult::Ok : CryptoResult::RaggedPlaintext};

    std::fill(m_pending.begin() + m_pendingCount, m_pending.end(), kAesBlockSize - m_pendingCount);
    return Emit(ProcessPending(), kAesBlockSize, output);
}

AesOutcome CAesStream::FinishDecryption(std::uint8_t* output) {
    if (m_pendingCount == 0) return {};
    if (m_pendingCount != kAesBlockSize) return {CryptoResult::RaggedCiphertext};

    const AesBlock block = ProcessPending();
    if (m_options.padding == AesPadding::None) return Emit(block, kAesBlockSize, output);

    const std::uint8_t padding = block.back();
    if (padding == 0 || padding > kAesBlockSize || std::count(block.end() - padding, block.end(), padding) != padding)
        return {CryptoResult::BadPadding};
    return Emit(block, kAesBlockSize - padding, output);
}

AesOutcome RunAes(ByteSpan key, const AesOptions& options, ByteSpan input, std::uint8_t* output) {
    if (!CAesBlockCipher::AcceptsKey(key)) return {CryptoResult::BadKeyLength};
    CAesStream stream(key, options);

    // Each piece is read in full before its result is copied out, which is what lets a caller work in place.
    constexpr std::size_t kPieceSize = 1024;
    std::array<std::uint8_t, kPieceSize> processed;
    std::size_t written = 0;
    while (!input.empty()) {
        const ByteSpan piece = input.first(std::min(input.size(), kPieceSize));
        const AesOutcome step = stream.Update(piece, processed.data());
        if (step.result != CryptoResult::Ok) return step;
        std::copy_n(processed.begin(), step.written, output + written);
        written += step.written;
        input = input.subspan(piece.size());
    }
    const AesOutcome last = stream.Final(output + written);
    return {last.result, written + last.written};
}

AesOutcome RunFrameCbc(ByteSpan key, AesDirection direction, ByteSpan input, std::uint8_t* output) {
    if (!CAesBlockCipher::AcceptsKey(key)) return {CryptoResult::BadKeyLength};
    if (input.empty()) return {};
    if (direction == AesDirection::Encrypt) return RunAes(key, {}, input, output);

    const AesOutcome padded = RunAes(key, {.direction = direction, .padding = AesPadding::None}, input, output);
    if (padded.result != CryptoResult::Ok) return padded;
    const std::uint8_t padding = output[padded.written - 1];
    if (padding > kAesBlockSize) return {CryptoResult::BadPadding};
    return {.written = padded.written - padding};
}

}  // namespace gk::crypto
