// The archive reader plugin over libzip. An entry is read whole into memory when it is located,
// so reading, seeking and stepping back work alike for stored and compressed entries.
#include <zip.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "zipdll/Unzip.h"

namespace zipdll {

namespace {

// The largest entry read into memory; a larger size is taken as a damaged archive.
constexpr uint64_t kLargestEntry = uint64_t(1) << 30;

// Only ASCII a to z change, whatever the locale; other bytes, accented letters included, pass
// through and must match exactly.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The form names are compared in: "/" separators, no leading or trailing separator, upper case.
std::string Key(std::string_view name) {
    // For example "\maps\Isla.txt" becomes "MAPS/ISLA.TXT". Doubled separators inside a name are
    // kept, and a name of separators alone gives an empty key.
    std::string key;
    for (char c : name) {
        key += c == '\\' ? '/' : Upper(c);
    }
    size_t start = key.find_first_not_of('/');
    if (start == std::string::npos) {
        return {};
    }
    size_t end = key.find_last_not_of('/');
    return key.substr(start, end - start + 1);
}

// A 32-bit DOS date and time from a time as libzip gives it (converted from DOS in local time).
uint32_t DosDateTime(time_t when) {
    struct tm t {};
    // tm_year counts from 1900, so 80 is 1980; an earlier year would go negative in the packed
    // date.
    if (!localtime_r(&when, &t) || t.tm_year < 80) {
        return (1 << 5 | 1) << 16;  // 01/01/1980 00:00:00, the earliest DOS date
    }
    // Seven bits of year since 1980, four of month, five of day; tm_mon starts at 0, hence the +
    // 1. 15 March 2001 gives 21 << 9 | 3 << 5 | 15 = 0x2A6F.
    uint32_t date = uint32_t((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    // Seconds are stored halved, so an odd second is lost: 13:45:31 packs as 13:45:30, 0x6DAF.
    uint32_t time = uint32_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    return date << 16 | time;
}

// Open indexes the names, and lookups and walks go through that index, not through libzip's own
// name search. Locate copies an entry's bytes into a slot of entries_, and the slot's index is the
// handle the reading operations take. There is one walk cursor per archive, so two walks cannot be
// interleaved.
class ZipArchive final : public Archive {
public:
    ~ZipArchive() { Close(); }

    int Open(const char* path) override {
        // Closing first lets the object be reused, and leaves it empty if the new archive fails to
        // open.
        Close();
        int error = 0;
        zip_ = path ? zip_open(path, ZIP_RDONLY, &error) : nullptr;
        if (!zip_) {
            return kFailed;
        }
        zip_int64_t count = zip_get_num_entries(zip_, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(zip_, zip_uint64_t(i), 0);
            // Folder entries end in "/" and are left out, so walks and EntryCount see files only.
            if (name && *name && name[strlen(name) - 1] != '/') {
                // emplace keeps the first of two names with the same key: after "Data/A.txt" at
                // index 3, "data\a.TXT" at index 7 is not indexed.
                names_.emplace(Key(name), zip_uint64_t(i));
            }
        }
        return 0;
    }

    int Close() override {
        // Handles given out before this are void; numbering starts again at 0.
        entries_.clear();
        names_.clear();
        // Clearing the map invalidates the cursor; at end(), a FindNext after Close simply finds
        // nothing.
        found_ = names_.end();
        if (zip_) {
            // Discarding frees the archive without trying to write anything back.
            zip_discard(zip_);
            zip_ = nullptr;
        }
        return 0;
    }

    int EntryCount() override { return int(names_.size()); }

    bool FindFirst(char* name, int size, const char* folder, int) override {
        found_ = names_.begin();
        return FindNext(name, size, folder, 0);
    }

    bool FindNext(char* name, int size, const char* folder, int) override {
        std::string prefix = Key(folder ? folder : "");
        // The added "/" keeps folder "maps" from matching "MAPS2/C.TXT". With an empty prefix, the
        // test below accepts only names without a separator.
        if (!prefix.empty()) {
            prefix += '/';
        }
        for (; found_ != names_.end(); ++found_) {
            std::string_view key = found_->first;
            // With prefix "MAPS/", "MAPS/A.TXT" passes and "MAPS/SUB/B.TXT" does not, for a
            // further "/" follows the prefix.
            if (key.compare(0, prefix.size(), prefix) == 0 &&
                key.find('/', prefix.size()) == std::string_view::npos) {
                CopyOwnName(found_->second, name, size);
                // The cursor moves on before returning, so the next call does not give the same
                // file again.
                ++found_;
                return true;
            }
        }
        return false;
    }

    bool EntryDate(const char* name, uint32_t* dosDateTime) override {
        zip_stat_t st;
        auto it = names_.find(Key(name ? name : ""));
        // With no archive open names_ is empty, so the lookup ends here before zip_ is used.
        if (it == names_.end() || zip_stat_index(zip_, it->second, 0, &st) != 0) {
            return false;
        }
        // An entry without a time is given as 0, which falls before 1980 and so comes out as the
        // earliest DOS date.
        if (dosDateTime) {
            *dosDateTime = DosDateTime((st.valid & ZIP_STAT_MTIME) ? st.mtime : 0);
        }
        return true;
    }

    int Locate(const char* name, int* entry) override {
        auto it = names_.find(Key(name ? name : ""));
        if (it == names_.end()) {
            return kNotInArchive;
        }
        Entry opened;
        // The read comes before a slot is taken, so a failure leaves entries_ untouched. Locating
        // the same name twice gives two copies with separate positions.
        if (!ReadWhole(it->second, opened)) {
            return kFailed;
        }
        int handle = FreeSlot();
        entries_[size_t(handle)] = std::move(opened);
        if (entry) {
            *entry = handle;
        }
        return kFound;
    }

    void CloseEntry(int entry) override {
        // Resetting the slot drops its bytes and marks it free for a later Locate; an unknown
        // handle is ignored.
        if (Entry* e = Find(entry)) {
            *e = Entry{};
        }
    }

    int ReadByte(int entry, uint8_t* byte) override {
        uint32_t read = 0;
        uint8_t value = 0;
        int result = Read(entry, &value, 1, &read);
        if (byte) {
            *byte = value;
        }
        // At the end Read succeeds with 0 bytes, so the count must be checked too.
        return result == 0 && read == 1 ? 0 : kFailed;
    }

    // At position 0 the target is -1, which Seek refuses without moving.
    int StepBack(int entry) override { return Seek(entry, -1, 1); }

    int Read(int entry, void* buffer, uint32_t count, uint32_t* bytesRead) override {
        if (bytesRead) {
            *bytesRead = 0;
        }
        Entry* e = Find(entry);
        if (!e || (!buffer && count > 0)) {
            return kFailed;
        }
        // Read and Seek keep position at or below size, so this cannot wrap. With size 10,
        // position 8 and count 4, 2 bytes are read.
        uint64_t available = e->size - e->position;
        uint32_t n = available < count ? uint32_t(available) : count;
        if (n > 0) {
            memcpy(buffer, e->data.data() + e->position, n);
        }
        e->position += n;
        if (bytesRead) {
            *bytesRead = n;
        }
        return 0;
    }

    int Seek(int entry, int64_t offset, int origin) override {
        Entry* e = Find(entry);
        if (!e || origin < 0 || origin > 2) {
            return kFailed;
        }
        int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(e->position) : int64_t(e->size);
        int64_t target = base + offset;
        // The end itself is a valid position. In a 100-byte entry, offset -10 from origin 2 lands
        // on 90, while offset 1 fails and the position stays.
        if (target < 0 || uint64_t(target) > e->size) {
            return kFailed;
        }
        e->position = uint64_t(target);
        return 0;
    }

    int Size(int entry, int64_t* size) override {
        Entry* e = Find(entry);
        if (!e) {
            return kFailed;
        }
        if (size) {
            *size = int64_t(e->size);
        }
        return 0;
    }

    int Position(int entry, int64_t* position) override {
        Entry* e = Find(entry);
        if (!e) {
            return kFailed;
        }
        if (position) {
            *position = int64_t(e->position);
        }
        return 0;
    }

    int AtEnd(int entry) override {
        Entry* e = Find(entry);
        // An invalid handle also counts as at the end, so a loop that reads until kAtEnd stops.
        return !e || e->position >= e->size ? kAtEnd : 0;
    }

private:
    // While open is set, size equals data.size().
    struct Entry {
        std::vector<uint8_t> data;
        uint64_t size = 0;
        uint64_t position = 0;
        bool open = false;
    };

    // The pointer holds only until entries_ grows or is cleared, so keep the handle, not the
    // pointer, across a Locate.
    Entry* Find(int entry) {
        if (entry < 0 || size_t(entry) >= entries_.size() || !entries_[size_t(entry)].open) {
            return nullptr;
        }
        return &entries_[size_t(entry)];
    }

    // Takes the lowest free slot: with 0, 1 and 2 open, closing 1 makes the next handle 1. The
    // slot counts as free until Locate stores an open entry in it.
    int FreeSlot() {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].open) {
                return int(i);
            }
        }
        entries_.emplace_back();
        return int(entries_.size() - 1);
    }

    // Reads an entry whole; false for a damaged or oversized entry.
    bool ReadWhole(zip_uint64_t index, Entry& out) {
        zip_stat_t st;
        if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > kLargestEntry) {
            return false;
        }
        zip_file_t* file = zip_fopen_index(zip_, index, 0);
        if (!file) {
            return false;
        }
        std::vector<uint8_t> data;
        bool whole = ReadUpTo(file, st.size, data);
        // Closed before the result is tested, so both outcomes release the file.
        zip_fclose(file);
        if (!whole) {
            return false;
        }
        out.data = std::move(data);
        out.size = st.size;
        out.position = 0;
        out.open = true;
        return true;
    }

    // Reads the entry's declared size in chunks: the buffer grows with the bytes the archive
    // really holds, so a damaged directory that claims a huge entry costs no huge allocation.
    static bool ReadUpTo(zip_file_t* file, uint64_t size, std::vector<uint8_t>& data) {
        constexpr uint64_t kChunk = uint64_t(1) << 16;
        try {
            // An entry of 150000 bytes takes at least three reads: 65536, 65536 and 18928. An
            // empty entry takes none and succeeds.
            while (data.size() < size) {
                const size_t before = data.size();
                const uint64_t wanted = std::min(kChunk, size - before);
                data.resize(before + size_t(wanted));
                zip_int64_t read = zip_fread(file, data.data() + before, wanted);
                // Ending before the declared size counts as damage, just like a read error.
                if (read <= 0) {
                    return false;
                }
                // A short read trims the buffer to the bytes received, so the next pass continues
                // right after them.
                data.resize(before + size_t(read));
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // The entry's name after its last separator, as stored, cut to the buffer.
    void CopyOwnName(zip_uint64_t index, char* name, int size) {
        if (!name || size <= 0) {
            return;
        }
        const char* stored = zip_get_name(zip_, index, 0);
        std::string_view full = stored ? stored : "";
        size_t separator = full.find_last_of("/\\");
        std::string_view own = separator == std::string_view::npos ? full : full.substr(separator + 1);
        // One byte is kept for the terminator: "Mapa1.txt" in a buffer of 8 becomes "Mapa1.t".
        size_t n = own.size() < size_t(size - 1) ? own.size() : size_t(size - 1);
        memcpy(name, own.data(), n);
        name[n] = '\0';
    }

    // Null while no archive is open.
    zip_t* zip_ = nullptr;
    std::map<std::string, zip_uint64_t> names_;  // by compared form; sorted, so walks are stable
    // Must stay declared after names_, since its initial value is taken from that map.
    std::map<std::string, zip_uint64_t>::const_iterator found_ = names_.end();
    std::vector<Entry> entries_;
};

}  // namespace

}  // namespace zipdll

extern "C" {

__attribute__((visibility("default"))) zipdll::Archive* CreateUnzip() {
    // Out of memory gives null instead of an exception.
    return new (std::nothrow) zipdll::ZipArchive();
}

__attribute__((visibility("default"))) void DeleteUnzip(zipdll::Archive* archive) {
    // The interface's destructor is protected and not virtual, so the object must be deleted as
    // its concrete type; that also closes the archive.
    delete static_cast<zipdll::ZipArchive*>(archive);
}

}
