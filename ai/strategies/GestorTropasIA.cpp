/*
 * Keeps the books of the troops an AI side can use. Each record ties a list of troop handles to an
 * objective, and a null objective marks troops that are free. Assigning and releasing change the
 * records together with the troop's listener, which points to this manager. Searches offer only
 * troops whose holder will yield them, and troops that split off from another follow its
 * objective. Handles are resolved again at each use, so an entity that has gone gives null.
 * Training orders and requests are stepped by Actualizar and saved along with the records.
 */
#include "ai/strategies/GestorTropasIA.h"

#include <algorithm>
#include <limits>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/PeticionTropa.h"
#include "ai/strategies/ProduccionTropas.h"
#include "base/Archivo.h"
#include "base/Vector2D.h"
#include "defs/TiposTropa.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ConsultasMundo.h"
#include "world/ContextoSerializacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// Familiars (the wolf and the falcon) carry this bit and are never the AI's to hand out.
constexpr uint32_t kFlagFamiliar = FLAG_TROPA_FUERA_DE_ZONAS;
// A candidate's soldiers may differ from the wanted count by less than this.
constexpr int32_t kDiferenciaUnidadesMaxima = 100000;

// The square root is left out because the results are only compared with each other: offsets of 3
// and 4 give 25, and the order of distances stays the same.
float DistanciaCuadrada(const CTropa& tropa, const TVector2D& punto) {
    const TVector2D posicion = tropa.DarPosicion2D();
    const float dx = posicion.x - punto.x;
    const float dz = posicion.z - punto.z;
    return dx * dx + dz * dz;
}

bool EstaEnLista(const CLista<int32_t>* lista, int32_t id) {
    return lista && lista->Buscar(id) != nullptr;
}

// Whether every entry of the group is marked untrainable (so too for a group without entries).
bool NadaEntrenable(const CGrupoTipoTropa& grupo) {
    for (const auto* nodo = grupo.unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if ((nodo->elemento->flags & FLAG_NO_ENTRENABLE) == 0) {
            return false;
        }
    }
    return true;
}

// A count, then each record through its own Serializar. Loading makes each record as it comes,
// so a damaged count fails at the first record missing rather than allocating them all.
template <class T>
int SerializarRegistros(CArchivo* archivo, CContextoSerializacion* contexto,
                        std::vector<std::unique_ptr<T>>* registros) {
    int32_t cuenta = static_cast<int32_t>(registros->size());
    int resultado = 0;
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    // Loading appends at the end but reads into index i, so the list must be empty when a load
    // begins; Vaciar sees to that.
    for (int32_t i = 0; i < cuenta; ++i) {
        if (!archivo->Escribiendo()) {
            registros->push_back(std::make_unique<T>());
        }
        if ((resultado = (*registros)[static_cast<size_t>(i)]->Serializar(archivo, contexto)) != 0) {
            return resultado;
        }
    }
    return 0;
}

// A count of handles, then each; a count the bytes left cannot hold fails the load.
int SerializarHandles(CArchivo* archivo, std::vector<int32_t>* ids) {
    int32_t cuenta = static_cast<int32_t>(ids->size());
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, sizeof(int32_t)))) {
        return 1;
    }
    // When writing, the count already equals the size and nothing changes; when loading, this
    // makes the slots the loop fills.
    ids->resize(static_cast<size_t>(cuenta));
    int resultado = 0;
    for (int32_t& id : *ids) {
        SerializarSiOk32(archivo, nullptr, &resultado, &id);
    }
    return resultado;
}

void PonerEstado(int32_t* estado, int32_t valor) {
    if (estado) {
        *estado = valor;
    }
}

}  // namespace

CTropa* DarTropa(const CMundo* mundo, int32_t handle) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(handle) : nullptr;
    // The kind is tested before the static_cast, so a handle that names a structure gives null, as
    // an unknown handle does.
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

CEstructuraEntrenamiento* DarEstructuraEntrenamiento(const CMundo* mundo, int32_t handle) {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(handle) : nullptr;
    if (!ente || ente->DarTipo() != TIPO_EA) {
        return nullptr;
    }
    // The kind alone does not say that a structure trains troops; the dynamic_cast gives null for
    // one that does not.
    return dynamic_cast<CEstructuraEntrenamiento*>(ente->ComoEstructura());
}

CGestorTropasIA::CGestorTropasIA() = default;

CGestorTropasIA::~CGestorTropasIA() {
    End();
}

// --- lifecycle ---

void CGestorTropasIA::Vaciar(CCerebroIA* nuevoCerebro) {
    // End must run while mundo is still the old world, because it resolves the old handles there.
    // It does nothing on an inactive manager, so the lists are cleared again below: a load that
    // failed halfway leaves records without ever setting activo.
    End();
    estructuras.clear();
    ordenesEnCurso.clear();
    ordenesObjetivo.clear();
    ordenesNuevas.clear();
    asignaciones.clear();
    peticiones.clear();
    siguienteOrden = 0;
    ticks = 0;
    siguientePeticion = 0;
    recuentoPendiente = false;
    cerebro = nuevoCerebro;
    mundo = cerebro ? cerebro->DarMundo() : nullptr;
}

int CGestorTropasIA::Init(CCerebroIA* nuevoCerebro) {
    Vaciar(nuevoCerebro);
    if (cerebro) {
        CListaHandles handles;
        HandlesTropasDeCivilizacion(&handles, cerebro->DarCivilizacion(), true);
        for (const auto* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = DarTropa(mundo, nodo->elemento);
            // Troops with a mark other than 0 are left out of the books; the others enter the
            // record with no objective, free for later use.
            if (tropa && tropa->DarMarcaIA() == 0) {
                AsignarTropa(nodo->elemento, nullptr, false);
            }
        }
    }
    // AsignarTropa raised this flag for the troops entered above; the initial fill is not to count
    // as a pending change.
    recuentoPendiente = false;
    activo = true;
    return 0;
}

void CGestorTropasIA::End() {
    // A second call, such as the destructor's after an explicit End, stops here.
    if (!activo) {
        return;
    }
    // A structure still holding a queued entry must not call a manager that is gone.
    for (const auto& orden : ordenesEnCurso) {
        CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, orden->destino);
        if (orden->estado == ORDEN_ENCOLADA && estructura) {
            estructura->PonerAviso(orden->numeroCola, nullptr);
        }
    }
    ordenesNuevas.clear();
    ordenesEnCurso.clear();
    ordenesObjetivo.clear();
    // The records are the list of troops that may still point here, so the listeners are taken off
    // before the records are cleared.
    for (const auto& registro : asignaciones) {
        for (const int32_t id : registro->tropas) {
            CTropa* tropa = DarTropa(mundo, id);
            if (tropa && tropa->DarReceptor() == this) {
                tropa->PonerReceptor(nullptr);
            }
        }
    }
    asignaciones.clear();
    peticiones.clear();
    estructuras.clear();
    activo = false;
}

void CGestorTropasIA::Actualizar() {
    // Requests go first, so the test for automatic training sees the order lists as they left
    // them.
    ProcesarPeticiones();
    if (HayMargenEntrenamiento() && TocaEntrenarAutomatico()) {
        EntrenarAutomatico();
    }
    PromoverOrdenes();
    AvanzarOrdenesObjetivo();
    AvanzarOrdenes();
    ++ticks;
}

bool CGestorTropasIA::TocaEntrenarAutomatico() const {
    // Two orders in progress are allowed per structure: with 3 structures and no new orders, 5 in
    // progress pass and 6 do not. Past that limit, one structure with an empty queue is still
    // enough. With no structures both tests fail, since 0 < 0 is false and there is no queue to
    // look at.
    if (ordenesNuevas.empty() && ordenesEnCurso.size() < 2 * estructuras.size()) {
        return true;
    }
    return std::any_of(estructuras.begin(), estructuras.end(), [this](const auto& registro) {
        const CEstructuraEntrenamiento* estructura =
            DarEstructuraEntrenamiento(mundo, registro->estructura);
        return estructura && estructura->DarCola().DarNumElementos() == 0;
    });
}

// --- record ---

int CGestorTropasIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // The brain and its world must be set before any record is read: objective references are
        // resolved through the brain and handles through the world.
        Vaciar(contexto->DarCerebroIA());
        if (!cerebro) {
            return 1;
        }
    }
    // The order of the steps from here on is the layout of the saved record, including the order
    // of the three order lists, so writing and reading share one path. After a failure the later
    // steps guarded by resultado are skipped.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = SerializarRegistros(archivo, contexto, &estructuras);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteOrden);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&recuentoPendiente);
    }
    for (auto* ordenes : {&ordenesEnCurso, &ordenesObjetivo, &ordenesNuevas}) {
        if (resultado == 0) {
            resultado = SerializarRegistros(archivo, contexto, ordenes);
        }
    }
    if (resultado == 0) {
        resultado = SerializarAsignaciones(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarRegistros(archivo, contexto, &peticiones);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ticks);
    // Being in a record does not mean that a troop listens to this manager, since another listener
    // may have taken it over. The listening handles are therefore saved apart, and a load gives
    // the listener back to those.
    std::vector<int32_t> escuchadas;
    if (resultado == 0) {
        resultado = SerializarTropasEscuchadas(archivo, &escuchadas);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &siguientePeticion);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // Only a whole record links anything back: a manager that failed to load is thrown away.
    if (resultado == 0 && cargando) {
        for (const int32_t id : escuchadas) {
            if (CTropa* tropa = DarTropa(mundo, id)) {
                tropa->PonerReceptor(this);
            }
        }
        EnlazarOrdenes();
        activo = true;
    }
    return resultado;
}

// The objective is saved as a reference resolved through the brain, not as a pointer, so the brain
// must be set before this is called.
int CGestorTropasIA::SerializarAsignacion(CArchivo* archivo, TAsignacionTropas* asignacion) {
    if (SaltarBloqueArchivo(archivo) != 0 ||
        SerializarRefEnteCerebro(archivo, cerebro, &asignacion->objetivo) != 0) {
        return 1;
    }
    return SerializarHandles(archivo, &asignacion->tropas) != 0 ? 1
                                                                : SaltarBloqueArchivo(archivo);
}

int CGestorTropasIA::SerializarAsignaciones(CArchivo* archivo) {
    int32_t cuenta = static_cast<int32_t>(asignaciones.size());
    int resultado = 0;
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        if (!archivo->Escribiendo()) {
            asignaciones.push_back(std::make_unique<TAsignacionTropas>());
        }
        if (SerializarAsignacion(archivo, asignaciones[static_cast<size_t>(i)].get()) != 0) {
            return 1;
        }
    }
    return 0;
}

// Written from every record: the handles whose troops listen to this manager; read into the list.
int CGestorTropasIA::SerializarTropasEscuchadas(CArchivo* archivo, std::vector<int32_t>* ids) {
    if (archivo->Escribiendo()) {
        ids->clear();
        // A troop held by two records is written twice; loading then sets the same listener twice,
        // with no further effect.
        for (const auto& asignacion : asignaciones) {
            for (const int32_t id : asignacion->tropas) {
                const CTropa* tropa = DarTropa(mundo, id);
                if (tropa && tropa->DarReceptor() == this) {
                    ids->push_back(id);
                }
            }
        }
    }
    return SerializarHandles(archivo, ids);
}

// Renews after a load the links that are not saved with an order: a queued one is announced by its
// structure, a trained one by its troop. An order whose structure or troop no longer resolves is
// passed over.
void CGestorTropasIA::EnlazarOrdenes() {
    for (const auto& orden : ordenesEnCurso) {
        CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, orden->destino);
        CTropa* tropa = DarTropa(mundo, orden->tropa);
        if (orden->estado == ORDEN_ENCOLADA && estructura) {
            estructura->PonerAviso(orden->numeroCola, this);
        } else if (orden->estado == ORDEN_ENTRENADA && tropa) {
            tropa->PonerReceptor(this);
        }
    }
}

// --- troop bookkeeping ---

bool CGestorTropasIA::BuscarEnRegistros(int32_t idTropa, size_t desde, size_t* registro,
                                        size_t* indice) const {
    // The search starts at record desde, so a caller can go on past a record that refused. The
    // outputs are written only on success. LiberarTropa passes the same variable as start and
    // output, which works because desde is a copy.
    for (size_t r = desde; r < asignaciones.size(); ++r) {
        const std::vector<int32_t>& tropas = asignaciones[r]->tropas;
        const auto it = std::find(tropas.begin(), tropas.end(), idTropa);
        if (it != tropas.end()) {
            *registro = r;
            *indice = static_cast<size_t>(it - tropas.begin());
            return true;
        }
    }
    return false;
}

bool CGestorTropasIA::CedeTropa(const TAsignacionTropas& registro, int32_t idTropa) {
    // A troop in a record without an objective can always be taken; otherwise the objective
    // decides.
    return !registro.objetivo || registro.objetivo->PuedeCederTropa(idTropa, nullptr);
}

TAsignacionTropas* CGestorTropasIA::RegistroDe(const CObjetivo* objetivo) const {
    // A null objective finds a record of free troops. There may be several of those, because
    // QuitarObjetivo turns an objective's record into a free one; the first is returned.
    for (const auto& registro : asignaciones) {
        if (registro->objetivo == objetivo) {
            return registro.get();
        }
    }
    return nullptr;
}

void CGestorTropasIA::SoltarEnAliados(int32_t idTropa) {
    // Reached for a troop that belongs to another side that is not an enemy. The allied managers
    // release it by force, so their objectives cannot refuse. The caller has already checked the
    // brain.
    const CCivilizacion* propia = cerebro->DarCivilizacion();
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        const CCivilizacion* otra = civilizaciones[i];
        const CEstrategia* estrategia = otra ? otra->DarEstrategia() : nullptr;
        CGestorTropasIA* gestor = estrategia ? estrategia->DarGestorTropas() : nullptr;
        if (gestor && gestor != this && otra != propia && CivilizacionesAliadas(propia, otra)) {
            gestor->LiberarTropa(idTropa, true);
        }
    }
}

void CGestorTropasIA::AsignarTropa(int32_t idTropa, CObjetivo* objetivo, bool forzar) {
    CTropa* tropa = DarTropa(mundo, idTropa);
    if (!tropa || !cerebro || (tropa->DarFlags() & kFlagFamiliar) != 0) {
        return;
    }
    // A refusing holder keeps the troop; the new record holds it too.
    LiberarTropa(idTropa, forzar);
    const CCivilizacion* suya = tropa->DarCivilizacion();
    const CCivilizacion* propia = cerebro->DarCivilizacion();
    // The release has already been tried, so a troop that now has no civilization or an enemy one
    // leaves the record that yielded it and is not entered again.
    if (suya != propia) {
        if (!suya || SonCivilizacionesEnemigas(propia, suya)) {
            return;
        }
        SoltarEnAliados(idTropa);
    }
    // Looked up only after the release: LiberarTropa destroys a record it empties, and a pointer
    // taken earlier could be left dangling.
    TAsignacionTropas* registro = RegistroDe(objetivo);
    if (!registro) {
        asignaciones.push_back(std::make_unique<TAsignacionTropas>());
        registro = asignaciones.back().get();
        registro->objetivo = objetivo;
    }
    tropa->PonerReceptor(this);
    // Erasing before appending keeps the handle single within the record. If the objective holding
    // 4, 7 and 9 refuses to yield 7 and is then assigned 7 again, its list becomes 4, 9, 7.
    std::vector<int32_t>& tropas = registro->tropas;
    tropas.erase(std::remove(tropas.begin(), tropas.end(), idTropa), tropas.end());
    tropas.push_back(idTropa);
    recuentoPendiente = true;
}

void CGestorTropasIA::LiberarTropa(int32_t idTropa, bool forzar) {
    size_t r = 0;
    size_t indice = 0;
    // At most one record lets the troop go in a call. If records 0 and 2 hold it and the objective
    // of 0 refuses, r becomes 1, the search finds 2 and the troop leaves that one. With forzar the
    // first record found gives it up without being asked.
    while (BuscarEnRegistros(idTropa, r, &r, &indice)) {
        TAsignacionTropas& registro = *asignaciones[r];
        if (registro.objetivo && !forzar && !registro.objetivo->PuedeCederTropa(idTropa, nullptr)) {
            ++r;
            continue;
        }
        if (registro.objetivo) {
            registro.objetivo->QuitarTropa(idTropa);
        }
        // Another listener (a wave objective) may have taken the troop over: it keeps it.
        CTropa* tropa = DarTropa(mundo, idTropa);
        if (tropa && tropa->DarReceptor() == this) {
            tropa->PonerReceptor(nullptr);
        }
        registro.tropas.erase(registro.tropas.begin() + static_cast<std::ptrdiff_t>(indice));
        // Erasing the record destroys what registro refers to, so nothing may use it afterwards.
        if (registro.tropas.empty()) {
            asignaciones.erase(asignaciones.begin() + static_cast<std::ptrdiff_t>(r));
        }
        return;
    }
}

bool CGestorTropasIA::PuedeQuitarseTropa(int32_t idTropa) const {
    size_t r = 0;
    size_t indice = 0;
    // The index r means something only when the search succeeds, so the search must stay on the
    // left of the test.
    return BuscarEnRegistros(idTropa, 0, &r, &indice) && CedeTropa(*asignaciones[r], idTropa);
}

// A null result has two meanings: the troop is in no record, or it is in a free one. Callers that
// need the difference pass encontrada, as EstaAsignada does.
CObjetivo* CGestorTropasIA::DarObjetivoDeTropa(int32_t idTropa, bool* encontrada) const {
    size_t r = 0;
    size_t indice = 0;
    const bool hallada = BuscarEnRegistros(idTropa, 0, &r, &indice);
    if (encontrada) {
        *encontrada = hallada;
    }
    return hallada ? asignaciones[r]->objetivo : nullptr;
}

bool CGestorTropasIA::EstaAsignada(int32_t idTropa) const {
    bool encontrada = false;
    (void)DarObjetivoDeTropa(idTropa, &encontrada);
    return encontrada;
}

void CGestorTropasIA::AsignarTropas(const std::vector<int32_t>& ids, CObjetivo* objetivo) {
    for (const int32_t id : ids) {
        AsignarTropa(id, objetivo, false);
    }
}

void CGestorTropasIA::LiberarTropas(const std::vector<int32_t>& ids) {
    for (const int32_t id : ids) {
        LiberarTropa(id, false);
    }
}

void CGestorTropasIA::ReasignarTropas(const std::vector<int32_t>& ids, CObjetivo* objetivo) {
    // AsignarTropa also releases each troop by itself; doing them all first means every holder is
    // asked before the first troop enters the new record.
    LiberarTropas(ids);
    AsignarTropas(ids, objetivo);
}

void CGestorTropasIA::QuitarObjetivo(const CObjetivo* objetivo) {
    if (!objetivo) {
        return;
    }
    const auto registro =
        std::find_if(asignaciones.begin(), asignaciones.end(),
                     [objetivo](const auto& otro) { return otro->objetivo == objetivo; });
    if (registro == asignaciones.end()) {
        for (const auto& estructura : estructuras) {
            if (estructura->duenyo == objetivo) {
                estructura->duenyo = nullptr;
                return;
            }
        }
        return;
    }
    const CCivilizacion* propia = cerebro ? cerebro->DarCivilizacion() : nullptr;
    std::vector<int32_t>& tropas = (*registro)->tropas;
    // Only the side's own living troops stay on as free ones. From 4 (own), 7 (an ally's) and 9
    // (gone), the list keeps 4, and the record then loses its objective; a list left empty takes
    // the record with it.
    tropas.erase(std::remove_if(tropas.begin(), tropas.end(),
                                [this, propia](int32_t id) {
                                    const CTropa* tropa = DarTropa(mundo, id);
                                    return !tropa || tropa->DarCivilizacion() != propia;
                                }),
                 tropas.end());
    if (tropas.empty()) {
        asignaciones.erase(registro);
    } else {
        (*registro)->objetivo = nullptr;
    }
}

// --- searches ---

template <class F>
void CGestorTropasIA::RecorrerDisponibles(F&& f) const {
    // Calls f for each troop that exists, has mark 0 and whose holder yields it; f returns true to
    // go on and false to stop. It must not assign or release troops, because that changes the very
    // lists being walked.
    for (const auto& registro : asignaciones) {
        for (const int32_t id : registro->tropas) {
            CTropa* tropa = DarTropa(mundo, id);
            if (tropa && tropa->DarMarcaIA() == 0 && CedeTropa(*registro, id) && !f(id, *tropa)) {
                return;
            }
        }
    }
}

CGrupoTipoTropa* CGestorTropasIA::BuscarGrupo(const char* nombre) const {
    const CDefTipoTropa* tipo = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    return tipo ? tipo->BuscarGrupo(nombre) : nullptr;
}

int32_t CGestorTropasIA::BuscarDisponible(const char* grupo, const TVector2D* punto,
                                          const CLista<int32_t>* excluidas,
                                          int32_t* estado) const {
    const CGrupoTipoTropa* tipos = BuscarGrupo(grupo);
    if (!tipos) {
        PonerEstado(estado, 1);
        return -1;
    }
    int32_t elegida = -1;
    float mejor = std::numeric_limits<float>::max();
    RecorrerDisponibles([&](int32_t id, const CTropa& tropa) {
        if (EstaEnLista(excluidas, id) || !tipos->ContieneTropa(&tropa)) {
            return true;
        }
        // Without a point the first match is as good as another and ends the walk.
        if (!punto) {
            elegida = id;
            return false;
        }
        const float distancia = DistanciaCuadrada(tropa, *punto);
        // The first candidate is accepted whatever its distance; after it only a strictly smaller
        // one wins, so a tie keeps the earlier troop. Squared distances 25, 9 and 9 choose the
        // second.
        if (elegida == -1 || distancia < mejor) {
            elegida = id;
            mejor = distancia;
        }
        return true;
    });
    // The state is 2 when a troop was found, 1 when none was and the group has nothing trainable,
    // and 0 when none was but some entry can be trained. An unknown group has already returned 1
    // above.
    PonerEstado(estado, elegida != -1 ? 2 : (NadaEntrenable(*tipos) ? 1 : 0));
    return elegida;
}

int32_t CGestorTropasIA::BuscarTropaDisponible(const char* grupo, const TVector2D* punto,
                                               int32_t* estado) {
    return BuscarDisponible(grupo, punto, nullptr, estado);
}

// Unlike BuscarTropaDisponible, this takes the troop it finds out of the record that yields it, so
// the caller has to assign it if it is to stay in the books.
int32_t CGestorTropasIA::BuscarTropaDisponiblePorUnidades(const char* grupo, int32_t unidades,
                                                          const TVector2D* punto,
                                                          int32_t* estado) {
    const CGrupoTipoTropa* tipos = BuscarGrupo(grupo);
    int32_t elegida = -1;
    float mejor = std::numeric_limits<float>::max();
    if (tipos) {
        RecorrerDisponibles([&](int32_t id, const CTropa& tropa) {
            // The subtraction is done in 64 bits so that an extreme wanted count cannot overflow.
            // Both limits are exclusive: wanting 30, a troop of 12 differs by -18 and passes,
            // while a difference of exactly 100000 is refused.
            const int64_t diferencia =
                static_cast<int64_t>(tropa.DarUnidades().DarNumElementos()) - unidades;
            if (!tipos->ContieneTropa(&tropa) || diferencia <= -kDiferenciaUnidadesMaxima ||
                diferencia >= kDiferenciaUnidadesMaxima) {
                return true;
            }
            // Without a point an exact count ends the walk: wanting 30, troops of 20 and then 30
            // stop it at the second. With a point, distance alone decides among the troops within
            // the limits.
            if (!punto) {
                elegida = id;
                return diferencia != 0;
            }
            const float distancia = DistanciaCuadrada(tropa, *punto);
            if (elegida == -1 || distancia < mejor) {
                elegida = id;
                mejor = distancia;
            }
            return true;
        });
    }
    // An unknown group and a search without result both give 1 here; 0 is not used.
    PonerEstado(estado, elegida != -1 ? 2 : 1);
    if (elegida != -1) {
        // Done after the walk, since releasing erases from the lists RecorrerDisponibles goes
        // through.
        LiberarTropa(elegida, false);
    }
    return elegida;
}

// --- free troops for troop compositions ---

int32_t CGestorTropasIA::DarTropaLibre(const char* grupo, const CLista<int32_t>* excluidas) {
    // The troop stays in its record. A caller picking several must add each one to excluidas or
    // assign it, or the same handle can come back.
    return BuscarDisponible(grupo, nullptr, excluidas, nullptr);
}

int32_t CGestorTropasIA::DarNumUnidades(int32_t handle) {
    const CTropa* tropa = DarTropa(mundo, handle);
    // -1 means that the handle names no troop, which keeps it apart from a troop with 0 units.
    return tropa ? tropa->DarUnidades().DarNumElementos() : -1;
}

bool CGestorTropasIA::EstaEnGrupo(int32_t handle, const char* grupo) {
    const CTropa* tropa = DarTropa(mundo, handle);
    const CGrupoTipoTropa* tipos = BuscarGrupo(grupo);
    return tropa && tipos && tipos->ContieneTropa(tropa);
}

// --- the troops' listener ---

TOrdenEntrenamiento* CGestorTropasIA::BuscarOrdenDeTropa(int32_t idTropa) const {
    // Orders still in ordenesNuevas are not searched. The pointer returned lasts only as long as
    // its order stays in the list that owns it.
    for (const auto* lista : {&ordenesEnCurso, &ordenesObjetivo}) {
        for (const auto& orden : *lista) {
            if (orden->tropa == idTropa) {
                return orden.get();
            }
        }
    }
    return nullptr;
}

// Chooses the objective that inherits troops made from idTropa. Without an order it is the one in
// the troop's record. For an order in a structure the record still wins, even a free one, and the
// structure's owner serves only when no record holds the troop. For other orders the requesting
// objective comes first, looked up by id because it may be gone, and then the record's.
CObjetivo* CGestorTropasIA::ObjetivoDerivadas(int32_t idTropa, const TOrdenEntrenamiento* orden) {
    bool encontrada = false;
    CObjetivo* delRegistro = DarObjetivoDeTropa(idTropa, &encontrada);
    if (!orden || orden->enEstructura) {
        return encontrada || !orden ? delRegistro : DarDuenyoEstructura(orden->destino);
    }
    const TPeticionTropa* peticion = BuscarPeticionTropa(orden->peticion);
    CObjetivo* pedido = peticion ? cerebro->BuscarObjetivo(peticion->idObjetivo) : nullptr;
    return pedido ? pedido : delRegistro;
}

void CGestorTropasIA::TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) {
    TOrdenEntrenamiento* orden = BuscarOrdenDeTropa(idTropa);
    // A builder trained for a machine reports the machine it made: that is the order's result.
    if (orden && orden->enEstructura && orden->paraMaquina && numero >= 2) {
        // Index 1 exists because numero is at least 2. The return keeps these troops out of the
        // loop below.
        EntregarTropa(orden, tropas[1]);
        return;
    }
    CObjetivo* objetivo = ObjetivoDerivadas(idTropa, orden);
    // The source troop may be in its own list and keeps its place: for source 7 and the list 7,
    // 12, 13, only 12 and 13 are assigned.
    for (int32_t i = 0; i < numero; ++i) {
        if (tropas[i] == idTropa) {
            continue;
        }
        // This updates the manager's record and listener only; the objective is told separately
        // through AnyadirTropa, just as LiberarTropa tells it through QuitarTropa. A null
        // objective makes the troop a free one.
        AsignarTropa(tropas[i], objetivo, false);
        if (objetivo) {
            (void)objetivo->AnyadirTropa(tropas[i], nullptr);
        }
    }
}

void CGestorTropasIA::TropaDerivada(int32_t idTropa, int32_t idNueva) {
    // Orders are not consulted here: the new troop follows the source's record, and a source in no
    // record gives null, which enters the new troop as free.
    CObjetivo* objetivo = DarObjetivoDeTropa(idTropa);
    AsignarTropa(idNueva, objetivo, false);
    if (objetivo) {
        (void)objetivo->AnyadirTropa(idNueva, nullptr);
    }
}
