#pragma once
// The structure that holds a population and trains troops, base of the village and the barracks.
// Training spends inhabitants, which come back one at a time while nothing trains. Requests wait
// in a queue of at most seven entries, worked front first one soldier at a time; computer players
// follow their own requests by number through the request table. Every player has a rally point
// where new troops go, shown to the local player by a banner.
//
// The class never trains on its own: each kind's step calls the training and regeneration steps
// under its own conditions.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "structures/Estructura.h"
#include "world/TablaIds.h"

class CPendonReunion;
class CTropa;
struct TDefUnidad;

// Save-game class code of a training structure.
constexpr int kCodigoClaseEntrenamiento = 3;
// The state flag that lets training orders reach a structure.
constexpr uint32_t kEstadoEstructuraEntrena = 0x8;
// Queue positions that orders and the interface pass are this plus the zero-based index.
constexpr int32_t kBasePosicionCola = 0x2000;
constexpr int kMaxEntradasCola = 7;
// Training time per soldier when the type gives none.
constexpr int32_t kTicksEntrenamientoDefecto = 240;

// Refusal codes of a training request (ComprobarEntrenamiento, DarEstadoEntrada).
enum TRechazoEntrenamiento : int32_t {
    ENTRENAMIENTO_POSIBLE = -1,
    RECHAZO_SIN_RECHAZO = 0,
    RECHAZO_HONOR = 1,
    RECHAZO_PCU = 2,
    RECHAZO_PCT = 3,
    RECHAZO_POBLACION = 4,
    RECHAZO_OTRO = 5,
};

// What a requester hears when its request is trained.
class IAvisoEntrenamiento {
public:
    virtual ~IAvisoEntrenamiento() = default;
    virtual void OnTropaEntrenada(int32_t idPeticion, int32_t idTropa, int32_t idEstructura) = 0;
};

// One queue entry.
struct TEntradaEntrenamiento {
    TDefUnidad* tipo = nullptr;
    int32_t entrenados = 0;
    int32_t deseados = 0;
    // A new troop's request id; for a refill the entity id of the troop to refill.
    int32_t id = -1;
    // Selection group the new troop joins; -1 for none.
    int32_t grupo = -1;
    // 1: the troop is added to the group; 0: the group is emptied first.
    uint8_t anyadirAGrupo = 0;
    uint8_t cancelada = 0;
    uint8_t tropaNueva = 1;
    // The owner was told once that the entry cannot go on.
    uint8_t avisoBloqueo = 0;
    // Steps spent at the front while training ran.
    int32_t ticks = 0;
    // Not saved.
    IAvisoEntrenamiento* aviso = nullptr;
};

class CEstructuraEntrenamiento : public CEstructura {
public:
    CEstructuraEntrenamiento();
    ~CEstructuraEntrenamiento() override;

    // --- structure operations ---
    int DarCodigoClase() const override { return kCodigoClaseEntrenamiento; }
    int DarClaseEstructura() const override { return kCodigoClaseEntrenamiento; }
    using CEstructura::Init;
    // The training structure with no population.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, bool cargarModelo) override;
    // The structure's placing, an empty queue and request table, the population as given, every
    // rally point on the exit point. 0, or the structure's error.
    int Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
             const char* nombre, CMundo* mundo, int32_t habitantes, int32_t maximo,
             int32_t regeneracion, bool cargarModelo = true);
    void End() override;
    // The structure's step only; the kinds train and regenerate.
    void Actualizar() override { CEstructura::Actualizar(); }
    // The structure's damage, then the inhabitants capped by the hit points left.
    bool RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) override;
    // Carries the rally points along when they stood on the old exit point.
    void PonerPuntoSalida(const TVector3* local) override;
    const TDefRaza* DarRaza() const override;
    // An owner that is not neutral and not allied with the civilization.
    bool EsHostilPara(const CCivilizacion* civilizacion) const override;
    // The structure's record, and the inhabitants the player sees.
    void ActualizarVistaJugador(int jugador) override;
    // Never placed on the map by itself.
    void CrearTriangulos() override {}
    void QuitarDelMapa() override {}
    // Cancels the entry at the queue position (kBasePosicionCola + index).
    void Desencolar(int posicion) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- the kinds' own operations ---
    virtual bool TieneTropasDentro() const { return false; }
    // Hands the soldiers of a finished refill to their troop.
    virtual void CompletarRefuerzo(const TEntradaEntrenamiento& /*entrada*/) {}

    // --- the queue ---
    // Appends each type to the types offered.
    void AnyadirTiposTropa(const CLista<TDefUnidad*>& tipos);
    // A new-troop request of the named type; its request id, or -1 for an unknown type or a full
    // queue. Neither costs nor limits are checked here.
    int32_t EncolarEntrenamiento(const char* tipo, IAvisoEntrenamiento* aviso);
    // A refill of the troop by that many soldiers, at the back; false when the queue is full or
    // out of memory.
    bool EncolarRefuerzo(TDefUnidad* tipo, int32_t faltan, int32_t idTropa);
    // Cancelling: by request id (new-troop entries only), or every entry. Refunds what the first
    // soldier took.
    void CancelarPorPeticion(int32_t idPeticion);
    void CancelarTodo();
    // Moves the entry at the position to the front (behind a front entry that has started).
    void AdelantarEntrada(int32_t posicion);
    void PonerGrupoEntrada(int32_t posicion, int32_t grupo, bool anyadir);
    // Null outside the queue, or for an unknown or negative id.
    TEntradaEntrenamiento* DarEntrada(int32_t posicion) const;
    TEntradaEntrenamiento* DarEntradaPorPeticion(int32_t idPeticion) const;
    void PonerAviso(int32_t idPeticion, IAvisoEntrenamiento* aviso);
    // One training step and one regeneration step, as the kinds call them each tick.
    void ActualizarEntrenamiento();
    void RegenerarHabitantes();
    // Removes the cancelled entries; whether one was removed.
    bool PurgarCanceladas();

    // --- what may be trained ---
    // The refusal code for n soldiers of the type, ENTRENAMIENTO_POSIBLE for none.
    int32_t ComprobarEntrenamiento(int32_t n, const TDefUnidad* tipo) const;
    // Whether the entry can be trained now, with the queue display's code.
    bool DarEstadoEntrada(const TEntradaEntrenamiento& entrada, int32_t* codigo) const;
    // The localized text of a refusal code, cut to the buffer.
    static void DarTextoRechazo(int32_t codigo, char16_t* texto, int capacidad);
    bool PuedeEncolar(const char* tipo) const;
    bool PuedeEntrenarAhora(const TDefUnidad* tipo, int32_t n) const;
    bool PuedeEntrenarAhora(const char* tipo, int32_t n) const;
    bool CabenHabitantes(int32_t n, const TDefUnidad* tipo) const;
    bool TieneHonor(const TDefUnidad* tipo) const;
    bool HayTropaDeTipoDentro(const TDefUnidad* tipo) const;
    bool HayTropaDeTipoDentro(const char* tipo) const;

    // --- population and rally points ---
    // The live inhabitants for -1 or while the player sees the structure; else what it saw.
    int32_t DarHabitantesVistos(int jugador) const;
    // A point on a refused cell is ignored.
    void PonerPuntoReunion(const TVector2D& punto, const CCivilizacion* civilizacion);
    TVector2D DarPuntoReunion(const CCivilizacion* civilizacion) const;
    void ReiniciarPuntosReunion();
    // Places the rally banner at the player's rally point (0 to 8), or removes it while the
    // rally point is the default one.
    void MostrarEstandarte(int jugador);

    // --- members ---
    int32_t DarHabitantes() const { return habitantes; }
    void PonerHabitantes(int32_t nuevos) { habitantes = nuevos; }
    int32_t DarMaxHabitantes() const { return maxHabitantes; }
    int32_t DarRegeneracion() const { return regeneracion; }
    uint32_t DarUltimoEntrenamiento() const { return ultimoEntrenamiento; }
    bool EstaEntrenando() const { return entrenando != 0; }
    const CLista<TEntradaEntrenamiento*>& DarCola() const { return cola; }
    const CVectorDinamico<TDefUnidad*>& DarTiposTropa() const { return tiposTropa; }
    CLista<int32_t>& DarTropasDentro() { return tropasDentro; }
    const CLista<int32_t>& DarTropasDentro() const { return tropasDentro; }
    int32_t DarSiguientePeticion() const { return peticiones.DarSiguienteId(); }
    const CPendonReunion* DarEstandarte() const { return estandarte; }

protected:
    // Empty queue and request table, no types offered, nobody inside, a new banner.
    void Vaciar();

private:
    // A new rally banner in the interface's drawing table, without a banner.
    void CrearEstandarte();
    void LiberarCola();
    void InsertarEnCola(TEntradaEntrenamiento* entrada);
    void CancelarEntrada(TEntradaEntrenamiento* entrada);
    // Takes the entry out of the queue and the request table and frees it.
    void QuitarEntrada(CLista<TEntradaEntrenamiento*>::TNodo* nodo);
    // Steps of ActualizarEntrenamiento.
    int32_t DarTiempoSoldado(const TDefUnidad* tipo) const;
    void AvanzarEntrada(CLista<TEntradaEntrenamiento*>::TNodo* nodo);
    void AdelantarEntrenable();
    void CompletarEntrada(CLista<TEntradaEntrenamiento*>::TNodo* nodo);
    void CrearTropaEntrenada(TEntradaEntrenamiento* entrada);
    void EnviarAReunion(CTropa* tropa, float angulo);
    void AvisarTropaEntrenada(const TEntradaEntrenamiento& entrada, int32_t idTropa) const;
    TVector2D BuscarDestinoReunion(const TVector2D& punto, const CTropa* tropa) const;
    void LimitarHabitantesPorVida();
    void RefrescarSiSeleccionada() const;
    bool PuntoEnSalida(const TVector2D& punto) const;
    // The point on the ground (the world's terrain height).
    TVector3 PuntoEnSuelo(const TVector2D& punto) const;
    // The node at the queue position; null outside the queue.
    CLista<TEntradaEntrenamiento*>::TNodo* DarNodo(int32_t posicion) const;
    void ReconstruirPeticiones();
    int SerializarCola(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t habitantes = 0;
    // Seconds per new inhabitant.
    int32_t regeneracion = 0;
    int32_t maxHabitantes = 0;
    // Tick counter when the last soldier finished, or an entry entered an empty queue.
    uint32_t ultimoEntrenamiento = 0;
    uint32_t ultimaRegeneracion = 0;
    // Owns its entries; the front one is in training.
    CLista<TEntradaEntrenamiento*> cola;
    CVectorDinamico<TDefUnidad*> tiposTropa;
    CPendonReunion* estandarte = nullptr;
    // The same entries as the queue, in order of request, by request id.
    CTablaIds<TEntradaEntrenamiento> peticiones;
    CLista<int32_t> tropasDentro;
    // Set by each training step: the front entry can go on.
    uint8_t entrenando = 0;
};
