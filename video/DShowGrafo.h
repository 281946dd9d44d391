#pragma once
// Decodes one compressed audio file (MPEG-1 layer 3) to PCM on request, read through the sound
// library's file objects. Byte positions are positions in the decoded PCM. Repositioning
// reopens the decoder at the file's start and discards bytes up to the loop start, so positions
// are exact to the byte and bytes repeat exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "video/Cinelo.h"
#include "video/FicheroDShow.h"

namespace plat {
class MediaDecoder;
}
class CReceptorMuestras;
struct TLectorGrafo;

// Loop bounds handed with a request; only whether they are given matters to a graph: given, a
// rewind restarts at the loop start; absent, a rewind ends the stream in silence.
struct TAPPlayValues {
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
};

class CDShowGrafo {
public:
    struct TInfo {
        const char* nombre = nullptr;
        bool acotado = false;  // the loop bounds below hold
        uint32_t inicio = 0;
        uint32_t fin = 0;
        bool bucle = false;  // delivery starts at the loop start
    };

    // Bytes of decoded PCM the decoder is asked for at a time.
    static constexpr uint32_t kBytesBloque = 50000;

    CDShowGrafo();
    ~CDShowGrafo();
    CDShowGrafo(const CDShowGrafo&) = delete;
    CDShowGrafo& operator=(const CDShowGrafo&) = delete;

    bool IsOk() const { return inicializado; }
    // Opens the file through the creator and starts decoding; 1 when the file cannot be opened
    // or holds no MPEG audio.
    TError Init(const TInfo& info, ICreadorFicheroDShow* creador);
    void End();

    // Fills count bytes from the position on (null buffer: consumed without copying); written
    // gets the bytes delivered. Never fails: after the end of the stream the bytes are zeros.
    TError GetDatosSonido(uint32_t posicion, uint32_t count, uint8_t* buffer, uint32_t* written,
                          const TAPPlayValues* valores);
    TError GetInfo(uint32_t* canales, uint32_t* muestrasPorSegundo, uint32_t* bitsPorMuestra,
                   uint32_t* totalBytes) const;
    uint32_t GetNumBytesSonido() const { return totalBytes; }
    void GetLoopInfo(uint32_t* inicio, uint32_t* fin) const;
    // Delivery starts again at the loop start.
    void Reset();

private:
    void PonerPosicionActual(uint32_t posicion);
    [[nodiscard]] int AbrirDecodificador();
    void Liberar();
    void CalcularTotalBytes();
    uint32_t Descartar(uint32_t bytes);
    uint32_t EntregarPreparados(uint32_t count, uint8_t* destino);
    uint32_t EntregarBloque(uint32_t count, uint8_t* destino, uint32_t decodificados);

    bool inicializado = false;
    std::unique_ptr<plat::MediaDecoder> decodificador;
    std::unique_ptr<CReceptorMuestras> receptor;
    std::unique_ptr<TLectorGrafo> lector;
    uint32_t canales = 0;
    uint32_t muestrasPorSegundo = 0;
    uint32_t bitsPorMuestra = 0;
    uint32_t totalBytes = 0;
    uint32_t preparados = 0;        // bytes of the staging not yet delivered
    uint32_t inicioPreparados = 0;  // where they start
    uint32_t inicioBucle = 0;
    uint32_t finBucle = 0;
    std::vector<uint8_t> preparacion;
    bool agotado = false;    // the decoder ended without looping: only the staging is left
    bool terminado = false;  // only silence follows
    uint32_t aSaltar = 0;    // decoded bytes still to discard before delivery
    uint32_t ultimaPosicion = 0;  // where the previous request ended
};
