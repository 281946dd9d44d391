/*
 * Turns a computer player's requests and its automatic choices into training orders and follows
 * each order until its troop is handed over. ColocarEntrada and EntrenarAutomatico put orders into
 * ordenesNuevas, and PromoverOrdenes moves them to ordenesEnCurso for a structure or
 * ordenesObjetivo for an objective that builds the unit itself. A structure's order is then
 * queued, trained and, for a machine, built, before EntregarTropa gives the troop away.
 * OnTropaEntrenada makes the change from queued to trained. The registrations hold the owner and
 * the start and hand-over times that decide when a structure may train again.
 */
#include "ai/strategies/ProduccionTropas.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/PeticionTropa.h"
#include "ai/strategies/RegistroGrupos.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "map/PlanificadorGrupos.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Troop points a civilization must have left for more training.
constexpr int32_t kMargenPuntosTropa = 2;
// Entries queued at a structure, or new orders waiting for it, that let no more in.
constexpr int32_t kMaxOrdenesPorEstructura = 2;
// Draws of one automatic training step.
constexpr int kIntentosEntrenamiento = 10;
// The move mode a trained troop goes to its order's point with.
constexpr uint32_t kModoEnvioEntrenada = 8;

using TOrdenes = std::vector<std::unique_ptr<TOrdenEntrenamiento>>;

bool EsMaquina(const TDefUnidad* unidad) {
    return unidad && unidad->tipoEspecial == ESPECIAL_MAQUINA;
}

// The first unit of the definitions list of that race that can build; null for none.
const TDefUnidad* DarConstructorRaza(const char* raza) {
    // When a race has several builders, the order of the definitions list decides. Raza must not
    // be null, as it goes straight into strcmp.
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        const TDefUnidad* unidad = it.DarElemento();
        if ((unidad->flags & FLAG_PUEDE_CONSTRUIR) && std::strcmp(unidad->raza, raza) == 0) {
            return unidad;
        }
    }
    return nullptr;
}

// The type name queued for the unit: its own, or for a machine its race's builder's; null for a
// machine whose race has no builder (its entry then waits, or the try is used up).
const char* NombreParaEntrenar(const TDefUnidad* unidad) {
    // Needs a unit: EsMaquina accepts null, but the type name is read from the unit right after
    // it. The result points into a definition and is stored in orders as it is, without a copy.
    if (!EsMaquina(unidad)) {
        return unidad->tipo;
    }
    const TDefUnidad* constructor = DarConstructorRaza(unidad->raza);
    return constructor ? constructor->tipo : nullptr;
}

const TDefUnidad* PrimeraUnidadGenerada(const TDefRaza* raza) {
    return raza && raza->genera.DarNumElementos() > 0 ? raza->genera[0] : nullptr;
}

// Steps every order of the list that is still in it, in order; an order that f does not keep
// goes. f may change the list.
template <class F>
void RecorrerOrdenes(TOrdenes* ordenes, F conservar) {
    // The pointers are copied first because conservar may add or erase orders, which would
    // invalidate an iterator over the list. Orders added meanwhile wait for the next pass.
    std::vector<TOrdenEntrenamiento*> pendientes;
    for (const auto& orden : *ordenes) {
        pendientes.push_back(orden.get());
    }
    auto buscar = [ordenes](const TOrdenEntrenamiento* orden) {
        return std::find_if(ordenes->begin(), ordenes->end(),
                            [orden](const auto& o) { return o.get() == orden; });
    };
    for (TOrdenEntrenamiento* orden : pendientes) {
        // An order erased by an earlier step is a dangling pointer here, so it is only compared
        // with the list and not read until it is found there.
        if (buscar(orden) == ordenes->end() || conservar(orden)) {
            continue;
        }
        // Searched again, as conservar may have removed this very order or shifted its place.
        if (const auto it = buscar(orden); it != ordenes->end()) {
            ordenes->erase(it);
        }
    }
}

// Room of a unit type name read from a record, terminator included.
constexpr int kLongitudNombreUnidad = 256;

// A unit type name as text; loading finds the unit definition of that name, and a name no unit
// has fails.
int SerializarTipoUnidad(CArchivo* archivo, const char* tipo, TDefUnidad** unidad) {
    char nombre[kLongitudNombreUnidad] = {};
    if (archivo->Escribiendo()) {
        CopiarTextoCortado(nombre, sizeof nombre, tipo ? tipo : "");
    }
    if (archivo->SerializarTexto(nombre, sizeof nombre) != 0) {
        return 1;
    }
    // Writing leaves the caller's unit untouched; only loading replaces it.
    if (archivo->Escribiendo()) {
        return 0;
    }
    *unidad = BuscarDefUnidad(nombre);
    return *unidad ? 0 : 1;
}

// The order's name to train behind a presence byte; loading points it at the *TIPO of the unit
// definition of that name.
int SerializarNombreEntrenar(CArchivo* archivo, const char** nombre) {
    // CrearOrdenObjetivo gives its orders no name, so an absent name has to survive a save.
    bool presente = *nombre != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        *nombre = nullptr;
        return 0;
    }
    TDefUnidad* unidad = nullptr;
    if (SerializarTipoUnidad(archivo, *nombre, &unidad) != 0) {
        return 1;
    }
    // When writing, the local unit is still null and must not be read.
    if (!archivo->Escribiendo()) {
        *nombre = unidad->tipo;
    }
    return 0;
}

}  // namespace

// An objective is saved as its id behind a presence byte. Loading looks the id up in the brain, so
// the brain must already hold its objectives by then. An absent objective loads as null and
// succeeds, while a present one that cannot be found fails.
int SerializarRefEnteCerebro(CArchivo* archivo, CCerebroIA* cerebro, CObjetivo** objetivo) {
    bool presente = *objetivo != nullptr;
    int32_t id = presente ? (*objetivo)->DarId() : -1;
    if (archivo->SerializarBool(&presente) != 0 ||
        (presente && archivo->SerializarEntero32(&id) != 0)) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        return 0;
    }
    *objetivo = presente && cerebro ? cerebro->BuscarObjetivo(id) : nullptr;
    return presente && !*objetivo ? 1 : 0;
}

int TEstructuraEntrenamientoIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &estructura);
    if (resultado == 0) {
        resultado = SerializarRefEnteCerebro(archivo, contexto->DarCerebroIA(), &duenyo);
    }
    // The order of this list is the order in the record, for saving and loading alike.
    for (int32_t* campo : {&ultimaEntrega, &ultimoInicio, &reservado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int TOrdenEntrenamiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const char* tipo = unidad ? unidad->tipo : nullptr;
    if (SaltarBloqueArchivo(archivo) != 0 || SerializarTipoUnidad(archivo, tipo, &unidad) != 0 ||
        SerializarNombreEntrenar(archivo, &nombreEntrenar) != 0) {
        return 1;
    }
    int resultado = 0;
    // The array fixes the order of these fields in the record. Destino follows enEstructura
    // further down, the field that tells whether it is a structure or an objective's id.
    for (int32_t* campo : {&numeroCola, &numero, &tropa, &estado}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &punto);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&enEstructura);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &destino);
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&paraMaquina);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &peticion);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- registrations ---

void CGestorTropasIA::RegistrarEstructura(int32_t idEstructura, CObjetivo* duenyo) {
    // Registering a structure again only changes its owner. Its start and hand-over times stay, so
    // a running delay is not cut short.
    if (TEstructuraEntrenamientoIA* registro = BuscarRegistro(idEstructura)) {
        registro->duenyo = duenyo;
        return;
    }
    auto registro = std::make_unique<TEstructuraEntrenamientoIA>();
    registro->estructura = idEstructura;
    registro->duenyo = duenyo;
    estructuras.push_back(std::move(registro));
}

void CGestorTropasIA::DesregistrarEstructura(int32_t idEstructura) {
    const auto registro =
        std::find_if(estructuras.begin(), estructuras.end(),
                     [idEstructura](const auto& r) { return r->estructura == idEstructura; });
    if (registro == estructuras.end()) {
        return;
    }
    // Orders still in ordenesNuevas are not touched here; PromocionEstructura drops them when it
    // no longer finds the registration.
    estructuras.erase(registro);
    CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, idEstructura);
    // Only orders without a troop yet go. One already trained or building keeps its place, so its
    // troop still reaches EntregarTropa.
    std::erase_if(ordenesEnCurso, [estructura, idEstructura](const auto& orden) {
        const bool esperando =
            orden->estado == ORDEN_POR_ENCOLAR || orden->estado == ORDEN_ENCOLADA;
        if (!esperando || !orden->enEstructura || orden->destino != idEstructura) {
            return false;
        }
        // An order not queued yet has no entry at the structure to cancel.
        if (estructura && orden->estado == ORDEN_ENCOLADA) {
            estructura->CancelarPorPeticion(orden->numeroCola);
        }
        return true;
    });
}

int32_t CGestorTropasIA::DarNumEstructuras() const {
    return static_cast<int32_t>(estructuras.size());
}

bool CGestorTropasIA::EstaEstructuraRegistrada(int32_t idEstructura) const {
    return BuscarRegistro(idEstructura) != nullptr;
}

CObjetivo* CGestorTropasIA::DarDuenyoEstructura(int32_t idEstructura) const {
    const TEstructuraEntrenamientoIA* registro = BuscarRegistro(idEstructura);
    return registro ? registro->duenyo : nullptr;
}

// RegistrarEstructura adds no second entry for a structure, so the first match is the only one.
TEstructuraEntrenamientoIA* CGestorTropasIA::BuscarRegistro(int32_t idEstructura) const {
    for (const auto& registro : estructuras) {
        if (registro->estructura == idEstructura) {
            return registro.get();
        }
    }
    return nullptr;
}

// Null without a brain or its memory, so callers check the result before reading it.
TAjustesEntrenamiento* CGestorTropasIA::DarAjustes(int32_t idEstructura) const {
    CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    return memoria ? memoria->DarAjustesEntrenamiento(idEstructura) : nullptr;
}

// --- room and places to train ---

bool CGestorTropasIA::HayMargenEntrenamiento() const {
    const CCivilizacion* civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    // With a limit of 20 and 19 used, one point is left and the answer is no; with 18 used the
    // check passes.
    if (!civilizacion ||
        civilizacion->DarLimitePCT() - civilizacion->DarPCTUsados() < kMargenPuntosTropa) {
        return false;
    }
    // A race that generates nothing leaves the troop-point room alone to decide.
    const TDefUnidad* primera = PrimeraUnidadGenerada(civilizacion->DarRaza());
    if (!primera) {
        return true;
    }
    // Only the first unit the race generates is measured. At a pcu of 2 and an increment of 5 it
    // needs 10 free, and the 64-bit sums keep large values from overflowing.
    const int64_t libres =
        int64_t{civilizacion->DarLimitePCU()} - civilizacion->DarPCUUsados();
    return libres >= int64_t{primera->pcu} * primera->incrementoEntrenamiento;
}

int32_t CGestorTropasIA::ContarOrdenesNuevas(int32_t idEstructura) const {
    return static_cast<int32_t>(
        std::count_if(ordenesNuevas.begin(), ordenesNuevas.end(), [idEstructura](const auto& o) {
            // Destino may also be an objective's id with the same value, so enEstructura has to be
            // tested too.
            return o->enEstructura && o->destino == idEstructura;
        }));
}

bool CGestorTropasIA::PuedeEntrenarEn(int32_t idEstructura, const char* nombre) const {
    const TEstructuraEntrenamientoIA* registro = BuscarRegistro(idEstructura);
    const CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, idEstructura);
    const TAjustesEntrenamiento* ajustes = DarAjustes(idEstructura);
    // A structure without registration, without settings or no longer in the world cannot train.
    if (!registro || !estructura || !ajustes || (ajustes->flags & FLAG_PUEBLO_SIN_ENTRENAMIENTO)) {
        return false;
    }
    const int32_t nuevas = ContarOrdenesNuevas(idEstructura);
    if (!estructura->PuedeEncolar(nombre)) {
        return false;
    }
    const int32_t enCola = estructura->DarCola().DarNumElementos();
    // The two limits are separate: one entry queued and one order waiting still let another in,
    // while two of either kind do not.
    if (enCola >= kMaxOrdenesPorEstructura || nuevas >= kMaxOrdenesPorEstructura) {
        return false;
    }
    if (!(ajustes->flags & FLAG_PUEBLO_RETRASO)) {
        return true;
    }
    // With a delay one troop at a time: the next waits for the last hand-over and the delay.
    if (enCola != 0 || nuevas != 0) {
        return false;
    }
    // An ultimoInicio of -1 means nothing was queued here since registration, so the first troop
    // need not wait. After that a hand-over must have been noted: with one at tick 500 and a delay
    // of 100, the next may start from tick 600.
    if (registro->ultimoInicio == -1) {
        return true;
    }
    // Wide, so that step counts from a damaged save cannot overflow.
    return registro->ultimaEntrega != -1 &&
           int64_t{ticks} - registro->ultimaEntrega >= ajustes->retraso;
}

int32_t CGestorTropasIA::BuscarEstructuraEntrenamiento(const char* nombre,
                                                       int32_t idPedida) const {
    // A structure asked for is not replaced by another; while it cannot train, the answer is -1
    // and the request's entry waits.
    if (idPedida != -1) {
        return PuedeEntrenarEn(idPedida, nombre) ? idPedida : -1;
    }
    // Taken in registration order, so structures registered earlier get work first.
    for (const auto& registro : estructuras) {
        if (PuedeEntrenarEn(registro->estructura, nombre)) {
            return registro->estructura;
        }
    }
    return -1;
}

int32_t CGestorTropasIA::DarObjetivoReclamante(const TDefUnidad* unidad) const {
    const CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    if (!estrategia) {
        return -1;
    }
    // The first objective in the strategy's order that can build the unit claims it, so that order
    // sets the priority.
    for (CObjetivo* objetivo : estrategia->DarObjetivos()) {
        if (objetivo && objetivo->PuedeConstruir(unidad)) {
            return objetivo->DarId();
        }
    }
    return -1;
}

// --- new orders ---

TOrdenEntrenamiento* CGestorTropasIA::CrearOrden(TDefUnidad* unidad, int32_t peticion,
                                                 bool delante) {
    auto orden = std::make_unique<TOrdenEntrenamiento>();
    orden->unidad = unidad;
    orden->numero = siguienteOrden++;
    orden->peticion = peticion;
    orden->paraMaquina = EsMaquina(unidad);
    // Taken before the move below, which leaves orden empty. The order itself stays where it is,
    // so this pointer remains good after the insertion.
    TOrdenEntrenamiento* nueva = orden.get();
    // Orders of requests go in front and so pass the automatic ones. Among themselves the latest
    // comes first: A and then B placed gives B, A.
    ordenesNuevas.insert(delante ? ordenesNuevas.begin() : ordenesNuevas.end(), std::move(orden));
    return nueva;
}

void CGestorTropasIA::CrearOrdenObjetivo(TDefUnidad* unidad, int32_t idObjetivo,
                                         int32_t peticion) {
    TOrdenEntrenamiento* orden = CrearOrden(unidad, peticion, peticion != -1);
    // Here destino holds an objective's id, not a structure.
    orden->destino = idObjetivo;
    orden->paraMaquina = true;
}

void CGestorTropasIA::CrearOrdenEstructura(TDefUnidad* unidad, const char* nombre,
                                           int32_t idEstructura, int32_t peticion) {
    // The structure is read below without a check, so callers must pass one that PuedeEntrenarEn
    // has just accepted, as both searches do.
    const CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, idEstructura);
    TOrdenEntrenamiento* orden = CrearOrden(unidad, peticion, peticion != -1);
    orden->nombreEntrenar = nombre;
    orden->destino = idEstructura;
    orden->enEstructura = true;
    // A request's troop waits at the door, an automatic one at the player's rally point.
    if (peticion != -1) {
        const TVector3& salida = estructura->DarPuntoSalida();
        orden->punto = CrearVector2D(salida.x, salida.z);
    } else {
        orden->punto = estructura->DarPuntoReunion(cerebro->DarCivilizacion());
    }
}

// --- the steps ---

void CGestorTropasIA::ProcesarPeticiones() {
    for (const auto& peticion : peticiones) {
        // Placed units are collected first, because QuitarUnidad erases from the list being walked
        // and may refill it. An entry that cannot be placed stays pending and does not hold up the
        // ones after it.
        std::vector<TDefUnidad*> colocadas;
        for (TDefUnidad* unidad : peticion->pendientes) {
            if (ColocarEntrada(*peticion, unidad)) {
                colocadas.push_back(unidad);
            }
        }
        for (const TDefUnidad* unidad : colocadas) {
            // Removing the last entry of a recursive request refills it here, and the new entries
            // are tried on the next call.
            peticion->QuitarUnidad(unidad);
        }
    }
}

bool CGestorTropasIA::ColocarEntrada(const TPeticionTropa& peticion, TDefUnidad* unidad) {
    // A machine is offered to the objectives first, even when the request names a structure. Only
    // if none claims it does a structure train a builder for it.
    if (EsMaquina(unidad)) {
        const int32_t reclamante = DarObjetivoReclamante(unidad);
        if (reclamante != -1) {
            CrearOrdenObjetivo(unidad, reclamante, peticion.numero);
            return true;
        }
    }
    const char* nombre = NombreParaEntrenar(unidad);
    const int32_t pedida = peticion.TieneEstructura() ? peticion.idEstructura : -1;
    const int32_t idEstructura = nombre ? BuscarEstructuraEntrenamiento(nombre, pedida) : -1;
    // Nothing was changed so far, so the entry simply stays pending for another try.
    if (idEstructura == -1) {
        return false;
    }
    CrearOrdenEstructura(unidad, nombre, idEstructura, peticion.numero);
    return true;
}

void CGestorTropasIA::EntrenarAutomatico() {
    if (estructuras.empty() || !cerebro) {
        return;
    }
    // The group shares must be fresh before a group is chosen by them; the flag keeps the recount
    // from running on every call.
    if (recuentoPendiente) {
        cerebro->CalcularPotenciaGrupos();
        recuentoPendiente = false;
    }
    TGrupoEntrenar* grupo = ElegirGrupoEntrenamiento();
    if (!grupo) {
        return;
    }
    // The last name no structure could take and how often it was drawn again in a row.
    const char* anterior = nullptr;
    size_t repeticiones = 0;
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    for (int intento = 0; intento < kIntentosEntrenamiento; ++intento) {
        TUnidadTipoTropa* entrada = grupo->grupo->ElegirUnidadEntrenable(civilizacion);
        if (!entrada) {
            // A draw without a result still uses up one of the tries.
            continue;
        }
        if (entrada->maquina && EsEstrategiaEscaramuza()) {
            const int32_t reclamante = DarObjetivoReclamante(entrada->unidad);
            if (reclamante != -1) {
                CrearOrdenObjetivo(entrada->unidad, reclamante, -1);
                // One order at most is made per call, and the share moves with it.
                SumarCuota(grupo, *entrada);
                return;
            }
        }
        const char* nombre = NombreParaEntrenar(entrada->unidad);
        if (!nombre) {
            continue;
        }
        // No order was made since this name failed, so searching the structures again would give
        // the same answer.
        if (anterior && std::strcmp(nombre, anterior) == 0) {
            ++repeticiones;
        } else {
            const int32_t idEstructura = BuscarEstructuraAutomatica(nombre);
            if (idEstructura != -1) {
                CrearOrdenEstructura(entrada->unidad, nombre, idEstructura, -1);
                SumarCuota(grupo, *entrada);
                return;
            }
            repeticiones = 0;
            anterior = nombre;
        }
        // Gives up early when the same name keeps coming: with one structure the third repeat, the
        // fourth such draw in a row, ends the step.
        if (repeticiones > 2 * estructuras.size()) {
            return;
        }
    }
}

TGrupoEntrenar* CGestorTropasIA::ElegirGrupoEntrenamiento() const {
    const CCivilizacion* civilizacion = cerebro->DarCivilizacion();
    if (!civilizacion) {
        return nullptr;
    }
    TGrupoEntrenar* elegido = nullptr;
    for (TGrupoEntrenar& grupo : cerebro->DarGruposEntrenar()) {
        if (grupo.porcentajeDeseado <= 0 || !grupo.grupo ||
            !grupo.grupo->HayUnidadEntrenable(civilizacion)) {
            continue;
        }
        // The group furthest below its wanted share wins, and a tie keeps the earlier one. At 25
        // of 40 the difference is -15 and at 20 of 30 it is -10, so the first is chosen. When all
        // are above their share, the one least above is taken.
        if (!elegido || grupo.porcentaje - grupo.porcentajeDeseado <
                            elegido->porcentaje - elegido->porcentajeDeseado) {
            elegido = &grupo;
        }
    }
    return elegido;
}

int32_t CGestorTropasIA::BuscarEstructuraAutomatica(const char* nombre) const {
    for (const auto& registro : estructuras) {
        const TAjustesEntrenamiento* ajustes = DarAjustes(registro->estructura);
        // This flag shuts a structure out of automatic training only; requests do not look at it
        // and may still use the structure.
        if (ajustes && !(ajustes->flags & FLAG_PUEBLO_SIN_GENERACION) &&
            PuedeEntrenarEn(registro->estructura, nombre)) {
            return registro->estructura;
        }
    }
    return -1;
}

void CGestorTropasIA::SumarCuota(TGrupoEntrenar* grupo, const TUnidadTipoTropa& entrada) const {
    // The share moves before the next recount, so the next choice looks at another group.
    const int32_t entrenada = cerebro->DarPotenciaEntrenada();
    if (entrenada > 0) {
        // Whole percent points are added: an entry of power 100 against 2000 trained adds 5, and
        // one of 15 adds 0. Without trained power there is nothing to divide by and the share
        // stays.
        grupo->porcentaje += static_cast<int32_t>(int64_t{entrada.potencia} * 100 / entrenada);
    }
}

bool CGestorTropasIA::EsEstrategiaEscaramuza() const {
    const CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    return estrategia && estrategia->GetName() == kNombreEstrategiaEscaramuza;
}

// At most one order moves per call. Orders to drop are erased on the way, and waiting ones are
// passed over so that they do not block those behind them.
void CGestorTropasIA::PromoverOrdenes() {
    for (auto it = ordenesNuevas.begin(); it != ordenesNuevas.end();) {
        TOrdenEntrenamiento& orden = **it;
        const EPromocion promocion = orden.enEstructura ? PromocionEstructura(orden)
                                                        : PromocionObjetivo(orden);
        if (promocion == PROMOCION_BORRAR) {
            it = ordenesNuevas.erase(it);
            continue;
        }
        if (promocion == PROMOCION_ESPERAR) {
            ++it;
            continue;
        }
        // Both target lists start their orders in this state, so each one's first step is to queue
        // or to commission.
        orden.estado = ORDEN_POR_ENCOLAR;
        auto& destino = orden.enEstructura ? ordenesEnCurso : ordenesObjetivo;
        destino.push_back(std::move(*it));
        // The move left an empty pointer in this place, so it has to go before the list is walked
        // again.
        ordenesNuevas.erase(it);
        return;
    }
}

CGestorTropasIA::EPromocion CGestorTropasIA::PromocionObjetivo(
    const TOrdenEntrenamiento& orden) const {
    CObjetivo* objetivo = cerebro->BuscarObjetivo(orden.destino);
    // An objective that is gone will not take the unit any more, while one that just cannot build
    // now may do so later.
    if (!objetivo) {
        return PROMOCION_BORRAR;
    }
    return objetivo->PuedeConstruir(orden.unidad) ? PROMOCION_MOVER : PROMOCION_ESPERAR;
}

CGestorTropasIA::EPromocion CGestorTropasIA::PromocionEstructura(
    const TOrdenEntrenamiento& orden) const {
    if (!BuscarRegistro(orden.destino)) {
        return PROMOCION_BORRAR;
    }
    // A registered structure that is gone keeps its orders waiting.
    const CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, orden.destino);
    // Asked again because the queue may have filled since the order was made. The structure's
    // delay is not looked at here; it was settled when the order was placed.
    const bool cabe = estructura && estructura->PuedeEncolar(orden.nombreEntrenar) &&
                      estructura->DarCola().DarNumElementos() < kMaxOrdenesPorEstructura;
    return cabe ? PROMOCION_MOVER : PROMOCION_ESPERAR;
}

void CGestorTropasIA::AvanzarOrdenesObjetivo() {
    RecorrerOrdenes(&ordenesObjetivo, [this](TOrdenEntrenamiento* orden) {
        return AvanzarOrdenObjetivo(orden);
    });
}

bool CGestorTropasIA::AvanzarOrdenObjetivo(TOrdenEntrenamiento* orden) {
    switch (orden->estado) {
    case ORDEN_POR_ENCOLAR: {
        CObjetivo* objetivo = cerebro->BuscarObjetivo(orden->destino);
        if (!objetivo) {
            return false;
        }
        // If the objective cannot build just now, the order keeps its state and asks again on the
        // next step.
        if (objetivo->PuedeConstruir(orden->unidad)) {
            // For these orders tropa is the troop that does the building, not one that was
            // trained.
            orden->tropa = objetivo->EncargarConstruccion(orden->unidad);
            orden->estado = ORDEN_OBJETIVO_CONSTRUYENDO;
        }
        return true;
    }
    case ORDEN_OBJETIVO_CONSTRUYENDO: {
        const CTropa* constructor = DarTropa(mundo, orden->tropa);
        // The order lasts as long as its builder exists and has an action. It then goes without
        // EntregarTropa, as no newly trained troop came from it.
        return constructor && DarAccionTropa(constructor);
    }
    case ORDEN_OBJETIVO_TERMINADA:
        return false;
    default:
        return true;
    }
}

void CGestorTropasIA::AvanzarOrdenes() {
    RecorrerOrdenes(&ordenesEnCurso, [this](TOrdenEntrenamiento* orden) {
        return AvanzarOrden(orden);
    });
}

bool CGestorTropasIA::AvanzarOrden(TOrdenEntrenamiento* orden) {
    switch (orden->estado) {
    case ORDEN_POR_ENCOLAR:
        return EncolarOrden(orden);
    case ORDEN_ENCOLADA: {
        const CEstructuraEntrenamiento* estructura =
            DarEstructuraEntrenamiento(mundo, orden->destino);
        const TEntradaEntrenamiento* entrada =
            estructura ? estructura->DarEntradaPorPeticion(orden->numeroCola) : nullptr;
        // An entry that is gone or cancelled ends the order. OnTropaEntrenada must therefore have
        // changed the state before the first step that no longer finds the entry.
        return entrada && !entrada->cancelada;
    }
    case ORDEN_ENTRENADA:
        return AvanzarOrdenEntrenada(orden);
    case ORDEN_CONSTRUYENDO: {
        const CTropa* constructor = DarTropa(mundo, orden->tropa);
        // With the builder lost there is no troop to hand over, and the order goes.
        if (!constructor) {
            return false;
        }
        if (DarAccionTropa(constructor)) {
            return true;
        }
        // A builder without an action has stopped building, and the builder itself is now handed
        // over as the order's troop.
        EntregarTropa(orden, -1);
        return false;
    }
    default:
        return false;
    }
}

bool CGestorTropasIA::EncolarOrden(TOrdenEntrenamiento* orden) {
    CEstructuraEntrenamiento* estructura = DarEstructuraEntrenamiento(mundo, orden->destino);
    // A missing structure drops the order at this stage, where PromocionEstructura would still
    // have let it wait.
    if (!estructura) {
        return false;
    }
    if (!estructura->PuedeEncolar(orden->nombreEntrenar)) {
        return true;
    }
    const int32_t numero = estructura->EncolarEntrenamiento(orden->nombreEntrenar, this);
    // The structure took no entry, so the state stays and the next step tries again.
    if (numero == -1) {
        return true;
    }
    // The queue number ties the order to its entry; OnTropaEntrenada, the queued state's check and
    // a cancellation all find it by this number.
    orden->numeroCola = numero;
    orden->estado = ORDEN_ENCOLADA;
    if (TEstructuraEntrenamientoIA* registro = BuscarRegistro(orden->destino)) {
        // Once set, a structure with a delay waits for a noted hand-over before it trains again.
        registro->ultimoInicio = ticks;
    }
    return true;
}

bool CGestorTropasIA::AvanzarOrdenEntrenada(TOrdenEntrenamiento* orden) {
    CTropa* tropa = DarTropa(mundo, orden->tropa);
    if (!tropa) {
        return false;
    }
    // The new troop was sent to the order's point when it was trained, so it is handed over only
    // after it is no longer busy.
    if (tropa->EstaOcupada()) {
        return true;
    }
    // A troop trained for its own sake is delivered now; a builder first has to put up the machine
    // the order is really for.
    if (!orden->paraMaquina) {
        EntregarTropa(orden, -1);
        return false;
    }
    // The builder puts the machine up near itself, wherever the search leaves the point.
    orden->estado = ORDEN_CONSTRUYENDO;
    TVector2D punto = tropa->DarPosicion2D();
    (void)BuscarPosicionCercanaParaTipo(orden->unidad->tipo, 0.0f, mundo->DarMapa(), &punto);
    tropa->OrdenConstruir(orden->unidad->tipo, punto, 0.0f, 0);
    return true;
}

void CGestorTropasIA::OnTropaEntrenada(int32_t numeroCola, int32_t idTropa,
                                       int32_t idEstructura) {
    // Queue number and structure must both match. A troop trained without a matching order is left
    // alone.
    const auto orden = std::find_if(
        ordenesEnCurso.begin(), ordenesEnCurso.end(), [numeroCola, idEstructura](const auto& o) {
            return o->enEstructura && o->numeroCola == numeroCola && o->destino == idEstructura;
        });
    if (orden == ordenesEnCurso.end()) {
        return;
    }
    (*orden)->estado = ORDEN_ENTRENADA;
    (*orden)->tropa = idTropa;
    CTropa* tropa = DarTropa(mundo, idTropa);
    // The state is already changed, so an order whose troop cannot be found is dropped by
    // AvanzarOrdenEntrenada on its next step.
    if (!tropa) {
        return;
    }
    tropa->PonerReceptor(this);
    // The planner works on groups, so the single troop goes in as a list of one member, handed
    // over before the call that uses it.
    CListaMiembros miembros;
    miembros.Anyadir(TMiembroGrupo{idTropa, MIEMBRO_TROPA});
    CPlanificadorGrupos& planificador = mundo->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    (void)planificador.DistribuirTropas(TDestinoPlan{(*orden)->punto.x, (*orden)->punto.z, -1},
                                        kModoEnvioEntrenada, nullptr);
}

void CGestorTropasIA::EntregarTropa(TOrdenEntrenamiento* orden, int32_t idTropa) {
    // An idTropa of -1 stands for the order's own troop.
    const int32_t id = idTropa != -1 ? idTropa : orden->tropa;
    CObjetivo* objetivo = nullptr;
    if (const TPeticionTropa* peticion = BuscarPeticionTropa(orden->peticion)) {
        // Joining the named group does not depend on the objective, so it happens even if the
        // request's objective is gone.
        if (peticion->TieneGrupo() && mundo->DarDatosIA()) {
            mundo->DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(DarTropa(mundo, id),
                                                                        peticion->nombreGrupo);
        }
        objetivo = cerebro->BuscarObjetivo(peticion->idObjetivo);
    }
    TEstructuraEntrenamientoIA* registro =
        orden->enEstructura ? BuscarRegistro(orden->destino) : nullptr;
    // The troop goes to the request's objective if that still exists, then to the one in the
    // structure's settings, then to the registration's owner. An order given to an objective has
    // no such structure to fall back on.
    if (!objetivo && orden->enEstructura) {
        const TAjustesEntrenamiento* ajustes = DarAjustes(orden->destino);
        if (ajustes && ajustes->idObjetivo != -1) {
            objetivo = cerebro->BuscarObjetivo(ajustes->idObjetivo);
        }
        if (!objetivo && registro) {
            objetivo = registro->duenyo;
        }
    }
    // Called even without an objective; only the notice to the objective below needs one.
    AsignarTropa(id, objetivo, false);
    if (objetivo) {
        objetivo->RecibirTropa(id);
    }
    // This is the time the delay in PuedeEntrenarEn counts from. A structure unregistered
    // meanwhile has no record left to note it in.
    if (registro) {
        registro->ultimaEntrega = ticks;
    }
}
