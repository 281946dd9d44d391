#pragma once
// The base of every objective a computer player pursues: the troops given to it (by entity
// handle), the troop needs it records for the next planning step, the objectives that reinforce
// or support it, the troops it sent to build, and the list of troops it would give up. It answers
// the script's parameters and flags, tells the troop manager whether a troop may be taken away,
// and saves and loads its state. Concrete objectives add their state machines and tactics.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/EstadosBase.h"
#include "base/Vector2D.h"

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CEstrategia;
class CGestorTropasIA;
class CGrupoTipoTropa;
class IRenderContext;
class CMundo;
class CNecesidadTropas;
class CPeticion;
class CReservaTropas;
class CRuta;
class CTropa;
class CValorScript;
struct TClaseMovimiento;
struct TDefUnidad;

// The objective kinds by type code; 25 kinds, 0 to 24.
enum TTipoObjetivo : int32_t {
    OBJETIVO_CONQUISTA_PUEBLO2 = 0,
    OBJETIVO_EXPLORACION = 1,
    OBJETIVO_ATACAR_ZONA2 = 2,
    OBJETIVO_REFUERZO = 3,
    OBJETIVO_ASALTAR_CAMPAMENTO = 4,
    OBJETIVO_DEFENSA_SEMI_COORDINADA = 5,
    OBJETIVO_CAZA_Y_CAPTURA = 6,
    OBJETIVO_GESTION_LIBRES = 7,
    OBJETIVO_DEFENDER_POSICION = 8,
    OBJETIVO_ATAQUE_PERIODICO = 9,
    OBJETIVO_DEFENSA_FORTALEZA = 10,
    OBJETIVO_ATAQUE_FORTALEZA = 11,
    OBJETIVO_RETIRADA = 12,
    OBJETIVO_PATRULLA_OLEADAS_PERIODICAS = 13,
    OBJETIVO_APOYO = 14,
    OBJETIVO_ATACAR_VARIOS_FRENTES = 15,
    OBJETIVO_BUSQUEDA_Y_CAZA = 16,
    OBJETIVO_PUENTES_RHIN = 17,
    OBJETIVO_HUIDA_LISTA = 18,
    OBJETIVO_HUIDA_Y_REFUERZO = 19,
    OBJETIVO_MOSTRAR_RUTA = 20,
    OBJETIVO_MOSTRAR_RUTA_CARROS = 21,
    OBJETIVO_ATACAR_PUNTO = 22,
    OBJETIVO_ATACAR_PUNTO_POR_RUTA = 23,
    OBJETIVO_OLEADAS_FORTALEZA = 24,
};
constexpr int32_t kNumTiposObjetivo = 25;


// Kind bits of reinforcement needs, requests and objectives: troop-type group names.
enum : int32_t {
    ROL_CENTURION = 1,
    ROL_EXPLORADOR = 2,
    ROL_ARQUERO = 4,
    ROL_CONSTRUCTOR = 8,
};

// AI steps an objective keeps its troops after it starts, unless it is settled.
constexpr int32_t kEsperaRetencion = 150;

// What a script says of a troop it gives to an objective: up to two values and a route.
struct TRolTropa {
    int32_t valores[2] = {0, 0};
    int32_t numValores = 0;
    CRuta* ruta = nullptr;
};

// A troop the objective would give up, with its value (lower goes first).
struct TTropaLibre {
    int32_t idTropa = -1;  // -1 for an entry that held no troop
    float valor = 0.0f;
};
// The same as a concrete objective lists it.
struct TTropaLibreListada {
    CTropa* tropa = nullptr;
    float valor = 0.0f;
};

// The point a reinforcement is wanted at.
struct TPuntoRefuerzo {
    bool cualquierDistancia = false;  // every reinforcing objective counts, wherever it is
    float x = 0.0f;
    float z = 0.0f;
    int32_t zona = -1;  // script zone inside which arriving troops count as there; -1 none

    // 0, or 1 without archive or context, else the archive's first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

// The id the next objective takes. Every objective's record carries it.
int32_t SiguienteIdObjetivo();
// A newly loaded mission numbers its objectives from 0.
void ReiniciarContadorObjetivos();

class CObjetivo {
public:
    CObjetivo() = default;
    // Runs End.
    virtual ~CObjetivo();
    CObjetivo(const CObjetivo&) = delete;
    CObjetivo& operator=(const CObjetivo&) = delete;

    // --- operations concrete objectives may answer ---

    // Empties the lists and deletes the needs; nothing while not active.
    virtual void End();
    // One AI step: ticks, hold countdown, dead troops and finished builders leave, priority.
    virtual void Update();
    // The two start steps, once, after the objective joined its strategy.
    virtual void Preparar() = 0;
    virtual void Comenzar() = 0;
    // The objective's debug view; it reads the world and never changes it. Nothing in the base.
    virtual void DebugDraw(IRenderContext* /*contexto*/) {}
    virtual int32_t GetTipo() const = 0;
    // Every troop when not fighting, appended (after emptying the list when asked).
    virtual void DarTropasPrescindibles(std::vector<int32_t>* lista, bool vaciar) const;
    // Whether the troop manager may take the troop away; the value of its free-list entry goes
    // into valor (when given).
    virtual bool PuedeCederTropa(int32_t idTropa, float* valor);
    // Hooks at the end of AnyadirTropa (its answer is AnyadirTropa's) and the start of
    // QuitarTropa.
    virtual bool TropaAnyadida(int32_t /*idTropa*/, const TRolTropa* /*rol*/) { return true; }
    virtual void TropaQuitada(int32_t /*idTropa*/) {}
    // A script handed the objective a batch of troops.
    virtual void TropasRecibidas() {}
    // The troop's role, for handing it to another objective in the same role; none here.
    virtual std::unique_ptr<TRolTropa> DarRolTropa(int32_t /*idTropa*/) const { return nullptr; }
    // The troop power the objective would like to have.
    virtual int32_t PotenciaDeseada() const = 0;
    virtual int32_t DarValor0() const { return valor0; }
    virtual int32_t GetEstado() const { return estado; }
    virtual int32_t DarSubEstado() const { return subEstado; }
    virtual float GetPrioridad() const { return prioridad; }
    virtual bool HaTerminado() const;
    // A settled objective keeps its hold countdown and gives troops only from its free list.
    virtual bool EstaAsentado() const { return false; }
    virtual void Abortar() { estado = E_BASE_ABORTADO; }
    virtual void Finalizar() { estado = E_BASE_FINALIZADO; }
    virtual bool EstoyCombatiendo() const { return false; }
    virtual void PonerRolTropa(int32_t /*idTropa*/, int32_t /*valor*/) {}
    // The base record (concrete objectives append theirs). 0, or 1 without archive or
    // context, for an unknown need type or a count beyond the bytes left, else the archive's
    // first error.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // "PuedeTenerTropasLibres", "PuedePedirRefuerzos", "PuedeRetirarse" with a bool: 0. A
    // malformed call: 1 with "Error en los parametros" in the message. Any other name: 0.
    virtual int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                         size_t tamMensaje);
    // "EstoyCombatiendo", "HaTerminado", "Abortado"; false for any other name.
    virtual bool GetFlag(const char* nombre) const;
    // "Potencia"; -1 for any other name.
    virtual float GetParamFloat(const char* nombre) const;
    virtual CObjetivo* GetParamObjetivo(const char* /*nombre*/) const { return nullptr; }
    // "MiEstrategia": the brain's strategy.
    virtual CEstrategia* GetParamEstrategia(const char* nombre) const;
    // The objective's point; (0, 0) here.
    virtual void GetPosicion(TVector2D* punto) const;
    // Where an objective that reinforces another takes its troops; its position here.
    virtual void DarDestinoRefuerzo(TVector2D* punto) const { GetPosicion(punto); }
    // A troop the troop manager delivers for one of the objective's requests.
    virtual void RecibirTropa(int32_t idTropa) { AnyadirTropa(idTropa, nullptr); }
    virtual bool DebeRetirarse() const { return false; }
    virtual bool PuedeRetirarse() const { return puedeRetirarse; }
    // Whether the objective can have the machine built now (the troop manager asks before it
    // trains one); the builder it sends, or -1.
    virtual bool PuedeConstruir(const TDefUnidad* /*maquina*/) { return false; }
    virtual int32_t EncargarConstruccion(const TDefUnidad* /*maquina*/) { return -1; }
    virtual void CalcularPrioridad() { prioridad = 1.0f; }
    // The troops the objective would give up now, each with its value.
    virtual void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) = 0;
    // A builder of Constructores has no action any more.
    virtual void ConstruccionTerminada(int32_t /*idTropa*/) {}
    // The village (entity handle) the objective goes for, which the memory files it under; -1.
    virtual int32_t DarIdPueblo() const { return -1; }
    // A village watch of the objective wants one more lookout: the village conquest objective
    // splits one soldier off a troop of its own; other objectives have none to give.
    virtual void SepararVigia() {}

    // --- common work ---

    // The common start of every concrete initialisation: ends what was, keeps the brain and its
    // world, takes the next id, resets every field and list and becomes active. 0.
    int Init(CCerebroIA* nuevoCerebro);
    // A live troop that is no familiar; another civilization's only when it is no enemy and its
    // own computer player's manager does not hold it (a script strategy's tactics drop it
    // either way). The troop turns defensive. False when refused.
    bool AnyadirTropa(int32_t idTropa, const TRolTropa* rol);
    void AnyadirTropas(const std::vector<int32_t>& ids);
    // TropaQuitada, then the handle leaves; an empty troop list aborts the objective.
    void QuitarTropa(int32_t idTropa);
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    bool TieneTropa(int32_t idTropa) const;
    // The summed power of the live troops.
    int32_t Potencia() const;
    bool TieneTropasVivas() const;
    bool TieneNecesidades() const { return !necesidades.empty(); }
    const std::vector<CNecesidadTropas*>& DarNecesidades() const { return necesidades; }
    // Every need makes its request (a skirmish strategy passes a support need that could not on
    // to its allies) and is deleted.
    void ConvertirNecesidades(std::vector<CPeticion*>* candidatas, CReservaTropas* reserva);

    void AnyadirRefuerzo(int32_t idObjetivo) { refuerzos.push_back(idObjetivo); }
    void QuitarRefuerzo(int32_t idObjetivo);
    const std::vector<int32_t>& DarRefuerzos() const { return refuerzos; }
    // Packed as the civilization id in the high 8 bits, the objective id in the low 24.
    void AnyadirApoyo(int32_t idObjetivo, int32_t idCivilizacion);
    void QuitarApoyo(int32_t idObjetivo, int32_t idCivilizacion);
    const std::vector<int32_t>& DarApoyos() const { return apoyos; }
    // -1 stops serving another civilization.
    void PonerCivilizacionServida(int32_t idCivilizacion);
    bool DarSirveAOtraCivilizacion() const { return sirveAOtraCivilizacion; }
    int32_t DarCivilizacionServida() const { return civilizacionServida; }
    int32_t DarTickServicio() const { return tickServicio; }
    void ReiniciarEspera() { esperaRetencion = kEsperaRetencion; }
    int32_t DarEsperaRetencion() const { return esperaRetencion; }
    void PonerEsperaRetencion(int32_t valor) { esperaRetencion = valor; }

    // A type-0 need for what the reinforcements near the point lack; nothing while one is
    // pending or the objective may not ask.
    void PedirRefuerzo(const TPuntoRefuerzo& punto, int32_t potenciaMinima,
                       int32_t potenciaDeseada, int32_t roles);
    // The power of the existing reinforcing objectives headed near the point (DarDestinoRefuerzo)
    // and the kind bits their troops cover (RolesTropaRefuerzo).
    int32_t PotenciaRefuerzos(const TPuntoRefuerzo& punto, int32_t* roles) const;
    // A type-1 need for what the supporting objectives near the point lack.
    void PedirApoyo(const TVector2D& punto, float distanciaMaxima, int32_t potenciaMinima,
                    int32_t potenciaMaxima, bool prioritario);
    // A type-2 need against the target troops, while no other is pending.
    void CrearNecesidadGrupo(int32_t clave, int32_t potenciaMinima, int32_t potenciaMaxima,
                             float distanciaMaxima2, const TVector2D& punto,
                             const std::vector<int32_t>* objetivos);

    // What the troop manager still has to train for this objective of the unit (or of the
    // group's units): the pending entries of its requests and the training orders under way,
    // their summed power, their number in cuenta.
    int32_t ContarTropasTipo(const TDefUnidad* unidad, int32_t* cuenta) const;
    int32_t ContarTropasGrupo(const CGrupoTipoTropa* grupo, int32_t* cuenta) const;
    // Asks the troop manager for troops of the unit (or of the group's units) up to that power
    // (or number), trained at the structure (-1 any): what is still to be trained for the
    // objective counts first, a new request holds the rest. True when enough is on its way or
    // was asked for (for a group, when its last draw still found a unit); false without the unit
    // or group, without a manager that trains somewhere, for an amount of 0 or less, or when the
    // civilization cannot train any of it now.
    bool PedirPotenciaTipo(int32_t potencia, TDefUnidad* unidad, int32_t idEstructura);
    bool PedirPotenciaGrupo(int32_t potencia, CGrupoTipoTropa* grupo, int32_t idEstructura);
    bool PedirCantidadTipo(int32_t cantidad, TDefUnidad* unidad, int32_t idEstructura);
    bool PedirCantidadGrupo(int32_t cantidad, CGrupoTipoTropa* grupo, int32_t idEstructura);

    // The live troops' mean point, moved to the nearest cell they can all stand on.
    void CentroTropas(TVector2D* punto) const;
    // The live troops' mean point and their movement classes or'ed together; false, both
    // cleared, when no troop lives.
    bool CentroMovimiento(TVector2D* punto, TClaseMovimiento* clase) const;
    // The troop goes by force to the other objective through the brain's troop manager, which
    // takes it out of this one, and joins it.
    void EntregarTropa(int32_t idTropa, CObjetivo* receptor);
    // The troop builds the type near the point and waits in Constructores until it is done.
    void OrdenarConstruir(int32_t idTropa, const char* tipo, const TVector2D& punto);
    const std::vector<int32_t>& DarConstructores() const { return constructores; }

    // The free list, rebuilt at most once per step.
    void CopiarTropasLibres(std::vector<int32_t>* lista, bool vaciar);
    const std::vector<TTropaLibre>& DarTropasLibres() const { return tropasLibres; }
    // A listed troop moves to its place for the new value; others are ignored.
    void CambiarValorTropaLibre(int32_t idTropa, float valor);
    // The troop is no longer offered until the list is rebuilt.
    void QuitarTropaLibre(int32_t idTropa);

    int32_t DarId() const { return id; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    CMundo* DarMundo() const { return mundo; }
    bool EstaActivo() const { return activo; }
    int32_t DarTicks() const { return ticks; }
    void PonerCreadoPorScript(bool valor) { creadoPorScript = valor; }
    bool DarCreadoPorScript() const { return creadoPorScript; }
    void PonerParaCPU(bool valor) { paraCPU = valor; }
    bool DarParaCPU() const { return paraCPU; }
    bool DarPuedeTenerTropasLibres() const { return puedeTenerTropasLibres; }
    bool DarPuedePedirRefuerzos() const { return puedePedirRefuerzos; }

protected:
    // Where a concrete record puts a block step about the base record; each kind's saved games
    // fix its own.
    enum TMarcoBase : int32_t { MARCO_ANTES = 1, MARCO_DESPUES = 2, MARCO_AMBOS = 3 };
    // The opening of a concrete record: the base record with its block steps. 1 without archive
    // or context, else the first error.
    [[nodiscard]] int AbrirRegistro(CArchivo* archivo, CContextoSerializacion* contexto,
                                    TMarcoBase marco);

    void PonerSubEstado(int32_t valor) { subEstado = valor; }
    void PonerEstado(int32_t valor) { estado = valor; }
    void PonerPrioridad(float valor) { prioridad = valor; }

private:
    CTropa* BuscarTropa(int32_t idTropa) const;
    bool AdmiteTropaAjena(const CTropa& tropa) const;
    void ActualizarTropasLibres();
    void QuitarTropasMuertas();
    void RevisarConstructores();
    void BorrarNecesidades();
    void AnyadirNecesidad(CNecesidadTropas* necesidad);
    int32_t PotenciaApoyos(const TVector2D& punto) const;
    // The troop manager when it trains somewhere, else null.
    CGestorTropasIA* GestorQueEntrena() const;
    // The brain's troop manager; without one nothing is pending and cuenta (when given) is 0.
    CGestorTropasIA* GestorPendientes(int32_t* cuenta) const;
    // The common steps of the request operations, by power or by number.
    bool PedirTipo(int32_t pedido, TDefUnidad* unidad, int32_t idEstructura, bool porPotencia);
    bool PedirGrupo(int32_t pedido, CGrupoTipoTropa* grupo, int32_t idEstructura,
                    bool porPotencia);
    // What both share, for a valid unit or group: what contar finds on its way counts first;
    // when it is short and the civilization can train it (puedeEntrenar), introducir puts what
    // is lacking into the troop manager's request at the structure and answers for it.
    template <class FContar, class FPuede, class FIntroducir>
    bool PedirLoQueFalta(bool valido, int32_t pedido, int32_t idEstructura, bool porPotencia,
                         FContar contar, FPuede puedeEntrenar, FIntroducir introducir);
    int SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarNecesidades(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarTropasLibres(CArchivo* archivo, CContextoSerializacion* contexto);

    bool activo = false;
    bool creadoPorScript = false;
    bool paraCPU = false;
    int32_t ticks = 0;
    CMundo* mundo = nullptr;
    CCerebroIA* cerebro = nullptr;
    int32_t valor0 = 0;
    int32_t estado = E_BASE_RUN;
    int32_t subEstado = E_SUB_BASE_ESPERANDO_TROPAS;
    float prioridad = 1.0f;
    int32_t id = -1;
    bool puedeTenerTropasLibres = true;
    bool puedePedirRefuerzos = true;
    bool puedeRetirarse = true;
    bool sirveAOtraCivilizacion = false;
    int32_t tickServicio = 0;
    int32_t civilizacionServida = -1;
    int32_t esperaRetencion = kEsperaRetencion;
    std::vector<int32_t> tropas;
    std::vector<CNecesidadTropas*> necesidades;  // owned
    std::vector<int32_t> refuerzos;
    std::vector<int32_t> apoyos;
    std::vector<int32_t> constructores;
    int32_t tickListaLibres = -1;
    std::vector<TTropaLibre> tropasLibres;
};
