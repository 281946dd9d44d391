#pragma once
// The source the compressed-audio decoder reads: bytes of a CStreamLector at the position the
// decoder asks for, offered as MPEG audio (the decoder takes them as MP3 without probing).
// A pull decoder asks for every byte itself, so no request queue or worker thread sits between.
#include <cstdint>

#include "platform/media/ByteSource.h"
#include "video/StreamLector.h"

class CLectorDShow : public plat::ByteSource {
public:
    // The demuxer the stream is read with: the media type the reader offers.
    static constexpr const char* kFormato = "mp3";

    explicit CLectorDShow(CStreamLector* stream) : stream(stream) {}

    int64_t Read(void* buffer, size_t size) override;
    bool Seek(uint64_t position) override;
    int64_t Size() override;

private:
    CStreamLector* stream;
    uint64_t posicion = 0;
};

// What the decoding graph holds of its reader.
struct TLectorGrafo {
    bool creado = false;
    CLectorDShow* lector = nullptr;
    CStreamLector* stream = nullptr;
};

// Opens the name through the creator and builds the reader over it: 1 when the file cannot be
// opened or memory runs out.
TError CrearLectorDShow(TLectorGrafo* registro, const char* nombre, ICreadorFicheroDShow* creador);
// Frees the reader and the stream (which gives the file object back to its creator).
void LiberarLectorDShow(TLectorGrafo* registro);
