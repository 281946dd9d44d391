/*
 * Presents the library's CFichero through the file interface of the video library. The creator
 * builds, starts and opens an object in one step, so its caller gets an open file or null. Close
 * leaves the handle null, and later reads, seeks and sizes test for that.
 */
#include "sound/FicheroDShow.h"

#include <algorithm>
#include <new>

#include "base/Fichero.h"

CFicheroDShow::~CFicheroDShow() {
    End();
}

TError CFicheroDShow::Init() {
    fichero = nullptr;
    inicializado = true;
    return 0;
}

void CFicheroDShow::End() {
    Close();
    inicializado = false;
}

TError CFicheroDShow::Open(const char* nombre) {
    Close();
    fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    return fichero ? 0 : 1;
}

void CFicheroDShow::Close() {
    CerrarFichero(fichero);
    fichero = nullptr;
}

TError CFicheroDShow::SetPointer(uint32_t posicion) {
    return !fichero || fichero->Posicionar(posicion, FICHERO_DESDE_INICIO) ? 1 : 0;
}

TError CFicheroDShow::Read(void* buffer, uint32_t bytes, bool /*bandera*/, uint32_t* leidos) {
    *leidos = fichero ? uint32_t(fichero->Leer(buffer, 1, bytes)) : 0;
    return fichero ? 0 : 1;
}

uint32_t CFicheroDShow::Size() {
    const int64_t tamano = fichero ? fichero->DarTamano() : 0;
    // Clamped before narrowing: a 5 GB size would otherwise wrap to 1 GB, and a negative one to a
    // huge value.
    return uint32_t(std::clamp<int64_t>(tamano, 0, UINT32_MAX));
}

IFicheroDShow* CCreadorFicheroDShow::CrearFichero(const char* nombre) {
    auto* fichero = new (std::nothrow) CFicheroDShow();
    if (fichero && (fichero->Init() != 0 || fichero->Open(nombre) != 0)) {
        delete fichero;
        return nullptr;
    }
    return fichero;
}

void CCreadorFicheroDShow::DestruirFichero(IFicheroDShow* fichero) {
    delete static_cast<CFicheroDShow*>(fichero);
}
