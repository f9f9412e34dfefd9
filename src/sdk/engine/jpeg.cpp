#include "sdk/engine/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace gk::sdk {
namespace {

constexpr int kQuality = 75;
constexpr int kComponents = 3;

/// Owns what libjpeg allocates. The library reports an error by jumping out of its call, so everything that needs a
/// destructor lives here and not in the function that is jumped to.
class CCompressor {
public:
    CCompressor() {
        m_state.err = jpeg_std_error(&m_errors);
        m_state.client_data = this;
        m_errors.output_message = [](j_common_ptr) {};
        m_errors.error_exit = [](j_common_ptr state) {
            std::longjmp(static_cast<CCompressor*>(state->client_data)->m_onError, 1);
        };
    }
    CCompressor(const CCompressor&) = delete;
    CCompressor& operator=(const CCompressor&) = delete;

    ~CCompressor() {
        jpeg_destroy_compress(&m_state);
        if (m_stream) std::fclose(m_stream);
        std::free(m_output);
    }

    bool Compress(const GreyImage& image) {
        m_row.resize(static_cast<std::size_t>(image.size.width) * kComponents);
        m_stream = open_memstream(&m_output, &m_outputSize);
        if (!m_stream) return false;
        if (setjmp(m_onError) != 0) return false;

        Start(image.size);
        while (m_state.next_scanline < m_state.image_height) {
            WriteNextRow(image);
        }
        jpeg_finish_compress(&m_state);
        return true;
    }

    Bytes Output() const { return {m_output, m_output + m_outputSize}; }

private:
    void Start(ImageSize size) {
        jpeg_create_compress(&m_state);
        jpeg_stdio_dest(&m_state, m_stream);
        m_state.image_width = static_cast<JDIMENSION>(size.width);
        m_state.image_height = static_cast<JDIMENSION>(size.height);
        m_state.input_components = kComponents;
        m_state.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_state);
        jpeg_set_quality(&m_state, kQuality, TRUE);
        jpeg_start_compress(&m_state, TRUE);
    }

    void WriteNextRow(const GreyImage& image) {
        const std::size_t width = m_state.image_width;
        for (std::size_t x = 0; x < width; ++x) {
            std::fill_n(&m_row[x * kComponents], kComponents, image.pixels[m_state.next_scanline * width + x]);
        }
        JSAMPROW row = m_row.data();
        jpeg_write_scanlines(&m_state, &row, 1);
    }

    jpeg_compress_struct m_state{};
    jpeg_error_mgr m_errors{};
    std::jmp_buf m_onError{};
    Bytes m_row;
    std::FILE* m_stream = nullptr;
    char* m_output = nullptr;
    std::size_t m_outputSize = 0;
};

}  // namespace

std::optional<Bytes> EncodeJpeg(const GreyImage& image) {
    CCompressor compressor;
    if (!compressor.Compress(image)) return std::nullopt;
    return compressor.Output();
}

}  // namespace gk::sdk
