/*
 * Answers each question about a named WAV file by passing it straight to the readers in base/Wav.h
 * and returning their result unchanged, so nothing read is kept between calls and the started flag
 * does not affect them.
 */
#include "sound/CargadorWAVs.h"

#include <new>

#include "base/Wav.h"

TError CCargadorWAVs::Init() {
    End();
    iniciado = true;
    return 0;
}

TError CCargadorWAVs::GetInfo(const char* nombre, int32_t& canales, int32_t& frecuencia,
                              int32_t& bits, int32_t& bytes) {
    return LeerFormatoWav(nombre, canales, frecuencia, bits, bytes);
}

TError CCargadorWAVs::GetDatosSonido(const char* nombre, int32_t bytes, void* buffer) {
    return LeerDatosWav(nombre, bytes, buffer);
}

TError CCargadorWAVs::GetLoopInfo(const char* nombre, int32_t& inicio, int32_t& fin) {
    return LeerBucleWav(nombre, inicio, fin);
}

CCargadorWAVs* CreateCargadorWAVs() {
    return new (std::nothrow) CCargadorWAVs();
}

void DestroyCargadorWAVs(CCargadorWAVs* cargador) {
    delete cargador;
}
