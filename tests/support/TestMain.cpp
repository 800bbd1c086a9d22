// TestMain.cpp — the main of every test executable: each process gets its own empty
// configuration folder, and its own home folder too, so the game's settings load and save
// never touch the user's files, even by a fault that looked past XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillfern-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    setenv("HOME", pattern.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(pattern);
    return result;
}
