#pragma once
// Byte sources of the Ogg Vorbis loader: a file read piece by piece, or the whole file held in
// memory. Both read through the library's file system, so music inside its archives plays too.
#include <cstdint>
#include <vector>

#include "sound/Auralis.h"

class CFichero;

class CLectorOGG {
public:
    CLectorOGG() = default;
    virtual ~CLectorOGG() = default;
    CLectorOGG(const CLectorOGG&) = delete;
    CLectorOGG& operator=(const CLectorOGG&) = delete;

    // Bytes read into the buffer; 0 at the end of the file.
    virtual uint32_t Leer(void* buffer, uint32_t bytes) = 0;
    // Moves to an absolute offset; 0 on success.
    virtual TError Posicionar(uint32_t offset) = 0;
    virtual uint32_t DarTamano() = 0;
};

class CLectorFicheroOGG final : public CLectorOGG {
public:
    ~CLectorFicheroOGG() override;
    // 1 when the file cannot be opened for reading or is larger than 4 GB.
    [[nodiscard]] TError Abrir(const char* nombre);
    uint32_t Leer(void* buffer, uint32_t bytes) override;
    TError Posicionar(uint32_t offset) override;
    uint32_t DarTamano() override { return tamano; }

private:
    CFichero* fichero = nullptr;
    uint32_t tamano = 0;
};

class CLectorMemoriaOGG final : public CLectorOGG {
public:
    // Reads the whole file and closes it. 1 when it cannot be read whole or is larger than 4 GB.
    [[nodiscard]] TError Abrir(const char* nombre);
    uint32_t Leer(void* buffer, uint32_t bytes) override;
    TError Posicionar(uint32_t offset) override;
    uint32_t DarTamano() override { return uint32_t(datos.size()); }

private:
    std::vector<uint8_t> datos;
    uint32_t posicion = 0;
};
