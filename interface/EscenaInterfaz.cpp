#include "interface/EscenaInterfaz.h"

#include "interface/BuscarHandleBool.h"
#include "interface/Camara.h"
#include "map/MapaLogico.h"
#include "script/Handle.h"

void CEscenaInterfaz::Init(CCamara* nuevaCamara, ISonidosLocucion* nuevosSonidos) {
    camara = nuevaCamara;
    sonidos = nuevosSonidos;
    static_cast<void>(locuciones.Init(this));
    static_cast<void>(espera.Init(camara, &locuciones));
}

void CEscenaInterfaz::PonerEntornoScript(CEntornoScript* entorno) {
    entornoScript = entorno;
    espera.PonerEntornoScript(entorno);
}

void CEscenaInterfaz::ActivarCinemascope(bool activar) {
    BloquearInterfaz(activar);
    locuciones.PonerActiva(activar);
    espera.PonerActiva(activar);
    cinemascope = activar;
    if (!activar) {
        for (CCinemascope& banda : bandas) {
            banda.Cerrar();
        }
        PonerSubtitulo(nullptr, 0, 0);
        if (!ocultaAntesCine) {
            OcultarInterfaz(false);
        }
        ocultaAntesCine = false;
        return;
    }
    bandas.emplace_back();
    if (oculta) {
        ocultaAntesCine = true;
    }
    OcultarInterfaz(true);
}

void CEscenaInterfaz::ActivarPresentacion(bool mostrar, const char* texto1, const char* texto2,
                                          CHandleBool* handle) {
    if (mostrar == titulo) {
        return;
    }
    titulo = mostrar;
    textosTitulo[0] = mostrar && texto1 ? texto1 : "";
    textosTitulo[1] = mostrar && texto2 ? texto2 : "";
    handleTitulo = mostrar && handle ? handle->DarNumero() : -1;
    if (mostrar && handle) {
        handle->PonerValor(false);
    }
}

void CEscenaInterfaz::PonerHandleInterrupcion(CHandleBool* handle) {
    handleInterrupcion = handle ? handle->DarNumero() : -1;
    if (handle) {
        handle->PonerValor(false);
    }
}

void CEscenaInterfaz::AnyadirLocucion(const char* sonido, const char* texto,
                                      uint32_t milisegundos, int32_t ancho, int32_t alto) {
    locuciones.Anyadir(sonido, texto, milisegundos, ancho, alto);
}

void CEscenaInterfaz::Paso() {
    PasoBandas();
    PasoTitulo();
    locuciones.Paso();
    espera.Paso();
}

void CEscenaInterfaz::Interrumpir() {
    PonerHandle(handleInterrupcion, true);
}

void CEscenaInterfaz::PasoBandas() {
    for (auto it = bandas.begin(); it != bandas.end();) {
        it->Tick();
        it = it->Terminado() ? bandas.erase(it) : std::next(it);
    }
}

// The title has no pictures to fade through yet: it has played by its first tick, sets its
// handle and closes.
void CEscenaInterfaz::PasoTitulo() {
    if (!titulo) {
        return;
    }
    PonerHandle(handleTitulo, true);
    handleTitulo = -1;
    titulo = false;
    textosTitulo[0].clear();
    textosTitulo[1].clear();
}

void CEscenaInterfaz::PonerHandle(int32_t numero, bool valor) const {
    if (CHandleBool* handle = BuscarHandleBool(entornoScript, DarMundo(), numero)) {
        handle->PonerValor(valor);
    }
}

CMundo* CEscenaInterfaz::DarMundo() const {
    return camara && camara->mapa ? camara->mapa->DarMundo() : nullptr;
}

void CEscenaInterfaz::PonerSubtitulo(const char* texto, int32_t ancho, int32_t alto) {
    subtitulo = texto ? texto : "";
    anchoSubtitulo = texto ? ancho : 0;
    altoSubtitulo = texto ? alto : 0;
}

// The oldest bands on screen decide, as the interface's first band control would.
bool CEscenaInterfaz::CinemascopeCompleto() const {
    return bandas.empty() || bandas.front().Completo();
}

bool CEscenaInterfaz::TocarLocucion(const char* codigo, int32_t* sonido, int32_t* milisegundos) {
    return sonidos && sonidos->Tocar(codigo, sonido, milisegundos);
}

void CEscenaInterfaz::PararSonido(int32_t sonido) {
    if (sonidos) {
        sonidos->Parar(sonido);
    }
}
