#pragma once
// Decoder of IMA ADPCM blocks as WAVE files store them (4 bits per sample, mono or stereo) into
// 16-bit PCM. Each block starts from its own header, so blocks decode independently.
#include <cstdint>

#include "sound/Auralis.h"

class CIMAADPCMDecoder {
public:
    CIMAADPCMDecoder() = default;
    ~CIMAADPCMDecoder();
    CIMAADPCMDecoder(const CIMAADPCMDecoder&) = delete;
    CIMAADPCMDecoder& operator=(const CIMAADPCMDecoder&) = delete;

    // Keeps the blocks (not copied: they must outlive the decoding) and allocates the output.
    // 1 for a block too small to hold its headers (4 bytes mono, 8 stereo), no blocks, an output
    // beyond 32-bit sizes or no memory.
    [[nodiscard]] TError Init(const uint8_t* datos, uint32_t bloques, uint32_t tamBloque,
                              bool estereo);
    // Decodes every block, sleeping 1 ms after each group of four so a background load does not
    // hog the machine. The samples stay the decoder's until End; bytes gets their size.
    const int16_t* Descomprimir(uint32_t& bytes);
    void End();
    bool IsOk() const { return iniciado; }

private:
    // One nibble through a channel's step index, from the sample before it.
    static int16_t DecodificaNibble(uint8_t nibble, int16_t anterior, int32_t& indice);
    int16_t DecodificaADPCMNibble(uint8_t nibble);
    int16_t DecodificaADPCMNibbleStereo(uint8_t nibble, int canal);
    void DecodificaBloqueADPCM();
    void DecodificaBloqueADPCMStereo();
    // A block header: its sample goes out unchanged, its step index (clamped) starts the channel.
    int16_t LeerCabecera(int32_t& indice);

    bool iniciado = false;
    uint32_t numBloques = 0;
    uint32_t tamBloque = 0;
    const uint8_t* entrada = nullptr;
    bool estereo = false;
    int32_t indice = 0;
    int32_t indiceIzquierdo = 0;
    int32_t indiceDerecho = 0;
    int16_t muestraIzquierda = 0;
    int16_t muestraDerecha = 0;
    int16_t* salida = nullptr;
    const uint8_t* cursorEntrada = nullptr;
    int16_t* cursorSalida = nullptr;
};

CIMAADPCMDecoder* CreateIMAADPCMDecoder();
// Ends and frees a decoder; null is ignored.
void DestroyIMAADPCMDecoder(CIMAADPCMDecoder* decodificador);
