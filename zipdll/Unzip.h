#pragma once
// The archive reader plugin's object, as both the plugin and the program see it: only virtual
// operations, in a fixed order, no data. The program loads the plugin at run time and gets its
// objects from "CreateUnzip" and gives them back to "DeleteUnzip". Names inside an archive compare
// without letter case, and "\" and "/" separate folders alike.
#include <cstdint>

namespace zipdll {

// Results of Locate and AtEnd.
constexpr int kFound = 0;
constexpr int kFailed = 1;
constexpr int kNotInArchive = 5;
constexpr int kAtEnd = 8;
// The size of a name buffer that FindFirst and FindNext are given.
constexpr int kNameSize = 256;

class Archive {
public:
    // Opens the archive at a full path. 0 when open.
    virtual int Open(const char* path) = 0;
    // Closes the archive and every entry opened from it. 0.
    virtual int Close() = 0;
    // The number of entries of the open archive (0 when none is open).
    virtual int EntryCount() = 0;
    // Walks the files directly inside a folder of the archive ("" or null: its top): writes the
    // next file's own name (no folder part) into name, terminated, at most size - 1 characters.
    // True while a name was written. flags is 0.
    virtual bool FindFirst(char* name, int size, const char* folder, int flags) = 0;
    virtual bool FindNext(char* name, int size, const char* folder, int flags) = 0;
    // The entry's date as a 32-bit DOS value (date in the high 16 bits, time in the low 16).
    // True when the archive has the entry.
    virtual bool EntryDate(const char* name, uint32_t* dosDateTime) = 0;
    // Opens an entry for reading: kFound with its handle, kNotInArchive, or kFailed.
    virtual int Locate(const char* name, int* entry) = 0;
    virtual void CloseEntry(int entry) = 0;
    // The next byte; 0 when one was read.
    virtual int ReadByte(int entry, uint8_t* byte) = 0;
    // Moves back one byte; 0 on success.
    virtual int StepBack(int entry) = 0;
    // Reads up to count bytes; bytesRead (may be null) gets how many. 0 on success.
    virtual int Read(int entry, void* buffer, uint32_t count, uint32_t* bytesRead) = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end. 0 on success.
    virtual int Seek(int entry, int64_t offset, int origin) = 0;
    virtual int Size(int entry, int64_t* size) = 0;
    virtual int Position(int entry, int64_t* position) = 0;
    // kAtEnd once the position is at the entry's end, else 0.
    virtual int AtEnd(int entry) = 0;

protected:
    // Objects are destroyed by "DeleteUnzip", never through this interface.
    ~Archive() = default;
};

// The plugin's two exported functions.
using CreateUnzipFn = Archive* (*)();
using DeleteUnzipFn = void (*)(Archive*);
constexpr const char* kCreateName = "CreateUnzip";
constexpr const char* kDeleteName = "DeleteUnzip";
// The plugin's file name, looked for in the data root, then in the program's folder.
constexpr const char* kPluginFile = "zipdll.so";

}  // namespace zipdll
