// The notices the world gives the local player: troops attacking or attacked, villages under
// siege, points marked on the map, training and constructions finished. The interface shows them
// and owns them once handed over; the world decides whom they concern and fills them in.
#include <cstring>

#include "ai/strategies/Estrategia.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/IVigilanciaOrdenes.h"
#include "world/Mundo.h"

namespace {

// Ticks the interface lets a notice flash, and ticks it stays.
constexpr int32_t kDestelloAviso = 50;
constexpr int32_t kVidaAviso = 225;
// The entity kinds a notice carries with its entity's id: a troop, or a structure (training and
// sieges).
constexpr int32_t kAvisoDeTropa = 1;
constexpr int32_t kAvisoDeEstructura = 2;
// A troop that stands for a familiar: its fights concern nobody.
constexpr uint32_t kTropaFamiliar = 0x200000;
// A troop 20 or more from its movement's destination is far from its way.
constexpr float kDistancia2LejosDeRuta = 400.0f;
// The kinds of entity the order watches hear of.
constexpr int32_t kVigiladoUnidad = 0;
constexpr int32_t kVigiladoTropa = 1;
constexpr int32_t kVigiladoEstructura = 2;

// Fills in what all notices share. The colour is not set here; AvisoPunto adds it for marked
// points.
TAvisoJuego NuevoAviso(int32_t tipo, int32_t idEnte, int32_t valor, const TVector2D& punto) {
    TAvisoJuego aviso;
    aviso.tipo = tipo;
    aviso.destello = kDestelloAviso;
    aviso.vida = kVidaAviso;
    aviso.idEnte = idEnte;
    aviso.valor = valor;
    aviso.punto = punto;
    return aviso;
}

// The type name must match exactly, capitals included. A null troop or one without a unit
// definition is no falcon, so AvisarAtaque may pass a victim that is not a troop.
bool EsHalcon(const CTropa* tropa) {
    return tropa && tropa->DarDefUnidad() &&
           std::strcmp(tropa->DarDefUnidad()->tipo, "HALCON") == 0;
}

bool EsFamiliar(const CTropa* tropa) {
    return tropa && (tropa->DarFlags() & kTropaFamiliar) != 0;
}

bool EsLocal(const CCivilizacion* civilizacion) {
    return civilizacion && civilizacion->EsLocal();
}

// A point marked on the map, in the marking player's colour.
TAvisoJuego AvisoPunto(const IModoJuego* modo, const CCivilizacion& civilizacion,
                       const TVector2D& punto) {
    // A marked point belongs to no entity, so both the id and the kind are 0.
    TAvisoJuego aviso = NuevoAviso(AVISO_PUNTO_MARCADO, 0, 0, punto);
    aviso.color = modo ? modo->DarColorJugador(civilizacion.DarIndiceColor()) : 0;
    return aviso;
}

// Null when there is no game mode or the mode has no interface; callers have to test for it.
IInterfazJuego* InterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo->DarModoJuego();
    return modo ? modo->DarInterfaz() : nullptr;
}

}  // namespace

// Without an interface the notice is dropped, not kept for later.
void CMundo::Avisar(const TAvisoJuego& aviso) {
    if (IInterfazJuego* interfaz = InterfazDe(this)) {
        interfaz->AnyadirAviso(aviso);
    }
}

// Decides two separate things: whether the local player gets a notice, which depends on alliance
// and flag, and whether the emitter hears of a battle, which depends on the local player's own
// troops.
void CMundo::AvisarAtaque(const CTropa* atacante, const CEnte* victima, int32_t flag) {
    if (!atacante) {
        return;
    }
    // The type is checked before the cast. A victim that is a structure, or none at all, leaves
    // tropa null, and the tests below allow for that.
    const CTropa* tropa = victima && victima->DarTipo() == TIPO_TROPA
                              ? static_cast<const CTropa*>(victima)
                              : nullptr;
    const CCivilizacion* local = DarCivilizacionLocal();
    // With no local civilization both alliances are false, so no notice can be given.
    const bool aliadoAtacante = local && CivilizacionesAliadas(local, atacante->DarCivilizacion());
    const bool aliadoVictima = local && tropa && CivilizacionesAliadas(local, tropa->DarCivilizacion());
    // Named unique units and familiars attack without a notice, though they still count for the
    // battle call below.
    const bool heroe = atacante->EsUnidadUnicaConNombre() || EsFamiliar(atacante);
    if (!heroe && (flag == 0 || !EsFamiliar(tropa)) &&
        (aliadoAtacante || (aliadoVictima && flag == 0))) {
        // With a flag other than 0, an allied attacker gives AVISO_TROPA_ATACA, and an attacker
        // who is no ally gives nothing. With flag 0 it is AVISO_TROPA_ATACADA, placed at the
        // attacker if allied, else at the victim. That last case needs aliadoVictima, which is
        // true only for a non-null tropa, so reading its position is allowed.
        const bool propio = flag != 0 && aliadoAtacante;
        Avisar(NuevoAviso(propio ? AVISO_TROPA_ATACA : AVISO_TROPA_ATACADA, atacante->DarHandle(),
                          kAvisoDeTropa,
                          aliadoAtacante ? atacante->DarPosicion2D() : tropa->DarPosicion2D()));
    }
    // An ally's fight is not enough here: one side must be the local player's own, and a falcon on
    // either side rules the call out.
    if ((EsLocal(atacante->DarCivilizacion()) || (tropa && EsLocal(tropa->DarCivilizacion()))) &&
        !EsHalcon(atacante) && !EsHalcon(tropa)) {
        emisor.AvisarBatalla();
    }
}

// The structure's owner is not compared with the local player, so the caller settles whether the
// siege concerns them.
void CMundo::AvisarAsedio(const CEstructura* estructura) {
    if (!estructura || !DarCivilizacionLocal()) {
        return;
    }
    Avisar(NuevoAviso(AVISO_ASEDIO, estructura->DarHandle(), kAvisoDeEstructura,
                      estructura->DarPosicion2D()));
}

void CMundo::AvisarLejosDeRuta(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    const TVector2D* destino = movimiento->DarDestino();
    const float dx = posicion.x - destino->x;
    const float dz = posicion.z - destino->z;
    // Squares are compared to spare a square root. With dx 12 and dz 16 the sum is 144 + 256 =
    // 400, so a troop exactly 20 away is already reported.
    if (dx * dx + dz * dz >= kDistancia2LejosDeRuta) {
        Avisar(NuevoAviso(AVISO_LEJOS_DE_RUTA, tropa->DarHandle(), kAvisoDeTropa, posicion));
    }
}

void CMundo::MarcarPuntoParaTodos(CCivilizacion* civilizacion, const TVector2D& punto) {
    if (!civilizacion) {
        return;
    }
    // Every civilization with a strategy is told, the marking one included; those without one are
    // passed over.
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (CEstrategia* estrategia = civilizaciones[i]->DarEstrategia()) {
            estrategia->RecibirAviso(civilizacion, punto);
        }
    }
    Avisar(AvisoPunto(modoJuego, *civilizacion, punto));
}

void CMundo::MarcarPuntoParaAliados(CCivilizacion* civilizacion, const TVector2D& punto) {
    if (!civilizacion) {
        return;
    }
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CEstrategia* estrategia = civilizaciones[i]->DarEstrategia();
        if (estrategia && CivilizacionesAliadas(civilizaciones[i], civilizacion)) {
            estrategia->RecibirAviso(civilizacion, punto);
        }
    }
    // The local player is held to the same alliance test as the strategies, while
    // MarcarPuntoParaTodos shows the point without asking.
    if (CivilizacionesAliadas(DarCivilizacionLocal(), civilizacion)) {
        Avisar(AvisoPunto(modoJuego, *civilizacion, punto));
    }
}

void CMundo::AvisarEntrenamiento(const CCivilizacion* civilizacion, const CEnte* estructura) {
    if (!estructura || !EsLocal(civilizacion)) {
        return;
    }
    Avisar(NuevoAviso(AVISO_ENTRENAMIENTO, estructura->DarHandle(), kAvisoDeEstructura,
                      estructura->DarPosicion2D()));
}

// Fetches the interface itself instead of going through Avisar, because it needs it twice: for the
// notice and for the order watch.
void CMundo::AvisarConstruccion(const CCivilizacion* civilizacion, const CEnte* ente) {
    IInterfazJuego* interfaz = InterfazDe(this);
    if (!ente || !EsLocal(civilizacion) || !interfaz) {
        return;
    }
    const int32_t tipo = ente->DarTipo();
    interfaz->AnyadirAviso(
        NuevoAviso(AVISO_CONSTRUCCION, ente->DarHandle(), tipo, ente->DarPosicion2D()));
    // Whatever is neither a structure nor a unit is watched as a troop, which is how a finished
    // machine from CrearConstruccion arrives.
    const int32_t vigilado = tipo == TIPO_EA        ? kVigiladoEstructura
                             : tipo == TIPO_UNIDAD ? kVigiladoUnidad
                                                   : kVigiladoTropa;
    // This one-entry list lives on the stack and ends with the method, so its address must not be
    // kept beyond the call.
    const TEnteVigilado lista[] = {{ente->DarHandle(), vigilado}};
    interfaz->NotificarOrden(VIGILAR_CONSTRUCCION, lista, 1, nullptr);
}
