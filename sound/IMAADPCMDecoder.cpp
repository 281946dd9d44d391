/*
 * Expands IMA ADPCM blocks into 16-bit samples in one buffer that Init reserves for the whole
 * sound. Init keeps only a pointer to the input, which must stay valid until decoding is over.
 * Descomprimir starts from the first block each time, and every block takes its predictor and step
 * index from its own header, so no state crosses blocks. The samples returned belong to the
 * decoder and last until End or the next Init.
 */
#include "sound/IMAADPCMDecoder.h"

#include <new>

#include "base/GestorMemoria.h"

namespace {

constexpr int32_t kIndiceMaximo = 88;
constexpr int32_t kTablaPasos[kIndiceMaximo + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the nibble without its sign bit: magnitudes 0 to 3 shrink the next step, 4 to 7
// enlarge it.
constexpr int32_t kTablaIndices[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

constexpr uint32_t kBytesCabecera = 4;
// Bytes of one channel's nibbles in a stereo group, and of the whole group.
constexpr uint32_t kBytesCanalGrupo = 4;
constexpr uint32_t kBytesGrupo = 2 * kBytesCanalGrupo;
// Blocks decoded between two pauses.
constexpr uint32_t kBloquesPorPausa = 4;

int32_t Limitar(int32_t valor, int32_t minimo, int32_t maximo) {
    return valor < minimo ? minimo : (valor > maximo ? maximo : valor);
}

}  // namespace

CIMAADPCMDecoder::~CIMAADPCMDecoder() {
    End();
}

TError CIMAADPCMDecoder::Init(const uint8_t* datos, uint32_t bloques, uint32_t bytesBloque,
                              bool esEstereo) {
    End();
    // Room for one header per channel, which also keeps the sample count below from going under
    // zero.
    const uint32_t minimo = esEstereo ? 2 * kBytesCabecera : kBytesCabecera;
    if (datos == nullptr || bloques == 0 || bytesBloque < minimo) {
        return 1;
    }
    // Every block gives at most 2 x size - 7 samples (a mono block exactly that many).
    const uint64_t muestras = uint64_t(bloques) * (2 * uint64_t(bytesBloque) - 7);
    // Counted in 64 bits because Descomprimir reports a 32-bit size. A 256-byte block reserves 505
    // samples; in stereo it fills 2 + 31 x 16 = 498 of them.
    if (muestras * sizeof(int16_t) > UINT32_MAX) {
        return 1;
    }
    salida = static_cast<int16_t*>(Reservar(size_t(muestras) * sizeof(int16_t)));
    if (salida == nullptr) {
        return 1;
    }
    entrada = datos;
    numBloques = bloques;
    tamBloque = bytesBloque;
    estereo = esEstereo;
    indice = indiceIzquierdo = indiceDerecho = 0;
    iniciado = true;
    return 0;
}

void CIMAADPCMDecoder::End() {
    Liberar(salida);
    salida = nullptr;
    cursorSalida = nullptr;
    cursorEntrada = nullptr;
    iniciado = false;
}

const int16_t* CIMAADPCMDecoder::Descomprimir(uint32_t& bytes) {
    bytes = 0;
    if (!iniciado) {
        return nullptr;
    }
    cursorEntrada = entrada;
    cursorSalida = salida;
    for (uint32_t bloque = 0; bloque < numBloques; ++bloque) {
        const uint8_t* siguiente = cursorEntrada + tamBloque;
        if (estereo) {
            DecodificaBloqueADPCMStereo();
        } else {
            DecodificaBloqueADPCM();
        }
        // A stereo block's bytes beyond its last whole group are not samples.
        cursorEntrada = siguiente;
        // With 10 blocks, the pauses come after the fourth and the eighth.
        if ((bloque + 1) % kBloquesPorPausa == 0) {
            AuralisDormir(1);
        }
    }
    // Measured from what was written, as stereo blocks fill less than was reserved.
    bytes = uint32_t(cursorSalida - salida) * sizeof(int16_t);
    return salida;
}

// With index 8 (step 16), previous sample 100 and nibble 5, the difference is 2 + 16 + 4 = 22,
// giving 122, and the index rises by 4 to 12. Nibble 13 has the sign bit too and gives 78 with the
// same index.
int16_t CIMAADPCMDecoder::DecodificaNibble(uint8_t nibble, int16_t anterior, int32_t& indiceCanal) {
    const int32_t paso = kTablaPasos[indiceCanal];
    // Each part is truncated by itself, as the IMA format has it. Step 7 with nibble 7 gives 0 + 7
    // + 3 + 1 = 11, where a single 7 x 15 / 8 would give 13 and drift from the encoder.
    int32_t diferencia = paso >> 3;
    if (nibble & 4) {
        diferencia += paso;
    }
    if (nibble & 2) {
        diferencia += paso >> 1;
    }
    if (nibble & 1) {
        diferencia += paso >> 2;
    }
    if (nibble & 8) {
        diferencia = -diferencia;
    }
    indiceCanal = Limitar(indiceCanal + kTablaIndices[nibble & 7], 0, kIndiceMaximo);
    return int16_t(Limitar(anterior + diferencia, INT16_MIN, INT16_MAX));
}

int16_t CIMAADPCMDecoder::DecodificaADPCMNibble(uint8_t nibble) {
    muestraIzquierda = DecodificaNibble(nibble, muestraIzquierda, indice);
    return muestraIzquierda;
}

int16_t CIMAADPCMDecoder::DecodificaADPCMNibbleStereo(uint8_t nibble, int canal) {
    if (canal == 0) {
        muestraIzquierda = DecodificaNibble(nibble, muestraIzquierda, indiceIzquierdo);
        return muestraIzquierda;
    }
    muestraDerecha = DecodificaNibble(nibble, muestraDerecha, indiceDerecho);
    return muestraDerecha;
}

int16_t CIMAADPCMDecoder::LeerCabecera(int32_t& indiceCanal) {
    const uint8_t* c = cursorEntrada;
    // Low byte first and signed: 0x00 0x80 is -32768. The header's fourth byte is skipped unread.
    const int16_t muestra = int16_t(uint16_t(c[0] | (c[1] << 8)));
    // Step indexes past the table come from damaged files; the table's last entry stands in.
    indiceCanal = Limitar(c[2], 0, kIndiceMaximo);
    cursorEntrada += kBytesCabecera;
    return muestra;
}

void CIMAADPCMDecoder::DecodificaBloqueADPCM() {
    muestraIzquierda = LeerCabecera(indice);
    *cursorSalida++ = muestraIzquierda;
    // The low nibble is the earlier sample. A 36-byte block gives the header's sample plus 2 x 32,
    // 65 in all.
    for (uint32_t i = kBytesCabecera; i < tamBloque; ++i) {
        const uint8_t byte = *cursorEntrada++;
        *cursorSalida++ = DecodificaADPCMNibble(byte & 0x0F);
        *cursorSalida++ = DecodificaADPCMNibble(byte >> 4);
    }
}

void CIMAADPCMDecoder::DecodificaBloqueADPCMStereo() {
    muestraIzquierda = LeerCabecera(indiceIzquierdo);
    muestraDerecha = LeerCabecera(indiceDerecho);
    *cursorSalida++ = muestraIzquierda;
    *cursorSalida++ = muestraDerecha;
    // Whole groups only: a 36-byte block has 28 bytes after its headers, so 3 groups are decoded
    // and 4 bytes left over.
    const uint32_t grupos = (tamBloque - 2 * kBytesCabecera) / kBytesGrupo;
    for (uint32_t grupo = 0; grupo < grupos; ++grupo) {
        for (int canal = 0; canal < 2; ++canal) {
            // The channel's 8 samples land on every other output slot, left first.
            int16_t* destino = cursorSalida + canal;
            for (uint32_t i = 0; i < kBytesCanalGrupo; ++i) {
                const uint8_t byte = *cursorEntrada++;
                destino[0] = DecodificaADPCMNibbleStereo(byte & 0x0F, canal);
                destino[2] = DecodificaADPCMNibbleStereo(byte >> 4, canal);
                // One byte covers two samples of one channel, hence four interleaved slots. Over a
                // group the left channel fills slots 0, 2 up to 14 and the right 1, 3 up to 15.
                destino += 4;
            }
        }
        cursorSalida += 2 * 2 * kBytesCanalGrupo;
    }
}

CIMAADPCMDecoder* CreateIMAADPCMDecoder() {
    return new (std::nothrow) CIMAADPCMDecoder();
}

void DestroyIMAADPCMDecoder(CIMAADPCMDecoder* decodificador) {
    delete decodificador;
}
