/*
 * Keeps the troops of an assault on one fortress sorted by role and works out where towers and
 * ladders can reach its walls. AddTropa puts a troop in the list of its role and makes the tactic
 * its receiver; QuitarTropa and End give it back to the brain's troop manager. Update drops the
 * dead from the lists and aborts when nobody is left. The lists hold handles, not pointers, so
 * each use looks the troop up again and must allow for null. Init or a load has to set map and
 * fortress index before the assault points can be computed.
 */
#include "ai/tactics/TacticaAsaltoFortaleza.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The group of the side's troop types that puts a troop in each role but the last.
const char* const kGruposRolAsalto[ROL_OTRAS] = {
    "FORT_ARIETE",    "FORT_TORRE_ASALTO", "FORT_ESCALAS", "FORT_MAQUINAS",
    "FORT_DISTANCIA", "FORT_PIQUEROS",     "FORT_MELEE",   "FORT_CABALLERIA",
};

// Assault points are worked out for these two unit definitions, whatever machines the tactic
// really holds.
const char kTipoTorreAsalto[] = "TORRE_ASALTO_ROMANA";
const char kTipoEscala[] = "ESCALA_ROMANA";

// The update purges cavalry before melee; the removal looks in the sorting order.
constexpr TRolAsalto kOrdenPurga[kNumRolesAsalto] = {
    ROL_ARIETES,  ROL_TORRES, ROL_ESCALAS,    ROL_MAQUINAS, ROL_DISTANCIA,
    ROL_PIQUEROS, ROL_CABALLERIA, ROL_MELEE, ROL_OTRAS,
};

// The owner of the fortress (an index into the world's civilizations), or null for none.
CCivilizacion* DuenyoFortaleza(const CFortaleza& fortaleza, CMundo* mundo) {
    // An index outside the list, negative ones included, means no owner, and Init accepts such a
    // fortress.
    const int32_t indice = fortaleza.DarDuenyo();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    return indice >= 0 && indice < civilizaciones.DarNumElementos() ? civilizaciones[indice]
                                                                    : nullptr;
}

// The standing point that far in front of the section, back from the wall point.
TVector2D PuntoDelante(const CMuralla& muralla, const TVector2D& frente, float distancia) {
    // Cosine and sine of the orientation form a unit vector, which is subtracted. With orientation
    // 0, a front point (100, 40) and distance 5 the result is (95, 40).
    return CrearVector2D(frente.x - std::cos(muralla.orientacion) * distancia,
                         frente.z - std::sin(muralla.orientacion) * distancia);
}

bool TransitablePara(const CMapaLogico& mapa, const TVector2D& punto, const TDefUnidad& tipo) {
    return mapa.EsPuntoTransitable(punto, tipo.flagsNoPasables, tipo.mascaraTerreno, true);
}

}  // namespace

// Runs while this class's lists still exist; the base destructor can only reach the base End,
// which returns no troops.
CTacticaAsaltoFortaleza::~CTacticaAsaltoFortaleza() { CTacticaAsaltoFortaleza::End(); }

// --- life cycle ---

int CTacticaAsaltoFortaleza::Init(CCerebroIA* nuevoCerebro, int32_t indice) {
    (void)CTactica::Init(nuevoCerebro);
    // The base Init has just set the world, and through the virtual End it has returned the troops
    // of an earlier active run.
    mapa = mundo ? &mundo->DarMapa() : nullptr;
    const CFortaleza* fortaleza = mapa ? mapa->DarFortaleza(indice) : nullptr;
    if (!fortaleza) {
        return 1;
    }
    const CCivilizacion* duenyo = DuenyoFortaleza(*fortaleza, mundo);
    // An owned fortress must belong to an enemy of this side; one without an owner passes.
    if (duenyo && !SonCivilizacionesEnemigas(duenyo, DarCivilizacion())) {
        return 1;
    }
    indiceFortaleza = indice;
    // End empties the lists only for an active tactic, so they are emptied here in any case.
    // VaciarListas leaves the pending handles alone, hence the separate call after it.
    VaciarListas();
    pendientes.Vaciar();
    tropasVivas = false;
    return 0;
}

void CTacticaAsaltoFortaleza::End() {
    // Init and the destructor both come through here, so a repeated call must do nothing: once the
    // base has cleared the flag, no troop is returned twice.
    if (activa) {
        // Troops go back before the lists are emptied, because the lists are the only record of
        // who is held.
        for (const CLista<int32_t>& rol : roles) {
            for (const auto* nodo = rol.DarCabeza(); nodo; nodo = nodo->siguiente) {
                DevolverTropa(TropaViva(nodo->elemento));
            }
        }
        VaciarListas();
    }
    // Last, since it clears the flag tested above.
    CTactica::End();
}

void CTacticaAsaltoFortaleza::VaciarListas() {
    for (CLista<int32_t>& rol : roles) {
        rol.Vaciar();
    }
    puntosTorres.Vaciar();
    puntosEscalas.Vaciar();
    datosTropas.Vaciar();
}

void CTacticaAsaltoFortaleza::Update() {
    tropasVivas = false;
    for (TRolAsalto rol : kOrdenPurga) {
        CLista<int32_t>& lista = roles[rol];
        for (auto* nodo = lista.DarCabeza(); nodo;) {
            // Read before a possible removal, after which the node can no longer be followed.
            auto* siguiente = nodo->siguiente;
            const CTropa* tropa = TropaViva(nodo->elemento);
            // A troop without life counts as dead even while its handle still finds it.
            if (!tropa || tropa->DarVida() <= 0) {
                lista.QuitarNodo(nodo);
            } else {
                tropasVivas = true;
            }
            nodo = siguiente;
        }
    }
    // This also hits a tactic that has not been given troops yet: an update with empty lists
    // aborts it, and the next AddTropa sets it running again.
    if (!tropasVivas) {
        Abortar();
    }
}

// --- troops ---

void CTacticaAsaltoFortaleza::AddTropa(int32_t idTropa, void* datos) {
    CTropa* tropa = TropaViva(idTropa);
    if (!tropa) {
        return;
    }
    // Finished as well as aborted tactics resume when a new troop arrives.
    if (estado != E_BASE_RUN) {
        (void)Reanudar();
    }
    // The cast is unchecked: a caller that passes data must pass a TTiposConstruccion, or null for
    // a troop without construction types.
    if (datos) {
        const auto* tipos = static_cast<const TTiposConstruccion*>(datos);
        (void)datosTropas.Anyadir(TDatosTropaAsalto{idTropa, tipos->primero, tipos->segundo});
    }
    (void)pendientes.Quitar(pendientes.Buscar(idTropa));
    // Both receivers change together, and DevolverTropa undoes both. The handle has just been
    // struck off the pending list, as a derived troop stops being awaited once it is added.
    tropa->PonerReceptor(this);
    tropa->PonerReceptorAccion(this);
    (void)roles[RolDeTropa(tropa)].Anyadir(idTropa);
}

bool CTacticaAsaltoFortaleza::QuitarTropa(int32_t idTropa) {
    // Searches the lists themselves instead of working out the role, so the troop is found
    // wherever it was put.
    for (CLista<int32_t>& rol : roles) {
        if (auto* nodo = rol.Buscar(idTropa)) {
            rol.QuitarNodo(nodo);
            // The handle may no longer find a troop; DevolverTropa accepts null, and the answer is
            // still true because the tactic held it.
            DevolverTropa(TropaViva(idTropa));
            return true;
        }
    }
    return false;
}

TRolAsalto CTacticaAsaltoFortaleza::RolDeTropa(const CTropa* tropa) const {
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    // The first matching group wins, so the order of kGruposRolAsalto decides for a troop in
    // several: one in both FORT_ARIETE (index 0) and FORT_MELEE (index 6) gets role 0. Without
    // type definitions the loop does not run and the troop falls into ROL_OTRAS.
    for (int32_t rol = 0; tipos && rol < ROL_OTRAS; ++rol) {
        if (tipos->TropaEnGrupo(tropa, kGruposRolAsalto[rol])) {
            return static_cast<TRolAsalto>(rol);
        }
    }
    return ROL_OTRAS;
}

CTropa* CTacticaAsaltoFortaleza::TropaViva(int32_t idTropa) const {
    return BuscarTropaViva(mundo, idTropa);
}

// True from the report of a derived troop until AddTropa takes it in or Init clears the list.
bool CTacticaAsaltoFortaleza::EsTropaPendiente(int32_t idTropa) const {
    return pendientes.Buscar(idTropa) != nullptr;
}

CReceptorTropa* CTacticaAsaltoFortaleza::DarReceptorCerebro() const {
    return cerebro ? cerebro->DarGestorTropas() : nullptr;
}

void CTacticaAsaltoFortaleza::DevolverTropa(CTropa* tropa) const {
    if (tropa) {
        // Without a brain the receiver becomes null. The action receiver is cleared in either
        // case, as the manager takes only the first role.
        tropa->PonerReceptor(DarReceptorCerebro());
        tropa->PonerReceptorAccion(nullptr);
    }
}

void CTacticaAsaltoFortaleza::PonerReceptores(const CLista<int32_t>& lista,
                                              CReceptorTropa* receptor,
                                              CReceptorAccionTropa* receptorAccion) {
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaViva(nodo->elemento)) {
            tropa->PonerReceptor(receptor);
            tropa->PonerReceptorAccion(receptorAccion);
        }
    }
}

// --- listeners ---

void CTacticaAsaltoFortaleza::TropasDerivadas(int32_t idTropa, int32_t numero,
                                              const int32_t* tropas) {
    for (int32_t i = 0; tropas && i < numero; ++i) {
        // The array may contain the source troop itself, which the tactic already holds and so
        // must not await.
        if (tropas[i] != idTropa) {
            (void)pendientes.Anyadir(tropas[i]);
        }
    }
    // The tactic has taken the manager's place as the troop's receiver, so it passes the event on;
    // otherwise the manager would not hear of it from here.
    if (CReceptorTropa* gestor = DarReceptorCerebro()) {
        gestor->TropasDerivadas(idTropa, numero, tropas);
    }
}

void CTacticaAsaltoFortaleza::TropaDerivada(int32_t idTropa, int32_t idNueva) {
    // The role reaction runs before the new handle becomes pending, so EsTropaPendiente does not
    // yet count this report. If the source troop is gone, the reaction is skipped, but the new
    // handle is still noted and passed on.
    if (CTropa* tropa = TropaViva(idTropa)) {
        switch (RolDeTropa(tropa)) {
        case ROL_ARIETES: TropaDeArieteDerivada(tropa); break;
        case ROL_TORRES: TropaDeTorreDerivada(tropa); break;
        case ROL_ESCALAS: TropaDeEscalasDerivada(tropa); break;
        case ROL_MAQUINAS: TropaDeMaquinasDerivada(tropa); break;
        default: break;
        }
    }
    (void)pendientes.Anyadir(idNueva);
    if (CReceptorTropa* gestor = DarReceptorCerebro()) {
        gestor->TropaDerivada(idTropa, idNueva);
    }
}

// These reactions do nothing here; the bookkeeping of derived troops is done by the callers above
// and does not depend on them.
void CTacticaAsaltoFortaleza::TorreAcoplada(int32_t /*idTropa*/, int32_t /*idMuralla*/) {}
void CTacticaAsaltoFortaleza::EscalaColocada(int32_t /*idTropa*/, int32_t /*idMuralla*/) {}
void CTacticaAsaltoFortaleza::TropaDeArieteDerivada(CTropa* /*tropa*/) {}
void CTacticaAsaltoFortaleza::TropaDeTorreDerivada(CTropa* /*tropa*/) {}
void CTacticaAsaltoFortaleza::TropaDeEscalasDerivada(CTropa* /*tropa*/) {}
void CTacticaAsaltoFortaleza::TropaDeMaquinasDerivada(CTropa* /*tropa*/) {}

// --- the structure and the rams ---

bool CTacticaAsaltoFortaleza::EstructuraDestruida(const CEstructura* estructura) const {
    const CCivilizacion* civilizacion = DarCivilizacion();
    // Judged by the life this side's player sees, not by the real one. Without a structure or a
    // civilization the answer is true, which keeps OrdenarArietesAtacar from giving orders.
    return !estructura || !civilizacion ||
           estructura->DarVidaVista(civilizacion->DarJugador()) <= 0;
}

void CTacticaAsaltoFortaleza::OrdenarArietesAtacar(CEstructura* estructura) {
    if (EstructuraDestruida(estructura)) {
        return;
    }
    for (const auto* nodo = roles[ROL_ARIETES].DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* ariete = TropaViva(nodo->elemento);
        // A ram that is not free keeps the order it has, so repeated calls do not restart an
        // attack under way.
        if (ariete && EstaTropaLibre(ariete) && ariete->PuedeAtacar(estructura)) {
            (void)ariete->OrdenAtacar(estructura, OPCION_CORRER, 0);
        }
    }
}

CFortaleza* CTacticaAsaltoFortaleza::DarFortaleza() const {
    // Looked up by index on each call; the index is also what the save record carries, so no
    // fortress pointer has to be restored.
    return mapa ? mapa->DarFortaleza(indiceFortaleza) : nullptr;
}

// --- assault points ---

void CTacticaAsaltoFortaleza::CalcularPuntosAsalto() {
    const CFortaleza* fortaleza = DarFortaleza();
    const TDefUnidad* torre = BuscarDefUnidad(kTipoTorreAsalto);
    const TDefUnidad* escala = BuscarDefUnidad(kTipoEscala);
    // Leaves before the lists are emptied, so points from an earlier computation survive when
    // something is missing.
    if (!fortaleza || !torre || !escala) {
        return;
    }
    puntosTorres.Vaciar();
    puntosEscalas.Vaciar();
    for (int32_t i = 0; i < fortaleza->murallas.DarNumElementos(); ++i) {
        const CMuralla* muralla = fortaleza->murallas[i];
        // The segment count must be tested here, because PuntosDeMuralla reads the first segment
        // without checking.
        if (muralla->tipo != MURALLA_PUERTA && !muralla->TieneTresUniones() &&
            muralla->segmentos.DarNumElementos() > 0) {
            PuntosDeMuralla(*muralla, *torre, *escala);
        }
    }
}

void CTacticaAsaltoFortaleza::PuntosDeMuralla(const CMuralla& muralla, const TDefUnidad& torre,
                                              const TDefUnidad& escala) {
    // Only the first segment is sampled: a grid of step 1 over the rectangle its two ends span.
    const CSegmentoMuralla* unionMuralla = muralla.segmentos[0];
    const TVector2D& a = unionMuralla->extremoA;
    const TVector2D& b = unionMuralla->extremoB;
    const float x0 = std::min(a.x, b.x);
    const float z0 = std::min(a.z, b.z);
    // Rounded down, so the far end may go untested: from x 10.5 to 14.2 the difference 3.7 gives 3
    // steps and the columns 10.5, 11.5, 12.5 and 13.5. A wall parallel to an axis has 0 steps
    // across, and the inclusive loops still test that single row.
    const int32_t pasosX = static_cast<int32_t>(std::floor(std::max(a.x, b.x) - x0));
    const int32_t pasosZ = static_cast<int32_t>(std::floor(std::max(a.z, b.z) - z0));
    for (int32_t i = 0; i <= pasosX; ++i) {
        for (int32_t j = 0; j <= pasosZ; ++j) {
            const TVector2D punto = CrearVector2D(x0 + static_cast<float>(i),
                                                  z0 + static_cast<float>(j));
            // For a slanted segment the rectangle also covers ground away from the wall, so each
            // grid point has to be confirmed by the map.
            if (!mapa->EsPuntoAsaltable(punto)) {
                continue;
            }
            const TVector2D frente = muralla.DarPuntoFrente(punto);
            // The test is made where the machine would stand, but the list keeps the wall point.
            // The two tests are independent, so a point may enter both lists, one or neither. The
            // tower's distance comes from its definition, the ladder's is a constant.
            if (TransitablePara(*mapa, PuntoDelante(muralla, frente, torre.distanciaAsalto),
                                torre)) {
                (void)puntosTorres.Anyadir(punto);
            }
            if (TransitablePara(*mapa, PuntoDelante(muralla, frente, kDistanciaEscalas),
                                escala)) {
                (void)puntosEscalas.Anyadir(punto);
            }
        }
    }
}

// --- the save record ---

int CTacticaAsaltoFortaleza::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        // The base record comes first because loading it binds the world, from which the map is
        // taken below.
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado != 0) {
        return resultado;
    }
    const bool leyendo = !archivo->Escribiendo();
    if (leyendo) {
        mapa = mundo ? &mundo->DarMapa() : nullptr;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &indiceFortaleza);
    // When loading, an index that names no fortress fails before the lists are read. The map must
    // already be set, as DarFortaleza goes through it.
    if (resultado == 0 && leyendo && !DarFortaleza()) {
        resultado = 1;
    }
    // The lists are stored by role number without any label, so reordering the roles would make
    // older records load into the wrong lists.
    for (int32_t rol = 0; rol < kNumRolesAsalto && resultado == 0; ++rol) {
        resultado = archivo->SerializarListaEnteros(&roles[rol]);
    }
    if (resultado == 0) {
        resultado = SerializarPuntos(archivo, &puntosTorres);
    }
    if (resultado == 0) {
        resultado = SerializarPuntos(archivo, &puntosEscalas);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&tropasVivas);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&pendientes);
    }
    if (resultado == 0) {
        resultado = SerializarDatosTropas(archivo, contexto);
    }
    if (resultado != 0) {
        return resultado;
    }
    // Done only after the whole content was read, so a failed load attaches no troop. The troops
    // must already exist in the world: PonerReceptores skips handles it cannot find.
    if (leyendo) {
        for (const CLista<int32_t>& rol : roles) {
            PonerReceptores(rol, this, this);
        }
    }
    return SaltarBloqueArchivo(archivo);
}

int CTacticaAsaltoFortaleza::SerializarPuntos(CArchivo* archivo, CLista<TVector2D>* puntos) {
    int resultado = 0;
    // When writing this is the size to store; when reading it is replaced by the stored count.
    int32_t cuenta = puntos->DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = puntos->DarCabeza(); nodo && resultado == 0; nodo = nodo->siguiente) {
            resultado = SerializarPunto(archivo, &nodo->elemento);
        }
        return resultado;
    }
    puntos->Vaciar();
    // A count that is turned down fails the load before any point is read, with the list already
    // emptied.
    if (!CuentaLegible(archivo, cuenta, 8)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        TVector2D punto{};
        resultado = SerializarPunto(archivo, &punto);
        // A point that cannot be stored is an error, so a list cut short does not pass for a
        // complete one.
        if (resultado == 0 && !puntos->Anyadir(punto)) {
            resultado = 1;
        }
    }
    return resultado;
}

int CTacticaAsaltoFortaleza::SerializarDatosTropas(CArchivo* archivo,
                                                   CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = datosTropas.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    // One sequence serves both directions, which keeps the written and the read layout equal. It
    // overwrites the shared result on entry, so it may be called only while that is 0, as both
    // loops ensure.
    const auto pasar = [&](TDatosTropaAsalto* datos) {
        resultado = SaltarBloqueArchivo(archivo);
        SerializarSiOk32(archivo, contexto, &resultado, &datos->idTropa);
        SerializarRefDefUnidad(archivo, contexto, &resultado, &datos->primero);
        SerializarRefDefUnidad(archivo, contexto, &resultado, &datos->segundo);
        SerializarRefDefUnidad(archivo, contexto, &resultado, &datos->actual);
        if (resultado == 0) {
            resultado = SaltarBloqueArchivo(archivo);
        }
    };
    if (archivo->Escribiendo()) {
        for (auto* nodo = datosTropas.DarCabeza(); nodo && resultado == 0;
             nodo = nodo->siguiente) {
            pasar(&nodo->elemento);
        }
        return resultado;
    }
    datosTropas.Vaciar();
    for (int32_t i = 0; i < cuenta && resultado == 0; ++i) {
        // A new record for each turn, so nothing of the previous entry carries over.
        TDatosTropaAsalto datos;
        pasar(&datos);
        if (resultado == 0 && !datosTropas.Anyadir(datos)) {
            resultado = 1;
        }
    }
    return resultado;
}
