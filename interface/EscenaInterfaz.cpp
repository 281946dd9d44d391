/*
 * Carries a script's cut-scene orders to the in-game interface and reports back through bool
 * handles. Init ties the voice queue to this object's private service methods and the
 * synchronisation to the camera and that same queue, so both work on one list of lines. In Paso
 * the interface steps first, then the queue, then the synchronisation, which looks at where the
 * other two stand. Handles are kept as numbers and looked up again when they are to be set. The
 * interface pointer may be null, and the calls that need it check for that.
 */
#include "interface/EscenaInterfaz.h"

#include <string>

#include "base/Texto.h"
#include "interface/BuscarHandleBool.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "map/MapaLogico.h"
#include "script/Handle.h"

void CEscenaInterfaz::Init(CCamara* nuevaCamara, ISonidosLocucion* nuevosSonidos) {
    camara = nuevaCamara;
    sonidos = nuevosSonidos;
    // The queue calls back through IServiciosLocucion, a private base, so the conversion of this
    // object works only inside the class.
    static_cast<void>(locuciones.Init(this));
    static_cast<void>(espera.Init(camara, &locuciones));
}

void CEscenaInterfaz::PonerEntornoScript(CEntornoScript* entorno) {
    entornoScript = entorno;
    espera.PonerEntornoScript(entorno);
}

void CEscenaInterfaz::BloquearInterfaz(bool bloquear) {
    if (interfaz != nullptr) interfaz->BloquearInterfaz(bloquear);
}

void CEscenaInterfaz::OcultarInterfaz(bool ocultar) {
    if (interfaz != nullptr) interfaz->OcultarInterfaz(ocultar, false, false);
}

void CEscenaInterfaz::ActivarCinemascope(bool activar) {
    locuciones.PonerActiva(activar);
    espera.PonerActiva(activar);
    // Switching off also clears the subtitle. This comes before the interface check, so the stored
    // text and the two activity flags change even with no interface.
    if (!activar) {
        PonerSubtitulo(nullptr, 0, 0);
    }
    if (interfaz != nullptr) interfaz->ActivarCinemascope(activar, false);
}

// The handle is set false when the title starts; with no screen to play it on the title has
// played at once.
void CEscenaInterfaz::ActivarPresentacion(bool mostrar, const char* texto1, const char* texto2,
                                          CHandleBool* handle) {
    // Asking for the state already shown does nothing, and the handle given with such a call keeps
    // its value.
    if (mostrar == TituloMostrado()) {
        return;
    }
    const bool pantalla = interfaz != nullptr && interfaz->HayPantallaRaiz();
    if (mostrar && handle) {
        handle->PonerValor(!pantalla);
    }
    if (pantalla) {
        // The title's handle travels as a number, -1 when hiding or without one. PasoEscena later
        // returns a number that Paso sets to true.
        interfaz->MostrarTituloMision(mostrar, texto1, texto2,
                                      mostrar && handle ? handle->DarNumero() : -1);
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
    if (interfaz != nullptr) {
        PonerHandle(interfaz->PasoEscena(), true);
    }
    locuciones.Paso();
    espera.Paso();
}

void CEscenaInterfaz::Interrumpir() {
    // The number is kept after use, so a further interruption sets the same handle true again.
    PonerHandle(handleInterrupcion, true);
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
    // A null text stores an empty string and sizes of 0, while an empty but non-null text keeps
    // its sizes and still reaches the interface as a string.
    subtitulo = texto ? texto : "";
    anchoSubtitulo = texto ? ancho : 0;
    altoSubtitulo = texto ? alto : 0;
    if (interfaz == nullptr) {
        return;
    }
    // One wide unit per byte plus one for the terminator: "abc" gets 4. The buffer dies with this
    // call, so the pointer passed below is valid only during it.
    std::u16string ancha(subtitulo.size() + 1, u'\0');
    AAncho(ancha.data(), subtitulo.c_str(), -1);
    interfaz->PonerSubtitulo(texto ? ancha.c_str() : nullptr, ancho, alto);
}

bool CEscenaInterfaz::CinemascopeCompleto() const {
    // The answer without an interface is true here, unlike in the state queries below, so that
    // lines waiting for the bands are not held by bands nobody draws.
    return interfaz == nullptr || interfaz->CinemascopeCompleto();
}

bool CEscenaInterfaz::EstaBloqueada() const {
    return interfaz != nullptr && interfaz->EstaBloqueada();
}

bool CEscenaInterfaz::EstaOculta() const {
    return interfaz != nullptr && interfaz->IsOculta();
}

bool CEscenaInterfaz::CinemascopeActivo() const {
    return interfaz != nullptr && (interfaz->DarFlags() & IJ_CINEMASCOPE) != 0;
}

bool CEscenaInterfaz::TituloMostrado() const {
    return interfaz != nullptr && (interfaz->DarFlags() & IJ_TITULO_MISION) != 0;
}

bool CEscenaInterfaz::TocarLocucion(const char* codigo, int32_t* sonido, int32_t* milisegundos) {
    return sonidos && sonidos->Tocar(codigo, sonido, milisegundos);
}

void CEscenaInterfaz::PararSonido(int32_t sonido) {
    if (sonidos) {
        sonidos->Parar(sonido);
    }
}
