// Small troop operations other troop work, the controller, the AI and the scripts call: going back
// to the standard or pending formation, which formations the troop may take, the way round the
// formation, its target, interrupting it and counting its soldiers.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "combat/ComportamientoTropa.h"
#include "combat/ControlUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Muralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "structures/Ocupacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// How far out from the reference point a corner of the way round lies.
constexpr float kMargenRodeo = 1.0f;
// Formations' requirement bits.
constexpr uint32_t kNecesitaCenturion = 0x1;
constexpr uint32_t kNecesitaMedico = 0x2;

// A formation corner moved outwards, with its distance along the line walked, which serves as the
// sort key in RodearFormacion.
struct TEsquinaRodeo {
    TVector2D punto;
    float posicion = 0.0f;  // along the line from the start
};

}  // namespace

// Sets the formation directly on the control and forms up, then halts an advance;
// VolverFormacionPropia goes through CambiarFormacion instead. A troop without a type passes a
// null formation.
void CTropa::VolverFormacionEstandar() {
    control.PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    control.Formar(false);
    if (movimiento) {
        movimiento->PararSiAvanza();
    }
}

void CTropa::AplicarFormacionPendiente() {
    const bool enMuralla = movimiento && movimiento->DarMuralla();
    const bool conDestinos = cerebro && cerebro->DarNumDestinos() > 0;
    // On a wall or with destinations left, the name is kept, so a later call can still apply it.
    if (formacionPendiente[0] == '\0' || enMuralla || conDestinos) {
        return;
    }
    if (const CDefFormacion* def = BuscarDefFormacion(formacionPendiente)) {
        CambiarFormacion(def);
    }
    // Cleared even when no definition has that name, so an unknown name is tried once and not on
    // each call.
    formacionPendiente[0] = '\0';
}

// Null becomes the empty string, which AplicarFormacionPendiente reads as nothing pending. A name
// longer than the buffer is cut short but still terminated.
void CTropa::PonerFormacionPendiente(const char* nombre) {
    std::snprintf(formacionPendiente, sizeof(formacionPendiente), "%s", nombre ? nombre : "");
}

// With a machine in the troop, the machine is taken out and no formation is set here.
void CTropa::VolverFormacionPropia() {
    if (idMaquina == -1) {
        CambiarFormacion(tipo ? tipo->formacionEstandar : nullptr);
    } else {
        (void)control.SacarEspecial(UNIDAD_MAQUINA);
    }
}

// Refuses in order: no definition, a formation not meant for walls while on a normal wall, a wrong
// number of soldiers, and then missing specials.
bool CTropa::FormacionPermitida(const CDefFormacion* def) const {
    if (!def) {
        return false;
    }
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    const bool deMuralla = (def->flags & FLAG_MURALLA) != 0;
    if (muralla && muralla->tipo == MURALLA_NORMAL && !deMuralla) {
        return false;
    }
    const CDefFormacion* estandar = tipo ? tipo->formacionEstandar : nullptr;
    const bool sinLimites = def == estandar && !deMuralla;
    // The standard formation skips both limits unless it is a wall one, and wall formations skip
    // only the minimum. With limits 8 and 40, five soldiers are refused an ordinary formation but
    // allowed a wall one, while 45 are refused both.
    if (!sinLimites && ((numUnidadesFormacion < def->minimoUnidades && !deMuralla) ||
                        numUnidadesFormacion > def->maximoUnidades)) {
        return false;
    }
    if (def->especialesNecesarios != 0) {
        // The current formation's needs are checked: it is the one the troop keeps on refusal.
        const uint32_t necesita = formacion ? formacion->especialesNecesarios : 0;
        if ((idCenturion == -1 && (necesita & kNecesitaCenturion) != 0) ||
            (idMedico == -1 && (necesita & kNecesitaMedico) != 0)) {
            return false;
        }
    }
    return true;
}

// A soldier given as target is replaced by his troop, so the stored ids name only troops or
// structures. Null clears both ids.
void CTropa::PonerObjetivo(CEnte* objetivo) {
    const CEstructura* estructura = objetivo ? objetivo->ComoEstructura() : nullptr;
    const CTropa* tropa = objetivo ? objetivo->ComoTropa() : nullptr;
    const CUnidad* unidad = objetivo ? objetivo->ComoUnidad() : nullptr;
    if (!tropa && unidad) {
        tropa = unidad->DarTropa();
    }
    idEstructuraObjetivo = estructura ? estructura->DarHandle() : -1;
    idTropaObjetivo = tropa ? tropa->DarHandle() : -1;
}

void CTropa::InterrumpirSiLibre(int32_t valor) {
    const bool trabada =
        comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0;
    // Both conditions must hold, or the troop is left as it was. The attack is ended before the
    // interruption.
    if (control.AceptaOrdenes() && !trabada) {
        control.TerminarAtaque(true);
        control.InterrumpirYVolar(valor);
    }
}

bool CTropa::ConsultarMovimiento(const TVector2D& punto) const {
    return movimiento && movimiento->HayParadaEn(punto);
}

// Starts again from zero on each call, and walks the formation's rows, so a soldier without a
// place in them is not counted.
void CTropa::ContarUnidadesConAccion() {
    unidadesConAccion = 0;
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t c = 0; c < filas[f].DarNumPosiciones(); c++) {
            CUnidad* unidad = BuscarUnidad(filas[f].DarIdsUnidades()[c]);
            if (unidad && unidad->DarControl() && unidad->DarControl()->DarAccion()) {
                // The flag is only added here; a soldier without an action keeps the flags he had.
                unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_CON_ACCION);
                unidadesConAccion++;
            }
        }
    }
}

void CTropa::ContarUnidadesComunes() {
    unidadesVivas = 0;
    for (int32_t f = 0; f < numFilas; f++) {
        for (int32_t c = 0; c < filas[f].DarNumPosiciones(); c++) {
            const CUnidad* unidad = BuscarUnidad(filas[f].DarIdsUnidades()[c]);
            // Empty places and special soldiers add nothing, so unidadesVivas covers ordinary
            // soldiers alone.
            unidadesVivas += unidad && !unidad->EsEspecial() ? 1 : 0;
        }
    }
}

// Builds the route backwards: the goal comes first, then the corners. If the chosen side's corners
// lie at 3 and 7 along the line, the list is goal, 7, 3, and reading from the tail gives 3, 7,
// goal. The rows used must have at least one position, since their first and last are read
// unchecked.
void CTropa::RodearFormacion(const TVector2D& desde, const TVector2D& hasta,
                             CLista<TVector2D>* ruta) const {
    ruta->Vaciar();
    const TVector2D linea = hasta.Diferencia(desde);
    const TVector2D direccion = Unitario(linea);
    std::vector<TEsquinaRodeo> lados[2];
    // Without rows or a direction, no corners are gathered and the route is just the goal.
    if (numFilas > 0 && (direccion.x != 0.0f || direccion.z != 0.0f)) {
        const CFilaFormacion& primera = filas[0];
        const CFilaFormacion& ultima = filas[numFilas - 1];
        const TVector2D esquinas[] = {
            primera.DarPosiciones()[0], primera.DarPosiciones()[primera.DarNumPosiciones() - 1],
            ultima.DarPosiciones()[0], ultima.DarPosiciones()[ultima.DarNumPosiciones() - 1]};
        for (const TVector2D& esquina : esquinas) {
            const TVector2D fuera = esquina.Sumar(
                Unitario(esquina.Diferencia(DarPosicion2D())).Escalar(kMargenRodeo));
            const float lado = direccion.ProductoCruzado(fuera.Diferencia(desde));
            // The sign of the cross product tells the side of the line; a corner exactly on it
            // belongs to neither and is left out.
            if (lado != 0.0f) {
                lados[lado > 0.0f ? 0 : 1].push_back(
                    {fuera, direccion.ProductoEscalar(fuera.Diferencia(desde))});
            }
        }
    }
    (void)ruta->Anyadir(hasta);
    // With every corner on one side, the line does not cut through the formation, so no detour is
    // added.
    if (lados[0].empty() || lados[1].empty()) {
        return;
    }
    // The side away from the reference point; its corners follow the goal, nearest the goal
    // first, so that walking the list from its tail starts at the corner nearest the start.
    const float ladoTropa = direccion.ProductoCruzado(DarPosicion2D().Diferencia(desde));
    std::vector<TEsquinaRodeo>& rodeo = lados[ladoTropa > 0.0f ? 1 : 0];
    std::stable_sort(rodeo.begin(), rodeo.end(), [](const TEsquinaRodeo& a, const TEsquinaRodeo& b) {
        return a.posicion > b.posicion;
    });
    for (const TEsquinaRodeo& esquina : rodeo) {
        (void)ruta->Anyadir(esquina.punto);
    }
}

// --- the soldiers as a whole ---

int32_t CTropa::DarVidaMedia() const {
    // The result drops any fraction: life 250 over 40 soldiers gives 6. The test avoids dividing
    // by zero in an empty troop.
    return numUnidadesFormacion > 0 ? vida / numUnidadesFormacion : 0;
}

CUnidad* CTropa::DarPrimeraUnidadEspecial() const {
    // The order decides the answer: a centurion is preferred to a medic, and a medic to a machine.
    for (int32_t clase : {UNIDAD_CENTURION, UNIDAD_MEDICO, UNIDAD_MAQUINA}) {
        if (CUnidad* especial = DarUnidadEspecial(clase)) {
            return especial;
        }
    }
    return nullptr;
}

void CTropa::AsignarEstructura(int32_t id) {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->PonerEstructura(id);
    }
    // An id of -1 releases the troop, which also stops it running; any other id counts all its
    // soldiers as assigned.
    if (id == -1) {
        unidadesAsignadas = 0;
        PonerCorrer(false);
    } else {
        unidadesAsignadas = unidades.DarNumElementos();
    }
}

// The first entry is the troop id and the second the structure id, and both are written to each
// soldier.
void CTropa::PonerObjetivoUnidades(const int32_t objetivos[2]) {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->PonerIdTropaObjetivo(objetivos[0]);
        it.DarElemento()->PonerIdEstructuraObjetivo(objetivos[1]);
    }
}

void CTropa::ActualizarMarcasBosque() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->ActualizarMarcaBosque();
    }
}

bool CTropa::ObjetivoContieneTropa() const {
    const COcupacion* ocupacion = DarOcupacionObjetivo();
    // True only while the target's occupancy names this troop as the one embarking; having that
    // target is not enough.
    return ocupacion && ocupacion->DarIdEmbarcando() == DarHandle();
}

TVector2D CTropa::GirarPunto(const TVector2D& punto, const TVector2D& centro, float angulo) {
    // The turn is made relative to the centre and then moved back: half a turn of (7, 5) about (5,
    // 5) gives (3, 5).
    return centro.Sumar(punto.Diferencia(centro).Rotar(angulo));
}

int32_t CTropa::DarIdUnidadFila(int32_t fila, int32_t columna) const {
    const CFilaFormacion* suya = DarFila(fila);
    // A missing row or a column outside it gives -1, so callers may ask for neighbours past the
    // edge.
    if (!suya || columna < 0 || columna >= suya->DarNumPosiciones()) {
        return -1;
    }
    return suya->DarIdsUnidades()[columna];
}
