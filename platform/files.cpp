// Files as the game names them: Windows paths mapped onto the working directory, file handles
// with Windows sharing rules, read-only file mappings, copying and deleting, and the runtime's
// fopen and remove.
#include "platform/internal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

void Refuse(const char* windowsPath) {
    std::fprintf(stderr, "Refused path outside the working directory: %s\n", windowsPath);
}

// Uses lstat, so a symbolic link counts as existing even when what it points to is gone.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The name in directory dir that matches component whatever its case; the smallest one in byte
// order when several do, so the choice never depends on the directory's order. Empty for none.
std::string FindNoCase(const std::string& dir, const std::string& component) {
    // An empty dir means the working directory, which is what MapPath passes for the first
    // component of a path.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return "";
    }
    std::string best;
    while (dirent* entry = ::readdir(d)) {
        if (detail::EqualNoCase(component, entry->d_name) &&
            (best.empty() || best > entry->d_name)) {
            best = entry->d_name;
        }
    }
    ::closedir(d);
    return best;
}

} // namespace

// Turns backslashes into slashes, refuses what could lead outside the working directory, then
// rebuilds the path one component at a time in the spelling found on disk. An empty string is the
// failure result (null, empty or refused), so callers test for it before touching a file. With a
// folder "save" and no such file in it, "Save\New.dat" becomes "save/New.dat".
std::string MapPath(const char* windowsPath) {
    if (windowsPath == nullptr || windowsPath[0] == '\0') {
        return "";
    }
    std::string path = windowsPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Backslashes are already slashes here, so this one test also catches "\x" and "\\server\x". A
    // drive letter is refused even without a slash after it, as in "C:x".
    if (path[0] == '/' ||
        (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')) {
        Refuse(windowsPath);
        return "";
    }
    std::vector<std::string> components;
    size_t start = 0;
    // The bound is inclusive so that start can equal the size, as after a trailing slash; that
    // gives an empty component, dropped below. For "a/b" start goes 0, 2, 4 and the loop ends, 4
    // being past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        // Refused wherever it stands, even in "a/../b", which would stay inside.
        if (component == "..") {
            Refuse(windowsPath);
            return "";
        }
        if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
    bool trailingSlash = path.back() == '/';
    std::string result;
    // Once one component is missing nothing below it can exist, so the rest is appended without
    // searching.
    bool matching = true;
    for (const std::string& component : components) {
        std::string name = component;
        if (matching) {
            std::string candidate = result.empty() ? component : result + "/" + component;
            // An exact match wins over one that differs in case, and the folder is read through
            // only when there is none.
            if (!Exists(candidate)) {
                std::string found = FindNoCase(result, component);
                if (found.empty()) {
                    matching = false; // what does not exist yet keeps the game's spelling
                } else {
                    name = found;
                }
            }
        }
        result = result.empty() ? name : result + "/" + name;
    }
    // Nothing but dots and slashes was given, as in ".\", which names the working directory
    // itself.
    if (result.empty()) {
        return trailingSlash ? "./" : ".";
    }
    if (trailingSlash) {
        result += '/';
    }
    return result;
}

namespace detail {

namespace {

// Two separate countdowns over the same changes: count and failAt make a change fail, runCount and
// powerCutAt end the process. Both count from 1, and a limit of 0 switches that one off.
struct ChangeHook {
    int count = 0;
    int failAt = 0;
    bool fromThenOn = false;
    int powerCutAt = -1; // -1: not read from the environment yet
    int runCount = 0;
};

ChangeHook& Hook() {
    static ChangeHook hook;
    return hook;
}

// Expects a mapped path, with forward slashes. Without a slash the whole path is the first
// component, so the folder "save" itself counts, while "saves/x" does not.
bool UnderSave(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    return EqualNoCase(first, "save");
}

} // namespace

// Asked just before a change is made; on false the caller must report failure and leave the disk
// as it is. Changes outside the save folder pass uncounted. With failAt 3 the third change is
// refused and the fourth allowed, unless fromThenOn is set, which refuses the fourth and later
// ones too.
bool AllowFileChange(const std::string& mappedPath) {
    if (!UnderSave(mappedPath)) {
        return true;
    }
    ChangeHook& hook = Hook();
    // Read once and then kept. An unset, negative or non-numeric value becomes 0, which is off.
    if (hook.powerCutAt < 0) {
        const char* text = std::getenv("ZAN_FAIL_FILE_OP");
        hook.powerCutAt = text ? std::max(0, std::atoi(text)) : 0;
    }
    hook.runCount += 1;
    if (hook.powerCutAt > 0 && hook.runCount == hook.powerCutAt) {
        std::fprintf(stderr, "ZAN_FAIL_FILE_OP: stopped before change %d (%s)\n", hook.runCount,
                     mappedPath.c_str());
        // _exit runs no destructors and flushes no streams, so buffered data is lost as in a power
        // cut; the message has to be flushed by hand.
        std::fflush(stderr);
        ::_exit(3);
    }
    // Raised before the decision, so a refused change is counted as well.
    hook.count += 1;
    if (hook.failAt > 0 &&
        (hook.count == hook.failAt || (hook.fromThenOn && hook.count > hook.failAt))) {
        return false;
    }
    return true;
}

} // namespace detail

// Restarts both counts, so k is relative to this call; k of 0 or less refuses nothing. Setting
// powerCutAt to -1 makes the next change under save read the environment again.
void SetFileChangeFailure(int k, bool fromThenOn) {
    detail::ChangeHook& hook = detail::Hook();
    hook.count = 0;
    hook.failAt = k;
    hook.fromThenOn = fromThenOn;
    hook.powerCutAt = -1;
    hook.runCount = 0;
}

// Counts since the last SetFileChangeFailure, refused changes included. After a run with k 0 it
// tells at how many points a failure can be placed.
int FileChangesSoFar() {
    return detail::Hook().count;
}

} // namespace platform

// ---- handles ----------------------------------------------------------------------------------

namespace {

// One successful CreateFileA. The device and inode numbers identify the file whatever path it was
// opened by, and the sharing checks compare those.
struct FileObject {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    DWORD access = 0;
    DWORD share = 0;
    int refs = 0; // the handle and every mapping made from it
};

// Holds one reference on its file, so the descriptor stays open after the file handle is closed.
struct MappingObject {
    FileObject* file = nullptr;
    size_t size = 0;
    int refs = 0; // the handle and every view
};

// Holds one reference on its mapping; base and length are kept because munmap needs both.
struct ViewObject {
    MappingObject* mapping = nullptr;
    void* base = nullptr;
    size_t length = 0;
};

// The tables outlive every static destructor: packs held by global objects unmap and close in
// their destructors, which may run after this file's own statics would have gone.
struct FileTables {
    // Guards the tables and the reference counts. ReleaseFile, ReleaseMapping, SharingAllows and
    // IsOpen expect it to be held and do not lock. It is not recursive, so code holding it must
    // not call CreateFileA or CloseHandle.
    std::mutex mutex;
    // Tells whether a handle is valid, while openFiles decides sharing. A file whose handle is
    // closed but which is still mapped is in openFiles only.
    std::set<FileObject*> fileHandles;       // handles not yet closed
    std::set<FileObject*> openFiles;         // files still open (handle or mapping alive)
    std::set<MappingObject*> mappingHandles; // mapping handles not yet closed
    std::map<const void*, ViewObject> views;
};

FileTables& Tables() {
    static FileTables* tables = new FileTables;
    return *tables;
}

std::mutex& fileMutex = Tables().mutex;
std::set<FileObject*>& fileHandles = Tables().fileHandles;
std::set<FileObject*>& openFiles = Tables().openFiles;
std::set<MappingObject*>& mappingHandles = Tables().mappingHandles;
std::map<const void*, ViewObject>& views = Tables().views;

// May delete the object, so the caller must not use the pointer afterwards.
void ReleaseFile(FileObject* file) {
    if (--file->refs == 0) {
        ::close(file->fd);
        openFiles.erase(file);
        delete file;
    }
}

void ReleaseMapping(MappingObject* mapping) {
    if (--mapping->refs == 0) {
        // The file is released first because its pointer is read from the mapping, which is
        // deleted next.
        ReleaseFile(mapping->file);
        delete mapping;
    }
}

// Whether an open with this access and share mode is allowed next to the files already open on
// the same file, as Windows decides it.
bool SharingAllows(dev_t dev, ino_t ino, DWORD access, DWORD share) {
    // The test runs both ways: the new access against what each earlier open shares, then each
    // earlier access against what the new open shares. Next to a reader that shares reading, a
    // writer fails the second test, and a reader that shares nothing fails the third.
    for (FileObject* other : openFiles) {
        if (other->dev != dev || other->ino != ino) {
            continue;
        }
        if ((access & GENERIC_READ) && !(other->share & FILE_SHARE_READ)) {
            return false;
        }
        if ((access & GENERIC_WRITE) && !(other->share & FILE_SHARE_WRITE)) {
            return false;
        }
        if ((other->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) {
            return false;
        }
        if ((other->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) {
            return false;
        }
    }
    return true;
}

// Compares device and inode, so another spelling or a hard link to an open file is recognised too.
// Streams from crt::fopen are not in the table and do not count.
bool IsOpen(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    for (FileObject* other : openFiles) {
        if (other->dev == st.st_dev && other->ino == st.st_ino) {
            return true;
        }
    }
    return false;
}

// What a C runtime open shares: everything, as the Windows runtime's fopen does.
bool RuntimeOpenAllowed(const std::string& path, const char* mode) {
    struct stat st;
    // A file that cannot be found has no other opener to conflict with; the open itself then
    // creates it or fails.
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    DWORD access = 0;
    // A plus sign asks for both directions: "r+b" needs reading and writing, "a" only writing.
    if (std::strchr(mode, 'r') != nullptr || std::strchr(mode, '+') != nullptr) {
        access |= GENERIC_READ;
    }
    if (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr ||
        std::strchr(mode, '+') != nullptr) {
        access |= GENERIC_WRITE;
    }
    std::lock_guard<std::mutex> lock(fileMutex);
    return SharingAllows(st.st_dev, st.st_ino, access, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

} // namespace

// Failure is INVALID_HANDLE_VALUE, not null. The security attributes, the flags and the template
// handle are ignored. The returned handle is the FileObject pointer itself, which the other calls
// look up in the tables before using.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES*,
                   DWORD creation, DWORD, HANDLE) {
    std::string path = platform::MapPath(fileName);
    if (path.empty()) {
        return INVALID_HANDLE_VALUE;
    }
    int flags = 0;
    if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) {
        flags = O_RDWR;
    } else if (access & GENERIC_WRITE) {
        flags = O_WRONLY;
    } else {
        // An open that asks for neither direction also gets a readable descriptor, but its
        // recorded access lacks GENERIC_READ, so CreateFileMappingA refuses it.
        flags = O_RDONLY;
    }
    // Emptying the file is left to ftruncate after the last sharing check; O_TRUNC would do it
    // during the open.
    bool truncate = false;
    switch (creation) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT;
        truncate = true;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        truncate = true;
        break;
    default:
        return INVALID_HANDLE_VALUE;
    }
    // ftruncate needs a writable descriptor, so this is refused before a file could be created for
    // nothing.
    if (truncate && !(access & GENERIC_WRITE)) {
        return INVALID_HANDLE_VALUE;
    }
    // OPEN_ALWAYS counts as a change even for reading, since it may create the file.
    if (((access & GENERIC_WRITE) || (flags & O_CREAT)) &&
        !platform::detail::AllowFileChange(path)) {
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> lock(fileMutex);
    // The sharing check comes before anything is created or truncated.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // Folders are refused here because a read-only open of one would succeed.
        if (S_ISDIR(st.st_mode) || !SharingAllows(st.st_dev, st.st_ino, access, shareMode)) {
            return INVALID_HANDLE_VALUE;
        }
    }
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        return INVALID_HANDLE_VALUE;
    }
    // Checked again on the opened file itself, because the path may have been created or replaced
    // by another process since the first check. The truncation comes last, so a refused open loses
    // no data.
    if (::fstat(fd, &st) != 0 || !SharingAllows(st.st_dev, st.st_ino, access, shareMode) ||
        (truncate && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    auto* file = new FileObject;
    file->fd = fd;
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    file->access = access;
    file->share = shareMode;
    file->refs = 1;
    fileHandles.insert(file);
    openFiles.insert(file);
    return file;
}

DWORD GetFileSize(HANDLE handle, DWORD* high) {
    std::lock_guard<std::mutex> lock(fileMutex);
    auto* file = static_cast<FileObject*>(handle);
    struct stat st;
    // The handle is looked up before it is dereferenced, so a closed or foreign one gives the
    // error value.
    if (fileHandles.count(file) == 0 || ::fstat(file->fd, &st) != 0) {
        if (high != nullptr) {
            *high = 0;
        }
        return 0xFFFFFFFFu;
    }
    // The size is split into two halves: 5 GiB is 0x140000000, so high gets 1 and 0x40000000 is
    // returned.
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (high != nullptr) {
        *high = static_cast<DWORD>(size >> 32);
    }
    return static_cast<DWORD>(size);
}

// Only records the size and takes a reference; memory is mapped later, by MapViewOfFile. Failure
// is null here, unlike CreateFileA.
HANDLE CreateFileMappingA(HANDLE handle, SECURITY_ATTRIBUTES*, DWORD protect, DWORD maxSizeHigh,
                          DWORD maxSizeLow, LPCSTR) {
    std::lock_guard<std::mutex> lock(fileMutex);
    auto* file = static_cast<FileObject*>(handle);
    struct stat st;
    if (protect != PAGE_READONLY || fileHandles.count(file) == 0 ||
        !(file->access & GENERIC_READ) || ::fstat(file->fd, &st) != 0) {
        return nullptr;
    }
    uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    uint64_t size = (static_cast<uint64_t>(maxSizeHigh) << 32) | maxSizeLow;
    // A size of zero asks for the whole file, at the length it has now.
    if (size == 0) {
        size = fileSize;
    }
    // A read-only mapping can neither be empty nor reach past the end of the file.
    if (size == 0 || size > fileSize) {
        return nullptr;
    }
    auto* mapping = new MappingObject;
    mapping->file = file;
    mapping->size = static_cast<size_t>(size);
    mapping->refs = 1;
    // Lets the caller close the file handle at once. Until the mapping and its views are gone the
    // file still counts as open for sharing, deleting and moving.
    ++file->refs;
    mappingHandles.insert(mapping);
    return mapping;
}

LPVOID MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, size_t bytes) {
    std::lock_guard<std::mutex> lock(fileMutex);
    auto* mapping = static_cast<MappingObject*>(handle);
    if (mappingHandles.count(mapping) == 0 || access != FILE_MAP_READ) {
        return nullptr;
    }
    uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
    // Views start on the 64 KiB allocation granularity, as on Windows.
    if (offset % 65536 != 0 || offset >= mapping->size) {
        return nullptr;
    }
    // Zero bytes means up to the end: in a mapping of 100000 bytes, offset 65536 gives a view of
    // 34464.
    size_t length = bytes != 0 ? bytes : static_cast<size_t>(mapping->size - offset);
    // Written as a subtraction because offset is known to be below the size, so it cannot wrap,
    // whereas offset + length could.
    if (length > mapping->size - offset) {
        return nullptr;
    }
    void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, mapping->file->fd,
                        static_cast<off_t>(offset));
    if (base == MAP_FAILED) {
        return nullptr;
    }
    ++mapping->refs;
    views[base] = ViewObject{mapping, base, length};
    return base;
}

// Takes exactly the address MapViewOfFile returned; one inside the view is not found and gives
// FALSE.
BOOL UnmapViewOfFile(LPCVOID view) {
    std::lock_guard<std::mutex> lock(fileMutex);
    auto found = views.find(view);
    if (found == views.end()) {
        return FALSE;
    }
    ::munmap(found->second.base, found->second.length);
    // Copied out first, since erasing the entry invalidates found. Releasing the last view can
    // free the mapping and close the file if their handles are already closed.
    MappingObject* mapping = found->second.mapping;
    views.erase(found);
    ReleaseMapping(mapping);
    return TRUE;
}

// File and mapping handles are both plain pointers, told apart by the table that holds them. Null,
// INVALID_HANDLE_VALUE and a handle already closed are in neither and give FALSE.
BOOL CloseHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(fileMutex);
    auto* file = static_cast<FileObject*>(handle);
    if (fileHandles.count(file) != 0) {
        // The handle becomes invalid now, even if a mapping keeps the object alive.
        fileHandles.erase(file);
        ReleaseFile(file);
        return TRUE;
    }
    auto* mapping = static_cast<MappingObject*>(handle);
    if (mappingHandles.count(mapping) != 0) {
        mappingHandles.erase(mapping);
        ReleaseMapping(mapping);
        return TRUE;
    }
    return FALSE;
}

// Both ends go through CreateFileA and so follow its path, sharing and change rules. The source
// does not share writing, so copying a file onto itself is refused before the target is emptied.
BOOL CopyFileA(LPCSTR existing, LPCSTR newFile, BOOL failIfExists) {
    HANDLE source = CreateFileA(existing, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    HANDLE target =
        CreateFileA(newFile, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        CloseHandle(source);
        return FALSE;
    }
    int in = static_cast<FileObject*>(source)->fd;
    int out = static_cast<FileObject*>(target)->fd;
    bool ok = true;
    std::vector<char> buffer(65536);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file; a negative result other than an interruption fails the
        // copy.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ssize_t done = 0;
        // A write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // writes the other 25536.
        while (done < got) {
            ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok) {
            break;
        }
    }
    CloseHandle(target);
    CloseHandle(source);
    return ok ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    std::string path = platform::MapPath(fileName);
    if (path.empty()) {
        return FALSE;
    }
    // Held from the check to the unlink, so CreateFileA cannot open the file in between.
    std::lock_guard<std::mutex> lock(fileMutex);
    struct stat st;
    // An open file cannot be deleted (nobody opens with delete sharing), nor can a folder.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || IsOpen(path)) {
        return FALSE;
    }
    // Asked after the other checks, so a delete refused by them is not counted as a change.
    if (!platform::detail::AllowFileChange(path)) {
        return FALSE;
    }
    return ::unlink(path.c_str()) == 0 ? TRUE : FALSE;
}

namespace {

// Flushes a file's data, or a folder's entries, to disk.
bool SyncPath(const std::string& path, bool folder) {
    int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Keeps the slash: "save/a.dat" gives "save/", and a bare name gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

} // namespace

// All checks come before the rename, and the lock is held throughout so that no handle can be
// opened on either name meanwhile. The change is asked for the target path, so a move counts once,
// when its target lies under save.
BOOL MoveFileExA(LPCSTR existing, LPCSTR newFile, DWORD flags) {
    std::string from = platform::MapPath(existing);
    std::string to = platform::MapPath(newFile);
    if (from.empty() || to.empty()) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(fileMutex);
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || IsOpen(from)) {
        return FALSE;
    }
    if (::lstat(to.c_str(), &st) == 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(st.st_mode) || IsOpen(to)) {
            return FALSE;
        }
    }
    const bool writeThrough = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    // The contents go to disk before the rename, so that after a crash the new name does not lead
    // to data that was never written.
    if (writeThrough && !SyncPath(from, false)) {
        return FALSE;
    }
    if (!platform::detail::AllowFileChange(to)) {
        return FALSE;
    }
    // Replaces an existing target in one step; it fails when the two paths are on different file
    // systems.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FALSE;
    }
    // The file is in place by now; the folder's flush only hastens the entry to disk.
    if (writeThrough) {
        SyncPath(FolderOf(to), true);
    }
    return TRUE;
}

// Makes one level only: the parent must exist, and a name already taken gives FALSE.
BOOL CreateDirectoryA(LPCSTR pathName, SECURITY_ATTRIBUTES*) {
    std::string path = platform::MapPath(pathName);
    if (path.empty()) {
        return FALSE;
    }
    if (!platform::detail::AllowFileChange(path)) {
        return FALSE;
    }
    return ::mkdir(path.c_str(), 0755) == 0 ? TRUE : FALSE;
}

namespace {

// The path without the slash MapPath keeps at the end of a folder's name.
std::string FolderPath(LPCSTR windowsPath) {
    std::string path = platform::MapPath(windowsPath);
    // "./" shrinks to ".", which the calls that move or remove a folder test for to protect the
    // working directory.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// lstat makes a symbolic link to a folder count as a file, so DeleteFolderFilesA removes the link
// and not what is behind it.
bool IsFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether a file inside the folder (not below it) is open.
bool HoldsOpenFile(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) {
        return false;
    }
    bool open = false;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && IsOpen(folder + "/" + name)) {
            open = true;
        }
    }
    ::closedir(d);
    return open;
}

} // namespace

BOOL MoveDirectoryA(LPCSTR existing, LPCSTR newName) {
    const std::string from = FolderPath(existing);
    const std::string to = FolderPath(newName);
    if (from.empty() || to.empty() || from == "." || to == ".") {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(fileMutex);
    struct stat st;
    // The target must not exist at all; without this test rename would silently replace an empty
    // folder.
    if (!IsFolder(from) || ::lstat(to.c_str(), &st) == 0 || HoldsOpenFile(from)) {
        return FALSE;
    }
    if (!platform::detail::AllowFileChange(to)) {
        return FALSE;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FALSE;
    }
    SyncPath(FolderOf(to), true);
    return TRUE;
}

// rmdir takes empty folders only, so the files have to go first, for example through
// DeleteFolderFilesA.
BOOL RemoveDirectoryA(LPCSTR pathName) {
    const std::string path = FolderPath(pathName);
    if (path.empty() || path == "." || !IsFolder(path)) {
        return FALSE;
    }
    if (!platform::detail::AllowFileChange(path)) {
        return FALSE;
    }
    return ::rmdir(path.c_str()) == 0 ? TRUE : FALSE;
}

// Deletes the files directly in the folder and goes on after a failure. Subfolders are left alone
// and are not counted as failures. FALSE with *failed at 0 means the folder could not be read; an
// empty folder gives TRUE.
BOOL DeleteFolderFilesA(LPCSTR pathName, DWORD* failed) {
    if (failed != nullptr) {
        *failed = 0;
    }
    const std::string path = FolderPath(pathName);
    if (path.empty() || !IsFolder(path)) {
        return FALSE;
    }
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr) {
        return FALSE;
    }
    // The names first, in byte order, so the deletes go in the same order on every run.
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && !IsFolder(path + "/" + name)) {
            names.push_back(name);
        }
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    DWORD misses = 0;
    for (const std::string& name : names) {
        const std::string file = path + "/" + name;
        bool ok = false;
        {
            // Taken for each file in turn, so other file calls can run between two deletes, but
            // not between a check and its unlink.
            std::lock_guard<std::mutex> lock(fileMutex);
            ok = !IsOpen(file) && platform::detail::AllowFileChange(file) &&
                 ::unlink(file.c_str()) == 0;
        }
        if (!ok) {
            ++misses;
        }
    }
    if (failed != nullptr) {
        *failed = misses;
    }
    return misses == 0 ? TRUE : FALSE;
}

// Follows symbolic links, unlike IsFolder. Whatever is not a folder is reported as normal.
DWORD GetFileAttributesA(LPCSTR pathName) {
    const std::string path = FolderPath(pathName);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// Flushing a folder makes its entries lasting, such as names just created or deleted; flushing a
// file covers its contents.
BOOL FlushPathA(LPCSTR pathName) {
    const std::string path = FolderPath(pathName);
    if (path.empty()) {
        return FALSE;
    }
    return SyncPath(path, IsFolder(path)) ? TRUE : FALSE;
}

namespace crt {

FILE* fopen(const char* path, const char* mode) {
    if (mode == nullptr) {
        return nullptr;
    }
    std::string mapped = platform::MapPath(path);
    if (mapped.empty() || !RuntimeOpenAllowed(mapped, mode)) {
        return nullptr;
    }
    // Plain reading is not a change; "r+" is, as it allows writing.
    const bool changes = std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr ||
                         std::strchr(mode, '+') != nullptr;
    if (changes && !platform::detail::AllowFileChange(mapped)) {
        return nullptr;
    }
    // The Windows runtime's text and binary flags mean nothing here.
    std::string posixMode;
    for (const char* p = mode; *p != '\0'; ++p) {
        if (*p != 't' && *p != 'b') {
            posixMode += *p;
        }
    }
    return std::fopen(mapped.c_str(), posixMode.c_str());
}

// Returns -1 on refusal, like the runtime's own failure. There is no folder test as in
// DeleteFileA, and std::remove also takes an empty folder.
int remove(const char* path) {
    std::string mapped = platform::MapPath(path);
    if (mapped.empty()) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(fileMutex);
        if (IsOpen(mapped)) {
            return -1;
        }
    }
    if (!platform::detail::AllowFileChange(mapped)) {
        return -1;
    }
    return std::remove(mapped.c_str());
}

} // namespace crt
