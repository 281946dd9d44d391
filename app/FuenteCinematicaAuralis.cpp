/*
 * Adapts the sound library's cinematic loader to the source interface that the player reads from,
 * and makes the game's players. The loader is created and destroyed with the source. Only Init
 * tests whether it exists, so the other calls need an Init that returned 0.
 */
#include "app/FuenteCinematicaAuralis.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "app/Aplicacion.h"
#include "engine3d/scenery/ReproductorCinematica.h"
#include "render/device/DisplayDevice.h"
#include "sound/CargadorCinematica.h"

CFuenteCinematicaAuralis::CFuenteCinematicaAuralis() : cargador(CreateCargadorCinematica()) {}

CFuenteCinematicaAuralis::~CFuenteCinematicaAuralis() { DestroyCargadorCinematica(cargador); }

int32_t CFuenteCinematicaAuralis::Init(const char* fichero) {
    return cargador ? int32_t(cargador->Init(fichero)) : 1;
}

void CFuenteCinematicaAuralis::PreloadBloque(ETipoBloque tipo) {
    // The cast carries the number across unchanged, so both enumerations must give the same kind
    // of block the same value.
    cargador->PreloadBloque(CCargadorCinematica::ETypeRead(tipo));
}

bool CFuenteCinematicaAuralis::LastBloqueRead() { return cargador->LastBloqueRead(); }

bool CFuenteCinematicaAuralis::CanReadBloque() { return cargador->CanReadBloque(); }

IFuenteCinematica::TBloque CFuenteCinematicaAuralis::DarLastRead() {
    const CCargadorCinematica::TDataRead* leido = cargador->DarLastRead();
    // Only the pointer and size are copied, not the bytes; the block goes back to the loader
    // through FreeData.
    return {leido->type, leido->data, leido->size};
}

void CFuenteCinematicaAuralis::FreeData(void* datos) { cargador->FreeData(datos); }

void CFuenteCinematicaAuralis::ActivarLecturaAsincrona() { cargador->ActivarLecturaAsincrona(); }

void CFuenteCinematicaAuralis::DesactivarLecturaAsincrona() {
    cargador->DesactivarLecturaAsincrona();
}

bool CFuenteCinematicaAuralis::DarNumBloques(int32_t* numBloques) {
    // Without a header the output is left untouched. A count of 3,000,000,000 is cut to
    // 2,147,483,647.
    const CCargadorCinematica::THeader* cabecera = cargador->DarHeader();
    if (!cabecera) {
        return false;
    }
    // The file's count is unsigned; a count beyond what the player counts is as good as endless.
    *numBloques = int32_t(std::min<uint32_t>(cabecera->numBloques3,
                                             uint32_t(std::numeric_limits<int32_t>::max())));
    return true;
}

IFuenteCinematica* CrearFuenteCinematicaAuralis() {
    return new (std::nothrow) CFuenteCinematicaAuralis();
}

IReproductorCinematica* CrearReproductorCinematicaJuego() {
    const CDisplayDevice* display = DarDisplayDevice();
    if (!display) {
        return nullptr;
    }
    // The player is given the function that makes sources, not a source.
    return new (std::nothrow) CReproductorCinematica(
        CrearFuenteCinematicaAuralis, display->DarRenderDevice(), display->DarDirectDraw());
}
