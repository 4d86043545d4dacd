/*
 * Creates, writes, copies and deletes files and folders through raw POSIX calls, after PathToBytes
 * has turned the wide path into bytes. The writers convert their text, then meet in WriteFile or,
 * for page lists, in a buffered loop; both rest on OpenPath, WriteAll and the closing
 * FileDescriptor. Success is reported only after close has succeeded, while an early return leaves
 * the closing to the destructor. Folder deletion works from open descriptors instead of path
 * strings, so that links are removed and not followed.
 */
#include "Common/CommonFunction/FileHelpers.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <initializer_list>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"

namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_CLOEXEC;

// An open file descriptor that is closed on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether everything written reached the file system.
    bool close()
    {
        // The member is cleared before closing, so the destructor cannot close the same number
        // again after another open has reused it.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Returns a descriptor the caller must close, or -1 with errno set; a path that is empty or cannot
// be converted gives EINVAL. Mode 0666 is narrowed by the process umask and matters only when the
// flags create the file.
int OpenPath(const std::wstring& path, int flags)
{
    std::string bytes;
    if (!PathToBytes(path, bytes) || bytes.empty()) {
        errno = EINVAL;
        return -1;
    }
    int fd;
    do {
        fd = ::open(bytes.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A single write may take fewer bytes than asked, so the loop advances by what was accepted: of
// 100 bytes with 60 taken, the next call offers the remaining 40. An interrupted call is repeated
// with the same range.
bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Opens with the given flags, writes the pieces in order and closes.
bool WriteFile(const std::wstring& path, int flags, std::initializer_list<std::string_view> pieces)
{
    FileDescriptor fd(OpenPath(path, flags));
    if (fd.get() < 0) return false;
    for (std::string_view piece : pieces)
        if (!WriteAll(fd.get(), piece.data(), piece.size())) return false;
    return fd.close();
}

// Removes everything inside the folder open at dirFd; takes ownership of dirFd. Entries are
// addressed relative to their folder's descriptor and opened with O_NOFOLLOW, so a symbolic link
// (even one swapped in while this runs) is unlinked, never descended into.
void RemoveContents(int dirFd)
{
    // On success the stream owns dirFd and closedir closes it; on failure the descriptor is still
    // ours to close.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        bool isDir = entry->d_type == DT_DIR;
        // Some file systems do not report entry types, so the entry itself is examined, without
        // following a link.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isDir = ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir) {
            const int child = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                // The child must be emptied first, because AT_REMOVEDIR removes only empty
                // folders. The call also closes the child descriptor.
                RemoveContents(child);
                ::unlinkat(dirFd, name, AT_REMOVEDIR);
                continue;
            }
        }
        ::unlinkat(dirFd, name, 0);
    }
    ::closedir(dir);
}

// The last component of a byte path, trailing slashes ignored.
std::string BaseName(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // For "/a/b/" the loop leaves "/a/b" and the result is "b"; a path without a slash is returned
    // whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool fileFromString(const std::wstring& path, const std::wstring& text)
{
    // Refused before opening, so an existing file keeps its content.
    if (text.empty()) return false;
    std::string bytes;
    wstring_to_utf8string(text, bytes);
    return WriteFile(path, kCreateFlags | O_TRUNC, {bytes});
}

bool fileFromString(const std::wstring& path, const void* data, size_t size)
{
    // Null data with size 0 is accepted and produces an empty file.
    if (data == nullptr && size != 0) return false;
    return WriteFile(path, kCreateFlags | O_TRUNC,
                     {std::string_view(static_cast<const char*>(data), size)});
}

bool htmlFileFromString(const std::wstring& path, const std::string& bytes)
{
    if (bytes.empty()) return false;
    return WriteFile(path, kCreateFlags | O_TRUNC, {bytes});
}

// Writes parts from first up to but not including end, which is clamped to the number of parts.
// When that range is empty, the file is still created or truncated.
bool htmlFileFromStrings(const std::wstring& path, std::vector<std::string> parts, size_t first, size_t end)
{
    if (parts.empty()) return false;
    FileDescriptor fd(OpenPath(path, kCreateFlags | O_TRUNC));
    if (fd.get() < 0) return false;
    if (end > parts.size()) end = parts.size();
    // Pages are many and small: gather them so the file is written in few large pieces.
    std::string buffer;
    constexpr size_t kFlushAt = 1 << 16;
    for (size_t i = first; i < end; ++i) {
        // With 60000 bytes gathered and a part of 10000, the sum passes 65536, so the buffer is
        // written first and the part starts a new one. A part of 65536 or more also forces this
        // flush, which keeps the order right when it then bypasses the buffer.
        if (buffer.size() + parts[i].size() > kFlushAt && !buffer.empty()) {
            if (!WriteAll(fd.get(), buffer.data(), buffer.size())) return false;
            buffer.clear();
        }
        if (parts[i].size() >= kFlushAt) {
            if (!WriteAll(fd.get(), parts[i].data(), parts[i].size())) return false;
        } else {
            buffer += parts[i];
        }
    }
    if (!buffer.empty() && !WriteAll(fd.get(), buffer.data(), buffer.size())) return false;
    return fd.close();
}

bool csvfileFromString(const std::wstring& path, const std::wstring& text)
{
    if (path.empty()) return false;
    std::string bytes;
    WideStringToMultiBytesString(text, bytes);
    return WriteFile(path, kCreateFlags | O_TRUNC, {bytes});
}

bool textfileFromString(const std::wstring& path, const std::wstring& text)
{
    std::string bytes;
    wstring_to_utf8string(text, bytes);
    return WriteFile(path, kCreateFlags | O_APPEND, {"\xEF\xBB\xBF", bytes});
}

bool fileExist(std::wstring path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes) || bytes.empty()) return false;
    struct stat st;
    // stat follows links, so a folder counts as existing and a dangling link does not.
    return ::stat(bytes.c_str(), &st) == 0;
}

bool deleteFile(const std::wstring& path)
{
    std::string bytes;
    if (PathToBytes(path, bytes) && !bytes.empty()) ::unlink(bytes.c_str());
    return true;
}

void deletePathDir(const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes)) return;
    // "dir/" would resolve a symbolic link named dir; look at the name itself.
    while (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
    if (bytes.empty() || bytes == "/") return;

    const int dirFd = ::open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        // With these open flags, a plain file or a symbolic link fails with one of these codes;
        // the name itself is then unlinked and a link's target stays untouched.
        if (errno == ENOTDIR || errno == ELOOP) ::unlink(bytes.c_str());
        return;
    }
    RemoveContents(dirFd);
    ::rmdir(bytes.c_str());
}

bool copyFile(const std::wstring& source, const std::wstring& destination)
{
    std::string destBytes;
    if (!PathToBytes(destination, destBytes) || destBytes.empty()) return false;

    FileDescriptor in(OpenPath(source, O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return false;
    struct stat srcStat;
    if (::fstat(in.get(), &srcStat) != 0 || !S_ISREG(srcStat.st_mode)) return false;

    struct stat destStat;
    // Device and inode identify the file whatever its name, so a hard or symbolic link to the
    // source is recognised before O_TRUNC can empty it.
    if (::stat(destBytes.c_str(), &destStat) == 0) {
        if (S_ISDIR(destStat.st_mode)) {
            std::string sourceBytes;
            PathToBytes(source, sourceBytes);
            // Copying "/a/b.txt" onto the existing folder "/out" writes "/out/b.txt", and that new
            // name needs its own identity check.
            if (destBytes.back() != '/') destBytes += '/';
            destBytes += BaseName(sourceBytes);
            if (::stat(destBytes.c_str(), &destStat) == 0 && destStat.st_dev == srcStat.st_dev &&
                destStat.st_ino == srcStat.st_ino)
                return true;
        } else if (destStat.st_dev == srcStat.st_dev && destStat.st_ino == srcStat.st_ino) {
            return true;  // truncating the destination would destroy the source
        }
    }

    FileDescriptor out(::open(destBytes.c_str(), kCreateFlags | O_TRUNC, 0666));
    if (out.get() < 0) return false;
    std::string buffer(1 << 17, '\0');
    for (;;) {
        const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        if (!WriteAll(out.get(), buffer.data(), static_cast<size_t>(n))) return false;
    }
    // Some write errors surface only at close, so its result decides success.
    return out.close();
}

bool CreatePathDir(const std::wstring& path)
{
    std::string bytes;
    if (!PathToBytes(path, bytes) || bytes.empty()) return false;
    if (::mkdir(bytes.c_str(), 0777) == 0) return true;
    // An existing name may be a file, so only a folder, or a link to one, counts as success.
    // Parent folders are not created.
    if (errno != EEXIST) return false;
    struct stat st;
    return ::stat(bytes.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
