#pragma once
// The stream of the compressed-audio reader: one file object of the sound library's creator,
// read under a lock so that a seek and the read after it are never split by another reader.
#include <cstdint>
#include <mutex>

#include "video/FicheroDShow.h"

class CStreamLector {
public:
    CStreamLector() = default;
    ~CStreamLector();
    CStreamLector(const CStreamLector&) = delete;
    CStreamLector& operator=(const CStreamLector&) = delete;

    // Opens the name through the creator (closing what was open); 1 without a name, without a
    // creator or when the creator gives no file object.
    TError Abrir(const char* nombre, ICreadorFicheroDShow* creador);
    // Closes the file object and gives it back to its creator.
    void Cerrar();
    bool EstaAbierto() const { return abierto; }

    // The file object takes 32-bit positions: a position beyond them is refused (1).
    int32_t SetPointer(int64_t posicion);
    // Reads up to bytes; leidos gets the count read (0 when nothing is open). Returns 0.
    int32_t Read(void* buffer, uint32_t bytes, bool alineado, uint32_t* leidos);
    // The file's size; disponible (when given) gets the same value.
    int64_t Size(int64_t* disponible = nullptr);
    // Any position, length and buffer address will do.
    uint32_t Alignment() const { return 1; }
    void Lock() { cerrojo.lock(); }
    void Unlock() { cerrojo.unlock(); }

private:
    bool abierto = false;
    std::recursive_mutex cerrojo;
    IFicheroDShow* fichero = nullptr;
    ICreadorFicheroDShow* creador = nullptr;
};
