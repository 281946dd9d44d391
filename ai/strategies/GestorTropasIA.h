#pragma once
// A computer player's troop manager: the one book of which of its troops serves which objective
// (each troop it controls is held by one objective or free), the troops' listener for the troops
// that come out of them, the source of free troops for troop compositions, and the troop
// production: the structures registered for training, the training orders in flight and the
// numbered troop requests. Troops are held by entity handle and looked up each time.
#include <cstdint>
#include <memory>
#include <vector>

#include "defs/Agrupamientos.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/ReceptorTropa.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CGrupoTipoTropa;
class CMundo;
class CObjetivo;
class CReservaTropas;
class CTropa;
struct TAjustesEntrenamiento;
struct TDefUnidad;
struct TEstructuraEntrenamientoIA;
struct TGrupoEntrenar;
struct TOrdenEntrenamiento;
struct TPeticionTropa;
struct TUnidadTipoTropa;
struct TVector2D;

// The troops one holder has: an objective, or none for free troops; handles in the order they
// were assigned.
struct TAsignacionTropas {
    CObjetivo* objetivo = nullptr;
    std::vector<int32_t> tropas;
};

// The troop a handle names in the world: a live entity of the troop type code, or null.
CTropa* DarTropa(const CMundo* mundo, int32_t handle);
// The training structure (village or barracks) a handle names: a live entity of the structure
// type code that trains, or null.
CEstructuraEntrenamiento* DarEstructuraEntrenamiento(const CMundo* mundo, int32_t handle);

class CGestorTropasIA : public IAvisoEntrenamiento, public CReceptorTropa, public CFuenteTropas {
public:
    CGestorTropasIA();
    // Runs End.
    ~CGestorTropasIA() override;
    CGestorTropasIA(const CGestorTropasIA&) = delete;
    CGestorTropasIA& operator=(const CGestorTropasIA&) = delete;

    // Starts anew for the brain: every troop of its civilization (familiars and troops under
    // their script's own AI left out) starts free. 0.
    int Init(CCerebroIA* nuevoCerebro);
    // Lets go of every troop (their back-pointers cleared) and drops orders and requests; nothing
    // while not active.
    void End();
    // One AI step of production, then the step count.
    void Actualizar();
    // Both directions; on load the brain comes from the context and, once the whole record is
    // read, the troops listed get this manager as their listener and the waiting orders are
    // linked to their structures again. 1 without archive or context (or, loading, without a
    // brain), else the first failing step's code.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    bool EstaActivo() const { return activo; }

    // --- troop bookkeeping ---
    // Records the troop as the objective's (free with none), taken first from its holder (which
    // may refuse unless forced, and then holds it too). A familiar, an enemy's troop or a handle
    // that names no troop is left alone; an ally's troop leaves the allies' managers.
    void AsignarTropa(int32_t idTropa, CObjetivo* objetivo, bool forzar);
    // The troop leaves the first record whose holder lets it go (asked unless forced).
    void LiberarTropa(int32_t idTropa, bool forzar);
    // Whether the holder would let the troop go; false when no record holds it.
    bool PuedeQuitarseTropa(int32_t idTropa) const;
    // The holding record's objective (null for a free troop); encontrada tells whether any
    // record holds it.
    CObjetivo* DarObjetivoDeTropa(int32_t idTropa, bool* encontrada = nullptr) const;
    bool EstaAsignada(int32_t idTropa) const;
    // The single forms for each handle, unforced, in list order.
    void AsignarTropas(const std::vector<int32_t>& ids, CObjetivo* objetivo);
    void LiberarTropas(const std::vector<int32_t>& ids);
    void ReasignarTropas(const std::vector<int32_t>& ids, CObjetivo* objetivo);
    // The objective is going away: its live troops become free, its dead handles go; without a
    // record, the first structure it registered loses its owner.
    void QuitarObjetivo(const CObjetivo* objetivo);
    const std::vector<std::unique_ptr<TAsignacionTropas>>& DarAsignaciones() const {
        return asignaciones;
    }

    // --- searches among the troops their holders would give up ---
    // A troop of the brain's troop-type group: the first, or the nearest to the point. Not
    // released. Status 2 found, 1 when the group trains nothing (or is unknown), else 0.
    int32_t BuscarTropaDisponible(const char* grupo, const TVector2D* punto, int32_t* estado);
    // A troop of the group nearest to that many soldiers (the first exact one, else the last
    // found), or the nearest to the point; released at once. Status 2 found, else 1.
    int32_t BuscarTropaDisponiblePorUnidades(const char* grupo, int32_t unidades,
                                             const TVector2D* punto, int32_t* estado);

    // --- the troops' listener ---
    // A troop split: the others join the split troop's holder (or hand a builder's machine
    // over as its order's result).
    void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) override;
    // A new troop joins its maker's holder.
    void TropaDerivada(int32_t idTropa, int32_t idNueva) override;

    // --- free troops for troop compositions ---
    int32_t DarTropaLibre(const char* grupo, const CLista<int32_t>* excluidas) override;
    int32_t DarNumUnidades(int32_t handle) override;
    bool EstaEnGrupo(int32_t handle, const char* grupo) override;

    // --- production (ProduccionTropas.cpp) ---
    void RegistrarEstructura(int32_t idEstructura, CObjetivo* duenyo);
    void DesregistrarEstructura(int32_t idEstructura);
    int32_t DarNumEstructuras() const;
    bool EstaEstructuraRegistrada(int32_t idEstructura) const;
    CObjetivo* DarDuenyoEstructura(int32_t idEstructura) const;
    bool HayMargenEntrenamiento() const;
    // The training queue's call when an order's troop is ready.
    void OnTropaEntrenada(int32_t numeroCola, int32_t idTropa, int32_t idEstructura) override;
    // The registrations in order, and the orders waiting for a structure or an objective, at a
    // structure or with their trained troop, and being built by an objective.
    const std::vector<std::unique_ptr<TEstructuraEntrenamientoIA>>& DarEstructuras() const {
        return estructuras;
    }
    const std::vector<std::unique_ptr<TOrdenEntrenamiento>>& DarOrdenesNuevas() const {
        return ordenesNuevas;
    }
    const std::vector<std::unique_ptr<TOrdenEntrenamiento>>& DarOrdenesEnCurso() const {
        return ordenesEnCurso;
    }
    const std::vector<std::unique_ptr<TOrdenEntrenamiento>>& DarOrdenesObjetivo() const {
        return ordenesObjetivo;
    }

    // --- troop requests (PeticionTropa.cpp) ---
    int32_t CrearPeticionTropa(int32_t idObjetivo, int32_t idEstructura);
    TPeticionTropa* BuscarPeticionTropa(int32_t numero);
    void QuitarPeticionTropa(int32_t numero);
    int32_t DarPotenciaPendiente(int32_t* cuenta, int32_t idObjetivo, const TDefUnidad* unidad);
    int32_t DarPotenciaPendienteGrupo(int32_t* cuenta, int32_t idObjetivo,
                                      const CGrupoTipoTropa* grupo);
    const std::vector<std::unique_ptr<TPeticionTropa>>& DarPeticiones() const {
        return peticiones;
    }

    // --- the reserve (ReservaTropas.cpp) ---
    // The reserve of every troop a holder would give up, holders of the listed objective types
    // left out.
    void ConstruirReserva(CReservaTropas* reserva, const std::vector<int32_t>* tiposExcluidos);

    CCerebroIA* DarCerebro() const { return cerebro; }
    CMundo* DarMundo() const { return mundo; }
    int32_t DarTicks() const { return ticks; }

private:
    // Ends and empties everything, counters back to 0, for the brain.
    void Vaciar(CCerebroIA* nuevoCerebro);
    // The first record from desde on that holds the troop, and the handle's place in it; false
    // when none does.
    bool BuscarEnRegistros(int32_t idTropa, size_t desde, size_t* registro, size_t* indice) const;
    // Whether the record's holder lets the troop go (a free record always does).
    static bool CedeTropa(const TAsignacionTropas& registro, int32_t idTropa);
    // Each live troop the searches may offer (given up by its holder, not under its script's
    // own AI), records and handles in order, until f answers false.
    template <class F>
    void RecorrerDisponibles(F&& f) const;
    // The named group of the brain's troop type, or null.
    CGrupoTipoTropa* BuscarGrupo(const char* nombre) const;
    // BuscarTropaDisponible, skipping the listed handles.
    int32_t BuscarDisponible(const char* grupo, const TVector2D* punto,
                             const CLista<int32_t>* excluidas, int32_t* estado) const;
    TAsignacionTropas* RegistroDe(const CObjetivo* objetivo) const;
    // Releases the troop, forced, from every allied computer player's manager but this one.
    void SoltarEnAliados(int32_t idTropa);
    // The order in progress or at an objective whose trained troop is that one, or null.
    TOrdenEntrenamiento* BuscarOrdenDeTropa(int32_t idTropa) const;
    // The objective the troops made out of a troop join.
    CObjetivo* ObjetivoDerivadas(int32_t idTropa, const TOrdenEntrenamiento* orden);
    // Whether the automatic training may run this step: nothing waits and there is room for more
    // orders in progress, or a registered structure's queue is empty.
    bool TocaEntrenarAutomatico() const;

    // --- record ---
    [[nodiscard]] int SerializarAsignacion(CArchivo* archivo, TAsignacionTropas* asignacion);
    [[nodiscard]] int SerializarAsignaciones(CArchivo* archivo);
    [[nodiscard]] int SerializarTropasEscuchadas(CArchivo* archivo, std::vector<int32_t>* ids);
    // After a load: waiting orders hear from their structures again, trained troops from here.
    void EnlazarOrdenes();

    // --- production steps (ProduccionTropas.cpp) ---
    void ProcesarPeticiones();
    void EntrenarAutomatico();
    void PromoverOrdenes();
    void AvanzarOrdenesObjetivo();
    void AvanzarOrdenes();
    // The order's troop (or the given one, -1 for the order's) goes to its request's, village's
    // or registration's objective.
    void EntregarTropa(TOrdenEntrenamiento* orden, int32_t idTropa);
    // Where an order waiting in OrdenesNuevas goes next.
    enum EPromocion { PROMOCION_ESPERAR, PROMOCION_MOVER, PROMOCION_BORRAR };
    TEstructuraEntrenamientoIA* BuscarRegistro(int32_t idEstructura) const;
    // The structure's settings in the brain's memory; null without a memory element.
    TAjustesEntrenamiento* DarAjustes(int32_t idEstructura) const;
    int32_t ContarOrdenesNuevas(int32_t idEstructura) const;
    // Whether a registered structure the memory knows takes one more troop of the type now.
    bool PuedeEntrenarEn(int32_t idEstructura, const char* nombre) const;
    // The structure asked for (-1: the first registered) that trains the type now; -1 for none.
    int32_t BuscarEstructuraEntrenamiento(const char* nombre, int32_t idPedida) const;
    // The same among the structures whose automatic training is on.
    int32_t BuscarEstructuraAutomatica(const char* nombre) const;
    // The id of the first objective of the strategy that would build the machine; -1.
    int32_t DarObjetivoReclamante(const TDefUnidad* unidad) const;
    // A new order, numbered, at the front of OrdenesNuevas (request orders) or at its back.
    TOrdenEntrenamiento* CrearOrden(TDefUnidad* unidad, int32_t peticion, bool delante);
    void CrearOrdenObjetivo(TDefUnidad* unidad, int32_t idObjetivo, int32_t peticion);
    void CrearOrdenEstructura(TDefUnidad* unidad, const char* nombre, int32_t idEstructura,
                              int32_t peticion);
    // Whether the request's entry became an order.
    bool ColocarEntrada(const TPeticionTropa& peticion, TDefUnidad* unidad);
    // The trainable group furthest below its wanted share, the first of equals; null for none.
    TGrupoEntrenar* ElegirGrupoEntrenamiento() const;
    void SumarCuota(TGrupoEntrenar* grupo, const TUnidadTipoTropa& entrada) const;
    bool EsEstrategiaEscaramuza() const;
    EPromocion PromocionObjetivo(const TOrdenEntrenamiento& orden) const;
    EPromocion PromocionEstructura(const TOrdenEntrenamiento& orden) const;
    // One step of an order at an objective / at a structure; false when the order goes.
    bool AvanzarOrdenObjetivo(TOrdenEntrenamiento* orden);
    bool AvanzarOrden(TOrdenEntrenamiento* orden);
    bool EncolarOrden(TOrdenEntrenamiento* orden);
    bool AvanzarOrdenEntrenada(TOrdenEntrenamiento* orden);

    bool activo = false;
    CMundo* mundo = nullptr;
    std::vector<std::unique_ptr<TEstructuraEntrenamientoIA>> estructuras;
    int32_t siguienteOrden = 0;
    std::vector<std::unique_ptr<TOrdenEntrenamiento>> ordenesEnCurso;
    std::vector<std::unique_ptr<TOrdenEntrenamiento>> ordenesObjetivo;
    std::vector<std::unique_ptr<TOrdenEntrenamiento>> ordenesNuevas;
    CCerebroIA* cerebro = nullptr;
    int32_t ticks = 0;
    std::vector<std::unique_ptr<TAsignacionTropas>> asignaciones;
    std::vector<std::unique_ptr<TPeticionTropa>> peticiones;
    int32_t siguientePeticion = 0;
    bool recuentoPendiente = false;
};
