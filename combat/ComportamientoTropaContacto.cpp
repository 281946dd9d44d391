// Troops whose formations touch lock into melee; inside the melee each soldier's opponent comes
// from one of the searches here. The behaviour also remembers who hurts whom: aggressors,
// contact records and the notices that wake a victim's brain.
#include <cstdint>
#include <new>

#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

// Troop state bit of a familiar troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// The radius of the map's sector lists a contact or opponent search looks through.
constexpr float kRadioBusqueda = 10.0f;
// Squared distance of an opponent near this troop; larger when both stand on walls.
constexpr float kCerca2 = 25.0f;
// Both limits are squared: 25 is a distance of 5, and 125 is about 11.2.
constexpr float kCercaEnMurallas2 = 125.0f;
// A machine cannot hit a soldier on a wall closer than 10 (squared).
constexpr float kMinimoMaquina2 = 100.0f;
// Ticks an aggressor stays remembered after its last hit.
constexpr int32_t kVidaAgresor = 45;
// A damage notice waits this many ticks after the last and needs the victim within 4.
constexpr int32_t kPeriodoAvisoDanyo = 11;
constexpr float kDistanciaAvisoDanyo2 = 16.0f;
constexpr int32_t kPasoContactos = 32;
// Special kinds of a soldier's type.
constexpr int32_t kEspecialNinguno = -1;
constexpr int32_t kEspecialCenturion = 0;
constexpr int32_t kEspecialMaquina = 2;

// Height counts here, unlike in the DistanciaPlano2 tests, and the result is squared, so a limit
// must be squared before it is compared.
float Distancia2En3D(const CEnte* a, const CEnte* b) {
    return a->DarPosicion3D().Restar(b->DarPosicion3D()).ModuloCuadrado();
}

// A troop without a formation has none of the flags, so it is neither a testudo nor movable.
bool FormacionConFlag(const CTropa* tropa, uint32_t flag) {
    return tropa->DarFormacion() && (tropa->DarFormacion()->flags & flag) != 0;
}

// Without a formation a troop counts as rigid, which keeps the weapon range limit in the nearest
// search.
int32_t Movilidad(const CTropa* tropa) {
    return tropa->DarFormacion() ? tropa->DarFormacion()->movilidad : MOVILIDAD_RIGIDA;
}

// Reads the wall id of the troop's movement; a troop without a movement is off the walls. The
// contact tests ask the troop's own method of the same name instead.
bool EstaEnMuralla(const CTropa* tropa) {
    return tropa->DarMovimiento() && tropa->DarMovimiento()->DarIdMuralla() != -1;
}

int32_t TipoEspecial(const CUnidad* unidad) {
    return unidad->DarDefUnidad() ? unidad->DarDefUnidad()->tipoEspecial : kEspecialNinguno;
}

// A troop without a civilization looks through the eyes of player -1 in the visibility tests.
int Jugador(const CTropa* tropa) {
    return tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
}

// Running, with a type whose second flag word has the bit.
bool CorreCon(const CTropa* tropa, uint32_t flag2) {
    return tropa->EstaCorriendo() && tropa->DarDefUnidad() &&
           (tropa->DarDefUnidad()->flags2 & flag2) != 0;
}

// Hidden, and standing still.
bool AcechaQuieta(const CTropa* tropa) {
    return tropa->EstaOcultaOSorprendiendo() && tropa->DarControl().DarEstado() == 0;
}

// In a carrier, and neither the first nor the second troop it holds: the two troops a carrier
// names stay out of the melee between carriers.
bool LuchaDesdeContenedor(const CTropa* tropa) {
    const COcupacion* contenedor = tropa->DarContenedorObjetivo();
    const int32_t id = tropa->DarHandle();
    return contenedor && CComportamientoTropa::DarTropaContenida(contenedor, 0) != id &&
           CComportamientoTropa::DarTropaContenida(contenedor, 1) != id;
}

// Whether the attacker soldier may join those that attack the soldier.
bool HayHueco(const CUnidad* unidad, const CUnidad* atacante) {
    // A soldier without a behaviour sets no limit on its attackers.
    CComportamientoUnidad* suyo = unidad->DarComportamiento();
    return !suyo || suyo->HayHuecoParaAtacar(atacante);
}

// In a testudo only the soldiers of its edge may be attacked.
bool DentroDeTortuga(const CTropa* rival, const CUnidad* unidad) {
    if (!FormacionConFlag(rival, FLAG_TORTUGA)) {
        return false;
    }
    // A soldier without a place in the formation counts as inside, so it cannot be picked while
    // its troop is a testudo.
    const int32_t fila = unidad->DarFila();
    const int32_t columna = unidad->DarColumna();
    if (fila == -1 || columna == -1 || unidad->DarTipoPosicionFormacion() == POSICION_NINGUNA) {
        return true;
    }
    const CFilaFormacion* suFila = rival->DarFila(fila);
    // With 4 rows of 5 positions, row 1 column 2 is inside, while rows 0 and 3 and columns 0 and 4
    // form the edge. The last column is taken from the soldier's own row, so rows may differ in
    // length.
    const int32_t ultimaColumna = suFila ? suFila->DarNumPosiciones() - 1 : 0;
    return columna != 0 && fila != 0 && fila != rival->DarNumFilas() - 1 &&
           columna != ultimaColumna;
}

// Squared distance of an opponent near the troop; larger when both troops stand on walls.
float DarCerca2(const CTropa* tropa, const CTropa* rival) {
    return EstaEnMuralla(tropa) && EstaEnMuralla(rival) ? kCercaEnMurallas2 : kCerca2;
}

// Only a centurion goes for a centurion while its own troop has one.
bool ExcluidoPorCenturion(const CTropa* tropa, const CUnidad* unidad, const CUnidad* rival) {
    // Once the troop has no centurion left, its ordinary soldiers may attack the enemy's.
    return rival->EsCenturion() && !unidad->EsCenturion() &&
           tropa->DarUnidadEspecial(kEspecialCenturion) != nullptr;
}

// A soldier on a wall that fights hand to hand leaves the ground outside the fortresses alone,
// unless the opponent belongs to the ordered target.
bool ExcluidoPorMuralla(const CTropa* tropa, int32_t idOrdenado, const CUnidad* unidad,
                        const CUnidad* rival) {
    // The rule concerns only a melee soldier up on a wall facing an opponent who is not on one;
    // every other pairing passes.
    if (!unidad->EstaEnMuralla() || rival->EstaEnMuralla() || unidad->AtacaADistancia()) {
        return false;
    }
    const CTropa* suTropa = rival->DarTropa();
    if (suTropa && suTropa->DarHandle() == idOrdenado) {
        return false;
    }
    // An opponent on the ground inside a fortress stays eligible. Without a map no fortress can be
    // found, so the opponent is left out.
    return !tropa->DarMapa() || !tropa->DarMapa()->DarFortalezaEnPunto(rival->DarPosicion2D());
}

// The rival troop's centurion, when it may be singled out.
CUnidad* CenturionExpuesto(const CTropa* tropa, const CTropa* rival) {
    // The centurion must be alive and visible to this troop's player, its troop must not be a
    // testudo, and this troop's formation must carry the movable flag. The two searches add their
    // own mobility condition.
    CUnidad* centurion = rival->DarUnidadEspecial(kEspecialCenturion);
    if (!centurion || centurion->DarVida() <= 0 || !centurion->EsVisiblePara(Jugador(tropa)) ||
        FormacionConFlag(rival, FLAG_TORTUGA) || !FormacionConFlag(tropa, FLAG_MOVIBLE)) {
        return nullptr;
    }
    return centurion;
}

// The fewest-attacked search over one rival troop.
struct TRivalMenosAtacado {
    const CTropa* tropa;
    // The troop this behaviour was ordered against; its soldiers escape the wall exclusion.
    int32_t idOrdenado;
    const CUnidad* unidad;
    const CTropa* otra;
    bool soloBorde;
    // A draw below this value makes the candidate count as having no attackers.
    float umbral;
    bool soloCerca;
    bool maquinas;
    // While this is null the two values below mean nothing, and the first candidate that passes
    // the other rules is taken.
    CUnidad* elegida = nullptr;
    int32_t atacantes = 0;
    float distancia2 = 0.0f;
};

// One soldier of the rival troop against the best so far: fewer attackers, then nearer. Every
// soldier that passes the first rules takes one draw, used or not, so that peers stay in step.
void ProbarRivalMenosAtacado(TRivalMenosAtacado* busqueda, CUnidad* candidata) {
    const CTropa* tropa = busqueda->tropa;
    const CUnidad* unidad = busqueda->unidad;
    const CTropa* otra = busqueda->otra;
    const bool antimaquina =
        tropa->DarDefUnidad() && (tropa->DarDefUnidad()->flags & FLAG_ANTIMAQUINA) != 0;
    if (candidata->DarVida() <= 0 || !candidata->EsVisiblePara(Jugador(tropa)) ||
        (candidata->EsMaquina() && (!busqueda->maquinas || antimaquina))) {
        return;
    }
    // Measured from the soldier, to settle ties between candidates; the nearness rules further
    // down measure from the troop instead.
    const float d2 = Distancia2En3D(unidad, candidata);
    const CComportamientoUnidad* suyo = candidata->DarComportamiento();
    int32_t atacantes = suyo ? suyo->DarNumAtacantes() : 0;
    // These exclusions come before the draw, so a soldier rejected here uses up no random number.
    // Moving a test across the draw would change the random sequence for everything after it. A
    // testudo's centurion is not held back by the centurion rule, only by the edge rule.
    if ((busqueda->soloBorde && DentroDeTortuga(otra, candidata)) ||
        (ExcluidoPorCenturion(tropa, unidad, candidata) && !FormacionConFlag(otra, FLAG_TORTUGA)) ||
        ExcluidoPorMuralla(tropa, busqueda->idOrdenado, unidad, candidata)) {
        return;
    }
    // The draw stands before the comparison with the best so far, so the number of draws does not
    // depend on the order in which good candidates appear.
    if (static_cast<float>(Aleatorio()) < busqueda->umbral) {
        atacantes = 0;
    }
    // With a best of 1 attacker at squared distance 9, a candidate with 0 attackers at 20 wins,
    // one with 1 at 8 wins, and one with 1 at 9 loses, so a full tie keeps the earlier soldier.
    if (busqueda->elegida && (atacantes > busqueda->atacantes ||
                              (atacantes == busqueda->atacantes && d2 >= busqueda->distancia2))) {
        return;
    }
    const float hastaTropa2 = DistanciaPlano2(candidata, tropa);
    // The minimum binds only candidates on a wall, and only when the troop has a machine;
    // otherwise it is 0 and rejects nobody.
    const float minimo2 = tropa->DarIdMaquina() != -1 ? kMinimoMaquina2 : 0.0f;
    if ((busqueda->soloCerca && hastaTropa2 > DarCerca2(tropa, otra)) ||
        (candidata->EstaEnMuralla() && hastaTropa2 < minimo2) || !HayHueco(candidata, unidad)) {
        return;
    }
    const CComportamientoUnidad* propio = unidad->DarComportamiento();
    const TDefHabilidad* habilidad = propio ? propio->DarHabilidad() : nullptr;
    // With this ability an enemy centurion is passed over while the own troop is smaller: 10
    // soldiers against 12 leave it alone, 12 against 12 may take it.
    if (habilidad && (habilidad->flagsTipo & FLAG_ATACAR_ULTIMO_CENTURION) != 0 &&
        candidata->EsCenturion() &&
        tropa->DarUnidades().DarNumElementos() < otra->DarUnidades().DarNumElementos()) {
        return;
    }
    // Written only after every test has passed, so a rejected candidate never displaces the best
    // so far.
    busqueda->elegida = candidata;
    busqueda->atacantes = atacantes;
    busqueda->distancia2 = d2;
}

// The first free record, the last taking its place; null when there is none.
template <class T>
T* TomarLibre(CVectorDinamico<T*>* libres) {
    // The record leaves the free list, so the caller must list it somewhere or delete it.
    const int ultimo = libres->DarNumElementos() - 1;
    if (ultimo < 0) {
        return nullptr;
    }
    T* libre = (*libres)[0];
    (*libres)[0] = (*libres)[ultimo];
    libres->QuitarEn(ultimo);
    return libre;
}

// Removes the element at the index; the last one takes its place.
template <class T>
void QuitarCambiandoPorUltimo(CVectorDinamico<T>* vector, int indice) {
    // The vector must not be empty and the index must be valid. The element moved into the gap
    // would be skipped by a loop that went on to the next index; both callers leave their loop at
    // once.
    const int ultimo = vector->DarNumElementos() - 1;
    (*vector)[indice] = (*vector)[ultimo];
    vector->QuitarEn(ultimo);
}

}  // namespace

// --- contact ---

void CComportamientoTropa::BuscarContacto() {
    CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return;
    }
    CLista<CEnte*> lista;
    mapa->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioBusqueda);
    if (lista.DarNumElementos() > 0) {
        // Corners and box are worked out once here and handed down, so that SeTocan need not
        // compute them again for every candidate.
        TVector2D esquinas[4];
        tropa->DarEsquinas(&esquinas[0], &esquinas[1], &esquinas[2], &esquinas[3]);
        float caja[4];
        tropa->DarCajaLimite(caja);
        if (CTropa* contacto = ElegirContacto(lista, esquinas, caja)) {
            Trabarse(contacto);
        }
    }
    lista.LiberarNodos();
}

CTropa* CComportamientoTropa::ElegirContacto(const CLista<CEnte*>& lista,
                                             const TVector2D* esquinas, const float* caja) const {
    // Accepts null, so the results of BuscarTropa can be passed straight in. Validity is tested
    // before the costlier geometry.
    const auto toca = [&](const CTropa* otra) {
        return otra && otra != tropa && EsContactoValido(otra) && SeTocan(otra, esquinas, caja);
    };
    // The ordered target goes first, then the current one, and both are looked up by id, whether
    // or not the map search listed them. After them the first touching troop in list order wins,
    // not the nearest.
    CTropa* ordenada = BuscarTropa(DarIdObjetivo());
    if (toca(ordenada)) {
        return ordenada;
    }
    CTropa* actual = BuscarTropa(idObjetivoActual);
    if (toca(actual)) {
        return actual;
    }
    for (const CLista<CEnte*>::TNodo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento->ComoTropa();
        // The ordered and current troops have already failed the test above and are not measured
        // again.
        if (otra != ordenada && otra != actual && toca(otra)) {
            return otra;
        }
    }
    return nullptr;
}

// Both troops face each other; a charging troop of a hurting kind runs into the contact as well.
void CComportamientoTropa::Trabarse(CTropa* contacto) {
    const bool cargando = (tropa->DarFlags() & kTropaCargando) != 0;
    // A lock counts as made only when it is with this same contact; a charging troop that already
    // has it does not start it again.
    const bool yaTrabada = (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0 &&
                           contacto->DarHandle() == idObjetivoActual;
    if ((cargando || PuedeTrabarseCon(contacto)) && !yaTrabada) {
        flags &= ~FLAG_COMPORTAMIENTO_TRABADA;
        Enfrentar(contacto);
        // The other side decides for itself. If it is already locked with a third troop, its own
        // Enfrentar returns early and it keeps that opponent.
        if (CComportamientoTropa* suyo = contacto->DarComportamiento()) {
            suyo->Enfrentar(tropa);
        }
    }
    // This stands outside the lock test, so a running troop of this kind deals its damage on every
    // call that finds a contact, even when no new lock is made.
    if (CorreCon(tropa, FLAG_DANYAR_EN_CARRERA)) {
        EmbestirTropa(contacto);
    }
}

// Passing null releases the lock flag and leaves the current target as it is. With a troop, the
// conditions are tested again here, because the call may come from the other side's Trabarse.
void CComportamientoTropa::Enfrentar(CTropa* otra) {
    if (!otra) {
        flags &= ~FLAG_COMPORTAMIENTO_TRABADA;
        return;
    }
    if (!PuedeTrabarseCon(otra)) {
        return;
    }
    // Movement in progress is stopped before the target is tested, so the troop halts even if
    // EsObjetivoValido then refuses the lock.
    if (tropa->DarControl().DarEstado() != 0) {
        tropa->DarControl().Parar();
    }
    if (EsObjetivoValido(otra)) {
        // The flag and the target are set before the strike, so GolpearObjetivo runs with the lock
        // already in place.
        flags |= FLAG_COMPORTAMIENTO_TRABADA;
        PonerObjetivoActual(otra->DarHandle(), true);
        PonerEnCombateRaiz(true);
        GolpearObjetivo();
    }
}

// Only this troop's lock flag is read, not the other's, so a troop may lock onto one that is
// already fighting somebody else.
bool CComportamientoTropa::PuedeTrabarseCon(const CTropa* otra) const {
    if (!otra || tropa->TieneObjetivo() || otra->TieneObjetivo() ||
        (flags & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        return false;
    }
    // Joining the two flag words with OR tests both troops at once: either one charging is enough
    // to refuse.
    if (((tropa->DarFlags() | otra->DarFlags()) & kTropaCargando) != 0 || !HayRivalLibre(otra)) {
        return false;
    }
    if (CorreCon(tropa, FLAG_NO_ENGANCHAR_EN_CARRERA) ||
        CorreCon(otra, FLAG_NO_ENGANCHAR_EN_CARRERA) || AcechaQuieta(otra) ||
        AcechaQuieta(tropa)) {
        return false;
    }
    // A testudo on either side refuses the lock, though the contact itself may be valid.
    return !FormacionConFlag(tropa, FLAG_TORTUGA) && !FormacionConFlag(otra, FLAG_TORTUGA);
}

bool CComportamientoTropa::HayRivalLibre(const CTropa* otra) const {
    const int jugador = Jugador(tropa);
    for (const CLista<CUnidad*>::TNodo* nodo = otra->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        // A visible soldier is free if it has no behaviour or its behaviour still has room. An
        // unseen one counts only when it has no behaviour. A troop with no soldiers gives false.
        const bool libre =
            unidad->EsVisiblePara(jugador) ? !suyo || suyo->HayHuecoParaAtacar(tropa) : !suyo;
        if (libre) {
            return true;
        }
    }
    return false;
}

bool CComportamientoTropa::EsContactoValido(const CTropa* otra) const {
    // A troop that has a target is normally refused. The exception needs the other troop to be
    // visible and both to fight from carriers outside the first two places.
    if ((tropa->TieneObjetivo() || otra->TieneObjetivo()) &&
        !(otra->EsVisiblePara(Jugador(tropa)) && LuchaDesdeContenedor(tropa) &&
          LuchaDesdeContenedor(otra))) {
        return false;
    }
    const CComportamientoTropa* suyo = otra->DarComportamiento();
    if ((otra->DarFlags() & kTropaFamiliar) != 0 || !suyo || !suyo->PuedeCombatir() ||
        CivilizacionesAliadas(tropa->DarCivilizacion(), otra->DarCivilizacion())) {
        return false;
    }
    // Troops touch only on the same level: both on walls or both off them.
    return tropa->EstaEnMuralla() == otra->EstaEnMuralla();
}

// The box test is cheap and discards most of the work before the polygons are compared. Either
// pointer may be null, and the missing shape is then computed here.
bool CComportamientoTropa::SeTocan(const CTropa* otra, const TVector2D* esquinas,
                                   const float* caja) const {
    float propia[4];
    if (!caja) {
        tropa->DarCajaLimite(propia);
        caja = propia;
    }
    float suya[4];
    otra->DarCajaLimite(suya);
    // Each box holds its start on two axes and then its two sizes. The comparisons are strict: a
    // box from 0 with size 4 and another starting at 4 share only an edge and do not overlap.
    const bool solapan = suya[0] < caja[0] + caja[2] && suya[0] + suya[2] > caja[0] &&
                         suya[1] < caja[1] + caja[3] && suya[1] + suya[3] > caja[1];
    if (!solapan) {
        return false;
    }
    // On walls overlapping boxes are enough; the corners are not consulted.
    if (tropa->EstaEnMuralla() && otra->EstaEnMuralla()) {
        return true;
    }
    TVector2D propias[4];
    if (!esquinas) {
        tropa->DarEsquinas(&propias[0], &propias[1], &propias[2], &propias[3]);
        esquinas = propias;
    }
    TVector2D suyas[4];
    otra->DarEsquinas(&suyas[0], &suyas[1], &suyas[2], &suyas[3]);
    return PoligonosSeSolapan2D(esquinas, 4, suyas, 4);
}

void CComportamientoTropa::EmbestirTropa(CTropa* otra) {
    const int32_t suyas = otra->DarUnidades().DarNumElementos();
    // Leaving here also prevents a division by zero below.
    if (suyas == 0) {
        return;
    }
    const int32_t danyoCarrera = tropa->DarDefUnidad() ? tropa->DarDefUnidad()->danyoCarrera : 0;
    // The total is shared among the victims in whole numbers: running damage 3 with 20 soldiers
    // against 8 gives 60 / 8 = 7, plus 1, so 8 each. The added 1 keeps a large victim troop from
    // rounding the damage down to nothing.
    const int32_t danyo = danyoCarrera * tropa->DarUnidades().DarNumElementos() / suyas + 1;
    for (CIteradorLista<CUnidad*> it(&otra->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        if (CComportamientoUnidad* suyo = it.DarElemento()->DarComportamiento()) {
            suyo->RecibirDanyo(danyo, TIPOLOGIA_CUERPO_A_CUERPO, -1);
        }
    }
    otra->PonerFlags(otra->DarFlags() | FLAG_TROPA_CON_BAJAS);
}

// The troop passed in must not be null, since its handle is read for each soldier that qualifies.
void CComportamientoTropa::TrabarTripulacion(const CTropa* otra) {
    for (CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        // Only soldiers with a typed post are sent into the melee, and one in the middle of a
        // strike keeps its present target until a later call.
        if ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0 && suyo &&
            (suyo->DarFlags() & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) == 0) {
            suyo->PonerObjetivo(otra->DarHandle());
            suyo->PonerEnCombate(true);
        }
    }
    // Runs even when no soldier changed its target.
    TerminarDisparosEspeciales();
}

// --- opponents ---

bool CComportamientoTropa::ElegirRivalMasCercano(const CUnidad* unidad, int32_t idTropa,
                                                 float cota, bool soloCerca, CUnidad** rival,
                                                 float* distancia2) const {
    *rival = nullptr;
    // The distance pointer may be null in this search. A result of -1 means that nobody was found.
    if (distancia2) {
        *distancia2 = -1.0f;
    }
    // Weapon and range come from the soldier's own troop, while formation, player and position
    // come from the troop of this behaviour.
    const CTropa* propia = unidad->DarTropa();
    const CTropa* otra = BuscarTropa(idTropa);
    if (!propia || !propia->DarArma() || !otra) {
        return false;
    }
    const float alcance = propia->DarAlcanceArma();
    const int32_t especial = TipoEspecial(unidad);
    if (especial == kEspecialCenturion || especial == kEspecialMaquina) {
        // In a rigid formation a centurion or machine soldier takes an exposed centurion at once,
        // without a range test and with the distance reported as 0 rather than measured. Otherwise
        // both go on to the ordinary search.
        CUnidad* centurion = CenturionExpuesto(tropa, otra);
        if (centurion && Movilidad(tropa) == MOVILIDAD_RIGIDA) {
            *rival = centurion;
            if (distancia2) {
                *distancia2 = 0.0f;
            }
            return true;
        }
    } else if (especial != kEspecialNinguno) {
        // Soldiers of any other special kind get no opponent from this search.
        return false;
    }
    const int jugador = Jugador(tropa);
    const float cerca2 = DarCerca2(tropa, otra);
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    // A melee soldier on the ground, whose type has no wall formation, cannot take opponents who
    // stand on a wall.
    const bool sinMurallas = !unidad->AtacaADistancia() && !unidad->EstaEnMuralla() &&
                             !(tipo && tipo->DarFormacionMuralla());
    float mejor = 0.0f;
    for (const CLista<CUnidad*>::TNodo* nodo = otra->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        CUnidad* candidata = nodo->elemento;
        if (candidata->DarVida() < 1 || candidata->EsMaquina() ||
            !candidata->EsVisiblePara(jugador) ||
            (soloCerca && DistanciaPlano2(candidata, tropa) > cerca2) ||
            ExcluidoPorCenturion(tropa, unidad, candidata) || DentroDeTortuga(otra, candidata) ||
            !HayHueco(candidata, unidad) ||
            ExcluidoPorMuralla(tropa, DarIdObjetivo(), unidad, candidata)) {
            continue;
        }
        const float d2 = Distancia2En3D(unidad, candidata);
        // Only a mobile formation may look beyond weapon range: with range 5, others reject
        // squared distances over 25. In mejor and cota 0 means no limit yet, and an equal distance
        // keeps the earlier soldier.
        if ((Movilidad(tropa) != MOVILIDAD_MOVIL && d2 > alcance * alcance) ||
            (mejor != 0.0f && d2 >= mejor) || (cota != 0.0f && d2 >= cota) ||
            (candidata->EstaEnMuralla() && sinMurallas)) {
            continue;
        }
        *rival = candidata;
        mejor = d2;
    }
    if (*rival && distancia2) {
        *distancia2 = mejor;
    }
    return *rival != nullptr;
}

bool CComportamientoTropa::ElegirRivalMasCercanoAlrededor(const CUnidad* unidad, bool soloCerca,
                                                          CUnidad** rival,
                                                          float* distancia2) const {
    *rival = nullptr;
    *distancia2 = -1.0f;
    // Both output pointers are written without a test here, so neither may be null, unlike in the
    // search within one troop.
    CVectorDinamico<int32_t> candidatas;
    DarCandidatasAlrededor(unidad, &candidatas);
    // Each search starts by resetting the running value to -1, which then bounds the next one:
    // after a troop that yields nothing no later troop yields a soldier.
    float valor = 0.0f;
    for (int i = 0; i < candidatas.DarNumElementos(); ++i) {
        CUnidad* encontrada = nullptr;
        // A hit's distance is the bound for the next troop: after a soldier at squared distance 9,
        // the soldiers of a later troop must measure below 9 to replace it.
        if (ElegirRivalMasCercano(unidad, candidatas[i], valor, soloCerca, &encontrada, &valor)) {
            *rival = encontrada;
            *distancia2 = valor;
        }
    }
    candidatas.End();
    return *rival != nullptr;
}

bool CComportamientoTropa::ElegirRivalMenosAtacado(const CUnidad* unidad, int32_t idTropa,
                                                   bool soloBorde, float proporcion,
                                                   bool soloCerca, CUnidad** rival,
                                                   float* distancia2, bool maquinas) const {
    *rival = nullptr;
    *distancia2 = -1.0f;
    const CTropa* propia = unidad->DarTropa();
    const CTropa* otra = BuscarTropa(idTropa);
    // A weapon range of 0 ends the search here; otherwise the range plays no further part, unlike
    // in the nearest search.
    if (!otra || !propia || propia->DarAlcanceArma() == 0.0f) {
        return false;
    }
    const int32_t especial = TipoEspecial(unidad);
    if (especial == kEspecialCenturion) {
        CUnidad* centurion = CenturionExpuesto(tropa, otra);
        // The reverse of the nearest search: here the exposed centurion is taken when the
        // formation is not rigid, and its real squared distance is reported.
        if (centurion && Movilidad(tropa) != MOVILIDAD_RIGIDA) {
            *rival = centurion;
            *distancia2 = Distancia2En3D(unidad, centurion);
            return true;
        }
    } else if (especial != kEspecialNinguno) {
        // Machine soldiers stop here as well, although the nearest search serves them.
        return false;
    }
    // The proportion is a percentage of 32767: 25 gives a threshold of 8191.75.
    TRivalMenosAtacado busqueda{tropa,     DarIdObjetivo(), unidad, otra, soloBorde,
                                proporcion * 32767.0f * 0.01f, soloCerca, maquinas};
    // The whole troop is walked with no early exit, because every eligible soldier must take its
    // draw.
    for (const CLista<CUnidad*>::TNodo* nodo = otra->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        ProbarRivalMenosAtacado(&busqueda, nodo->elemento);
    }
    *rival = busqueda.elegida;
    if (*rival) {
        *distancia2 = busqueda.distancia2;
    }
    return *rival != nullptr;
}

bool CComportamientoTropa::ElegirRivalMenosAtacadoAlrededor(const CUnidad* unidad,
                                                            bool soloBorde, float proporcion,
                                                            bool soloCerca, CUnidad** rival,
                                                            float* distancia2) const {
    *rival = nullptr;
    *distancia2 = -1.0f;
    CVectorDinamico<int32_t> candidatas;
    DarCandidatasAlrededor(unidad, &candidatas);
    bool encontrado = false;
    // The first troop that yields an opponent ends the search, so the order of the ids decides
    // between troops; attackers and distance are compared only within one. Machines are allowed as
    // candidates here.
    for (int i = 0; i < candidatas.DarNumElementos() && !encontrado; ++i) {
        encontrado = ElegirRivalMenosAtacado(unidad, candidatas[i], soloBorde, proporcion,
                                             soloCerca, rival, distancia2, true);
    }
    candidatas.End();
    return encontrado;
}

// A defensive troop answers those that attack it; any other looks at the troops around it that
// it would attack. The soldier's own ordered target is searched apart.
void CComportamientoTropa::DarCandidatasAlrededor(const CUnidad* unidad,
                                                  CVectorDinamico<int32_t>* ids) const {
    if (ids->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return;
    }
    const CComportamientoUnidad* suyo = unidad->DarComportamiento();
    // Without a behaviour the excluded id is -1.
    const int32_t excluida = suyo ? suyo->DarIdObjetivo() : -1;
    const auto anotar = [&](int32_t id) {
        if (id != excluida) {
            (void)ids->Insertar(id, -1);
        }
    };
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    if (cerebro && (cerebro->DarFlags() & CEREBRO_DEFENSIVO) != 0) {
        // The cast is there for DarAtacante, called from this const method; the loop itself
        // changes nothing.
        CComportamientoTropa* propio = const_cast<CComportamientoTropa*>(this);
        for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
            anotar(propio->DarAtacante(i));
        }
        // A defensive troop that nobody attacks therefore ends with no candidates, whoever stands
        // nearby.
        return;
    }
    CMapaLogico* mapa = tropa->DarMapa();
    if (!mapa) {
        return;
    }
    CLista<CEnte*> lista;
    mapa->BuscarTropasEnRadio(tropa->DarPosicion2D(), &lista, kRadioBusqueda);
    for (const CLista<CEnte*>::TNodo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento->ComoTropa();
        // The map search only gathers troops; the squared aggression radius and the two attack
        // tests decide which of them count.
        if (otra && DistanciaPlano2(otra, tropa) <= tropa->DarRadio2Agresion() &&
            tropa->PuedeAtacar(otra) && EsObjetivoAtacable(otra)) {
            anotar(otra->DarHandle());
        }
    }
    lista.LiberarNodos();
}

// --- damage notices and aggressors ---

void CComportamientoTropa::AvisarDanyoCausado(const CTropa* victima) {
    // The victim may be null, in which case no ability can silence the notice and the null is
    // passed on to the brain.
    const TDefHabilidad* suya = victima ? victima->DarControl().DarHabilidadEnCurso() : nullptr;
    // Only a ranged attacker is silenced by the victim's ability; a melee one still gives notice.
    if (tropa->AtacaADistancia() && suya &&
        (suya->flagsTipo & FLAG_IGNORAR_ATAQUES_A_DISTANCIA) != 0) {
        return;
    }
    if (tropa->EstaAtrapada() || tropa->TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA"))) {
        return;
    }
    // The brain that is told belongs to this troop, and the victim goes along as the argument.
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->AvisarAgresion(victima);
    }
}

void CComportamientoTropa::AvisarDanyoCausadoCada12(const CTropa* victima, float distancia2) {
    // The comparison is strict, so after a notice at tick 100 the next can come at tick 112.
    if (DarTicks() - ultimoAvisoDanyo > kPeriodoAvisoDanyo &&
        distancia2 < kDistanciaAvisoDanyo2) {
        // The time is noted before the call, so a notice that AvisarDanyoCausado holds back still
        // uses up the waiting period.
        ultimoAvisoDanyo = DarTicks();
        AvisarDanyoCausado(victima);
    }
}

// Each troop has at most one record; a further hit only sets its count back to 45.
void CComportamientoTropa::AnotarAgresor(int32_t idTropa) {
    for (CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa == idTropa) {
            nodo->elemento->cuenta = kVidaAgresor;
            return;
        }
    }
    TAgresor* agresor = TomarLibre(&agresoresLibres);
    if (!agresor) {
        agresor = new (std::nothrow) TAgresor();
    }
    if (!agresor) {
        // Without memory the aggressor is simply not remembered, and the next hit tries again.
        return;
    }
    *agresor = TAgresor{idTropa, kVidaAgresor};
    if (!agresores.Anyadir(agresor)) {
        // The record is in neither list at this point, so it has to be deleted here.
        delete agresor;
    }
}

void CComportamientoTropa::EnvejecerAgresores() {
    CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza();
    while (nodo) {
        // The next node is read first, because the current one may be taken out of the list below.
        CLista<TAgresor*>::TNodo* siguiente = nodo->siguiente;
        TAgresor* agresor = nodo->elemento;
        // The old value is compared and then lowered, so a record set to 45 runs out on the 45th
        // call after its last hit.
        if (agresor->cuenta-- <= 1) {
            if (EsAtacante(agresor->idTropa)) {
                // A troop that is still attacking is renewed for a full period instead of being
                // forgotten.
                agresor->cuenta = kVidaAgresor;
            } else if (agresoresLibres.Insertar(agresor, -1) == 0) {
                // The record leaves the active list only after the free list has accepted it, so
                // it is never lost. If that insertion fails, it stays and is tried again on the
                // next call.
                agresores.QuitarNodo(nodo);
            }
        }
        nodo = siguiente;
    }
}

// --- contact records ---

void CComportamientoTropa::AnotarContacto(int32_t idUnidad, int32_t idTropa) {
    // All soldiers in contact with one troop share a single record, looked up by the troop's id
    // and created on first use.
    TContactoTropa* contacto = nullptr;
    for (int i = 0; i < contactos.DarNumElementos() && !contacto; ++i) {
        if (contactos[i]->idTropa == idTropa) {
            contacto = contactos[i];
        }
    }
    if (!contacto) {
        contacto = NuevoContacto(idTropa);
    }
    if (contacto) {
        (void)contacto->unidades.Insertar(idUnidad, -1);
    }
}

// A record for the troop, reused from the free ones when there is one, listed among the
// contacts; null when out of memory.
TContactoTropa* CComportamientoTropa::NuevoContacto(int32_t idTropa) {
    TContactoTropa* contacto = TomarLibre(&contactosLibres);
    if (!contacto) {
        contacto = new (std::nothrow) TContactoTropa();
    }
    // The order matters: the null test comes first, and the record is listed only once its vector
    // is ready. On failure it is in no list, so it is deleted, and deleting null has no effect.
    if (!contacto || contacto->unidades.Init(kPasoContactos, kPasoContactos) != 0 ||
        contactos.Insertar(contacto, -1) != 0) {
        delete contacto;
        return nullptr;
    }
    // Set on every path that succeeds, since a reused record still carries the id of its former
    // troop.
    contacto->idTropa = idTropa;
    return contacto;
}

// Takes out one entry of the soldier per call. An unknown troop or soldier changes no entry.
void CComportamientoTropa::QuitarContacto(int32_t idUnidad, int32_t idTropa) {
    for (int i = 0; i < contactos.DarNumElementos(); ++i) {
        TContactoTropa* contacto = contactos[i];
        if (contacto->idTropa != idTropa) {
            continue;
        }
        CVectorDinamico<int32_t>& unidades = contacto->unidades;
        for (int j = 0; j < unidades.DarNumElementos(); ++j) {
            if (unidades[j] == idUnidad) {
                QuitarCambiandoPorUltimo(&unidades, j);
                break;
            }
        }
        // An empty record moves to the free list for reuse. If the free list cannot take it, it
        // stays among the contacts, where AnotarContacto finds it again by its troop id.
        if (unidades.DarNumElementos() == 0 && contactosLibres.Insertar(contacto, -1) == 0) {
            QuitarCambiandoPorUltimo(&contactos, i);
        }
        // No other record can hold this troop id, so the search ends here; this also makes the
        // swap above harmless to the loop.
        return;
    }
}
