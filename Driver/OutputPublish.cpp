/*
 * Gives a job a private folder to write into, then puts the result under its destination name, or
 * a counted one, without overwriting what others have put there. The calls fit together as
 * MakeOutputStage, the writer's work, StagedOutputPresent, PublishOutput and finally
 * RemoveOutputStage. That last call is needed after success too, because publishing takes the
 * output away but leaves the stage folder. System calls work on byte paths, so wide paths are
 * converted first.
 */
#include "Driver/OutputPublish.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/PathBytes.h"

namespace {

// An empty result stands for a path that cannot be used; callers test for it before they touch the
// file system.
std::string Bytes(const std::wstring& path) {
    std::string bytes;
    PathToBytes(path, bytes);
    return bytes;
}

// "a/b.pdf" gives "a", "b.pdf" gives "." and "/b.pdf" gives "/", which needs its own case because
// the part before the slash is empty.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Moves from to to unless to exists: 0, or the errno of the failure (EEXIST when to is taken).
int MoveWithoutReplacing(const std::string& from, const std::string& to, bool folder) {
    // The kernel checks and renames in one step, so a file that appears at the last moment is not
    // overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only these two errors mean that the flag or the call is unsupported. Others, such as EEXIST
    // and EXDEV, go back to PublishOutput, which acts on them.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link never replaces either.
    if (!folder) {
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        ::unlink(from.c_str());
        // The output already stands under its new name, so the move counts as done whatever unlink
        // returned.
        return 0;
    }
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The staged output copied next to the destination under a hidden short name, for a destination on
// another file system. Empty when the copy failed (nothing is left behind then).
std::string CopyBeside(const std::string& staged, const std::string& dest, bool folder, std::string& reason) {
    // The copy sits in the destination's own folder so that the final rename stays on one file
    // system. The six X are replaced in place by the calls below.
    std::string hidden = FolderOf(dest) + "/.velmora-XXXXXX";
    std::error_code ec;
    if (folder) {
        if (::mkdtemp(hidden.data()) == nullptr) {
            reason = "cannot write into " + FolderOf(dest) + ": " + strerror(errno);
            return {};
        }
        // The target folder already exists, so the contents of staged go straight into it and not
        // into a subfolder.
        std::filesystem::copy(staged, hidden, std::filesystem::copy_options::recursive, ec);
    } else {
        const int fd = ::mkstemp(hidden.data());
        if (fd < 0) {
            reason = "cannot write into " + FolderOf(dest) + ": " + strerror(errno);
            return {};
        }
        ::close(fd);
        // mkstemp has already created the file to reserve its name, so the copy has to be allowed
        // to overwrite it.
        std::filesystem::copy_file(staged, hidden, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (ec) {
        // The message is built before the cleanup, which reuses ec.
        reason = "cannot copy the output to " + FolderOf(dest) + ": " + ec.message();
        std::filesystem::remove_all(hidden, ec);
        return {};
    }
    // The copy is kept to the destination's permissions, not the private folder's 0600/0700.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(hidden.c_str(), (folder ? 0777 : 0666) & ~mask);
    // With a umask of 022, a file now has mode 0644 and a folder 0755.
    return hidden;
}

// A symbolic link to an empty folder does not qualify, and a folder that cannot be listed counts
// as not empty.
bool IsEmptyRealFolder(const std::string& path) {
    struct stat st {};
    std::error_code ec;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && std::filesystem::is_empty(path, ec) && !ec;
}

}  // namespace

// The extension brings its own dot: ".docx" gives a path ending in "/out.docx". The stage is reset
// first, so after a failure it is empty and RemoveOutputStage has nothing to delete.
bool MakeOutputStage(const std::wstring& tempDir, const std::wstring& extension, SOutputStage& stage) {
    stage = SOutputStage();
    if (tempDir.empty()) return false;
    std::string folder = Bytes(tempDir);
    if (folder.empty()) return false;
    if (folder.back() != '/') folder += '/';
    folder += "outXXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) return false;
    std::wstring wide;
    if (!PathFromBytes(folder, wide)) {
        ::rmdir(folder.c_str());
        return false;
    }
    stage.folder = wide;
    stage.output = wide + L"/out" + extension;
    return true;
}

// The reset makes a second call harmless.
void RemoveOutputStage(SOutputStage& stage) {
    if (!stage.folder.empty()) deletePathDir(stage.folder);
    stage = SOutputStage();
}

bool StagedOutputPresent(const std::wstring& output, bool folder) {
    const std::string bytes = Bytes(output);
    struct stat st {};
    if (bytes.empty() || ::lstat(bytes.c_str(), &st) != 0) return false;
    if (!folder) return S_ISREG(st.st_mode);
    std::error_code ec;
    return S_ISDIR(st.st_mode) && !std::filesystem::is_empty(bytes, ec) && !ec;
}

bool PublishOutput(const std::wstring& staged, const std::wstring& dest, const SPublishRules& rules,
                   std::wstring& published, std::string& reason) {
    published.clear();
    const std::string from = Bytes(staged);
    struct stat st {};
    if (from.empty() || ::lstat(from.c_str(), &st) != 0) {
        reason = "the output was not written";
        return false;
    }
    const bool folder = S_ISDIR(st.st_mode);
    std::string source = from;  // the staged output, or its copy beside the destination
    bool copied = false;
    // Starting with EEXIST lets the loop run at least once.
    int result = EEXIST;
    std::wstring candidate = dest;
    // Turn 0 tries the requested name and turn n the n-th counted one. Any result but EEXIST ends
    // the search.
    for (int n = 0; n <= 100000 && result == EEXIST; ++n) {
        if (n > 0) candidate = CountedDestinationPath(dest, rules.extension, n);
        const std::string to = Bytes(candidate);
        if (to.empty()) {
            reason = "the destination name is not a valid path";
            break;
        }
        // This has to come before the move, which refuses any taken name. If the removal fails,
        // the move reports EEXIST and the next name is tried.
        if (n == 0) {
            // What stands in the name for this very job may give way; nothing else ever does.
            if (ClaimIsUntouched(candidate, rules.claim))
                folder ? ::rmdir(to.c_str()) : ::unlink(to.c_str());
            else if (!rules.claim.held && rules.emptyFolder && IsEmptyRealFolder(to))
                ::rmdir(to.c_str());
        }
        result = MoveWithoutReplacing(source, to, folder);
        // source stays on the copy from here on, so if this name is taken as well, later turns
        // move the same copy and do not make another.
        if (result == EXDEV && !copied) {
            source = CopyBeside(from, to, folder, reason);
            if (source.empty()) return false;
            copied = true;
            result = MoveWithoutReplacing(source, to, folder);
        }
        if (result == 0) published = candidate;
    }
    if (result == 0) {
        // A rename has emptied the stage, but a copy leaves the original there.
        if (copied) {
            std::error_code ec;
            std::filesystem::remove_all(from, ec);
        }
        return true;
    }
    // A reason set before leaving the loop, as for an invalid name, is kept.
    if (reason.empty()) reason = "cannot write " + Bytes(dest) + ": " + strerror(result);
    // Only the hidden copy is removed; the staged original stays for the caller.
    if (copied) {
        std::error_code ec;
        std::filesystem::remove_all(source, ec);
    }
    return false;
}
