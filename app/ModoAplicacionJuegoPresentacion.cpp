// The game mode's part in scripted cut scenes: the interface's cut-scene side it makes over the
// camera, the step after each world update that moves on everything a script can wait on, and
// the flag bits that stop the world's logic for a scene.
#include "app/ModoAplicacionJuego.h"
#include "app/SonidosLocucion.h"
#include "interface/Camara.h"
#include "interface/EscenaInterfaz.h"
#include "interface/InterfazJuego.h"

namespace {

// The voice-overs' sounds keep no state of their own.
CSonidosLocucion sonidosLocucion;

uint32_t CambiarBits(uint32_t flags, uint32_t bits, bool poner) {
    return poner ? flags | bits : flags & ~bits;
}

}  // namespace

void CModoAplicacionJuego::IniciarEscena() {
    escena = std::make_unique<CEscenaInterfaz>();
    escena->Init(camara.get(), &sonidosLocucion);
    escena->PonerInterfaz(interfaz.get());
    interfaz->PonerEscena(escena.get());
}

// The camera first, so that a synchronisation point sees where its orders stand after this tick.
void CModoAplicacionJuego::PasoPresentacion() {
    if (camara != nullptr) {
        camara->ProcesarOrdenes();
    }
    if (escena != nullptr) {
        escena->Paso();
    }
}

IEscenaInterfaz* CModoAplicacionJuego::DarEscenaInterfaz() {
    return escena.get();
}

void CModoAplicacionJuego::BloquearComportamientos(bool bloquear) {
    flagsModo = CambiarBits(flagsModo, JUEGO_DETENIDO, bloquear);
}

void CModoAplicacionJuego::PararLogica(bool parar) {
    flagsModo = CambiarBits(flagsModo, JUEGO_DETENIDO | JUEGO_PASO_REDUCIDO, parar);
}
