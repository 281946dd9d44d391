/*
 * Keeps troops inside a fixed tower, from boarding until they have walked out in front of it.
 * Boarding and emptying the places only raise a pending flag. The next Actualizar spends it,
 * sending each carried troop up to the places or hiding it inside, and skipping one that is still
 * boarding or leaving. The place table holds soldier handles, with -1 for a free place, and is
 * shared by placing, releasing, damage and exit code. To leave, PrepararSalida hides the soldiers
 * and frees their places, then PasoSalidaUnidad is called soldier by soldier until none is still
 * on the way.
 */
#include "structures/OcupacionTorreDefensa.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// The defence tower's orders panel offers taking the troops out only.
constexpr int32_t kOrdenesTorreDefensa = 1;
// A leaving troop stands at least this far in front of the tower.
constexpr float kDistanciaSalida = 3.0f;
// Added to the formation's depth or width, so it counts only past 2.9: a depth of 2 still gives
// 3.0, a depth of 5 gives 5.1.
constexpr float kHolguraSalida = 0.1f;
// A soldier this close to the boarding point stands on it.
constexpr float kEpsilon = 0.000001f;

// Squared lengths are compared to avoid a root. The tolerance is finer than the spacing of floats
// near 100, so at such coordinates this is in effect an exact match.
bool EnPunto(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz < kEpsilon * kEpsilon;
}

// The damage of the first weapon of the troop's current formation, else its second.
int32_t DanyoFormacion(const CTropa* tropa) {
    // A troop without a formation, or whose formation has no weapon, counts as 0 and so comes
    // first in ElegirOcupante's search for the least damage.
    const CDefFormacion* formacion = tropa->DarFormacion();
    const TDefArma* arma = formacion ? formacion->armaDistancia : nullptr;
    if (!arma && formacion) {
        arma = formacion->armaCuerpoCuerpo;
    }
    if (!arma) {
        return 0;
    }
    // The weapon's worth: its multiplier times its four damage kinds, rounded up, never below 0.
    const TDanyo& d = arma->danyo;
    // A multiplier of 1.5 with damages 3, 2, 0 and 0 gives 7.5, which becomes 8.
    const float valor = std::ceil(
        arma->mult * static_cast<float>(d.melee + d.proyectil + d.incendio + d.golpe));
    // The upper bound is the largest float below 2^31. Converting anything greater to int32_t
    // would be undefined.
    return static_cast<int32_t>(std::clamp(valor, 0.0f, 2147483520.0f));
}

}  // namespace

// End has to run here: once the base destructor starts, virtual calls no longer reach this class's
// overrides.
COcupacionTorreDefensa::~COcupacionTorreDefensa() { End(); }

// The fields are set even when the base reports an error. Without a definition the limit is 0, and
// PuedeEntrar then refuses every troop.
int COcupacionTorreDefensa::Init(CEstructura* torre) {
    const int resultado = InitEstructura(torre);
    const TDefEstructura* definicion = torre ? torre->DarDefEstructura() : nullptr;
    recolocacionPendiente = 0;
    limiteTropas = definicion ? definicion->maxTropas : 0;
    mascaraOrdenes = kOrdenesTorreDefensa;
    idDuenyo = -1;
    return resultado;
}

void COcupacionTorreDefensa::End() {
    if (EstaInicializada()) {
        // A troop caught half way out gets the same flags as in SacarTropa, and gets them before
        // MatarOcupantes runs.
        if (CTropa* saliendo = BuscarTropa(idSaliendo)) {
            saliendo->PonerFlags(saliendo->DarFlags() | kTropaFueraContenedor | FLAG_TROPA_EN_FORMACION);
        }
        MatarOcupantes();
    }
    COcupacion::End();
}

// --- the troops inside ---

CCivilizacion* COcupacionTorreDefensa::DarCivilizacionTorre() const {
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return nullptr;
    }
    // An owner id the world cannot find ends up neutral, just as -1 does.
    CCivilizacion* duenya = idDuenyo != -1 ? mundo->BuscarCivilizacion(idDuenyo) : nullptr;
    return duenya ? duenya : mundo->DarCivilizacionNeutral();
}

void COcupacionTorreDefensa::Actualizar() {
    if (DarNumeroTropas() > 0) {
        ColocarOcupantesTorre();
    } else {
        // The side is dropped here and not in SacarTropa, so an emptied tower keeps it until the
        // next step. An owner set through PonerDuenyo on an empty tower lasts no longer than that
        // either.
        idDuenyo = -1;
    }
    COcupacion::Actualizar();
}

void COcupacionTorreDefensa::MeterTropa(CTropa* tropa, bool tortuga) {
    COcupacion::MeterTropa(tropa, tortuga);
    // Only a tower without an owner takes the troop's side; later troops leave it unchanged.
    if (idDuenyo == -1 && tropa->DarCivilizacion()) {
        idDuenyo = tropa->DarCivilizacion()->DarIndice();
    }
    // This only marks the troop. Its soldiers go up later, when ColocarTropa runs.
    if (OcupaPlazas(tropa) && HayPlazaLibreTorre()) {
        tropa->PonerEnPlazas(true);
    }
}

void COcupacionTorreDefensa::SacarTropa(int32_t idTropa, bool* tortuga) {
    // Asked before the base call, which may drop the record. The troop is then looked up again by
    // id, so no pointer is held across that call.
    const bool llevada = BuscarOcupante(idTropa) != nullptr;
    COcupacion::SacarTropa(idTropa, tortuga);
    CTropa* tropa = llevada ? BuscarTropa(idTropa) : nullptr;
    if (tropa) {
        tropa->PonerFlags(tropa->DarFlags() | kTropaFueraContenedor | FLAG_TROPA_EN_FORMACION);
    }
}

void COcupacionTorreDefensa::RetenerContenedor(bool retener) {
    // Letting go of the tower ends the boarding. Clearing idEmbarcando lets ColocarOcupantesTorre
    // place the troop that was skipped until now, and lets PuedeEntrar accept another one.
    if (!retener) {
        recolocacionPendiente = 1;
        idEmbarcando = -1;
        RefrescarPaneles();
    }
    COcupacion::RetenerContenedor(retener);
}

bool COcupacionTorreDefensa::PuedeEntrar(const CTropa* tropa) const {
    if (!tropa || !tropa->EsCombatiente()) {
        return false;
    }
    // A troop already boarding passes its own reservation, so asking again midway does not turn it
    // away. While any troop is leaving, nobody enters.
    return COcupacion::PuedeEntrar(tropa) && DarNumeroTropas() < limiteTropas &&
           (idEmbarcando == -1 || idEmbarcando == tropa->DarHandle()) && idSaliendo == -1;
}

void COcupacionTorreDefensa::DarPuntoEmbarque2D(TVector2D* punto) const {
    // The conditional yields a temporary, and the reference keeps it alive to the end of the
    // function. Without a tower it is a default-made point.
    const TVector3& salida = duenyaEstructura ? duenyaEstructura->DarPuntoSalida() : TVector3{};
    *punto = CrearVector2D(salida.x, salida.z);
}

CTropa* COcupacionTorreDefensa::ElegirOcupante() {
    CTropa* elegida = nullptr;
    int32_t menor = 0;
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropa(nodo->elemento->idTropa);
        if (!tropa) {
            continue;
        }
        const int32_t danyo = DanyoFormacion(tropa);
        // With ranged 8, ranged 5, melee 5 and melee 5 in the list, the second replaces the first
        // on damage and the third replaces the second on the tie. The fourth changes nothing, so
        // among equals the earliest stays.
        const bool cuerpoACuerpo = elegida && danyo == menor && elegida->AtacaADistancia() &&
                                   !tropa->AtacaADistancia();
        if (!elegida || danyo < menor || cuerpoACuerpo) {
            elegida = tropa;
            menor = danyo;
        }
    }
    return elegida;
}

void COcupacionTorreDefensa::ListarOcupantes(CLista<CTropa*>* lista) {
    lista->Vaciar();
    for (auto* nodo = ocupantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = BuscarTropa(nodo->elemento->idTropa)) {
            // Out of memory a troop is left out of the list, as a lost one is.
            (void)lista->Anyadir(tropa);
        }
    }
}

// --- places ---

bool COcupacionTorreDefensa::HayPlazaLibreTorre() const {
    // Visible damage closes the places to troops about to go up. Soldiers already there are not
    // moved by this test.
    return duenyaEstructura && duenyaEstructura->SinDanyoVisible() && HayPlazaLibre();
}

// An id that holds no place changes nothing, so TropaEliminada can pass a soldier that was hidden
// inside.
void COcupacionTorreDefensa::LiberarPlazaTorre(int32_t idUnidad) {
    for (int32_t i = 0; i < numPlazas; i++) {
        if (plazas[i] == idUnidad) {
            plazas[i] = -1;
            return;
        }
    }
}

bool COcupacionTorreDefensa::HayPlazaOcupada() const {
    for (int32_t i = 0; i < numPlazas; i++) {
        if (plazas[i] != -1) {
            return true;
        }
    }
    return false;
}

// The soldiers are not moved here. Taking the mark off their troop matters: if the tower shows
// damage at the next placing, ColocarTropa then hides the troop instead of sending it to
// DevolverAPlazas.
void COcupacionTorreDefensa::VaciarPlazas() {
    for (int32_t i = 0; i < numPlazas; i++) {
        CUnidad* unidad = BuscarUnidad(plazas[i]);
        if (CTropa* tropa = unidad ? unidad->DarTropa() : nullptr) {
            tropa->PonerEnPlazas(false);
        }
        plazas[i] = -1;
    }
    recolocacionPendiente = 1;
}

TVector2D COcupacionTorreDefensa::PosicionPlaza(int32_t i) const {
    const TDefEstructura* definicion =
        duenyaEstructura ? duenyaEstructura->DarDefEstructura() : nullptr;
    const TVector2D torre = DarPosicionContenedor2D();
    // There may be more places than offsets in the definition; the extra ones fall on the tower's
    // own point. The index must not be negative, as only the upper end is checked.
    if (!definicion || i >= definicion->posiciones.DarNumElementos()) {
        return torre;
    }
    // The tower always faces heading 0: a place is the tower's point plus its offset.
    return CrearVector2D(torre.x + definicion->posiciones[i].x,
                         torre.z + definicion->posiciones[i].y);
}

// Overwrites the place without looking, so the caller must know that it is free or already this
// soldier's. The body is synchronised after position and angle are set, so that it picks up the
// new ones.
void COcupacionTorreDefensa::PonerEnPlaza(CUnidad* unidad, int32_t i) {
    const TVector2D p = PosicionPlaza(i);
    unidad->PonerPosicion(CrearVector3(p.x, DarAlturaPiso(), p.z));
    unidad->PonerAngulo(DarOrientacionContenedor());
    unidad->PonerVisible(true);
    if (unidad->DarCuerpo()) {
        unidad->DarCuerpo()->SincronizarPosicion();
    }
    unidad->PonerFlags(unidad->DarFlags() & ~kUnidadDentroContenedor);
    plazas[i] = unidad->DarHandle();
}

// Moves soldiers in the plane only and keeps each one's height. Those without a place go to the
// tower's point; the dead stay where they are.
void COcupacionTorreDefensa::RecolocarTropa(CTropa* tropa) {
    const TVector2D torre = DarPosicionContenedor2D();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            continue;
        }
        int32_t plaza = -1;
        for (int32_t i = 0; i < numPlazas; i++) {
            plaza = plazas[i] == unidad->DarHandle() ? i : plaza;
        }
        const TVector2D p = plaza != -1 ? PosicionPlaza(plaza) : torre;
        unidad->PonerPosicion(CrearVector3(p.x, unidad->DarPosicion3D().y, p.z));
    }
}

// PasoSalidaUnidad sets both targets back to -1 once the soldier is out.
void COcupacionTorreDefensa::AsignarTorre(CTropa* tropa) const {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerIdTropaObjetivo(-1);
        nodo->elemento->PonerIdEstructuraObjetivo(DarIdContenedor());
    }
}

void COcupacionTorreDefensa::ColocarOcupantesTorre() {
    if (!recolocacionPendiente) {
        return;
    }
    for (auto* nodo = ocupantes.DarCabeza(); nodo;) {
        // Taken first because the node may be removed below. The record is deleted separately from
        // its node.
        auto* siguiente = nodo->siguiente;
        const int32_t id = nodo->elemento->idTropa;
        CTropa* tropa = BuscarTropa(id);
        if (!tropa) {
            delete nodo->elemento;
            ocupantes.QuitarNodo(nodo);
        } else if (id != idSaliendo && id != idEmbarcando) {
            ColocarTropa(tropa);
        }
        nodo = siguiente;
    }
    // Cleared even if a boarding troop was skipped: RetenerContenedor raises it again when that
    // boarding ends.
    recolocacionPendiente = 0;
}

void COcupacionTorreDefensa::ColocarTropa(CTropa* tropa) {
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    if (comportamiento && !comportamiento->EstaEnCombate()) {
        tropa->DarControl().AnularOrden();
    }
    // Read before the mark is set on the next line. Every troop placed here ends up marked, hidden
    // ones too, so a later pass does not hide it again.
    const bool yaEnPlazas = tropa->DarEnPlazas();
    tropa->PonerEnPlazas(true);
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerActitudOfensiva(true);
    }
    AsignarTorre(tropa);
    if (OcupaPlazas(tropa) && HayPlazaLibreTorre()) {
        SubirAPlazas(tropa);
    } else if (yaEnPlazas) {
        DevolverAPlazas();
    } else {
        OcultarDentro(tropa);
    }
    if (tropa->DarAngulo() != DarOrientacionContenedor()) {
        tropa->PonerOrientacion(DarOrientacionContenedor(), true);
    }
}

// Soldier i takes place i when it is free, else the next place is tried; a dead soldier uses
// up its index. Once no place is free the rest stand at the tower's point.
void COcupacionTorreDefensa::SubirAPlazas(CTropa* tropa) {
    const TVector2D torre = DarPosicionContenedor2D();
    // With places free, taken, free and three living soldiers, the first gets place 0, the second
    // passes over 1 and gets 2, and the third stands at the tower's point. Each turn advances the
    // soldier, the index or both, so the loop ends.
    tropa->Colocar(torre, false);
    int32_t i = 0;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo;) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            nodo = nodo->siguiente;
            i++;
        } else if (!HayPlazaLibre() || i >= numPlazas) {
            // Left-over soldiers stay visible and are not flagged as inside, unlike those in
            // OcultarDentro.
            unidad->PonerPosicion(CrearVector3(torre.x, unidad->DarPosicion3D().y, torre.z));
            unidad->PonerAngulo(DarOrientacionContenedor());
            unidad->PonerVisible(true);
            nodo = nodo->siguiente;
        } else if (plazas[i] == -1) {
            PonerEnPlaza(unidad, i);
            nodo = nodo->siguiente;
            i++;
        } else {
            i++;
        }
    }
}

// Goes over the whole tower's places, not just those of the troop being placed. Each fallen
// soldier returns to the place it already holds.
void COcupacionTorreDefensa::DevolverAPlazas() {
    const float piso = DarAlturaPiso();
    for (int32_t i = 0; i < numPlazas; i++) {
        CUnidad* unidad = BuscarUnidad(plazas[i]);
        if (unidad && unidad->DarPosicion3D().y < piso) {
            PonerEnPlaza(unidad, i);
        }
    }
}

// All soldiers are stopped and stacked on one point at their own height. The inside flag set here
// is the one PonerEnPlaza clears.
void COcupacionTorreDefensa::OcultarDentro(CTropa* tropa) {
    const TVector2D torre = DarPosicionContenedor2D();
    tropa->Colocar(torre, false);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        unidad->PonerPuesto(-1, -1);
        unidad->Parar();
        unidad->PonerFlags(unidad->DarFlags() | kUnidadDentroContenedor);
        unidad->PonerPosicion(CrearVector3(torre.x, unidad->DarPosicion3D().y, torre.z));
    }
}

void COcupacionTorreDefensa::TropaEliminada(CUnidad* unidad, CTropa* tropa) {
    // The soldier may be null; there is then no place to free, but the base is still told.
    if (unidad) {
        LiberarPlazaTorre(unidad->DarHandle());
    }
    COcupacion::TropaEliminada(unidad, tropa);
}

// --- leaving ---

bool COcupacionTorreDefensa::SalidaValida(const TVector3& punto) const {
    const CTropa* saliendo = BuscarTropa(idSaliendo);
    // With no troop leaving, only the blocked test decides.
    return !PuntoBloqueado(punto) &&
           (!saliendo || saliendo->PuedeIrA(CrearVector2D(punto.x, punto.z), 0, -1));
}

// In front of the tower, else to one side, else to the other: the last when it will do, else the
// first that will, else the last.
bool COcupacionTorreDefensa::CalcularPuntoSalida(TVector3* punto) {
    const CTropa* saliendo = BuscarTropa(idSaliendo);
    const float w = saliendo ? saliendo->DarAnchoFormacion() : 0.0f;
    const float d = saliendo ? saliendo->DarFondoFormacion() : 0.0f;
    // The step forward depends on the formation's depth and the sidestep on its width.
    const float r1 = std::max(d + kHolguraSalida, kDistanciaSalida);
    const float r2 = std::max(w + kHolguraSalida, kDistanciaSalida);
    const TVector3 torre = DarPosicionContenedor();
    const float h = DarOrientacionContenedor();
    TVector3 candidatos[3];
    int n = 0;
    // For a tower at x 10, z 10 with heading 0 and a formation 4 wide and 2 deep, the steps are 3
    // and 4.1. The front is (13, 10), the first side (13, 14.1) and the other side, mirrored
    // through the front, (13, 5.9).
    candidatos[n++] = CrearVector3(torre.x + r1 * std::cos(h), torre.y, torre.z + r1 * std::sin(h));
    if (!SalidaValida(candidatos[0])) {
        candidatos[n++] = CrearVector3(candidatos[0].x - r2 * std::sin(h), candidatos[0].y,
                                       candidatos[0].z + r2 * std::cos(h));
        if (!SalidaValida(candidatos[1])) {
            candidatos[n++] = CrearVector3(2.0f * candidatos[0].x - candidatos[1].x,
                                           candidatos[0].y,
                                           2.0f * candidatos[0].z - candidatos[1].z);
        }
    }
    *punto = candidatos[n - 1];
    // The second search is looser: it asks only whether the troop can go there and ignores
    // PuntoBloqueado. If that fails too, the last candidate stands and the result is still true.
    if (!SalidaValida(*punto)) {
        for (int i = 0; i < n; i++) {
            if (saliendo && saliendo->PuedeIrA(CrearVector2D(candidatos[i].x, candidatos[i].z), 0,
                                               -1)) {
                *punto = candidatos[i];
                break;
            }
        }
    }
    return true;
}

void COcupacionTorreDefensa::PrepararSalida(CTropa* tropa, TVector3* punto, bool* ok) {
    COcupacion::PrepararSalida(tropa, punto, ok);
    if (!*ok) {
        return;
    }
    // Rows and columns must be assigned, and the troop set down at the tower, before the loop asks
    // for each soldier's formation position.
    tropa->AsignarFilasUnidades();
    tropa->Colocar(DarPosicionContenedor2D(), false);
    if (CComportamientoTropa* comportamiento = tropa->DarComportamiento()) {
        comportamiento->DejarDeAtacar(true);
    }
    tropa->PonerEnPlazas(false);
    const bool aDistancia = tropa->AtacaADistancia();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        const TVector2D puesto =
            tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false);
        unidad->PonerPosicion(CrearVector3(puesto.x, unidad->DarPosicion3D().y, puesto.z));
        // Soldiers that stood in view on places are hidden as well, so that the whole troop starts
        // from inside and comes out through PasoSalidaUnidad.
        unidad->PonerFlags(unidad->DarFlags() | kUnidadDentroContenedor);
        unidad->PonerVisible(false);
        if (aDistancia) {
            LiberarPlazaTorre(unidad->DarHandle());
        }
        if (unidad->DarCuerpo()) {
            unidad->DarCuerpo()->SincronizarPosicion();
        }
    }
}

void COcupacionTorreDefensa::PasoSalidaUnidad(CUnidad* unidad, bool* todas) {
    TVector3 entrada;
    DarPuntoEntrada(&entrada);
    const TVector2D embarque = CrearVector2D(entrada.x, entrada.z);
    // Measured before SacarDelInterior, so the rest of the step works with where the soldier stood
    // when it began.
    const bool enEmbarque = EnPunto(unidad->DarPosicion2D(), embarque);
    if (SacarDelInterior(unidad, embarque, enEmbarque, todas)) {
        return;
    }
    const CTropa* tropa = unidad->DarTropa();
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    // A soldier on the entry point is sent to its slot in the formation. On later calls it is away
    // from that point and counts as on the way while its movement state is not 0.
    if (enEmbarque && tropa) {
        unidad->Parar();
        (void)unidad->OrdenMover(
            tropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna()), -1);
        *todas = false;
    } else if (movimiento && movimiento->DarEstado() != 0) {
        *todas = false;
    } else {
        // Idle and away from the entry point means arrived. todas is left alone here, so it stays
        // true only if no soldier lowered it during the round.
        if (unidad->DarCuerpo()) {
            unidad->DarCuerpo()->PonerReposo();
        }
        unidad->PonerIdTropaObjetivo(-1);
        unidad->PonerIdEstructuraObjetivo(-1);
    }
}

// --- save ---

int COcupacionTorreDefensa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = COcupacion::Serializar(archivo, contexto);
    }
    // The order and widths of these fields are the saved layout, so moving or resizing one shifts
    // everything after it. An earlier error skips this byte and is what the function returns.
    if (resultado == 0 && archivo->SerializarBytes(&recolocacionPendiente, 1, 1) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &limiteTropas);
    SerializarSiOk32(archivo, contexto, &resultado, &idDuenyo);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
