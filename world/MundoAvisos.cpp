// What the structures tell the world: notices for the local player.
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kAvisoFinEntrenamiento = 4;
constexpr int32_t kAvisoConstruccion = 5;
// The order watches told of a construction, and the kinds of entity they hear of.
constexpr int32_t kVigilanciaConstruccion = 24;
constexpr int32_t kVigiladoUnidad = 0;
constexpr int32_t kVigiladoTropa = 1;
constexpr int32_t kAvisoEstructuraAtacada = 7;
// The alert's marker size and colour, and the kind of entity it is about (a structure).
constexpr int32_t kTamanyoAlerta = 50;
constexpr uint32_t kColorAlerta = 225;
constexpr int32_t kEnteEstructura = 2;

// The interface that took the notice about the entity, or null when there was none to tell.
IInterfazJuego* Avisar(const CMundo* mundo, const CEnte* ente, TAvisoJuego aviso) {
    IModoJuego* modo = mundo->DarModoJuego();
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (!interfaz || !ente) {
        return nullptr;
    }
    aviso.idEnte = ente->DarHandle();
    aviso.punto = ente->DarPosicion2D();
    interfaz->AnyadirAviso(aviso);
    return interfaz;
}

}  // namespace

void CMundo::AvisarFinEntrenamiento(const CCivilizacion* civilizacion,
                                    const CEstructura* estructura) {
    if (!civilizacion || !civilizacion->EsLocal()) {
        return;
    }
    TAvisoJuego aviso;
    aviso.tipo = kAvisoFinEntrenamiento;
    (void)Avisar(this, estructura, aviso);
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
    (void)Avisar(this, estructura, aviso);
}

void CMundo::AvisarConstruccion(const CCivilizacion* civilizacion, const CEnte* ente) {
    if (!ente || !civilizacion || !civilizacion->EsLocal()) {
        return;
    }
    TAvisoJuego aviso;
    aviso.tipo = kAvisoConstruccion;
    aviso.valor = ente->DarTipo();
    IInterfazJuego* interfaz = Avisar(this, ente, aviso);
    if (!interfaz) {
        return;
    }
    const int32_t tipo = ente->DarTipo();
    const TEnteVigilado lista[] = {
        {ente->DarHandle(), tipo == TIPO_EA ? kEnteEstructura
                                            : (tipo == TIPO_UNIDAD ? kVigiladoUnidad
                                                                   : kVigiladoTropa)}};
    interfaz->NotificarOrden(kVigilanciaConstruccion, lista, 1, nullptr);
}
