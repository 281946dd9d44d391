#pragma once
// Stream loader of Ogg Vorbis music, decoded as 16-bit stereo (a mono stream is copied to both
// sides). Jumps in the decoded stream start at the file offset of an Ogg page known to lie at or
// before the target: the loop start and the marks of a small descriptor file pair each position
// with one; any other position is decoded up to from the file's start.
//
// Descriptor (keyword text): *FICHERO name (relative to the descriptor's folder), *LOOPINI
// position offset, *LOOPFIN position, *MARCA position offset (any number, kept in order).
// Positions are bytes of the decoded 16-bit stereo PCM.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/CargadorStreamDatosSonido.h"

class CLectorOGG;
struct TDecodificadorOGG;

class CCargadorStreamOGGs : public CCargadorStreamDatosSonido {
public:
    static constexpr uint32_t kBytesFrame = 4;
    // The most frames one decoding step hands out.
    static constexpr uint32_t kFramesPorPaso = 1024;

    CCargadorStreamOGGs();
    ~CCargadorStreamOGGs() override;

    // The name is an Ogg Vorbis file or a descriptor naming one; completo holds the whole file
    // in memory. 1, with the loader ended, when neither leads to a readable stream of one or two
    // channels.
    TError Init(const char* nombre, bool completo) override;
    void End() override;
    // 2 channels, the stream's rate, 16 bits and the decoded length.
    TError GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   uint32_t& bytes) override;
    // Decodes from the position, seeking when it is not where the last read ended. Fewer bytes
    // than asked at the end of the stream. The caller's loop bounds are not used.
    TError GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer, uint32_t& entregados,
                          const TPlayValues* bucle) override;
    uint32_t GetNumBytesSonido() override { return totalBytes; }
    // The descriptor's loop, else the whole stream (its end less one frame).
    void GetLoopInfo(uint32_t& inicio, uint32_t& fin) override;
    // 0 without marks; otherwise the position of a mark other than the last one chosen (the
    // first choice is never mark 0), drawn from the library's generator.
    uint32_t Reset() override;

private:
    struct TMarca {
        uint32_t posicion = 0;
        uint32_t offset = 0;
    };

    // Reads a descriptor; the Ogg file it names goes to fichero. 1 when it cannot be read.
    TError LeerDescriptor(const char* nombre, char* fichero, int tamano);
    // Opens the reader and the decoder on the file. 1 when it is not a usable Ogg Vorbis file.
    TError AbrirStream(const char* nombre, bool completo);
    // The file offset paired with a position (loop start, then the marks); 1 when none is.
    TError DarOffsetOGGSeek(uint32_t posicion, uint32_t& offset) const;
    // Leaves the decoded bytes from the target on pending: from the paired offset, else from
    // the file's start. Nothing is pending when the target lies past the stream's end.
    void OggVorbisSeek(uint32_t objetivo);
    enum class EBusqueda { Hallada, Tarde, Fin };
    // Decodes from the page at the offset to the target: Tarde when the decode began after it.
    EBusqueda BuscarDesde(uint32_t offset, uint32_t objetivo);
    // Decodes the next frames onto pending; false at the end of the stream.
    bool OggVorbisGetNewPCMData();
    // Takes what the decoder holds, up to frames frames, onto pending; the frames taken.
    uint32_t TomarPCM(uint32_t frames);

    int32_t frecuencia = 0;
    uint32_t totalBytes = 0;
    std::unique_ptr<CLectorOGG> lector;
    std::unique_ptr<TDecodificadorOGG> decodificador;
    uint32_t posicion = 0;
    bool tieneBucle = false;
    uint32_t inicioBucle = 0;
    uint32_t offsetInicioBucle = 0;
    uint32_t finBucle = 0;
    // Decoded bytes not yet delivered, from inicioPendiente on.
    std::vector<uint8_t> pendiente;
    size_t inicioPendiente = 0;
    std::vector<TMarca> marcas;
    uint32_t ultimaMarca = 0;
};

// An uninitialised Ogg loader; null when out of memory.
CCargadorStreamDatosSonido* CreateCargadorStreamOGGs();
// Ends and frees an Ogg loader; null is ignored.
void DestroyCargadorStreamOGGs(CCargadorStreamDatosSonido* cargador);
