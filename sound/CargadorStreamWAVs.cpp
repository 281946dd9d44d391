/*
 * Streams PCM straight from a WAV file's data chunk, without decoding. Init reads the header,
 * opens the file and settles the loop bounds. GetDatosSonido then turns a sound position into a
 * file offset by adding posicionDatos, and seeks only when that differs from posicionFichero, the
 * offset where the last read ended.
 */
#include "sound/CargadorStreamWAVs.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "base/Fichero.h"
#include "base/Wav.h"

CCargadorStreamWAVs::~CCargadorStreamWAVs() {
    End();
}

TError CCargadorStreamWAVs::Init(const char* nombre, bool completo) {
    End();
    CCargadorStreamDatosSonido::Init(nombre, completo);
    int32_t tamDatos = 0;
    // The file is opened last, so a loader left started has one open; a failure in any of these
    // steps goes through End, which clears the flag.
    if (LeerFormatoWav(nombre, canales, frecuencia, bits, tamDatos) != 0 || tamDatos < 0 ||
        DarPosicionDatosWav(nombre, posicionDatos) != 0 ||
        (fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA)) == nullptr) {
        End();
        return 1;
    }
    totalBytes = uint32_t(tamDatos);
    LeerBucle(nombre);
    posicionFichero = 0;
    return 0;
}

void CCargadorStreamWAVs::LeerBucle(const char* nombre) {
    // Both come from the file's header: their product may not fit an int.
    const uint32_t bytesFrame = uint32_t(std::max<int64_t>(int64_t(canales) * bits / 8, 0));
    int32_t inicio = 0;
    int32_t fin = 0;
    // The bounds come in frames. Checking the end in 64 bits against the data length ensures that
    // the 32-bit products below fit: with 4-byte frames, an end of 1000 needs 4000 bytes.
    tieneBucle = LeerBucleWav(nombre, inicio, fin) == 0 && inicio >= 0 && inicio < fin &&
                 int64_t(fin) * bytesFrame <= totalBytes;
    if (tieneBucle) {
        inicioBucle = uint32_t(inicio) * bytesFrame;
        finBucle = uint32_t(fin) * bytesFrame;
    } else {
        inicioBucle = 0;
        finBucle = totalBytes >= bytesFrame ? totalBytes - bytesFrame : 0;
    }
}

void CCargadorStreamWAVs::End() {
    CerrarFichero(fichero);
    fichero = nullptr;
    tieneBucle = false;
    CCargadorStreamDatosSonido::End();
}

TError CCargadorStreamWAVs::GetInfo(int32_t& canalesSalida, int32_t& frecuenciaSalida,
                                    int32_t& bitsSalida, uint32_t& bytes) {
    canalesSalida = canales;
    frecuenciaSalida = frecuencia;
    bitsSalida = bits;
    bytes = totalBytes;
    return 0;
}

TError CCargadorStreamWAVs::GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer,
                                           uint32_t& entregados, const TPlayValues* /*bucle*/) {
    entregados = 0;
    if (!iniciado) {
        return 1;
    }
    // Bytes after the data chunk belong to other chunks, never to the sound.
    uint32_t limite = posicion < totalBytes ? totalBytes - posicion : 0;
    // A read that starts before the loop end stops there: with an end of 3000, asking for 500
    // bytes at 2900 gives 100. One starting at or past it runs on to the end of the data.
    if (posicion < finBucle) {
        limite = std::min(limite, finBucle - posicion);
    }
    const uint32_t pedidos = std::min(bytes, limite);
    const int64_t desplazamiento = posicionDatos + posicion;
    if (desplazamiento != posicionFichero) {
        if (fichero->Posicionar(desplazamiento, FICHERO_DESDE_INICIO)) {
            // No wanted offset equals -1, so the next call seeks again.
            posicionFichero = -1;
            return 1;
        }
    }
    entregados = uint32_t(fichero->Leer(buffer, 1, pedidos));
    // Where the file really is: a short read must not pass for a read of everything asked.
    posicionFichero = desplazamiento + entregados;
    return 0;
}

void CCargadorStreamWAVs::GetLoopInfo(uint32_t& inicio, uint32_t& fin) {
    inicio = inicioBucle;
    fin = finBucle;
}

CCargadorStreamWAVs* CreateCargadorStreamWAVs() {
    return new (std::nothrow) CCargadorStreamWAVs();
}

void DestroyCargadorStreamWAVs(CCargadorStreamWAVs* cargador) {
    delete cargador;
}
