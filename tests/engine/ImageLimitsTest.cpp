// ImageLimitsTest.cpp — hostile image files: a tiny file that declares a huge image or a huge
// chunk takes no memory for it, an image the atlas cannot hold is refused when it is loaded,
// a FIFO or a device is never read, and a failed allocation is one line naming the file.
#include "PngFiles.hpp"

#include "common/Atlas.hpp"
#include "common/Image.hpp"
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
using kelvo::detail::ImageTable;

constexpr long memoryAllowanceKiB = 64 * 1024;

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

TEST_F(ImageLimits, TinyFilesDeclaringHugeImagesOrChunksTakeNoMemoryForThem) {
    using png_files::chunk;
    const std::string end = chunk("IEND", "");
    const std::string fewRows = chunk("IDAT", png_files::deflated(std::string(10, '\0'))) + end;
    const std::string header = png_files::rgbaHeader(16, 16);
    // A chunk header whose length runs far past the end of the file.
    const auto hugeChunk = [](const char* type) { return std::string("\x7f\xff\xff\xf0", 4) + type + "abc"; };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"16000 by 16000 pixels", png_files::rgbaHeader(16000, 16000) + fewRows},
        {"16384 by 16384 pixels", png_files::rgbaHeader(16384, 16384) + fewRows},
        {"a text chunk of 2 GiB", header + hugeChunk("tEXt")},
        {"a compressed text chunk of 2 GiB", header + hugeChunk("zTXt")},
        {"an international text chunk of 2 GiB", header + hugeChunk("iTXt")},
        {"a colour profile of 2 GiB", header + hugeChunk("iCCP")},
        {"an unknown chunk of 2 GiB", header + hugeChunk("quIL")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = writeBytes("tiny.png", c.bytes);
        ASSERT_LT(c.bytes.size(), 100U);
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
        EXPECT_TRUE(oneLineNaming(outcome.report.substr(space + 1), path));
    }
}

TEST_F(ImageLimits, WhatTheDecoderAcceptsTheAtlasHoldsAndWhatItRefusesNoAtlasCould) {
    const png_files::Layout rgba{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8};
    const int widest = kelvo::detail::largestImageSide;

    const fs::path fits = dir_ / "widest.png";
    ASSERT_TRUE(png_files::writePng(fits, rgba, widest, 1, 7));
    ImageTable table;
    table.add(decodePng(fits));
    const Atlas atlas = Atlas::build(table, kelvo::detail::largestAtlasSide);
    ASSERT_NE(atlas.image(1), nullptr);
    EXPECT_EQ(atlas.image(1)->u1 - atlas.image(1)->u0, widest);

    ImageTable tooWide;
    tooWide.add(Image{widest + 1, 1, std::vector<std::uint8_t>(static_cast<std::size_t>(widest + 1) * 4, 255)});
    EXPECT_THROW(Atlas::build(tooWide, kelvo::detail::largestAtlasSide), std::runtime_error);

    const struct {
        int width;
        int height;
    } refused[] = {{widest + 1, 1}, {1, widest + 1}, {widest + 2, 1}};
    for (const auto& size : refused) {
        SCOPED_TRACE(std::to_string(size.width) + " by " + std::to_string(size.height));
        const fs::path path = dir_ / "too-large.png";
        ASSERT_TRUE(png_files::writePng(path, rgba, size.width, size.height, 7));
        const std::string message = decodeMessage(path);
        EXPECT_TRUE(oneLineNaming(message, path));
        EXPECT_NE(message.find("too large"), std::string::npos) << message;
    }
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
    // 64 MiB of pixels from a file of a few dozen KiB, decoded with 16 MiB of address space left.
    const fs::path path = dir_ / "large.png";
    ASSERT_TRUE(png_files::writePng(path, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8}, 4096, 4096, 0));
    const forked::Outcome outcome = forked::runInChild(
        [&path] {
            const rlim_t limit = static_cast<rlim_t>(addressSpaceBytes()) + (rlim_t{16} << 20);
            const rlimit space{limit, limit};
            setrlimit(RLIMIT_AS, &space);
            return decodeMessage(path);
        },
        60s);
    ASSERT_TRUE(outcome.finished) << outcome.report;
    EXPECT_TRUE(oneLineNaming(outcome.report, path));
}

} // namespace
