#pragma once
// A source of bytes that a decoder reads through calls instead of opening a file itself, so that
// files inside archives or behind another library's file objects decode like plain files.
#include <cstddef>
#include <cstdint>

namespace plat {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes at the current position: the count read, 0 at the end, -1 on error.
    virtual int64_t Read(void* buffer, size_t size) = 0;
    // Moves to an absolute position; false when the source cannot go there.
    virtual bool Seek(uint64_t position) = 0;
    // The length in bytes; -1 when unknown.
    virtual int64_t Size() = 0;
};

}  // namespace plat
