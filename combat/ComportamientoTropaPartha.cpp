/*
 * Runs the shoot-while-riding step in place of the base attack step for as long as the ability is
 * active or being carried out. Each tick, a target troop that has come too close ends the ability;
 * otherwise the resume flag sends the tick to the ordered attack or to the free one. Both paths
 * share the base's target and flags, but only the ordered one counts down the reserved word.
 * Opponent searches and serialization go to the helpers shared by the troop types.
 */
#include "combat/ComportamientoTropaPartha.h"

#include "combat/ComportamientoTropaTipos.h"
#include "defs/DefHabilidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

namespace {

constexpr const char* kDisparoPartho = NombreInterno("DISPARO_PARTHO");
// A target troop closer than this (squared) ends the ability.
constexpr float kCercaFin2 = 9.0f;
// Riding on its own the troop looks this far for a troop to shoot at.
constexpr float kRadioBusqueda = 12.0f;
constexpr float kRadioBusqueda2 = kRadioBusqueda * kRadioBusqueda;

CTropa* SiEsTropa(CEnte* ente) { return ente ? ente->ComoTropa() : nullptr; }

// The wall section under the troop's movement, -1 on the ground.
int32_t MurallaDe(const CTropa* tropa) {
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

}  // namespace

void CComportamientoTropaPartha::Actualizar() {
    // The troop test must come first: DisparoParthoActivo reads the troop without checking it.
    if (DarTropa() && DisparoParthoActivo()) {
        ActualizarDisparoPartho();
    } else {
        CComportamientoTropa::Actualizar();
    }
}

// The ability is active on the troop, or it is the ability its orders are carrying out.
bool CComportamientoTropaPartha::DisparoParthoActivo() const {
    const TDefHabilidad* enCurso = DarTropa()->DarControl().DarHabilidadEnCurso();
    return DarTropa()->TieneHabilidadActiva(kDisparoPartho) ||
           (enCurso && enCurso->nombre == kDisparoPartho);
}

void CComportamientoTropaPartha::TerminarDisparoPartho() {
    DarTropa()->QuitarHabilidadPorNombre(kDisparoPartho);
}

void CComportamientoTropaPartha::ActualizarDisparoPartho() {
    // A target that is not a troop becomes null here, so nearness to a structure does not end the
    // ability. The limit is strict: at exactly 3, the squared 9 is not below 9 and the ability
    // stays.
    const CTropa* objetivo = SiEsTropa(ElegirObjetivoActual());
    if (objetivo && DistanciaPlano2(DarTropa(), objetivo) < kCercaFin2) {
        TerminarDisparoPartho();
        PonerEnCombateRaiz(false);
        return;
    }
    const CMovimientoTropa* movimiento = DarTropa()->DarMovimiento();
    // A troop with no movement, or with movement state 0, does nothing this tick unless it carries
    // the resume flag.
    if ((movimiento && movimiento->DarEstado() != 0) ||
        (DarFlags() & FLAG_COMPORTAMIENTO_RETOMAR) != 0) {
        PasoDisparoPartho();
    }
}

void CComportamientoTropaPartha::PasoDisparoPartho() {
    PonerFlags(DarFlags() | FLAG_COMPORTAMIENTO_TIRO_MOVIL);
    if ((DarFlags() & FLAG_COMPORTAMIENTO_RETOMAR) != 0) {
        PasoAtaqueOrdenado();
    } else {
        PasoAtaqueLibre();
    }
}

void CComportamientoTropaPartha::PasoAtaqueOrdenado() {
    CTropa* objetivo = SiEsTropa(ElegirObjetivoActual());
    if (!objetivo) {
        return;
    }
    CControlTropa& control = DarTropa()->DarControl();
    // In reach the countdown is left as it stands, so a target that slips away again is followed
    // only after the remaining ticks. While the attacking flag is up, no new strike is started.
    if (EstaAlAlcance(objetivo, DarTropa()->DarArma())) {
        if (control.DarEstado() == ESTADO_MOVER) {
            control.Parar();
        }
        if ((DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) == 0) {
            GolpearObjetivo();
        }
        return;
    }
    if (DarPalabraReservada() > 0) {
        PonerPalabraReservada(DarPalabraReservada() - 1);
        return;
    }
    // The flag has to drop along with the halt: left set, it would keep GolpearObjetivo from being
    // called once the ride brings the target back in reach.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0) {
        DetenerUnidades();
        PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
    }
    (void)control.OrdenMover(objetivo->DarPosicion2D(), MurallaDe(objetivo), false, 0, 1);
    // From 20 the word falls to 0 over the next 20 ticks out of reach, and the tick after that
    // orders the move again, towards where the target stands by then.
    PonerPalabraReservada(kEsperaReorden);
}

void CComportamientoTropaPartha::PasoAtaqueLibre() {
    CEnte* actual = ElegirObjetivoActual();
    CTropa* objetivo = SiEsTropa(actual);
    if (!actual && DarIdObjetivoActual() != -1) {
        PonerObjetivoActual(-1, false);
    } else if (objetivo && DistanciaPlano2(DarTropa(), objetivo) > kRadioBusqueda2 &&
               !EstaAlAlcance(objetivo, DarTropa()->DarArma())) {
        // Beyond 12 and out of reach the old attack is undone before the search. With the
        // attacking flag cleared, a troop found below can be struck in this same tick.
        PonerObjetivoActual(-1, false);
        PonerIdObjetivo(-1);
        DetenerUnidades();
        PonerFlags(DarFlags() & ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_AL_ALCANCE |
                                  FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO | FLAG_COMPORTAMIENTO_RETOMAR));
        objetivo = nullptr;
    }
    if (!objetivo) {
        objetivo = BuscarTropaCercana();
    }
    if (!objetivo) {
        return;
    }
    if (!EstaEnCombate()) {
        Atacar(objetivo->DarHandle(), false);
        GolpearObjetivo();
    } else if ((DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) == 0) {
        // The riders re-formed to ride off, which drops their soldiers' shots: they take the
        // target again, as an ordered parting attack does.
        GolpearObjetivo();
    }
}

CTropa* CComportamientoTropaPartha::BuscarTropaCercana() {
    CTropa* tropa = DarTropa();
    CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return nullptr;
    }
    CListaEntes lista;
    mapa->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioBusqueda);
    CTropa* cercana = nullptr;
    // Starting at 144 makes the radius strict, and equals do not replace the first one found.
    // Squared distances of 100, 64 and 81, in that order, leave the troop at 64 chosen and clear
    // the target twice.
    float mejor = kRadioBusqueda2;
    for (const CListaEntes::TNodo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento->ComoTropa();
        if (!otra || otra->DarCivilizacion() == tropa->DarCivilizacion() ||
            DistanciaPlano2(tropa, otra) >= mejor) {
            continue;
        }
        cercana = otra;
        mejor = DistanciaPlano2(tropa, otra);
        PonerObjetivoActual(-1, false);
    }
    lista.LiberarNodos();
    return cercana;
}

int CComportamientoTropaPartha::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarComportamientoTropaTipo(this, archivo, contexto);
}

void CComportamientoTropaPartha::BuscarRivalEnTropa(CUnidad* unidad, int32_t idTropa,
                                                    int32_t /*valor*/, bool soloExterior,
                                                    CUnidad** rival, float* distancia2) {
    BuscarRivalMenosAtacadoEnTropa(*this, unidad, idTropa, soloExterior,
                                   ProporcionRivalDistancia(*this), rival, distancia2);
}

void CComportamientoTropaPartha::BuscarRival(CUnidad* unidad, int32_t /*valor*/,
                                             bool soloExterior, CUnidad** rival,
                                             float* distancia2) {
    BuscarRivalMenosAtacado(*this, unidad, soloExterior, ProporcionRivalDistancia(*this), rival,
                            distancia2);
}
