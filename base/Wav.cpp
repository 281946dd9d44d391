/*
 * Reads the format, sample data, loops and cue points of RIFF WAVE files, for PCM and 4-bit IMA
 * ADPCM. Each reader opens the form with AbrirWave, then walks the chunks: LeerCabeceraRiff reads
 * a header, a helper takes what it needs, and SaltarFinRiff moves to the next header. Walks start
 * at the file's current position, which must be a "RIFF" header, and do not rewind. Results are
 * gathered in local records and copied out at the end. The functions return 0 on success, and the
 * overloads that take a name run the CFichero ones through LeerConFichero.
 */
#include "base/Wav.h"

#include <algorithm>

#include "base/GestorMemoria.h"
#include "base/OrdenBytes.h"

namespace {

// Identifiers are compared as 32-bit values; the trailing spaces of "fmt " and "cue " are part of
// them.
constexpr uint32_t kRiff = CuatroCC("RIFF");
constexpr uint32_t kWave = CuatroCC("WAVE");
constexpr uint32_t kFmt = CuatroCC("fmt ");
constexpr uint32_t kData = CuatroCC("data");
constexpr uint32_t kSmpl = CuatroCC("smpl");
constexpr uint32_t kCue = CuatroCC("cue ");
constexpr uint32_t kFact = CuatroCC("fact");

// Identifier and size, four bytes each. A chunk's tamano does not count them, so its contents
// start at posicion + 8.
constexpr int64_t kTamCabeceraChunk = 8;
// The "fmt " fields read: tag, channels, rate, bytes per second, block alignment, bits.
constexpr uint32_t kTamFormato = 16;
// "smpl": a header whose eighth value counts the loops, then the loop records.
constexpr uint32_t kTamCabeceraSmpl = 36;
constexpr int kIndiceNumBucles = 7;
constexpr uint32_t kTamBucle = 24;
// "cue ": a count, then the cue points.
constexpr uint32_t kTamMarca = 24;
// The most decoded bytes one byte of IMA ADPCM data gives.
constexpr int64_t kBytesPorByteADPCM = 4;

struct TFormatoWav {
    int32_t etiqueta = 0;
    int32_t canales = 0;
    int32_t frecuencia = 0;
    int32_t alineacion = 0;
    int32_t bits = 0;
};

// What LeerInfoWav's walk found.
struct TInfoWav {
    TFormatoWav formato;
    // The flags tell a chunk that was not found from one whose fields are 0, so CopiarInfo knows
    // what to leave alone.
    bool hayFormato = false;
    int32_t tamDatos = 0;
    int64_t posDatos = 0;
    bool hayDatos = false;
    int32_t inicioBucle = 0;
    int32_t finBucle = 0;
    bool hayBucle = false;
};

// What the ADPCM walk found.
struct TInfoADPCM {
    TFormatoWav formato;
    int64_t posDatos = 0;
    int32_t tamDatos = 0;
    // Decoded length in bytes, taken from the "fact" chunk; it means something only with
    // hayLongitud set.
    int32_t longitud = 0;
    bool hayLongitud = false;
};

// Reads the "RIFF" header and the form type: 0 for a WAVE file, with the file at its first
// subchunk.
int AbrirWave(CFichero* fichero, TCabeceraRiff& riff) {
    // On success twelve bytes have been read: the eight of the header and the four of the form
    // type. riff keeps the start and size, with which callers can later jump past the whole form.
    if (!fichero || LeerCabeceraRiff(riff, fichero) != 0 || riff.identificador != kRiff) {
        return 1;
    }
    uint8_t tipo[4];
    return fichero->Leer(tipo, 1, sizeof tipo) == sizeof tipo && ValorLE32(tipo) == kWave ? 0 : 1;
}

// Walks on to the next chunk with the identifier: 0 with the file right after its header.
int BuscarChunk(CFichero* fichero, uint32_t identificador, TCabeceraRiff& chunk) {
    // The search only goes forwards from the current position. A chunk already passed is not found
    // again, so successive searches must follow the order of the file.
    while (LeerCabeceraRiff(chunk, fichero) == 0) {
        if (chunk.identificador == identificador) {
            return 0;
        }
        if (SaltarFinRiff(chunk, fichero) != 0) {
            return 1;
        }
    }
    return 1;
}

// Reads the "fmt " chunk the file is at. 1 when it is too short for its fields.
int LeerFormato(CFichero* fichero, const TCabeceraRiff& chunk, TFormatoWav& formato) {
    uint8_t bytes[kTamFormato];
    // A longer chunk is accepted and its extra bytes stay unread; SaltarFinRiff counts from the
    // chunk's start, so it still lands on the next header.
    if (chunk.tamano < kTamFormato || fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes) {
        return 1;
    }
    // Bytes 8 to 11, the bytes per second, are skipped.
    formato.etiqueta = ValorLE16(bytes);
    formato.canales = ValorLE16(bytes + 2);
    formato.frecuencia = int32_t(ValorLE32(bytes + 4));
    formato.alineacion = ValorLE16(bytes + 12);
    formato.bits = ValorLE16(bytes + 14);
    return 0;
}

int LeerFormatoPCM(CFichero* fichero, const TCabeceraRiff& chunk, TFormatoWav& formato) {
    return LeerFormato(fichero, chunk, formato) != 0 || formato.etiqueta != WAV_FORMATO_PCM;
}

// Accepts 4-bit mono or stereo only, and refuses a block size of 0.
bool EsFormatoADPCM(const TFormatoWav& formato) {
    return formato.etiqueta == WAV_FORMATO_IMA_ADPCM && formato.bits == 4 &&
           (formato.canales == 1 || formato.canales == 2) && formato.alineacion > 0;
}

// Reads the first loop of the "smpl" chunk the file is at. 1 when it has none.
int LeerPrimerBucle(CFichero* fichero, const TCabeceraRiff& chunk, int32_t& inicio,
                    int32_t& fin) {
    uint8_t cabecera[kTamCabeceraSmpl];
    uint8_t bucle[kTamBucle];
    // Header and one loop record take 36 + 24 = 60 bytes, the least a chunk with a loop can have.
    // The loop count is the eighth 32-bit value, at byte 28, and is tested before the record is
    // read.
    if (chunk.tamano < kTamCabeceraSmpl + kTamBucle ||
        fichero->Leer(cabecera, 1, sizeof cabecera) != sizeof cabecera ||
        ValorLE32(cabecera + 4 * kIndiceNumBucles) == 0 ||
        fichero->Leer(bucle, 1, sizeof bucle) != sizeof bucle) {
        return 1;
    }
    // {cue point id, type, start, end, fraction, play count}
    inicio = int32_t(ValorLE32(bucle + 8));
    // inicio and fin are written only once both reads have succeeded, so a failure leaves the
    // caller's values alone.
    fin = int32_t(ValorLE32(bucle + 12));
    return 0;
}

// Reads the cue points of the "cue " chunk the file is at.
int LeerListaMarcas(CFichero* fichero, const TCabeceraRiff& chunk, int32_t& cuenta,
                    int32_t*& posiciones) {
    uint8_t bytes[kTamMarca];
    if (chunk.tamano < 4 || fichero->Leer(bytes, 1, 4) != 4) {
        return 1;
    }
    // The array is allocated from the count: it must fit the chunk and the file.
    const uint32_t numero = ValorLE32(bytes);
    // Bytes of the file after this chunk's header. The stated size may be larger, so the smaller
    // of the two limits the count: with 52 bytes, (52 - 4) / 24 allows two cue points and a count
    // of 3 is refused. Four bytes were just read, so the subtraction cannot go below 0.
    const int64_t presentes = fichero->DarTamano() - chunk.posicion - kTamCabeceraChunk;
    if (numero > (std::min<int64_t>(chunk.tamano, presentes) - 4) / kTamMarca) {
        return 1;
    }
    // On success the array passes to the caller, who has to free it with Liberar. A count of 0 is
    // a success even when Reservar gives null.
    int32_t* lista = static_cast<int32_t*>(Reservar(numero * sizeof(int32_t)));
    if (numero > 0 && !lista) {
        return 1;
    }
    for (uint32_t i = 0; i < numero; ++i) {
        // Each 24-byte record reuses the same buffer, and only its second value, the position, is
        // kept.
        if (fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes) {
            Liberar(lista);
            return 1;
        }
        // {id, position, chunk identifier, chunk start, block start, sample offset}
        lista[i] = int32_t(ValorLE32(bytes + 4));
    }
    cuenta = int32_t(numero);
    posiciones = lista;
    return 0;
}

// Takes in one chunk of LeerInfoWav's walk. 1 for a format that is not PCM.
int AnotarChunkInfo(CFichero* fichero, const TCabeceraRiff& chunk, TInfoWav& info) {
    if (chunk.identificador == kFmt) {
        // One format that is short or not PCM ends the whole walk with an error, even when data
        // was already found.
        if (LeerFormatoPCM(fichero, chunk, info.formato) != 0) {
            return 1;
        }
        info.hayFormato = true;
    } else if (chunk.identificador == kSmpl && !info.hayBucle) {
        // The first loop found wins. A "smpl" chunk without loops is no error: the flag stays
        // false and a later "smpl" gets its turn.
        info.hayBucle = LeerPrimerBucle(fichero, chunk, info.inicioBucle, info.finBucle) == 0;
    } else if (chunk.identificador == kData) {
        // A later "data" chunk replaces an earlier one. The cast cannot turn negative, because
        // LeerCabeceraRiff refuses data sizes above INT32_MAX.
        info.tamDatos = int32_t(chunk.tamano);
        info.posDatos = chunk.posicion + kTamCabeceraChunk;
        info.hayDatos = true;
    }
    return 0;
}

int RecorrerInfoWav(CFichero* fichero, TInfoWav& info) {
    TCabeceraRiff riff, chunk;
    if (AbrirWave(fichero, riff) != 0) {
        return 1;
    }
    int leido;
    // The walk goes to the end of the file, so chunks may come in any order. Running out of
    // headers is the normal end, and only RIFF_ROTO counts as failure; a WAVE file without any of
    // the wanted chunks still gives 0, with the flags false.
    while ((leido = LeerCabeceraRiff(chunk, fichero)) == 0) {
        if (AnotarChunkInfo(fichero, chunk, info) != 0 || SaltarFinRiff(chunk, fichero) != 0) {
            return 1;
        }
    }
    return leido == RIFF_ROTO ? 1 : 0;
}

// Writes only what was found. Outputs of absent chunks keep the values the caller put there, so
// the caller must set them beforehand if it wants to notice.
void CopiarInfo(const TInfoWav& info, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                int32_t& tamDatos, int32_t& inicioBucle, int32_t& finBucle) {
    if (info.hayFormato) {
        canales = info.formato.canales;
        frecuencia = info.formato.frecuencia;
        bits = info.formato.bits;
    }
    if (info.hayBucle) {
        inicioBucle = info.inicioBucle;
        finBucle = info.finBucle;
    }
    if (info.hayDatos) {
        tamDatos = info.tamDatos;
    }
}

// Takes in one chunk of the ADPCM walk; sets the flags of the two chunks it needs.
int AnotarChunkADPCM(CFichero* fichero, const TCabeceraRiff& chunk, TInfoADPCM& info,
                     bool& hayFormato, bool& hayDatos) {
    if (chunk.identificador == kFmt) {
        // The file is refused here unless it is the one kind of ADPCM supported, before any of its
        // sizes are used.
        if (LeerFormato(fichero, chunk, info.formato) != 0 || !EsFormatoADPCM(info.formato)) {
            return 1;
        }
        hayFormato = true;
    } else if (chunk.identificador == kData) {
        info.posDatos = chunk.posicion + kTamCabeceraChunk;
        info.tamDatos = int32_t(chunk.tamano);
        hayDatos = true;
    } else if (chunk.identificador == kFact) {
        uint8_t muestras[4];
        if (chunk.tamano < 4 || fichero->Leer(muestras, 1, 4) != 4) {
            return 1;
        }
        // The decoded length must fit the 32-bit size that the sound code allocates.
        int64_t longitud = int64_t(ValorLE32(muestras)) * 2;
        // The count is doubled in 64 bits, two bytes for each 16-bit sample, so it cannot wrap:
        // 1073741823 samples give 2147483646 bytes and fit, one more does not.
        if (longitud > INT32_MAX) {
            return 1;
        }
        info.longitud = int32_t(longitud);
        info.hayLongitud = true;
    }
    return 0;
}

int RecorrerADPCM(CFichero* fichero, TInfoADPCM& info, TCabeceraRiff& riff) {
    if (AbrirWave(fichero, riff) != 0) {
        return 1;
    }
    bool hayFormato = false, hayDatos = false;
    TCabeceraRiff chunk;
    // Stops as soon as format and data are both known, so a "fact" chunk after them is not read
    // and hayLongitud stays false. Unlike in RecorrerInfoWav, reaching the end of the file first
    // is a failure.
    while (!hayFormato || !hayDatos) {
        if (LeerCabeceraRiff(chunk, fichero) != 0 ||
            AnotarChunkADPCM(fichero, chunk, info, hayFormato, hayDatos) != 0 ||
            SaltarFinRiff(chunk, fichero) != 0) {
            return 1;
        }
    }
    // 4-bit samples decode to at most four bytes of 16-bit samples per byte of data: a larger
    // length is a lie that the sound code would allocate.
    return info.hayLongitud && int64_t(info.longitud) > kBytesPorByteADPCM * int64_t(info.tamDatos);
}

}  // namespace

// Reads the eight bytes at the current position and leaves the file at the chunk's contents. Any
// result but 0 stops a walk: RIFF_FIN for the end of the file, a cut header or an empty chunk,
// RIFF_ROTO for a data size too large to carry.
int LeerCabeceraRiff(TCabeceraRiff& chunk, CFichero* fichero) {
    if (!fichero || fichero->FinDeFichero()) {
        return RIFF_FIN;
    }
    int64_t tamFichero = fichero->DarTamano();
    int64_t posicion = fichero->DarPosicion();
    if (posicion < 0 || posicion >= tamFichero) {
        return RIFF_FIN;
    }
    uint8_t bytes[kTamCabeceraChunk];
    // The start of the header, not of the contents; SaltarFinRiff and the data positions are
    // computed from it.
    chunk.posicion = posicion;
    if (fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes) {
        return RIFF_FIN;
    }
    chunk.identificador = ValorLE32(bytes);
    chunk.tamano = ValorLE32(bytes + 4);
    // A stated size of 0 ends the walk, "data" included. This comes before the size is cut to the
    // bytes present, so a "data" header at the very end of the file still returns 0, with size 0.
    if (chunk.tamano == 0) {
        return RIFF_FIN;
    }
    // Other chunks keep their stated size even when it passes the end of the file; their readers
    // check what they read, and SaltarFinRiff stops at the end.
    if (chunk.identificador != kData) {
        return 0;
    }
    // Callers allocate from the data size. Streamed, cut or padded-short files still play what
    // they hold, so the size counts only the bytes present; more than the 32-bit sizes of the
    // callers can carry is refused.
    const int64_t presentes = tamFichero - posicion - kTamCabeceraChunk;
    // A header that states 1000 bytes with 400 left in the file gives 400; one that states 300
    // keeps 300 and the rest belongs to later chunks.
    chunk.tamano = uint32_t(std::clamp<int64_t>(presentes, 0, chunk.tamano));
    return chunk.tamano > uint32_t(INT32_MAX) ? RIFF_ROTO : 0;
}

int SaltarFinRiff(const TCabeceraRiff& chunk, CFichero* fichero) {
    if (!fichero) {
        return 1;
    }
    // Chunks start at even offsets, so an odd size is followed by a padding byte: a chunk at 36
    // with 5 bytes ends at 36 + 8 + 5 + 1 = 50. The sum is made in 64 bits because a size can be
    // close to 4 GB.
    int64_t fin = chunk.posicion + kTamCabeceraChunk + int64_t(chunk.tamano) + (chunk.tamano & 1);
    int64_t tamFichero = fichero->DarTamano();
    if (tamFichero >= 0 && fin > tamFichero) {
        // A last chunk that is cut or lacks its padding leads to the end of the file, where the
        // next LeerCabeceraRiff reports RIFF_FIN.
        fin = tamFichero;
    }
    return fichero->Posicionar(fin, FICHERO_DESDE_INICIO) ? 1 : 0;
}

int LeerFormatoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   int32_t& tamDatos) {
    TCabeceraRiff riff, chunk;
    TFormatoWav formato;
    // The steps run left to right and stop at the first failure. "fmt " must come before "data",
    // since the second search starts after the first chunk. The last jump leaves the file after
    // the whole form.
    if (AbrirWave(fichero, riff) != 0 || BuscarChunk(fichero, kFmt, chunk) != 0 ||
        LeerFormatoPCM(fichero, chunk, formato) != 0 || SaltarFinRiff(chunk, fichero) != 0 ||
        BuscarChunk(fichero, kData, chunk) != 0 || SaltarFinRiff(riff, fichero) != 0) {
        return 1;
    }
    // Reached only when every step succeeded, so a failure leaves the outputs untouched.
    canales = formato.canales;
    frecuencia = formato.frecuencia;
    bits = formato.bits;
    tamDatos = int32_t(chunk.tamano);
    return 0;
}

int LeerDatosWav(CFichero* fichero, int32_t numBytes, void* buffer) {
    TCabeceraRiff riff, chunk;
    // Fewer bytes than the chunk holds may be asked for, more are refused. The format is not
    // looked at: the bytes come as stored. buffer must have room for numBytes, and a short read
    // can leave it partly filled.
    if (!buffer || numBytes < 0 || AbrirWave(fichero, riff) != 0 ||
        BuscarChunk(fichero, kData, chunk) != 0 || uint32_t(numBytes) > chunk.tamano ||
        fichero->Leer(buffer, 1, size_t(numBytes)) != size_t(numBytes)) {
        return 1;
    }
    return SaltarFinRiff(riff, fichero);
}

int DarPosicionDatosWav(CFichero* fichero, int64_t& posicion) {
    TCabeceraRiff riff, chunk;
    if (AbrirWave(fichero, riff) != 0 || BuscarChunk(fichero, kData, chunk) != 0 ||
        SaltarFinRiff(riff, fichero) != 0) {
        return 1;
    }
    // An offset from the start of the file, past the chunk's header.
    posicion = chunk.posicion + kTamCabeceraChunk;
    return 0;
}

int LeerBucleWav(CFichero* fichero, int32_t& inicio, int32_t& fin) {
    TCabeceraRiff riff, chunk;
    if (AbrirWave(fichero, riff) != 0) {
        return 1;
    }
    while (BuscarChunk(fichero, kSmpl, chunk) == 0) {
        // The result is kept while the file moves on to the next chunk, so both outcomes leave it
        // at a header: on success the caller gets the file there, otherwise the search goes on to
        // another "smpl".
        int leido = LeerPrimerBucle(fichero, chunk, inicio, fin);
        if (SaltarFinRiff(chunk, fichero) != 0) {
            return 1;
        }
        if (leido == 0) {
            return 0;
        }
    }
    return 1;
}

int LeerMarcasWav(CFichero* fichero, int32_t& cuenta, int32_t*& posiciones) {
    TCabeceraRiff riff, chunk;
    int32_t numero = 0;
    int32_t* lista = nullptr;
    if (AbrirWave(fichero, riff) != 0 || BuscarChunk(fichero, kCue, chunk) != 0 ||
        LeerListaMarcas(fichero, chunk, numero, lista) != 0) {
        return 1;
    }
    // The list already exists here and the caller has not received it, so a failed jump must free
    // it.
    if (SaltarFinRiff(chunk, fichero) != 0) {
        Liberar(lista);
        return 1;
    }
    cuenta = numero;
    posiciones = lista;
    return 0;
}

int LeerInfoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                int32_t& tamDatos, int32_t& inicioBucle, int32_t& finBucle) {
    TInfoWav info;
    if (RecorrerInfoWav(fichero, info) != 0) {
        return 1;
    }
    // The outputs are written before the jump, so they can be set even when the jump fails and 1
    // is returned.
    CopiarInfo(info, canales, frecuencia, bits, tamDatos, inicioBucle, finBucle);
    // The walk ended at the last chunk; going back to the first data byte lets the caller read the
    // samples straight away.
    if (info.hayDatos && fichero->Posicionar(info.posDatos, FICHERO_DESDE_INICIO)) {
        return 1;
    }
    return 0;
}

int LeerInfoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                int32_t& tamDatos, int64_t& posDatos, int32_t& inicioBucle, int32_t& finBucle) {
    // Absent values come back as -1, and posDatos as 0. Unlike the overload above, this one also
    // hands over what was found before a failure, and it leaves the file wherever the walk
    // stopped.
    canales = frecuencia = bits = tamDatos = inicioBucle = finBucle = -1;
    posDatos = 0;
    TInfoWav info;
    int resultado = RecorrerInfoWav(fichero, info);
    CopiarInfo(info, canales, frecuencia, bits, tamDatos, inicioBucle, finBucle);
    if (info.hayDatos) {
        posDatos = info.posDatos;
    }
    return resultado;
}

int LeerFormatoADPCM(CFichero* fichero, int64_t& posDatos, int32_t& tamDatos,
                     int32_t& longitudDecodificada, int32_t& alineacionBloque,
                     int32_t& frecuencia, bool& estereo) {
    TCabeceraRiff riff;
    TInfoADPCM info;
    // riff comes from the walk and serves to leave the file after the whole form, not at the data.
    if (RecorrerADPCM(fichero, info, riff) != 0 || SaltarFinRiff(riff, fichero) != 0) {
        return 1;
    }
    posDatos = info.posDatos;
    tamDatos = info.tamDatos;
    // Without a "fact" chunk before the walk's end the caller's value stays, so it should be set
    // before the call.
    if (info.hayLongitud) {
        longitudDecodificada = info.longitud;
    }
    alineacionBloque = info.formato.alineacion;
    frecuencia = info.formato.frecuencia;
    estereo = info.formato.canales == 2;
    return 0;
}

int LeerDatosADPCM(CFichero* fichero, void* buffer) {
    TCabeceraRiff riff;
    TInfoADPCM info;
    // Walks the form again to find the data, so the file must be back at its "RIFF" header. The
    // whole chunk is copied still encoded: buffer needs the tamDatos bytes that LeerFormatoADPCM
    // reports, as no size is passed to check against.
    if (!buffer || RecorrerADPCM(fichero, info, riff) != 0 ||
        fichero->Posicionar(info.posDatos, FICHERO_DESDE_INICIO) ||
        fichero->Leer(buffer, 1, size_t(info.tamDatos)) != size_t(info.tamDatos)) {
        return 1;
    }
    return SaltarFinRiff(riff, fichero);
}

// In this and the following overloads the lambda captures by reference, so the CFichero version
// writes straight into the caller's variables and its rules for failures and untouched outputs
// apply.
int LeerFormatoWav(const char* nombre, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   int32_t& tamDatos) {
    return LeerConFichero(nombre, [&](CFichero* f) {
        return LeerFormatoWav(f, canales, frecuencia, bits, tamDatos);
    });
}

int LeerDatosWav(const char* nombre, int32_t numBytes, void* buffer) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerDatosWav(f, numBytes, buffer); });
}

int DarPosicionDatosWav(const char* nombre, int64_t& posicion) {
    return LeerConFichero(nombre, [&](CFichero* f) { return DarPosicionDatosWav(f, posicion); });
}

int LeerBucleWav(const char* nombre, int32_t& inicio, int32_t& fin) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerBucleWav(f, inicio, fin); });
}

// The array in posiciones belongs to the caller here too, and outlives the file it was read from.
int LeerMarcasWav(const char* nombre, int32_t& cuenta, int32_t*& posiciones) {
    return LeerConFichero(nombre,
                          [&](CFichero* f) { return LeerMarcasWav(f, cuenta, posiciones); });
}

int LeerInfoWav(const char* nombre, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                int32_t& tamDatos, int32_t& inicioBucle, int32_t& finBucle) {
    return LeerConFichero(nombre, [&](CFichero* f) {
        return LeerInfoWav(f, canales, frecuencia, bits, tamDatos, inicioBucle, finBucle);
    });
}

int LeerInfoWav(const char* nombre, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                int32_t& tamDatos, int64_t& posDatos, int32_t& inicioBucle, int32_t& finBucle) {
    return LeerConFichero(nombre, [&](CFichero* f) {
        return LeerInfoWav(f, canales, frecuencia, bits, tamDatos, posDatos, inicioBucle,
                           finBucle);
    });
}

int LeerFormatoADPCM(const char* nombre, int64_t& posDatos, int32_t& tamDatos,
                     int32_t& longitudDecodificada, int32_t& alineacionBloque,
                     int32_t& frecuencia, bool& estereo) {
    return LeerConFichero(nombre, [&](CFichero* f) {
        return LeerFormatoADPCM(f, posDatos, tamDatos, longitudDecodificada, alineacionBloque,
                                frecuencia, estereo);
    });
}

// Together with LeerFormatoADPCM by name this needs no repositioning between the calls: ask for
// the size, allocate, then read.
int LeerDatosADPCM(const char* nombre, void* buffer) {
    return LeerConFichero(nombre, [&](CFichero* f) { return LeerDatosADPCM(f, buffer); });
}
