#pragma once
// Hands decoded PCM to the thread that asks for it. The decoder runs in that thread on demand,
// one piece at a time, so nothing decodes ahead and no wait can hang: the end of the input, a
// read error or a decoder that stops producing all end the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {
class MediaDecoder;
}

class CReceptorMuestras {
public:
    explicit CReceptorMuestras(plat::MediaDecoder* decodificador)
        : decodificador(decodificador) {}

    // Fills count bytes of destino (null: the bytes are consumed) with the next decoded bytes;
    // after the end of the stream the rest is zeros. decodificados (when given) gets how many
    // bytes came from the stream. True when the stream had ended by the end of the call.
    bool LeerDatos(uint32_t count, uint8_t* destino, uint32_t* decodificados = nullptr);
    // Keeps a decoded piece for the next requests.
    void RecibirMuestra(uint32_t longitud, const uint8_t* datos);
    // Forgets what is held: delivery starts again with the decoder's next piece.
    void Vaciar();

private:
    // Decodes until a piece of audio is held; false at the end of the stream.
    bool Decodificar();

    plat::MediaDecoder* decodificador;
    std::vector<uint8_t> pendiente;
    size_t inicioPendiente = 0;
    bool finStream = false;
};
