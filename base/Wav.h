#pragma once
// Readers of RIFF WAVE sound files, plain PCM or IMA ADPCM. Each walks the chunks of the file
// through a file object and hands back one thing: the format, where the samples lie, the first
// loop, the cue points, or the samples themselves. Every reader has a form on an open file and one
// that opens the named file (binary reading), calls the first and closes it; the named form gives
// 1 when the file cannot be opened. All return 0 on success and 1 for a malformed or unsupported
// file; outputs they do not find keep what they held.
#include <cstdint>

#include "base/Fichero.h"

// A chunk identifier as a 32-bit value: the name's first four characters, blanks for missing ones.
constexpr uint32_t CuatroCC(const char* nombre) {
    uint32_t valor = 0;
    bool terminado = false;
    for (int i = 0; i < 4; ++i) {
        terminado = terminado || nombre[i] == '\0';
        uint8_t c = terminado ? uint8_t(' ') : uint8_t(nombre[i]);
        valor |= uint32_t(c) << (8 * i);
    }
    return valor;
}

// Format tags of the "fmt " chunk.
constexpr int32_t WAV_FORMATO_PCM = 1;
constexpr int32_t WAV_FORMATO_IMA_ADPCM = 17;

// A chunk being read.
struct TCabeceraRiff {
    uint32_t identificador = 0;
    uint32_t tamano = 0;   // of the chunk's data, its 8-byte header and pad byte not included
    int64_t posicion = 0;  // of the chunk's header in the file
};

// Results of LeerCabeceraRiff besides 0.
constexpr int RIFF_FIN = 1;   // the end of the file, a tail too short for a header, or a size of 0
constexpr int RIFF_ROTO = 2;  // a "data" chunk holding more than 2 GB

// Reads a chunk header at the current position: 0, RIFF_FIN or RIFF_ROTO. The size of a "data"
// chunk is cut to the bytes the file holds; every other size is kept as written (the skips stop
// at the end of the file). The walks stop at anything but 0.
[[nodiscard]] int LeerCabeceraRiff(TCabeceraRiff& chunk, CFichero* fichero);
// Moves past the chunk and its pad byte, or to the end of the file when that lies beyond.
// Returns 0, 1 when the move fails.
[[nodiscard]] int SaltarFinRiff(const TCabeceraRiff& chunk, CFichero* fichero);

// The first "fmt " chunk (PCM only), then the "data" chunk after it: its values and the data
// size. On success the file is left at the end of the RIFF chunk.
[[nodiscard]] int LeerFormatoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia,
                                 int32_t& bits, int32_t& tamDatos);
[[nodiscard]] int LeerFormatoWav(const char* nombre, int32_t& canales, int32_t& frecuencia,
                                 int32_t& bits, int32_t& tamDatos);
// Reads the first numBytes bytes of the "data" chunk into the buffer; 1 when the chunk holds
// fewer. On success the file is left at the end of the RIFF chunk.
[[nodiscard]] int LeerDatosWav(CFichero* fichero, int32_t numBytes, void* buffer);
[[nodiscard]] int LeerDatosWav(const char* nombre, int32_t numBytes, void* buffer);
// The file position of the first sample byte. On success the file is left at the end of the
// RIFF chunk.
[[nodiscard]] int DarPosicionDatosWav(CFichero* fichero, int64_t& posicion);
[[nodiscard]] int DarPosicionDatosWav(const char* nombre, int64_t& posicion);
// Start and end of the first loop of the first "smpl" chunk that has one; the file is left right
// after that chunk. 1 when there is none.
[[nodiscard]] int LeerBucleWav(CFichero* fichero, int32_t& inicio, int32_t& fin);
[[nodiscard]] int LeerBucleWav(const char* nombre, int32_t& inicio, int32_t& fin);
// The positions of the cue points of the first "cue " chunk, in a new array from Reservar that
// the caller frees with Liberar (null for no points); the file is left right after that chunk.
// 1 when there is none.
[[nodiscard]] int LeerMarcasWav(CFichero* fichero, int32_t& cuenta, int32_t*& posiciones);
[[nodiscard]] int LeerMarcasWav(const char* nombre, int32_t& cuenta, int32_t*& posiciones);
// Walks every chunk to the end: the "fmt " values (PCM only), the first loop of a "smpl" chunk
// and the data size, each when found, in any order. Afterwards the file is at the first sample
// byte when there is a "data" chunk. 0 at the end of the walk; 1 for a non-PCM format, a bad
// RIFF header or a "data" chunk of more than 2 GB.
[[nodiscard]] int LeerInfoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia,
                              int32_t& bits, int32_t& tamDatos, int32_t& inicioBucle,
                              int32_t& finBucle);
[[nodiscard]] int LeerInfoWav(const char* nombre, int32_t& canales, int32_t& frecuencia,
                              int32_t& bits, int32_t& tamDatos, int32_t& inicioBucle,
                              int32_t& finBucle);
// The same walk, but every output starts at -1 (the data position at 0) and the data position is
// given too; the file is left where the walk ended.
[[nodiscard]] int LeerInfoWav(CFichero* fichero, int32_t& canales, int32_t& frecuencia,
                              int32_t& bits, int32_t& tamDatos, int64_t& posDatos,
                              int32_t& inicioBucle, int32_t& finBucle);
[[nodiscard]] int LeerInfoWav(const char* nombre, int32_t& canales, int32_t& frecuencia,
                              int32_t& bits, int32_t& tamDatos, int64_t& posDatos,
                              int32_t& inicioBucle, int32_t& finBucle);
// An IMA ADPCM file: walks "fmt ", "data" and "fact" until both "fmt " and "data" were seen. The
// format must be IMA ADPCM with 4 bits per sample, 1 or 2 channels and a block alignment above 0.
// The decoded length is twice the sample count of the "fact" chunk (kept when there is none
// before the walk ends); 1 when it is more than the data can decode to, four bytes a byte. On
// success the file is left at the end of the RIFF chunk.
[[nodiscard]] int LeerFormatoADPCM(CFichero* fichero, int64_t& posDatos, int32_t& tamDatos,
                                   int32_t& longitudDecodificada, int32_t& alineacionBloque,
                                   int32_t& frecuencia, bool& estereo);
[[nodiscard]] int LeerFormatoADPCM(const char* nombre, int64_t& posDatos, int32_t& tamDatos,
                                   int32_t& longitudDecodificada, int32_t& alineacionBloque,
                                   int32_t& frecuencia, bool& estereo);
// Reads the whole "data" chunk of an IMA ADPCM file (checked as above) into the buffer, which
// holds the data size LeerFormatoADPCM gave. On success the file is left at the end of the RIFF
// chunk.
[[nodiscard]] int LeerDatosADPCM(CFichero* fichero, void* buffer);
[[nodiscard]] int LeerDatosADPCM(const char* nombre, void* buffer);
