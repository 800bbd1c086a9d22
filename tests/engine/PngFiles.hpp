// PngFiles.hpp — PNG files of any colour type, depth and interlacing written through libpng,
// and hand-made chunk streams for files libpng would never write.
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace png_files {

struct Layout {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk: half the palette, or the colour of sample value 0
    png_fixed_point gamma = 0; // a gAMA chunk when not 0
    bool srgb = false;         // an sRGB chunk
    bool text = false;         // a tEXt chunk before the image data
};

inline int channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// Row `row` of the samples: pseudo-random bytes from the seed, or all zero for seed 0; the
// first pixel is always zero, so a transparent colour of value 0 occurs.
inline void fillRow(std::vector<png_byte>& bytes, std::uint32_t seed, int row) {
    std::uint32_t state = seed * 2654435761u + static_cast<std::uint32_t>(row) * 40503u;
    for (png_byte& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = seed == 0 ? 0 : static_cast<png_byte>(state >> 24);
    }
    for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) {
        bytes[i] = 0;
    }
}

inline void describe(png_structp png, png_infop info, const Layout& layout, int width, int height) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), layout.bitDepth,
                 layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
        const int entries = 1 << layout.bitDepth;
        std::vector<png_color> palette(static_cast<std::size_t>(entries));
        std::vector<png_byte> alphas(static_cast<std::size_t>(entries / 2 + 1));
        for (int i = 0; i < entries; ++i) {
            palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                                                    static_cast<png_byte>(i * 91)};
        }
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            alphas[i] = static_cast<png_byte>(i * 53);
        }
        png_set_PLTE(png, info, palette.data(), entries);
        if (layout.transparency) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    } else if (layout.transparency) {
        png_color_16 zero{};
        png_set_tRNS(png, info, nullptr, 1, &zero);
    }
    if (layout.gamma != 0) {
        png_set_gAMA_fixed(png, info, layout.gamma);
    }
    if (layout.srgb) {
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    if (layout.text) {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>("Comment");
        text.text = const_cast<char*>("written by a test");
        png_set_text(png, info, &text, 1);
    }
}

inline bool writeRows(png_structp png, png_infop info, std::FILE* file, const Layout& layout, int width, int height,
                      std::uint32_t seed, std::vector<png_byte>& row) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_init_io(png, file);
    describe(png, info, layout, width, height);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            fillRow(row, seed, y);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    return true;
}

// Writes a width by height image of the layout; false when libpng refused.
inline bool writePng(const std::filesystem::path& path, const Layout& layout, int width, int height,
                     std::uint32_t seed) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(
        static_cast<std::size_t>((static_cast<long>(width) * channels(layout.colorType) * layout.bitDepth + 7) / 8));
    const bool written = writeRows(png, info, file, layout, width, height, seed, row);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// A chunk as it stands in a file: length, type, data and CRC.
inline std::string chunk(std::string_view type, std::string_view data) {
    std::string bytes;
    const auto be32 = [&bytes](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(value >> shift & 0xff);
        }
    };
    be32(static_cast<std::uint32_t>(data.size()));
    bytes.append(type);
    bytes.append(data);
    const std::string covered = std::string(type) + std::string(data);
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(covered.data()), static_cast<uInt>(covered.size()))));
    return bytes;
}

inline std::string signature() {
    return std::string("\x89PNG\r\n\x1a\n", 8);
}

// The signature and an IHDR for an image of the given size, depth and colour type.
inline std::string header(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType) {
    std::string ihdr;
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr += static_cast<char>(value >> shift & 0xff);
        }
    }
    ihdr += static_cast<char>(bitDepth);
    ihdr += static_cast<char>(colorType);
    ihdr += std::string(3, '\0');
    return signature() + chunk("IHDR", ihdr);
}

// The signature and an IHDR for an 8-bit RGBA image of the given size.
inline std::string rgbaHeader(std::uint32_t width, std::uint32_t height) {
    return header(width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA);
}

// The deflated rows of an image, each a filter byte of 0 and rowBytes sample bytes: zero, but
// for every noisyEvery-th row (none when 0), which holds pseudo-random bytes that hardly
// compress.
inline std::string deflatedRows(std::size_t rowBytes, int height, int noisyEvery = 0) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string out;
    std::vector<unsigned char> row(rowBytes + 1);
    std::vector<unsigned char> buffer(1 << 16);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        const bool noisy = noisyEvery > 0 && y % noisyEvery == 0;
        for (std::size_t i = 1; i < row.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            row[i] = noisy ? static_cast<unsigned char>(state >> 24) : 0;
        }
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

inline std::string deflated(std::string_view raw) {
    std::string out(compressBound(static_cast<uLong>(raw.size())), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

} // namespace png_files
