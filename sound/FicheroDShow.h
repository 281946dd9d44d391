#pragma once
// The files the video library reads compressed music through, over the library's own file
// system: relative names from its data root, then its archives, so music inside an archive
// decodes like a plain file. The video library closes a file; the creator frees it.
#include <cstdint>

#include "sound/Auralis.h"
#include "video/FicheroDShow.h"

class CFichero;

// Final: the interface's destructor is not virtual, so only this exact type may be deleted.
class CFicheroDShow final : public IFicheroDShow {
public:
    CFicheroDShow() = default;
    ~CFicheroDShow();
    CFicheroDShow(const CFicheroDShow&) = delete;
    CFicheroDShow& operator=(const CFicheroDShow&) = delete;

    // No file open, ready to open one. 0.
    TError Init();
    void End();

    // Closes any file held, then opens the name for binary reading; 1 when it cannot.
    TError Open(const char* nombre) override;
    void Close() override;
    TError SetPointer(uint32_t posicion) override;
    // Reports the bytes really read (fewer at the end of the file); the flag is not used. 0, or
    // 1 without an open file.
    TError Read(void* buffer, uint32_t bytes, bool bandera, uint32_t* leidos) override;
    // 0 without an open file; sizes beyond 4 GB are reported as 4 GB less one byte.
    uint32_t Size() override;

private:
    bool inicializado = false;
    CFichero* fichero = nullptr;
};

class CCreadorFicheroDShow final : public ICreadorFicheroDShow {
public:
    // An open file object; null when the name is neither on disk nor in an archive.
    IFicheroDShow* CrearFichero(const char* nombre) override;
    // Frees a file object this creator made.
    void DestruirFichero(IFicheroDShow* fichero) override;
};
