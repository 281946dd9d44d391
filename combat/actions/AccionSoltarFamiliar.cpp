/*
 * Brings a familiar troop back to its master's troop and takes the release ability from that troop
 * on arrival. Iniciar opens deep water to the familiar and gives the first move; Actualizar then
 * runs Volver, which looks the master up again, measures the distance and hands over to the
 * walking or the flying arrival. While neither reports arrival, the move to the master is given
 * again. End undoes the change of terrain and stops the familiar.
 */
#include "combat/actions/AccionSoltarFamiliar.h"

#include <cmath>

#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/MovimientoVolador.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"

namespace {

// Terrain bit of deep water ("AGUA_PROFUNDA"), which a returning familiar may cross.
constexpr uint32_t kTerrenoAguaProfunda = 0x4;
// The step runs again once this many ticks passed since the last (in practice every tick).
constexpr int32_t kIntervaloPaso = 30;
// Squared distance of arrival at the master's troop; a hawk lands within the smaller one, and
// arrives only within this height of its master.
constexpr float kLlegada2 = 4.0f;
// Squared as well: this is a distance of 1.5, while arrival counts below 2.
constexpr float kAterrizaje2 = 2.25f;
constexpr float kAlturaLlegada = 1.5f;
// Flying movement flag: heading for the target point.
constexpr uint32_t kVueloHaciaObjetivo = 0x1;
constexpr const char* kSoltarLobo = "SOLTAR_FAMILIAR_LOBO";
constexpr const char* kSoltarHalcon = "SOLTAR_FAMILIAR_HALCON";

// The camera that follows the familiar follows its master's troop instead.
void CederCamara(CTropa* familiar) {
    if (IInterfazJuego* interfaz = InterfazDe(familiar)) {
        interfaz->CederCamaraAlAmo(familiar, true);
    }
}

}  // namespace

CUnidad* BuscarAmoConTropa(const CUnidad* unidad) {
    CUnidad* amo = unidad ? BuscarUnidadPorId(unidad, unidad->DarIdAmo()) : nullptr;
    return amo && amo->DarTropa() ? amo : nullptr;
}

int CAccionSoltarFamiliar::Iniciar(CTropa* familiar) {
    End();
    const int resultado = IniciarEnTropa(familiar);
    if (resultado != 0) {
        return resultado;
    }
    CUnidad* unidad = familiar->DarUnidadAleatoria();
    const CUnidad* amo = BuscarAmoConTropa(unidad);
    if (!amo) {
        return 1;
    }
    if (CMovimientoTropa* movimiento = familiar->DarMovimiento()) {
        // The mask names the terrains closed to the troop, so clearing the bit opens deep water.
        // No copy of the old mask is kept, since End works it out anew.
        movimiento->PonerMascaraTerrenos(movimiento->DarMascaraTerrenos() & ~kTerrenoAguaProfunda);
    }
    MarcarCerebroOcupado(familiar);
    const CTropa* tropaAmo = amo->DarTropa();
    (void)OrdenarMover(familiar, tropaAmo->DarPosicion2D(), IdMurallaMovimiento(tropaAmo));
    CMovimientoVolador* vuelo = unidad->EsVoladora() ? unidad->DarMovimientoVolador() : nullptr;
    if (vuelo) {
        vuelo->PonerFlags(vuelo->DarFlags() | kVueloHaciaObjetivo);
    }
    nPaso = 0;
    nTickSello = nTicks;
    nTipo = ACCION_SOLTAR_FAMILIAR;
    return 0;
}

// Iniciar calls this before starting and the destructor calls it too, so the check on
// bInicializada keeps an action that was not started from touching a troop.
void CAccionSoltarFamiliar::End() {
    if (bInicializada && pTropa && pTropa->DarMovimiento()) {
        pTropa->DarMovimiento()->ActualizarMascaraCasillas();
        pTropa->DarMovimiento()->ActualizarMascaraTerrenos();
        pTropa->DarControl().Parar();
    }
    CAccion::End();
}

bool CAccionSoltarFamiliar::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        if (nPaso != 0 || nTicks - nTickSello >= kIntervaloPaso) {
            return false;
        }
        nTickSello = nTicks;
        return Volver();
    });
}

// The soldier is drawn at random on each step, and the master and the distance both come from him,
// so d2 may change in a larger troop that has not moved. A missing master also gives true, which
// leaves the ability in place.
bool CAccionSoltarFamiliar::Volver() {
    CUnidad* unidad = pTropa->DarUnidadAleatoria();
    CUnidad* amo = BuscarAmoConTropa(unidad);
    if (!amo) {
        return true;
    }
    CTropa* tropaAmo = amo->DarTropa();
    MarcarCerebroOcupado(pTropa);
    const float d2 = DistanciaPlano2(unidad, tropaAmo);
    const bool llegado = pTropa->EsVoladora() ? LlegarVolando(unidad, amo, tropaAmo, d2)
                                              : LlegarAndando(amo, tropaAmo, d2);
    if (llegado) {
        if (IInterfazJuego* interfaz = InterfazDe(tropaAmo)) {
            interfaz->RefrescarSeleccion();
        }
    }
    return llegado;
}

bool CAccionSoltarFamiliar::LlegarAndando(CUnidad* amo, CTropa* tropaAmo, float d2) {
    // A distance of exactly 2 still walks; 1.9 gives 3.61 and arrives.
    if (d2 >= kLlegada2) {
        IrAlAmo(amo);
        return false;
    }
    CederCamara(pTropa);
    pTropa->PonerFlags(pTropa->DarFlags() & ~FLAG_TROPA_VOLVIENDO_AMO);
    tropaAmo->QuitarHabilidadPorNombre(kSoltarLobo);
    return true;
}

bool CAccionSoltarFamiliar::LlegarVolando(CUnidad* unidad, CUnidad* amo, CTropa* tropaAmo,
                                          float d2) {
    const float altura = std::fabs(unidad->DarPosicion3D().y - amo->DarPosicion3D().y);
    if (d2 < kLlegada2 && altura <= kAlturaLlegada) {
        // The camera goes first, because CederCamara reaches the interface through the familiar,
        // which the next call takes off the map.
        CederCamara(pTropa);
        SacarTropaDelMapa(pTropa);
        tropaAmo->QuitarHabilidadPorNombre(kSoltarHalcon);
        return true;
    }
    IrAlAmo(amo);
    CMovimientoVolador* vuelo = unidad->EsVoladora() ? unidad->DarMovimientoVolador() : nullptr;
    // Near the master but too high, the hawk is told to land: at distance 1 and height 5, d2 is
    // below both limits but the height exceeds 1.5, so arrival has to wait for a later step.
    if (d2 < kAterrizaje2 && vuelo) {
        vuelo->PonerAterrizar(true);
    }
    return false;
}

// Aims at the master soldier himself, whereas Iniciar aims at his troop's position. The wall id is
// -1 when he is on no wall.
void CAccionSoltarFamiliar::IrAlAmo(const CUnidad* amo) {
    const CMovimientoUnidad* movimiento = amo->DarMovimiento();
    const int32_t idMuralla = movimiento && movimiento->DarMuralla() ? movimiento->DarMuralla()->id
                                                                     : -1;
    (void)OrdenarMover(pTropa, amo->DarPosicion2D(), idMuralla);
}

int CAccionSoltarFamiliar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nTickSello);
    });
}

int32_t CAccionSoltarFamiliar::DarTipo() const { return ACCION_SOLTAR_FAMILIAR; }
