/*
 * Stores typed values as bytes in a block of memory that grows on demand, and reads them back. The
 * code keeps 0 <= posicion <= longitud <= capacidad, and the reads rely on it when they compare a
 * size with Restantes. Typed writes all end in Escribir, the one place that grows the storage or
 * records a lost write. Block writing and block reading share the same three fields, so only one
 * block is tracked at a time.
 */
#include "orders/BufferMensaje.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "base/GestorMemoria.h"
#include "base/OrdenBytes.h"

namespace {

// The turn of the angle encoding: 2 x 3.141592 held as a float, slightly below 2 pi.
constexpr float kPi = 3.141592f;
constexpr float kDosPi = 2.0f * kPi;
// Angles within this many turns are brought into range by adding or subtracting turns, as every
// peer does; larger ones are first reduced exactly, since a turn is then below their precision
// and the loop would never end.
constexpr float kVueltasDirectas = 16.0f;

float ReducirAngulo(float angulo) {
    if (!std::isfinite(angulo)) {
        return 0.0f;
    }
    if (std::fabs(angulo) > kVueltasDirectas * kDosPi) {
        // fmod keeps the sign of the angle, so a negative remainder still needs the loop below.
        angulo = std::fmod(angulo, kDosPi);
    }
    while (angulo < 0.0f) {
        angulo += kDosPi;
    }
    // Exactly one full turn is left as it is; EscribirAngulo wraps it to 0.
    while (angulo > kDosPi) {
        angulo -= kDosPi;
    }
    return angulo;
}

// Room for the terminator: max counts it, -1 is unlimited, 0 leaves no room at all.
bool HayTerminador(int32_t max) {
    return max == -1 || max > 0;
}

}  // namespace

int32_t CBufferMensaje::Init(int32_t n) {
    posicion = 0;
    longitud = 0;
    idBloque = 0;
    tamanoBloque = 0;
    inicioBloque = -1;
    leyendo = false;
    escrituraPerdida = false;
    if (n < 0) {
        End();
        return 1;
    }
    // Storage that is large enough is kept, so a buffer used again for messages of similar size
    // does not allocate each time.
    if (reservado && n <= capacidad) {
        return 0;
    }
    End();
    // An empty message still gets a byte of storage, so "owns storage" keeps one meaning.
    datos = static_cast<uint8_t*>(Reservar(static_cast<size_t>(std::max(n, 1))));
    if (!datos) {
        return 1;
    }
    reservado = true;
    capacidad = n;
    return 0;
}

int32_t CBufferMensaje::InitLectura(int32_t n) {
    const int32_t resultado = Init(n);
    // The mode is set even when Init failed; the buffer then has length 0 and the reads find no
    // data.
    leyendo = true;
    return resultado;
}

// The source must not lie in this buffer's own storage, which Init may free before the copy. A
// null source or n of 0 succeeds with an empty message.
int32_t CBufferMensaje::InitDesde(const void* origen, int32_t n) {
    const int32_t resultado = InitLectura(n);
    if (resultado != 0) {
        return resultado;
    }
    if (origen && n > 0) {
        std::memcpy(datos, origen, static_cast<size_t>(n));
        longitud = n;
    }
    return 0;
}

void CBufferMensaje::End() {
    if (reservado) {
        Liberar(datos);
    }
    // Clearing the pointer and the flag lets End run repeatedly, as it does when Init fails and
    // the destructor follows.
    datos = nullptr;
    reservado = false;
    // Without storage nothing may be read or written in place.
    capacidad = 0;
    longitud = 0;
    posicion = 0;
}

bool CBufferMensaje::Crecer(int32_t n) {
    // Computed in 64 bits so that the range test sees the true size. A buffer of 100 bytes asked
    // for 20 more grows to 20 + 200 = 220, which always holds the old data and the new n bytes.
    const int64_t nueva = int64_t{n} + 2 * int64_t{capacidad};
    if (n < 0 || nueva <= 0 || nueva > INT32_MAX) {
        return false;
    }
    // The new block is obtained before the old one is freed, so a failure leaves the data intact.
    // After success, pointers taken earlier from DarDatos are stale.
    auto* bloque = static_cast<uint8_t*>(Reservar(static_cast<size_t>(nueva)));
    if (!bloque) {
        return false;
    }
    if (datos && capacidad > 0) {
        std::memcpy(bloque, datos, static_cast<size_t>(capacidad));
    }
    if (reservado) {
        Liberar(datos);
    }
    datos = bloque;
    reservado = true;
    capacidad = static_cast<int32_t>(nueva);
    return true;
}

void CBufferMensaje::Escribir(const void* origen, int32_t n) {
    if (!origen || n <= 0) {
        return;
    }
    if (int64_t{longitud} + n > capacidad && !Crecer(n)) {
        escrituraPerdida = true;
        return;
    }
    std::memcpy(datos + longitud, origen, static_cast<size_t>(n));
    longitud += n;
}

void CBufferMensaje::Leer(void* destino, int32_t n) {
    if (n < 0) {
        return;
    }
    // A short read uses up the rest, so later reads do not pick up bytes from the middle of a
    // value. The destination keeps its old contents, and the caller has to initialise it.
    if (n > Restantes()) {
        posicion = longitud;
        return;
    }
    // A null destination skips n bytes.
    if (destino && n > 0) {
        std::memcpy(destino, datos + posicion, static_cast<size_t>(n));
    }
    posicion += n;
}

void CBufferMensaje::Anyadir(const CBufferMensaje& otro) {
    if (leyendo) {
        const int64_t total = int64_t{longitud} + otro.longitud;
        // InitLectura sets the length back to 0 and clears the lost-write flag, which is why the
        // flag is set after it fails and why the append below starts at the beginning.
        if (total > INT32_MAX || InitLectura(static_cast<int32_t>(total)) != 0) {
            escrituraPerdida = true;
            return;
        }
    }
    Escribir(otro.datos, otro.longitud);
}

bool CBufferMensaje::EmpezarLectura() {
    // A second call does not rewind: the position is reset only on the change from writing to
    // reading.
    if (leyendo) {
        return true;
    }
    leyendo = true;
    posicion = 0;
    return false;
}

void CBufferMensaje::PonerLongitud(int32_t n) {
    longitud = n == -1 ? capacidad : std::clamp(n, 0, capacidad);
    // Shortening the data pulls the position back with it; otherwise Restantes would turn
    // negative.
    posicion = std::min(posicion, longitud);
}

void CBufferMensaje::EscribirByte(uint8_t valor) {
    Escribir(&valor, 1);
}

void CBufferMensaje::EscribirCorto(int16_t valor) {
    const auto v = static_cast<uint16_t>(valor);
    // Shifting the bytes out one by one gives the same order on any host: 300, or 0x012C, is
    // stored as 2C 01.
    const uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
    Escribir(bytes, sizeof bytes);
}

void CBufferMensaje::EscribirEntero(int32_t valor) {
    const auto v = static_cast<uint32_t>(valor);
    const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Escribir(bytes, sizeof bytes);
}

void CBufferMensaje::EscribirReal(float valor) {
    uint32_t bits = 0;
    std::memcpy(&bits, &valor, sizeof bits);
    EscribirEntero(static_cast<int32_t>(bits));
}

void CBufferMensaje::EscribirPrefijoCadena(int32_t n) {
    // Length 254 takes the single byte FE, while 255 already needs the long form FF FF 00, since
    // the byte 255 is the marker. Callers have cut n to 65535 beforehand.
    if (n < kPrefijoCadenaLarga) {
        EscribirByte(static_cast<uint8_t>(n));
        return;
    }
    EscribirByte(kPrefijoCadenaLarga);
    EscribirCorto(static_cast<int16_t>(static_cast<uint16_t>(n)));
}

void CBufferMensaje::EscribirCadena(const char* texto) {
    const size_t largo = texto ? std::strlen(texto) : 0;
    const auto n = static_cast<int32_t>(std::min<size_t>(largo, kMaxLongitudCadena));
    EscribirPrefijoCadena(n);
    Escribir(texto, n);
}

void CBufferMensaje::EscribirCadenaW(const char16_t* texto) {
    const size_t largo = texto ? std::char_traits<char16_t>::length(texto) : 0;
    const auto n = static_cast<int32_t>(std::min<size_t>(largo, kMaxLongitudCadena));
    EscribirPrefijoCadena(n);
    for (int32_t i = 0; i < n; i++) {
        EscribirCorto(static_cast<int16_t>(texto[i]));
    }
}

void CBufferMensaje::EscribirAngulo(float angulo) {
    const float escalado = ReducirAngulo(angulo) * 65536.0f / kDosPi;
    // The cast goes through int32_t because a full turn scales to 65536, which does not fit in 16
    // bits; the unsigned cast then wraps it to 0. Half a turn becomes 32768 and is read back
    // through uint16_t, so it does not turn negative.
    EscribirCorto(static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(escalado))));
}

uint8_t CBufferMensaje::LeerByte() {
    if (Restantes() < 1) {
        return 0;
    }
    return datos[posicion++];
}

int16_t CBufferMensaje::LeerCorto() {
    if (Restantes() < 2) {
        return 0;
    }
    const uint16_t valor = ValorLE16(datos + posicion);
    posicion += 2;
    return static_cast<int16_t>(valor);
}

int32_t CBufferMensaje::LeerEntero() {
    if (Restantes() < 4) {
        return 0;
    }
    const uint32_t valor = ValorLE32(datos + posicion);
    posicion += 4;
    return static_cast<int32_t>(valor);
}

float CBufferMensaje::LeerReal() {
    const auto bits = static_cast<uint32_t>(LeerEntero());
    float valor = 0.0f;
    std::memcpy(&valor, &bits, sizeof valor);
    return valor;
}

float CBufferMensaje::LeerAngulo() {
    if (Restantes() < 2) {
        return 0.0f;
    }
    const auto valor = static_cast<uint16_t>(LeerCorto());
    return static_cast<float>(valor) * kDosPi / 65536.0f;
}

// Only looks at the prefix and leaves the position alone, which lets a caller ask for the length
// first and read afterwards. A long prefix that is cut off reports 3 bytes and length 0;
// EmpezarCadena then stops at the end of the data.
int32_t CBufferMensaje::LeerPrefijoCadena(int32_t* tamPrefijo) const {
    *tamPrefijo = 1;
    if (Restantes() < 1) {
        return 0;
    }
    const uint8_t primero = datos[posicion];
    if (primero != kPrefijoCadenaLarga) {
        return primero;
    }
    *tamPrefijo = 3;
    if (Restantes() < 3) {
        return 0;
    }
    return ValorLE16(datos + posicion + 1);
}

int32_t CBufferMensaje::EmpezarCadena(int32_t anunciada, int32_t tamPrefijo, int32_t tamCaracter,
                                      int32_t max) {
    posicion = std::min(posicion + tamPrefijo, longitud);
    // The product is taken in 64 bits and checked before any character is copied, so an announced
    // length cannot lead a read past the data.
    if (int64_t{anunciada} * tamCaracter > Restantes()) {
        posicion = longitud;
        return -1;
    }
    // One place is kept for the terminator: with 10 characters announced, max 11 copies all 10 and
    // max 5 copies 4.
    if (max == -1 || max >= anunciada + 1) {
        return anunciada;
    }
    return max > 0 ? max - 1 : 0;
}

int32_t CBufferMensaje::LeerCadena(char* destino, int32_t max) {
    int32_t tamPrefijo = 1;
    const int32_t anunciada = LeerPrefijoCadena(&tamPrefijo);
    if (!destino) {
        return anunciada;
    }
    const int32_t copiar = EmpezarCadena(anunciada, tamPrefijo, 1, max);
    const int32_t copiados = std::max(copiar, 0);
    if (copiados > 0) {
        std::memcpy(destino, datos + posicion, static_cast<size_t>(copiados));
    }
    // A string that runs past the data still leaves an empty, terminated destination, although the
    // announced length is returned.
    if (HayTerminador(max)) {
        destino[copiados] = '\0';
    }
    if (copiar >= 0) {
        // Advances by the announced length and not by the copied one. For a 5-character string
        // read with max 4, 3 are copied and the position moves 5, to the next value.
        posicion += anunciada;
    }
    return anunciada;
}

int32_t CBufferMensaje::LeerCadenaW(char16_t* destino, int32_t max) {
    int32_t tamPrefijo = 1;
    const int32_t anunciada = LeerPrefijoCadena(&tamPrefijo);
    if (!destino) {
        return anunciada;
    }
    // Lengths and max count 16-bit units, so the size check and the advance below use two bytes
    // for each.
    const int32_t copiar = EmpezarCadena(anunciada, tamPrefijo, 2, max);
    const int32_t copiados = std::max(copiar, 0);
    for (int32_t i = 0; i < copiados; i++) {
        destino[i] = static_cast<char16_t>(ValorLE16(datos + posicion + 2 * i));
    }
    if (HayTerminador(max)) {
        destino[copiados] = u'\0';
    }
    if (copiar >= 0) {
        posicion += 2 * anunciada;
    }
    return anunciada;
}

void CBufferMensaje::EmpezarBloque(int32_t id) {
    // The start is noted before the header is written, because the size counts those 8 bytes. The
    // zero size holds the place until TerminarBloque fills it in.
    inicioBloque = longitud;
    idBloque = id;
    tamanoBloque = 0;
    EscribirEntero(id);
    EscribirEntero(0);
}

void CBufferMensaje::TerminarBloque() {
    if (inicioBloque == -1) {
        return;
    }
    // A block that starts at 10 with 12 bytes of content ends at 30 and gets size 20, written over
    // bytes 14 to 17. The start is kept, so a repeated call after more writes updates the size.
    tamanoBloque = longitud - inicioBloque;
    // A header lost to a failed write has nothing to patch.
    if (inicioBloque < 0 || int64_t{inicioBloque} + 8 > longitud) {
        return;
    }
    const auto v = static_cast<uint32_t>(tamanoBloque);
    uint8_t* campo = datos + inicioBloque + 4;
    campo[0] = uint8_t(v);
    campo[1] = uint8_t(v >> 8);
    campo[2] = uint8_t(v >> 16);
    campo[3] = uint8_t(v >> 24);
}

int32_t CBufferMensaje::LeerBloque() {
    inicioBloque = posicion;
    idBloque = LeerEntero();
    tamanoBloque = LeerEntero();
    return idBloque;
}

void CBufferMensaje::SaltarBloque() {
    if (inicioBloque == -1) {
        return;
    }
    // A size read from a file may point anywhere: the position stays within the data.
    const int64_t fin = int64_t{inicioBloque} + tamanoBloque;
    posicion = static_cast<int32_t>(std::clamp<int64_t>(fin, 0, longitud));
}
