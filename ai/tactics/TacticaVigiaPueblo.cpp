/*
 * Keeps a village's lookout points manned by troops taken from an owning objective. Init copies
 * the points from the village's AI record, Start arms the countdown, and Update drops dead
 * lookouts and calls Reasignar when the countdown runs out. Reasignar leaves out threatened
 * points, asks for another troop when lookouts are fewer than the points left, and otherwise pairs
 * troops with points in Repartir and sends them off in Colocar. Lookouts are held by id and looked
 * up again at each use, so a troop that dies between steps leaves no stale pointer here.
 */
#include "ai/tactics/TacticaVigiaPueblo.h"

#include <cmath>
#include <memory>
#include <utility>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "map/PlanificadorGrupos.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

const char kNombreVigiaPueblo[] = "CTacticaVigiaPueblo";

// Pairs farther apart than this are never taken.
constexpr float kDistancia2MaximaVigia = 1.0e8f;

// The map point of a lookout cell: its centre.
TVector2D PuntoDeCasilla(const TPuntoCasilla& casilla) {
    // Half a cell is added on both axes, and the cell's y becomes the point's z: cell (12, 7)
    // gives x 12.5, z 7.5.
    return CrearVector2D(static_cast<float>(casilla.x) + 0.5f,
                         static_cast<float>(casilla.y) + 0.5f);
}

// Squared distance, enough to compare without a root. Limits compared with it must be squared too:
// kDistancia2MaximaVigia, 1.0e8, stands for 10000 units.
float Distancia2(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// A count, then x and y of each cell. A count beyond the bytes left fails.
int SerializarCasillas(CArchivo* archivo, CLista<TPuntoCasilla>* lista) {
    const bool leyendo = !archivo->Escribiendo();
    int32_t cuenta = lista->DarNumElementos();
    // The count is checked before any cell is read, and only when loading. A cell takes two int32,
    // so a count of 3 asks for 24 bytes.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (leyendo && !CuentaLegible(archivo, cuenta, 2 * sizeof(int32_t)))) {
        return 1;
    }
    // Emptied only once the count has been accepted, so a damaged count leaves the list as it was.
    if (leyendo) {
        lista->Vaciar();
    }
    // Used only when saving, where cuenta is the list's own length and the node therefore exists
    // at each turn. When loading, the list has just been emptied and the node is not read.
    const auto* nodo = lista->DarCabeza();
    for (int32_t i = 0; i < cuenta; i++) {
        TPuntoCasilla casilla = leyendo ? TPuntoCasilla{} : nodo->elemento;
        if (archivo->SerializarEntero32(&casilla.x) != 0 ||
            archivo->SerializarEntero32(&casilla.y) != 0) {
            return 1;
        }
        if (leyendo) {
            if (!lista->Anyadir(casilla)) {
                return 1;
            }
        } else {
            nodo = nodo->siguiente;
        }
    }
    return 0;
}

bool ContieneCasilla(const CLista<TPuntoCasilla>& lista, const TPuntoCasilla& casilla) {
    return lista.Buscar(casilla) != nullptr;
}

}  // namespace

const char* CTacticaVigiaPueblo::GetName() const { return kNombreVigiaPueblo; }

// Clears the lists, countdown and result before looking the village up, so a failed call leaves no
// points of an earlier village behind. The base's own result is dropped; the value returned only
// tells whether there are points to watch.
int CTacticaVigiaPueblo::Init(int32_t idPueblo, int32_t idObjetivo, CCerebroIA* nuevoCerebro) {
    (void)CTactica::Init(nuevoCerebro);
    pueblo = idPueblo;
    objetivo = idObjetivo;
    vigias.Vaciar();
    puntos.Vaciar();
    amenazados.Vaciar();
    cuentaAtras = 0;
    resultado = VIGIAS_SIN_RESULTADO;
    // Any link of this chain may be null; the null is passed down to datos and ends in the return
    // of 1.
    const CDatosIAMision* datosIA = mundo ? mundo->DarDatosIA() : nullptr;
    const CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    const TDatosIAPueblo* datos = datosMapa ? datosMapa->DarDatosPueblo(pueblo) : nullptr;
    if (!datos) {
        return 1;
    }
    for (const TPuntoCasilla& casilla : datos->puntos[PUNTOS_MIRADORES]) {
        (void)puntos.Anyadir(casilla);
    }
    return puntos.DarNumElementos() > 0 ? 0 : 1;
}

// The first running Update takes the countdown from 1 to 0 and reassigns at once instead of
// waiting 15 or 30 steps. The state is not touched here, and Update does nothing but drop the dead
// until it is E_BASE_RUN.
bool CTacticaVigiaPueblo::Start() {
    resultado = VIGIAS_FALLIDO;
    cuentaAtras = 1;
    return true;
}

void CTacticaVigiaPueblo::AddTropa(int32_t idTropa, void* /*datos*/) {
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa) {
        return;
    }
    // A troop that already carries the property does not get a second one.
    if (!tropa->TienePropiedadIA(PROPIEDAD_PRIV_VIGIA)) {
        std::unique_ptr<CPropiedadIA> propiedad(CrearPropiedadIA("PRIV_VIGIA"));
        // The troop owns the property once it accepts it, so the pointer lets go; if it refuses,
        // the pointer still owns the property and deletes it.
        if (propiedad && tropa->AnyadirPropiedadIA(propiedad.get())) {
            (void)propiedad.release();
        }
    }
    (void)vigias.Anyadir(idTropa);
}

// The id leaves the list even when the troop is dead; only a live troop has a property to take
// off.
bool CTacticaVigiaPueblo::QuitarTropa(int32_t idTropa) {
    auto* nodo = vigias.Buscar(idTropa);
    if (!nodo) {
        return false;
    }
    vigias.QuitarNodo(nodo);
    if (CTropa* tropa = BuscarTropaViva(mundo, idTropa)) {
        tropa->QuitarPropiedadesIA(PROPIEDAD_PRIV_VIGIA);
    }
    return true;
}

bool CTacticaVigiaPueblo::ContieneVigia(int32_t idTropa) const {
    return vigias.Buscar(idTropa) != nullptr;
}

// The caller's list is replaced, not added to; a null list is ignored.
void CTacticaVigiaPueblo::GetTropas(CLista<int32_t>* tropas) const {
    if (!tropas) {
        return;
    }
    tropas->Vaciar();
    for (const auto* nodo = vigias.DarCabeza(); nodo; nodo = nodo->siguiente) {
        (void)tropas->Anyadir(nodo->elemento);
    }
}

bool CTacticaVigiaPueblo::EstaCombatiendo() const {
    for (const auto* nodo = vigias.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (EstaTropaCombatiendo(BuscarTropaViva(mundo, nodo->elemento))) {
            return true;
        }
    }
    return false;
}

// The next node is fetched before the removal, because the current one cannot be followed
// afterwards.
void CTacticaVigiaPueblo::QuitarVigiasMuertos() {
    for (auto* nodo = vigias.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        if (!BuscarTropaViva(mundo, nodo->elemento)) {
            vigias.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// The dead leave in any state, while the countdown moves only in E_BASE_RUN. A countdown set to 30
// reaches 0 on the thirtieth running step, and that step reassigns.
void CTacticaVigiaPueblo::Update() {
    QuitarVigiasMuertos();
    if (estado != E_BASE_RUN) {
        return;
    }
    cuentaAtras--;
    if (cuentaAtras > 0) {
        return;
    }
    // Both outcomes set the countdown again. Failure takes the shorter wait, since its causes, too
    // few lookouts or one still being turned into light infantry, may pass soon.
    const bool hecho = Reasignar();
    resultado = hecho ? VIGIAS_HECHO : VIGIAS_FALLIDO;
    cuentaAtras = hecho ? kEsperaVigiasHecho : kEsperaVigiasFallido;
}

// Either sign is enough: a negative influence at the point, or enemy power remembered near it. An
// influence of exactly 0 is no threat, and without a brain no point is threatened.
bool CTacticaVigiaPueblo::EstaAmenazado(const TPuntoCasilla& casilla) const {
    const TVector2D punto = PuntoDeCasilla(casilla);
    const CMapaInfluencia* influencia = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    float valor = 0.0f;
    if (influencia && influencia->DarValorEnPunto(punto, &valor) && valor < 0.0f) {
        return true;
    }
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    return memoria && memoria->DarPotenciaRecordadaCerca(punto, kDistanciaAmenazaVigia) > 0;
}

// Built afresh from all the points, so a point whose threat has passed is manned again in the next
// round.
void CTacticaVigiaPueblo::ActualizarAmenazados() {
    amenazados.Vaciar();
    for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (EstaAmenazado(nodo->elemento)) {
            (void)amenazados.Anyadir(nodo->elemento);
        }
    }
}

// Asks for one lookout per call. Reasignar fails after it, so while the shortage lasts the request
// is repeated 15 steps later. An objective that cannot be found ends the watch just like one of
// another type.
void CTacticaVigiaPueblo::PedirVigias() {
    CObjetivo* duenyo = cerebro ? cerebro->BuscarObjetivo(objetivo) : nullptr;
    if (duenyo && duenyo->GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2) {
        duenyo->SepararVigia();
    } else {
        Abortar();
    }
}

void CTacticaVigiaPueblo::Repartir(std::vector<CTropa*> libres,
                                   std::vector<TAsignacion>* asignaciones) {
    // Every point its own lookout first: the closest pair of an empty point and a free lookout
    // at a time, the first found winning ties.
    for (bool hayVacia = true; hayVacia && !libres.empty();) {
        // Set again below only if some point is still empty, so the loop ends when all points have
        // a lookout or the free ones run out.
        hayVacia = false;
        float mejor = kDistancia2MaximaVigia;
        TAsignacion* elegida = nullptr;
        size_t elegido = 0;
        for (TAsignacion& asignacion : *asignaciones) {
            if (!asignacion.tropas.empty()) {
                continue;
            }
            hayVacia = true;
            for (size_t i = 0; i < libres.size(); i++) {
                const float d = Distancia2(asignacion.punto, libres[i]->DarPosicion2D());
                if (d < mejor) {
                    mejor = d;
                    elegida = &asignacion;
                    elegido = i;
                }
            }
        }
        // No pair lies within the limit. The empty points stay empty, and the stop keeps the null
        // elegida from being used below.
        if (!elegida) {
            break;
        }
        elegida->tropas.push_back(libres[elegido]);
        // The troop is stored before the erase, which shifts the later entries and makes elegido
        // stale; the next round searches again from the start.
        libres.erase(libres.begin() + static_cast<std::ptrdiff_t>(elegido));
    }
    // The rest join the point nearest to them.
    for (CTropa* tropa : libres) {
        float mejor = kDistancia2MaximaVigia;
        TAsignacion* elegida = nullptr;
        for (TAsignacion& asignacion : *asignaciones) {
            const float d = Distancia2(asignacion.punto, tropa->DarPosicion2D());
            if (d < mejor) {
                mejor = d;
                elegida = &asignacion;
            }
        }
        // Null when there are no points left, as when all are threatened, or none is near enough;
        // the lookout then gets no order.
        if (elegida) {
            elegida->tropas.push_back(tropa);
        }
    }
}

bool CTacticaVigiaPueblo::Colocar(const TAsignacion& asignacion, const TVector2D& centro) {
    CLista<int32_t> handles;
    for (CTropa* tropa : asignacion.tropas) {
        TClaseMovimiento clase;
        (void)DarClaseMovimientoTropa(tropa, &clase);
        // Tested for each lookout with its own movement class, in a loop that ends before any
        // order goes out. One unsuitable troop therefore holds back the whole group of this point.
        if (!mundo->DarMapa().EsPuntoTransitable(asignacion.punto, clase.mascaraCasilla,
                                                 clase.mascaraTerreno, clase.variante != 0)) {
            // Light infantry may stand where the troop cannot; the point waits for it.
            (void)tropa->TransformarALigera();
            return false;
        }
        (void)handles.Anyadir(tropa->DarHandle());
    }
    // The lookouts face away from the village.
    TOpcionesPlan opciones;
    // The angle runs from the village to the point: village at (10, 10) and point at (10, 20) give
    // atan2(10, 0), about 1.57.
    opciones.flags = OPCION_PLAN_ORIENTACION;
    opciones.orientacion =
        std::atan2(asignacion.punto.z - centro.z, asignacion.punto.x - centro.x);
    opciones.escala = 1.0f;
    CListaPuntosPlan plazas;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(
        TDestinoPlan{asignacion.punto.x, asignacion.punto.z, -1}, &handles, &plazas, &opciones);
    const auto* plaza = plazas.DarCabeza();
    // Troops and places are paired in order until either list ends; a lookout without a place gets
    // no order.
    for (auto it = asignacion.tropas.begin(); it != asignacion.tropas.end() && plaza;
         ++it, plaza = plaza->siguiente) {
        TLlevarTropa peticion;
        peticion.tropa = *it;
        peticion.punto = CrearVector2D(plaza->elemento.x, plaza->elemento.z);
        peticion.rumbo = opciones.orientacion;
        peticion.resetear = true;
        (void)LlevarTropaA(peticion);
    }
    return true;
}

// With no points there is nothing to do, and that counts as done. A point that Colocar turns down
// does not change the result; it waits for the next round.
bool CTacticaVigiaPueblo::Reasignar() {
    if (puntos.DarNumElementos() == 0) {
        return true;
    }
    if (!mundo) {
        return false;
    }
    ActualizarAmenazados();
    std::vector<TAsignacion> asignaciones;
    for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!ContieneCasilla(amenazados, nodo->elemento)) {
            asignaciones.push_back(TAsignacion{PuntoDeCasilla(nodo->elemento), {}});
        }
    }
    // Threatened points ask for nobody: with 4 points, 1 threatened and 2 lookouts, 2 < 3 and one
    // more is requested.
    if (static_cast<size_t>(vigias.DarNumElementos()) < asignaciones.size()) {
        PedirVigias();
        return false;
    }
    std::vector<CTropa*> libres;
    for (const auto* nodo = vigias.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        // A lookout still being turned ends the round before any order is given, even for the
        // others.
        if (tropa && tropa->EstaTransformandoALigera()) {
            return false;
        }
        // A lookout that cannot move is left out although it was counted above, so a point may
        // stay empty this round.
        if (tropa && tropa->PuedeMoverse()) {
            libres.push_back(tropa);
        }
    }
    Repartir(std::move(libres), &asignaciones);
    const CEstructura* aldea = BuscarEstructuraViva(mundo, pueblo);
    // If the village no longer stands, the origin serves as the centre to face away from.
    const TVector2D centro = aldea ? aldea->DarPosicion2D() : TVector2D{0.0f, 0.0f};
    for (const TAsignacion& asignacion : asignaciones) {
        if (!asignacion.tropas.empty()) {
            (void)Colocar(asignacion, centro);
        }
    }
    return true;
}

// The same sequence reads and writes, so its order is the record's layout and must stay the same
// for saves to load. The first error is kept and the steps guarded by it are skipped.
int CTacticaVigiaPueblo::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultadoArchivo = CTactica::Serialize(archivo, contexto);
    if (resultadoArchivo != 0) {
        return resultadoArchivo;
    }
    SerializarSiOk32(archivo, contexto, &resultadoArchivo, &pueblo);
    SerializarSiOk32(archivo, contexto, &resultadoArchivo, &objetivo);
    if (resultadoArchivo == 0) {
        resultadoArchivo = SaltarBloqueArchivo(archivo);
    }
    if (resultadoArchivo == 0) {
        resultadoArchivo = archivo->SerializarListaEnteros(&vigias);
    }
    // The points go before the threatened ones; swapping them would load one list into the other.
    for (CLista<TPuntoCasilla>* lista : {&puntos, &amenazados}) {
        if (resultadoArchivo == 0) {
            resultadoArchivo = SerializarCasillas(archivo, lista);
        }
    }
    if (resultadoArchivo == 0) {
        resultadoArchivo = SaltarBloqueArchivo(archivo);
    }
    SerializarSiOk32(archivo, contexto, &resultadoArchivo, &cuentaAtras);
    SerializarSiOk32(archivo, contexto, &resultadoArchivo, &resultado);
    return resultadoArchivo != 0 ? resultadoArchivo : SaltarBloqueArchivo(archivo);
}
