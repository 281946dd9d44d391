/*
 * Lets callers name files in any letter case and with either slash on a case-sensitive file
 * system. Paths given to the file operations first go through Resolve, which walks them component
 * by component and swaps a name that isn't on disk as written for the entry whose folded name
 * matches. Those lookups go through a cache of folder listings shared by the whole process and
 * guarded by one mutex. A listing is reread when its folder's modification time changes, and the
 * calls that create or delete entries also drop what they may have made stale. Wildcard searches
 * and name comparisons use the same FoldCase, so they agree with Resolve on which names are equal.
 */
#include "platform/Fs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

namespace {

// What the cache knows of one folder: its entries by folded name, and the folder's own
// modification time when it was read, so that entries made behind our back are noticed.
struct FolderNames {
    // Folded name to the name as it stands on disk.
    std::map<std::string, std::string> byFolded;
    int64_t stamp = 0;
};

// Guards the cache. It is not recursive, so code that holds it must not call FindInFolder or
// ForgetFolder, which both lock it.
std::mutex cacheMutex;
// Keyed by the folder's path as Resolve has built it so far, with "" for the current folder of a
// relative path and "/" for the root.
std::map<std::string, FolderNames> cache;

std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = FoldCase(c);
    }
    return out;
}

// Nanoseconds of the last change of a folder; -1 when it cannot be examined.
int64_t FolderStamp(const std::string& folder) {
    struct stat st {};
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0) {
        return -1;
    }
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Reads a folder's names. With two names that differ only in case, the first in byte order wins,
// so the choice never depends on the order the system lists them in.
FolderNames ReadFolder(const std::string& folder) {
    FolderNames names;
    // The stamp is taken before the listing: an entry added while the folder is being read then
    // leaves a newer time on disk, and the next lookup reads again. Taken afterwards, it would
    // hide that entry.
    names.stamp = FolderStamp(folder);
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string real = it->path().filename().string();
        auto [slot, added] = names.byFolded.emplace(Folded(real), real);
        if (!added && real < slot->second) {
            slot->second = real;
        }
    }
    return names;
}

// The real name of an entry of a folder in any letter case; empty when there is none.
std::string FindInFolder(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(folder);
    // A folder that can't be examined is cached too, as an empty listing with stamp -1; it is read
    // again once the folder appears and its stamp differs.
    if (it == cache.end() || it->second.stamp != FolderStamp(folder)) {
        it = cache.insert_or_assign(folder, ReadFolder(folder)).first;
    }
    auto found = it->second.byFolded.find(Folded(name));
    return found == it->second.byFolded.end() ? std::string() : found->second;
}

// Uses lstat, so a symbolic link counts as an entry even when its target is gone.
bool EntryExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

// Splits a path at its slashes, dropping empty components.
std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// Gives the same keys Resolve uses: "/a" yields "/", "a/b" yields "a". A bare name yields "",
// which makes ForgetFolder clear the whole cache.
std::string ParentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ForgetParentOf(const std::string& resolved) {
    ForgetFolder(ParentOf(resolved));
}

FileInfo InfoFrom(std::string name, const struct stat& st) {
    FileInfo info;
    info.name = std::move(name);
    info.folder = S_ISDIR(st.st_mode);
    // The system's size for a folder is not that of its contents, so 0 is reported.
    info.size = info.folder ? 0 : uint64_t(st.st_size);
    info.modified = int64_t(st.st_mtim.tv_sec);
    return info;
}

bool MatchFrom(std::string_view pattern, std::string_view name) {
    // Greedy walk with one backtrack point: the position after the last "*".
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // A "*" first matches nothing. On a later mismatch it takes one more character of the
            // name and the rest is tried again: "*ab" against "aab" fails at the second "a",
            // restarts with n = 1 and then matches.
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only "*" may remain in the pattern, as each can match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

std::string ToSlashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// A drive prefix counts as absolute even without a slash after it, as in "C:name".
bool IsAbsolute(std::string_view path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
           (path.size() >= 2 && path[1] == ':');
}

// Counts depth from the text alone, without looking at the disk: "a/../b" goes 1, 0, 1 and stays
// inside, "a/../../b" reaches -1 and climbs out. Going below the start at any point is enough,
// even if later parts come back up.
bool ClimbsOut(std::string_view relative) {
    int depth = 0;
    for (const std::string& part : Components(ToSlashes(relative))) {
        if (part == "..") {
            if (--depth < 0) {
                return true;
            }
        } else if (part != ".") {
            ++depth;
        }
    }
    return false;
}

// An exact match wins over a folded one and needs no listing. With "data/maps" on disk,
// "Data/Maps/New.txt" becomes "data/maps/New.txt": a name that isn't found keeps the caller's
// spelling, so the result can be used to create it.
std::string Resolve(std::string_view path) {
    std::string slashed = ToSlashes(path);
    std::vector<std::string> parts = Components(slashed);
    std::string current = !slashed.empty() && slashed[0] == '/' ? "/" : "";
    bool missing = false;
    for (const std::string& part : parts) {
        std::string candidate = Join(current, part);
        if (!missing && part != "." && part != ".." && !EntryExists(candidate)) {
            std::string real = FindInFolder(current, part);
            if (real.empty()) {
                // Nothing can exist below a missing entry, so the remaining parts are joined as
                // written without further lookups.
                missing = true;
            } else {
                candidate = Join(current, real);
            }
        }
        current = std::move(candidate);
    }
    if (current.empty() && !slashed.empty()) {
        return ".";
    }
    return current;
}

// Both checks come before the join, and out stays empty when either refuses the name.
int JoinUnder(std::string_view root, std::string_view relative, std::string& out) {
    out.clear();
    if (IsAbsolute(relative)) {
        return kFsAbsoluteName;
    }
    if (ClimbsOut(relative)) {
        return kFsEscapesRoot;
    }
    std::string joined = ToSlashes(root);
    // An empty root gets no slash, which would turn the relative name into one starting at "/".
    if (!joined.empty() && joined.back() != '/') {
        joined += '/';
    }
    out = Resolve(joined + std::string(relative));
    return kFsOk;
}

void ForgetFolder(std::string_view folder) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (folder.empty()) {
        cache.clear();
    } else {
        cache.erase(std::string(folder));
    }
}

FILE* OpenFile(std::string_view path, const char* mode) {
    std::string resolved = Resolve(path);
    FILE* file = fopen(resolved.c_str(), mode);
    // Modes starting with "r" never create a file; the others may. The parent's listing is dropped
    // outright because a file made within one step of the file system's clock can leave the
    // folder's stamp unchanged.
    if (file && mode[0] != 'r') {
        ForgetParentOf(resolved);
    }
    return file;
}

// The name reported is the one on disk, not the caller's spelling. When nothing is found, out is
// left as it was.
int Stat(std::string_view path, FileInfo& out) {
    std::string resolved = Resolve(path);
    struct stat st {};
    if (stat(resolved.c_str(), &st) != 0) {
        return kFsNotFound;
    }
    out = InfoFrom(fs::path(resolved).filename().string(), st);
    return kFsOk;
}

bool Exists(std::string_view path) {
    FileInfo info;
    return Stat(path, info) == kFsOk;
}

bool IsFolder(std::string_view path) {
    FileInfo info;
    return Stat(path, info) == kFsOk && info.folder;
}

int CreateFolder(std::string_view path) {
    std::string resolved = Resolve(path);
    std::error_code ec;
    fs::create_directories(resolved, ec);
    // Several levels may be new at once, so dropping a single parent would not be enough. This
    // happens even on failure, since some levels may have been made before it.
    ForgetFolder();
    if (ec) {
        return kFsError;
    }
    return IsFolder(resolved) ? kFsOk : kFsError;
}

int RemoveFile(std::string_view path) {
    std::string resolved = Resolve(path);
    if (unlink(resolved.c_str()) != 0) {
        // Tells an entry that refuses to go, such as a folder, from one that was never there.
        return EntryExists(resolved) ? kFsError : kFsNotFound;
    }
    ForgetParentOf(resolved);
    return kFsOk;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    // "*.*" also takes names without a dot, which MatchFrom would turn down.
    if (pattern == "*.*") {
        return true;
    }
    return MatchFrom(pattern, name);
}

int FindFiles(std::string_view pattern, std::vector<FileInfo>& out) {
    out.clear();
    std::string slashed = ToSlashes(pattern);
    size_t slash = slashed.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slashed.substr(0, slash + 1);
    std::string wildcard = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
    std::string resolved = Resolve(folder);
    std::error_code ec;
    fs::directory_iterator it(resolved, ec);
    if (ec) {
        return kFsNotFound;
    }
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        struct stat st {};
        // Entries that can't be examined, such as links whose target is gone, are left out. No
        // match at all still returns kFsOk with an empty list.
        if (MatchWildcard(wildcard, name) && stat(it->path().c_str(), &st) == 0) {
            out.push_back(InfoFrom(std::move(name), st));
        }
    }
    std::sort(out.begin(), out.end(), [](const FileInfo& a, const FileInfo& b) {
        int order = CompareNoCase(a.name, b.name);
        // Names equal but for case fall back to byte order, so the result doesn't depend on the
        // order the system lists them in.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return kFsOk;
}

// Folds to upper case one byte at a time, so a name keeps its length. The bytes listed below go to
// the value 32 lower, as the plain letters do; all others stay as they are.
char FoldCase(char c) {
    // Where char is signed, bytes above 127 would be negative and miss the cases below.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
        return char(u - 'a' + 'A');
    }
    switch (u) {
        case 225: return char(193);
        case 233: return char(201);
        case 237: return char(205);
        case 241: return char(209);
        case 243: return char(211);
        case 250: return char(218);
        case 252: return char(220);
        default: return c;
    }
}

// Folding upward affects the order: "_" (95) sorts after "b", which counts as "B" (66). When one
// name begins the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        int diff = int(static_cast<unsigned char>(FoldCase(a[i]))) -
                   int(static_cast<unsigned char>(FoldCase(b[i])));
        if (diff != 0) {
            return diff;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Follows the link Linux keeps to the running executable, and falls back to the current folder
// when it can't be read.
std::string ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? CurrentFolder() : exe.parent_path().string();
}

std::string CurrentFolder() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? std::string(".") : here.string();
}

}  // namespace plat
