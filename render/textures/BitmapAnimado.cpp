/*
 * Holds one sequence of DXT3 frames and lets it in only when its header numbers and its byte count
 * agree. BytesSecuenciaDXT is the single size rule behind the file path (Cargar through
 * LeerSecuencia), the ready-made path (Tomar) and SecuenciaDXTValida. Cargar and Tomar start with
 * End, so a failure leaves the object empty instead of keeping the earlier sequence.
 */
#include "render/textures/BitmapAnimado.h"

#include <cstdio>
#include <limits>
#include <utility>

#include "base/Fichero.h"

namespace {

constexpr int64_t kBytesCabecera = 4 * 4;

int Fallar(const char* nombre, const char* motivo) {
    std::fprintf(stderr, "Animated picture %s: %s\n", nombre, motivo);
    return 1;
}

// Reads the header and the frames of an open file whose length is known. 0, or 1 with a message.
int LeerSecuencia(CFichero& fichero, const char* nombre, TSecuenciaDXT& secuencia) {
    const int64_t tamano = fichero.DarTamano();
    // Checked first, so the four header reads below have bytes to read.
    if (tamano < kBytesCabecera) {
        return Fallar(nombre, "shorter than its header");
    }
    secuencia.duracionFrame = fichero.LeerEntero();
    secuencia.numFrames = fichero.LeerEntero();
    secuencia.ancho = fichero.LeerEntero();
    secuencia.alto = fichero.LeerEntero();
    const int64_t bytes = BytesSecuenciaDXT(secuencia.duracionFrame, secuencia.numFrames,
                                            secuencia.ancho, secuencia.alto);
    if (bytes < 0) {
        return Fallar(nombre, "frame duration, count or size out of range");
    }
    // The exact match also bounds the resize below by the file's real length. Two frames of 8 x 4
    // pixels need 64 bytes, so their file must be 80 bytes long.
    if (bytes != tamano - kBytesCabecera) {
        return Fallar(nombre, "length does not match its frames");
    }
    secuencia.datos.resize(size_t(bytes));
    if (fichero.Leer(secuencia.datos.data(), 1, secuencia.datos.size()) != secuencia.datos.size()) {
        return Fallar(nombre, "frames cannot be read");
    }
    return 0;
}

}  // namespace

int64_t BytesSecuenciaDXT(int32_t duracionFrame, int32_t numFrames, int32_t ancho, int32_t alto) {
    if (duracionFrame < 1 || numFrames < 1 || ancho < 1 || alto < 1 ||
        ancho % kLadoBloqueDXT != 0 || alto % kLadoBloqueDXT != 0) {
        return -1;
    }
    // One byte per pixel: a 16-byte block covers 4 x 4 pixels.
    const int64_t bytesFrame = int64_t(ancho) * alto;
    // Dividing the limit avoids the overflow that multiplying first could cause; numFrames is at
    // least 1 here, and the product of two int32 sides fits in 64 bits.
    if (bytesFrame > std::numeric_limits<int64_t>::max() / numFrames) {
        return -1;
    }
    return bytesFrame * numFrames;
}

bool SecuenciaDXTValida(const TSecuenciaDXT& secuencia) {
    const int64_t bytes = BytesSecuenciaDXT(secuencia.duracionFrame, secuencia.numFrames,
                                            secuencia.ancho, secuencia.alto);
    // Spare bytes are accepted here, while Cargar and Tomar want the exact length.
    return bytes >= 0 && uint64_t(bytes) <= secuencia.datos.size();
}

int CBitmapAnimado::Cargar(const char* nombre) {
    End();
    if (nombre == nullptr) {
        return 1;
    }
    CFichero* fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (fichero == nullptr) {
        return Fallar(nombre, "cannot be opened");
    }
    const int leido = LeerSecuencia(*fichero, nombre, secuencia);
    // Closed before the result is looked at, so both outcomes release the file.
    CerrarFichero(fichero);
    if (leido != 0) {
        // LeerSecuencia writes straight into the member, so a failure part way leaves header
        // values that must be cleared.
        End();
        return 1;
    }
    cargado = true;
    return 0;
}

int CBitmapAnimado::Tomar(TSecuenciaDXT nueva, const char* nombre) {
    End();
    const int64_t bytes = BytesSecuenciaDXT(nueva.duracionFrame, nueva.numFrames, nueva.ancho,
                                            nueva.alto);
    if (bytes < 0) {
        return Fallar(nombre, "frame duration, count or size out of range");
    }
    if (uint64_t(bytes) != nueva.datos.size()) {
        return Fallar(nombre, "length does not match its frames");
    }
    secuencia = std::move(nueva);
    cargado = true;
    return 0;
}

void CBitmapAnimado::End() {
    secuencia = TSecuenciaDXT();
    cargado = false;
}
