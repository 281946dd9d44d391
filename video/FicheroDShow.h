#pragma once
// The file interfaces the video library reads compressed audio through. The sound library
// implements them over its own file system, so music inside its archives decodes like a plain
// file. The creator's owner frees file objects; the video library never deletes one.
#include <cstdint>

#include "video/Cinelo.h"

class IFicheroDShow {
public:
    virtual TError Open(const char* nombre) = 0;
    virtual void Close() = 0;
    // Moves to an absolute byte position; 0 on success.
    virtual TError SetPointer(uint32_t posicion) = 0;
    // Reads up to bytes into the buffer and reports how many it read; the flag is not used.
    virtual TError Read(void* buffer, uint32_t bytes, bool bandera, uint32_t* leidos) = 0;
    virtual uint32_t Size() = 0;

protected:
    ~IFicheroDShow() = default;
};

class ICreadorFicheroDShow {
public:
    // An opened file object, or null when the file cannot be opened.
    virtual IFicheroDShow* CrearFichero(const char* nombre) = 0;
    // Frees a file object the caller has closed.
    virtual void DestruirFichero(IFicheroDShow* fichero) = 0;

protected:
    ~ICreadorFicheroDShow() = default;
};
