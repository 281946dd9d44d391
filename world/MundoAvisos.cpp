// What the structures tell the world: notices for the local player, and what a finished scaffold
// builds.
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kAvisoFinEntrenamiento = 4;
constexpr int32_t kAvisoEstructuraAtacada = 7;
// The alert's marker size and colour, and the kind of entity it is about (a structure).
constexpr int32_t kTamanyoAlerta = 50;
constexpr uint32_t kColorAlerta = 225;
constexpr int32_t kEnteEstructura = 2;

void Avisar(const CMundo* mundo, const CEstructura* estructura, TAvisoJuego aviso) {
    IModoJuego* modo = mundo->DarModoJuego();
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (!interfaz || !estructura) {
        return;
    }
    aviso.idEnte = estructura->DarHandle();
    aviso.punto = estructura->DarPosicion2D();
    interfaz->AnyadirAviso(aviso);
}

}  // namespace

void CMundo::AvisarFinEntrenamiento(const CCivilizacion* civilizacion,
                                    const CEstructura* estructura) {
    if (!civilizacion || !civilizacion->EsLocal()) {
        return;
    }
    TAvisoJuego aviso;
    aviso.tipo = kAvisoFinEntrenamiento;
    Avisar(this, estructura, aviso);
}

void CMundo::AvisarEstructuraAtacada(const CEstructura* estructura) {
    if (!DarCivilizacionLocal()) {
        return;
    }
    TAvisoJuego aviso;
    aviso.tipo = kAvisoEstructuraAtacada;
    aviso.tamanyo = kTamanyoAlerta;
    aviso.color = kColorAlerta;
    aviso.valor = kEnteEstructura;
    Avisar(this, estructura, aviso);
}

int CMundo::CrearConstruccion(const char* /*nombre*/, CEstructura* andamio) {
    if (andamio) {
        (void)construccionesPedidas.Anyadir(andamio->DarHandle());
    }
    return 1;
}
