// ImageLimitsTest.cpp — hostile image files: an image is at most 4096 by 4096 pixels, and a
// file declaring more, or more RGBA than its image data chunks could inflate to, takes no
// memory for it; a texture the atlas could not hold beside the live ones is refused when it is
// loaded; a FIFO or a device is never read; and a failed allocation is its own line.
#include "PngFiles.hpp"

#include "common/Atlas.hpp"
#include "common/Image.hpp"
#include "kelvo/Texture2D.hpp"
#include "support/ForkedChild.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kelvo::detail::Atlas;
using kelvo::detail::decodePng;
using kelvo::detail::Image;
using kelvo::detail::largestImageSide;
using png_files::chunk;

constexpr long memoryAllowanceKiB = 16 * 1024;
// Deflate codes a run of at most 258 bytes in no fewer than two bits.
constexpr std::uint64_t largestInflation = 1032;
constexpr std::size_t rgbaBytes = 4;

// The decoder's message for the file, or "decoded" when it succeeded.
std::string decodeMessage(const fs::path& path) {
    try {
        decodePng(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "decoded";
}

testing::AssertionResult oneLineNaming(const std::string& message, const fs::path& path) {
    if (message.rfind(path.string() + ": ", 0) != 0 || message.size() <= path.string().size() + 2 ||
        message.find('\n') != std::string::npos) {
        return testing::AssertionFailure() << "not one line naming " << path << ": " << message;
    }
    return testing::AssertionSuccess();
}

std::string tooLarge(int width, int height) {
    return "image too large (" + std::to_string(width) + " by " + std::to_string(height) +
           " pixels; a texture holds at most 4096 by 4096 pixels)";
}

std::string tooLittleData(int width, int height, std::size_t dataBytes) {
    return "too little image data for " + std::to_string(width) + " by " + std::to_string(height) + " pixels (" +
           std::to_string(dataBytes) + " bytes)";
}

// 1 MiB of chunks that do not change the pixels.
std::string paddingChunks() {
    std::string chunks;
    for (int i = 0; i < 16; ++i) {
        chunks += chunk("quIL", std::string(65536, '\0'));
    }
    return chunks;
}

const std::string end = chunk("IEND", "");

class ImageLimits : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kelvo-image-limits-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path writeBytes(const std::string& name, const std::string& bytes) const {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

TEST_F(ImageLimits, FilesDeclaringMoreThanTheirDataOrTheBudgetHoldsTakeNoMemoryForIt) {
    const std::string fewRows = chunk("IDAT", png_files::deflated(std::string(10, '\0'))) + end;
    const std::string header = png_files::rgbaHeader(16, 16);
    // A chunk header whose length runs far past the end of the file.
    const auto hugeChunk = [](const char* type) { return std::string("\x7f\xff\xff\xf0", 4) + type + "abc"; };
    const std::string sparseOneBit = png_files::deflatedRows(512, 4096, 200);
    const std::string fewRgbaRows = png_files::deflatedRows(4096 * rgbaBytes, 64);
    const struct {
        const char* name;
        std::string bytes;
        std::string reason; // after the path and a colon; empty: libpng's own
    } cases[] = {
        {"16000 by 16000 pixels", png_files::rgbaHeader(16000, 16000) + fewRows, tooLarge(16000, 16000)},
        {"1 by 16382 pixels in a few hundred bytes",
         png_files::rgbaHeader(1, 16382) + chunk("IDAT", png_files::deflatedRows(rgbaBytes, 16382)) + end,
         tooLarge(1, 16382)},
        {"16382 by 16382 pixels of 1 bit in 33 KB",
         png_files::header(16382, 16382, 1, PNG_COLOR_TYPE_GRAY) + chunk("IDAT", png_files::deflatedRows(2048, 16382)) +
             end,
         tooLarge(16382, 16382)},
        {"16382 by 16382 RGBA behind 1 MiB of padding chunks",
         png_files::rgbaHeader(16382, 16382) + paddingChunks() + fewRows, tooLarge(16382, 16382)},
        // Within the budget: the rows pack into 2 KB, the RGBA they expand to needs 65 KB.
        {"4096 by 4096 pixels of 1 bit in 13 KB",
         png_files::header(4096, 4096, 1, PNG_COLOR_TYPE_GRAY) + chunk("IDAT", sparseOneBit) + end,
         tooLittleData(4096, 4096, sparseOneBit.size())},
        // The padding does not inflate to pixels, wherever it stands.
        {"4096 by 4096 RGBA from 1 KB of image data amid 2 MiB of padding chunks",
         png_files::rgbaHeader(4096, 4096) + paddingChunks() + chunk("IDAT", fewRgbaRows) + paddingChunks() + end,
         tooLittleData(4096, 4096, fewRgbaRows.size())},
        // A chunk counts only what the file holds of it, and nothing after the end chunk counts.
        {"4096 by 4096 RGBA from an image data chunk of 2 GiB cut short",
         png_files::rgbaHeader(4096, 4096) + hugeChunk("IDAT"), tooLittleData(4096, 4096, 3)},
        {"4096 by 4096 RGBA with its image data after the end chunk",
         png_files::rgbaHeader(4096, 4096) + chunk("IDAT", fewRgbaRows) + end + paddingChunks() +
             chunk("IDAT", std::string(1 << 20, '\0')),
         tooLittleData(4096, 4096, fewRgbaRows.size())},
        {"a text chunk of 2 GiB", header + hugeChunk("tEXt"), ""},
        {"a compressed text chunk of 2 GiB", header + hugeChunk("zTXt"), ""},
        {"an international text chunk of 2 GiB", header + hugeChunk("iTXt"), ""},
        {"a colour profile of 2 GiB", header + hugeChunk("iCCP"), ""},
        {"an unknown chunk of 2 GiB", header + hugeChunk("quIL"), ""},
    };
    ASSERT_LT(cases[1].bytes.size(), 300U);
    ASSERT_LT(cases[2].bytes.size(), 34000U);
    ASSERT_GT(sparseOneBit.size(), 5 * (4096 * 513 / largestInflation)) << "far above what the packed rows need";
    ASSERT_LT(sparseOneBit.size() * 4, 4096 * 4096 * rgbaBytes / largestInflation) << "far below what the RGBA needs";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeBytes("hostile.png", c.bytes);
        const forked::Outcome outcome = forked::runInChild(
            [&path] {
                const long before = forked::peakResidentKiB();
                const std::string message = decodeMessage(path);
                return std::to_string(forked::peakResidentKiB() - before) + " " + message;
            },
            60s);
        ASSERT_TRUE(outcome.finished) << outcome.report;
        const std::size_t space = outcome.report.find(' ');
        EXPECT_LT(std::stol(outcome.report.substr(0, space)), memoryAllowanceKiB) << "KiB taken by the decoder";
        const std::string message = outcome.report.substr(space + 1);
        EXPECT_TRUE(oneLineNaming(message, path));
        if (!c.reason.empty()) {
            EXPECT_EQ(message, path.string() + ": " + c.reason);
        }
    }
}

// The size check's bound is the RGBA the image data could inflate to, exactly: RGBA of 1032
// bytes for every byte of the image data chunks. The second chunk is never inflated: the rows
// end with the first.
TEST_F(ImageLimits, RgbaOfExactlyWhatTheImageDataCouldInflateToIsDecodedAndOnePixelMoreIsNot) {
    constexpr int dataBytes = 1024;
    constexpr int width = 516;
    constexpr int height = 512;
    static_assert(std::uint64_t{width} * height * rgbaBytes == largestInflation * dataBytes);
    const std::string rows = png_files::deflatedRows(width, height);
    ASSERT_LT(rows.size(), static_cast<std::size_t>(dataBytes));
    const auto file = [&rows](int filler) {
        return png_files::header(width, height, 8, PNG_COLOR_TYPE_GRAY) + chunk("IDAT", rows) +
               chunk("IDAT", std::string(static_cast<std::size_t>(filler), '\0')) + end;
    };
    const fs::path exact = writeBytes("exact.png", file(dataBytes - static_cast<int>(rows.size())));
    const Image image = decodePng(exact);
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    EXPECT_EQ(image.rgba.size(), std::size_t{width} * height * rgbaBytes);
    EXPECT_EQ(image.source, exact);

    const fs::path shorter = writeBytes("shorter.png", file(dataBytes - 1 - static_cast<int>(rows.size())));
    EXPECT_EQ(decodeMessage(shorter), shorter.string() + ": " + tooLittleData(width, height, dataBytes - 1));
}

TEST_F(ImageLimits, TheBudgetHoldsExactly4096By4096PixelsAndTheAtlasHoldsThem) {
    ASSERT_EQ(largestImageSide, 4096);
    const std::string data = png_files::deflatedRows(4096 * rgbaBytes, 4096, 64);
    const fs::path fits = writeBytes("largest.png", png_files::rgbaHeader(4096, 4096) + chunk("IDAT", data) + end);
    const Image image = decodePng(fits);
    EXPECT_EQ(image.width, 4096);
    EXPECT_EQ(image.height, 4096);
    EXPECT_EQ(Atlas::refusal(kelvo::detail::ImageTable{}, 4096, 4096), "");

    const struct {
        int width;
        int height;
    } refused[] = {{4097, 4096}, {4096, 4097}, {4097, 1}, {1, 4097}};
    for (const auto& size : refused) {
        SCOPED_TRACE(std::to_string(size.width) + " by " + std::to_string(size.height));
        const fs::path path = writeBytes(
            "too-large.png", png_files::rgbaHeader(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)) +
                                 chunk("IDAT", data) + end);
        EXPECT_EQ(decodeMessage(path), path.string() + ": " + tooLarge(size.width, size.height));
    }
}

// Textures load before the renderer builds its atlas; the one that would not fit beside those
// already loaded is refused with its name before its pixels take any memory.
TEST_F(ImageLimits, ATextureTheAtlasCouldNotHoldIsRefusedWhenLoadedBeforeItsPixelsTakeMemory) {
    const std::string largest =
        png_files::rgbaHeader(4096, 4096) + chunk("IDAT", png_files::deflatedRows(4096 * rgbaBytes, 4096, 64)) + end;
    const fs::path first = writeBytes("first.png", largest);
    const fs::path second = writeBytes("second.png", largest);
    const forked::Outcome outcome = forked::runInChild(
        [&] {
            const kelvo::Texture2D loaded(first);
            const long before = forked::peakResidentKiB();
            try {
                const kelvo::Texture2D refused(second);
            } catch (const std::runtime_error& error) {
                return std::to_string(forked::peakResidentKiB() - before) + " " + error.what();
            }
            return std::string("0 loaded");
        },
        60s);
    ASSERT_TRUE(outcome.finished) << outcome.report;
    const std::size_t space = outcome.report.find(' ');
    EXPECT_EQ(outcome.report.substr(space + 1),
              second.string() + ": no room in the texture atlas for 4096 by 4096 pixels beside 1 other image (it "
                                "holds at most 4352 by 4352 texels)");
    EXPECT_LT(std::stol(outcome.report.substr(0, space)), memoryAllowanceKiB) << "KiB taken by the refused texture";
}

TEST_F(ImageLimits, FifosAndDevicesAreRefusedUnread) {
    const fs::path fifo = dir_ / "fifo.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir_ / "link-to-fifo.png");
    fs::create_symlink("/dev/zero", dir_ / "link-to-zero.png");
    for (const char* name : {"fifo.png", "link-to-fifo.png", "link-to-zero.png"}) {
        SCOPED_TRACE(name);
        const fs::path path = dir_ / name;
        const forked::Outcome outcome = forked::runInChild([&path] { return decodeMessage(path); }, 20s);
        ASSERT_TRUE(outcome.finished) << "the decoder waited on " << path;
        EXPECT_TRUE(oneLineNaming(outcome.report, path));
        EXPECT_NE(outcome.report.find("not a regular file"), std::string::npos) << outcome.report;
    }
}

// The statm file's first number is the process's address space, in pages.
long addressSpaceBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

TEST_F(ImageLimits, AFailedAllocationIsOneLineNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer ends the process on a failed allocation instead of throwing";
#endif
    // 64 MiB of pixels, decoded with 16 MiB of address space left, from image data far above
    // what the size check asks of them, so no zlib could make the size check refuse the file.
    const std::string data = png_files::deflatedRows(4096 * rgbaBytes, 4096, 64);
    ASSERT_GT(data.size(), 10 * (4096 * 4096 * rgbaBytes / largestInflation));
    const fs::path path = writeBytes("large.png", png_files::rgbaHeader(4096, 4096) + chunk("IDAT", data) + end);
    const forked::Outcome outcome = forked::runInChild(
        [&path] {
            const rlim_t limit = static_cast<rlim_t>(addressSpaceBytes()) + (rlim_t{16} << 20);
            const rlimit space{limit, limit};
            setrlimit(RLIMIT_AS, &space);
            return decodeMessage(path);
        },
        60s);
    ASSERT_TRUE(outcome.finished) << outcome.report;
    EXPECT_EQ(outcome.report, path.string() + ": not enough memory for 4096 by 4096 pixels");
}

} // namespace
