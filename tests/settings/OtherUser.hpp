// OtherUser.hpp — a test's files handed to another user, and a forked child that becomes that
// user, for what permissions forbid: root reads and writes past every mode, so a test run as
// root hands its files over and saves as the other user. POSIX only.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>

namespace settings_test {

// The conventional number of "nobody"; no entry in the user database is needed.
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

// What a child reports when it cannot become the other user.
constexpr const char* refused = "cannot become another user";

inline bool runningAsRoot() {
    return geteuid() == 0;
}

// As root: the paths belong to the other user, and the test's folder lets that user through.
inline void handToOtherUser(const std::filesystem::path& testFolder, std::initializer_list<std::filesystem::path> paths) {
    if (!runningAsRoot()) {
        return;
    }
    std::filesystem::permissions(testFolder, std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    for (const std::filesystem::path& path : paths) {
        lchown(path.c_str(), otherUser, otherGroup);
    }
}

// In a forked child run as root: become the other user for good. True when the child now
// runs as someone other than root (or never was root).
inline bool becomeOtherUser() {
    if (!runningAsRoot()) {
        return true;
    }
    return setgroups(0, nullptr) == 0 && setgid(otherGroup) == 0 && setuid(otherUser) == 0 && geteuid() != 0;
}

} // namespace settings_test
