// ArtReproductionTest.cpp — runs the art generator into a fresh folder and checks that it
// reproduces the committed images byte for byte, and nothing besides them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t imagesLoadedByTheGame = 53;

// Names are taken relative to the root and written with forward slashes, so two trees in different
// places give equal sets when they hold the same files. A root without an assets folder makes the
// iterator throw.
std::set<std::string> imagesUnder(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root / "assets")) {
        if (entry.is_regular_file()) {
            names.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return names;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ArtReproductionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "quillfern-art-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and afterwards it holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        generated = pattern;
        const std::string command = std::string("\"") + QUILLFERN_ARTGEN_PATH + "\" \"" + generated.string() + "\"";
        exitCode = std::system(command.c_str());
    }

    static void TearDownTestSuite() { fs::remove_all(generated); }

    static inline fs::path generated;
    // Stays nonzero when setup returns before the generator runs, so both tests stop at their
    // first assertion.
    static inline int exitCode = -1;
};

TEST_F(ArtReproductionTest, GeneratorWritesExactlyTheCommittedSet) {
    ASSERT_EQ(exitCode, 0);
    // The committed images are looked up from the working directory, so the test must be started
    // in the folder that holds assets.
    const std::set<std::string> committed = imagesUnder(fs::current_path());
    EXPECT_EQ(committed.size(), imagesLoadedByTheGame);
    EXPECT_EQ(imagesUnder(generated), committed);
}

TEST_F(ArtReproductionTest, EveryCommittedImageIsReproducedByteForByte) {
    ASSERT_EQ(exitCode, 0);
    for (const std::string& name : imagesUnder(fs::current_path())) {
        const std::string committed = bytesOf(name);
        // bytesOf gives an empty string for a file it cannot open; without this check two
        // unreadable files would count as equal.
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_TRUE(bytesOf(generated / name) == committed) << name << " differs from a fresh run";
    }
}

}  // namespace
