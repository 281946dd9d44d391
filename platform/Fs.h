#pragma once
// Files and folders. The data names paths Windows-style ("Def\Tropas.dat", any letter case): here
// backslashes become slashes and every component is matched case-insensitively against the real
// tree, so the data works as written. Names taken from outside input are joined under their root
// with JoinUnder, which refuses a name that would leave it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Result codes of the operations below: 0 success.
enum FsResult : int {
    kFsOk = 0,
    kFsNotFound = 1,       // no such file or folder
    kFsEscapesRoot = 2,    // a relative name climbs out of its root with ".."
    kFsAbsoluteName = 3,   // an absolute name where a relative one is expected
    kFsError = 4,          // the system refused (permissions, disk full, not a folder...)
};

// What a listing or a status query tells of one entry.
struct FileInfo {
    std::string name;      // the entry's own name as it is on disk (no folder part)
    uint64_t size = 0;     // bytes; 0 for a folder
    int64_t modified = 0;  // last write, seconds since 1970 (UTC)
    bool folder = false;
};

// Backslashes become slashes.
std::string ToSlashes(std::string_view path);
// True for "/x", "\x" and drive-style "c:..." names.
bool IsAbsolute(std::string_view path);
// True when the relative path, taken component by component, ever climbs above its start.
bool ClimbsOut(std::string_view relative);

// The real path of a name written in any letter case, with either separator. Each component is
// looked up as written first, then case-insensitively in its folder; from the first component
// that exists in no case, the rest is kept as written (so a file about to be created gets a name).
// A relative path stays relative to the current folder.
std::string Resolve(std::string_view path);
// Joins a relative name under a root and resolves it. kFsAbsoluteName for an absolute name,
// kFsEscapesRoot for one that climbs out; out is then left empty.
int JoinUnder(std::string_view root, std::string_view relative, std::string& out);

// Forgets what the name cache knows of a folder (all folders when empty). The operations below
// that create or remove entries do it themselves; call it after changing the tree another way.
void ForgetFolder(std::string_view folder = {});

// Opens a file with a C stdio mode after resolving its name; a write, append or update mode
// refreshes the cache of its folder. Null when it cannot be opened.
FILE* OpenFile(std::string_view path, const char* mode);
// The entry's status; kFsNotFound when it cannot be examined.
int Stat(std::string_view path, FileInfo& out);
bool Exists(std::string_view path);
bool IsFolder(std::string_view path);
// Creates the folder and any missing parent. kFsOk also when it already exists.
int CreateFolder(std::string_view path);
int RemoveFile(std::string_view path);

// True when name matches pattern: "*" any run of characters, "?" any one; letters compare
// without case (ASCII and the Latin-1 accented letters). "*.*" matches every name, dot or not.
bool MatchWildcard(std::string_view pattern, std::string_view name);
// Lists the entries of a folder whose names match the last component of the pattern
// ("Perfiles\*.usr"), except "." and "..", sorted by name without case. kFsNotFound when the
// folder does not exist (out is then empty).
int FindFiles(std::string_view pattern, std::vector<FileInfo>& out);

// Upper case of one byte: ASCII letters and the Latin-1 small letters with accents and tilde.
char FoldCase(char c);
// Compares without case (FoldCase), byte by byte: negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);

// The folder that holds the running program (from /proc/self/exe), without a trailing slash.
std::string ProgramFolder();
// The current working folder, without a trailing slash.
std::string CurrentFolder();

}  // namespace plat
