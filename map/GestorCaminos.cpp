/*
 * Keeps one region planner per movement class, and the A* object, for as long as a mission needs
 * them. Init builds them from the class table and Serializar reads the planners back, after which
 * the A* object is made anew. Preparing a path looks for the planner whose class matches exactly
 * and hands it to the path, unless the path can be kept as it is. Both building and loading start
 * by ending what was there, and the build number rises each time so that older paths can be told
 * apart.
 */
#include "map/GestorCaminos.h"

#include <cmath>

#include "base/Archivo.h"
#include "map/Camino.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Each class in the table blocks at least these cell flags, so a lookup mask that lacks one of
// them matches no planner built by Init.
constexpr uint32_t kCasillaComun = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 |
                                   FLAG_MURALLA_IMPASABLE | FLAG_FIN_ESCENARIO;
// Terrain masks hold one bit per terrain number.
constexpr uint32_t kBitMuralla = 1u << MURALLA;
// The tolerance is absolute. From 16 upwards neighbouring floats lie about 0.0000019 apart, so
// there only identical coordinates count as the same point.
constexpr float kMismoPunto = 1e-6f;

bool Cerca(float a, float b) { return std::fabs(a - b) < kMismoPunto; }

}  // namespace

// Init builds the planners in this order, and lookups compare all three values for equality. A
// class that is not listed here gets no planner from Init, even if it differs in a single bit.
const TClaseMovimiento kClasesPlanificadores[kNumPlanificadores] = {
    {kCasillaComun, 0x904, 0},
    {kCasillaComun, 0x904, 1},
    {kCasillaComun, 0x90C, 0},
    {kCasillaComun, 0x90C, 1},
    {kCasillaComun, 0x944, 0},
    {kCasillaComun, 0x944, 1},
    {kCasillaComun, 0x94C, 1},
    {kCasillaComun | FLAG_PUERTA, 0x94C, 1},
    {kCasillaComun, 0x900, 1},
    {kCasillaComun, 0x900, 0},
};

// The structure answers are given before the planner is built or loaded, so they are there for
// either.
CPlanificadorRegiones* CGestorCaminos::NuevoPlanificador() const {
    CPlanificadorRegiones* planificador = new CPlanificadorRegiones;
    planificador->PonerEstructuras(estructuras);
    return planificador;
}

int CGestorCaminos::CrearBuscador(CMapaLogico* mapa) {
    // The pointer is stored before Init runs, so that End can free the object when Init fails.
    buscador = new CBuscadorAEstrella;
    return buscador->Init(mapa);
}

int CGestorCaminos::Init(CMapaLogico* mapa) {
    if (inicializado) {
        End();
    }
    planificadores.Init();
    construccion++;
    // From here a failure releases through End like a finished manager.
    inicializado = 1;
    if (CrearBuscador(mapa) != 0) {
        End();
        return 1;
    }
    for (const TClaseMovimiento& clase : kClasesPlanificadores) {
        CPlanificadorRegiones* planificador = NuevoPlanificador();
        // The planner joins the list before it is built, so a failed build leaves it where End
        // will delete it.
        planificadores.Anyadir(planificador);
        if (planificador->Construir(mapa, clase.mascaraCasilla, clase.mascaraTerreno,
                                    clase.variante) != 0) {
            End();
            return 1;
        }
    }
    return 0;
}

void CGestorCaminos::End() {
    if (!inicializado) {
        return;
    }
    // A load that failed before the A* was made leaves none.
    if (buscador) {
        buscador->End();
        buscador->LiberarNodos();
        delete buscador;
        buscador = nullptr;
    }
    for (auto* n = planificadores.DarCabeza(); n; n = n->siguiente) {
        delete n->elemento;
    }
    planificadores.Vaciar();
    // Raised here too, so that paths prepared with the deleted planners no longer match.
    // Initialising a running manager therefore raises the number twice; only a difference matters,
    // not its size.
    construccion++;
    inicializado = 0;
}

CPlanificadorRegiones* CGestorCaminos::BuscarPlanificador(uint32_t mascaraCasilla,
                                                          uint32_t mascaraTerreno,
                                                          uint8_t variante) const {
    for (auto* n = planificadores.DarCabeza(); n; n = n->siguiente) {
        const TClaseMovimiento& clase = n->elemento->DarClase();
        if (clase.mascaraCasilla == mascaraCasilla && clase.mascaraTerreno == mascaraTerreno &&
            clase.variante == variante) {
            return n->elemento;
        }
    }
    return nullptr;
}

// Translates the troop's class into the form the table uses. All its entries carry
// FLAG_MURALLA_IMPASABLE, so a troop mask without that flag would otherwise find nothing.
CPlanificadorRegiones* CGestorCaminos::DarPlanificadorTropa(
    const TClaseMovimiento& claseTropa) const {
    return BuscarPlanificador(claseTropa.mascaraCasilla | FLAG_MURALLA_IMPASABLE,
                              claseTropa.mascaraTerreno & ~kBitMuralla, claseTropa.variante);
}

bool CGestorCaminos::PrepararCamino(CCamino* camino, const TVector2D& inicio,
                                    const TVector2D& meta, uint32_t mascaraCasilla,
                                    uint32_t mascaraTerreno, uint8_t variante, int jugador) {
    bool listo = false;
    CPlanificadorRegiones* planificador = PlanificadorParaPreparar(
        camino, inicio, meta, {mascaraCasilla, mascaraTerreno, variante}, &listo);
    // No planner means one of two things, and the flag tells them apart: the path is already
    // ready, or no planner has that class.
    return planificador ? camino->Init(inicio, meta, planificador, jugador) == 0 : listo;
}

bool CGestorCaminos::PrepararCaminoAlcance(CCamino* camino, const TVector3& inicio,
                                           const TVector3& objetivo, uint32_t mascaraCasilla,
                                           uint32_t mascaraTerreno, uint8_t variante,
                                           int jugador, float alcance) {
    bool listo = false;
    // Only x and z take part in deciding whether the path can be kept; heights and reach are not
    // compared.
    CPlanificadorRegiones* planificador = PlanificadorParaPreparar(
        camino, CrearVector2D(inicio.x, inicio.z), CrearVector2D(objetivo.x, objetivo.z),
        {mascaraCasilla, mascaraTerreno, variante}, &listo);
    return planificador
               ? camino->InitAlcance(inicio, objetivo, planificador, jugador, alcance) == 0
               : listo;
}

// The planner to initialise the path with. None when the path already runs from that point to
// that goal (it is ready then) or when no planner fits the class (it is not).
CPlanificadorRegiones* CGestorCaminos::PlanificadorParaPreparar(CCamino* camino,
                                                                const TVector2D& inicio,
                                                                const TVector2D& meta,
                                                                const TClaseMovimiento& clase,
                                                                bool* listo) {
    // The start is compared with the path's current point, not with where it first began, so a
    // path already partly walked is kept when the move is asked again from where it has got to.
    const TVector2D& actual = camino->DarPuntoActual();
    const TVector2D& objetivo = camino->DarPuntoMeta();
    *listo = camino->EsValido() && Cerca(actual.x, inicio.x) && Cerca(actual.z, inicio.z) &&
             Cerca(objetivo.x, meta.x) && Cerca(objetivo.z, meta.z);
    CPlanificadorRegiones* planificador = *listo ? nullptr : BuscarPlanificadorClase(clase);
    if (planificador) {
        // The path is given its manager before the caller initialises it with the planner.
        camino->PonerGestor(this);
    }
    return planificador;
}

int CGestorCaminos::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        // Only the planners are written. The A* object is not part of the save, and loading
        // creates a fresh one on the world's map.
        int32_t cuenta = planificadores.DarNumElementos();
        int resultado = archivo->SerializarEntero32(&cuenta);
        for (auto* n = planificadores.DarCabeza(); n && resultado == 0; n = n->siguiente) {
            resultado = n->elemento->Serializar(archivo, contexto);
        }
        return resultado;
    }
    End();
    planificadores.Init();
    // End raises the number only for an initialised manager; this raise makes a load count on an
    // unused one as well.
    construccion++;
    CMundo* mundo = contexto->DarMundo();
    int resultado = 0;
    int32_t cuenta = 0;
    // Nothing has been created at this point, so the manager can stay uninitialised when it leaves
    // here.
    if (!mundo || !SerializarCuenta(archivo, &resultado, &cuenta)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        CPlanificadorRegiones* planificador = NuevoPlanificador();
        resultado = planificador->Serializar(archivo, contexto);
        // Added even when its load failed, since the list is what End deletes from. The loop then
        // stops on the result.
        planificadores.Anyadir(planificador);
    }
    if (resultado == 0) {
        resultado = CrearBuscador(&mundo->DarMapa());
    }
    // What was read stays owned, so that End frees it whatever the outcome.
    inicializado = 1;
    return resultado;
}
