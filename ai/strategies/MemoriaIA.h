#pragma once
// What a computer player knows of the map beyond what it sees this instant: circular zones of
// the map (one for each village and barracks, with the owner and inhabitants last seen there,
// the objectives that claimed it and the training settings scripts give it; more opened where
// enemies are sighted away from every zone), one record per enemy troop seen, and the start
// points of the game setup's players. It works once every 17 steps; a skirmish memory of mode 2
// sees every enemy, visible or not.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CEstrategia;
class CEstructura;
class IRenderContext;
class CMemoriaIA;
class CMundo;
class CObjetivo;
class CTropa;
struct TDefUnidad;

// Training settings flag bits.
enum : uint32_t {
    FLAG_PUEBLO_RETRASO = 0x1,            // a training delay is set
    FLAG_PUEBLO_SIN_ENTRENAMIENTO = 0x2,  // training off
    FLAG_PUEBLO_SIN_GENERACION = 0x4,     // automatic troop generation off
};

// Element flag bits.
enum : uint32_t {
    FLAG_ELEMENTO_PUEBLO = 0x1,
    FLAG_ELEMENTO_ESPECIAL = 0x2,     // the fixed zone
    FLAG_ELEMENTO_ATAQUE = 0x4,       // a troop listed at the last sighting step was attacking
    FLAG_ELEMENTO_AVISTADO = 0x8,     // troops have been sighted here
    FLAG_ELEMENTO_PERMANENTE = 0x10,  // never pruned
    FLAG_ELEMENTO_ESTRUCTURA = 0x20,
    FLAG_ELEMENTO_BARRACON = 0x40,
};

// Structure handle meaning every village and barracks.
constexpr int32_t kTodosLosPueblos = -1;
// Handles one element lists at most.
constexpr int kMaxTropasElemento = 100;
// Squared radius of every element the memory opens.
constexpr float kRadio2Elemento = 100.0f;
// Calls between two working updates, and the age at which a remembered troop is forgotten.
constexpr int32_t kEsperaMemoria = 16;
constexpr int32_t kEdadOlvidoTropa = 1801;
// More elements than this and emptied plain zones are pruned.
constexpr int kMaxElementosSinPoda = 20;

// What scripts set for training in one village or barracks; the troop manager reads it.
struct TAjustesEntrenamiento {
    uint32_t flags = 0;
    int32_t retraso = 0;      // AI steps
    int32_t idObjetivo = -1;  // receives the troops trained there; -1 none
};

// One remembered enemy troop: where and how strong it was when last seen, and how it moves.
struct TInfoTropaVista {
    int32_t id = -1;
    TDefUnidad* defUnidad = nullptr;
    int32_t jugador = -1;  // its civilization's index
    int32_t potencia = 0;
    TVector2D posicion{};
    bool distancia = false;  // a ranged troop
    int32_t edad = 0;        // memory steps since it was seen
    uint32_t mascaraCasillas = 0;
    uint32_t mascaraTerrenos = 0;
    bool grande = false;
};

// Fills the record from the troop as it stands now, age 0.
void RellenarInfoTropaVista(TInfoTropaVista* info, const CTropa* tropa);
// Both directions, framed as one block; the unit definition goes by name. 0, or the first
// failing step's code.
[[nodiscard]] int SerializarInfoTropaVista(TInfoTropaVista* info, CArchivo* archivo,
                                           CContextoSerializacion* contexto);

// An enemy troop as the memory's zones list it: the zone's centre stands for its position.
struct TTropaRecordadaZona {
    int32_t id = -1;
    int32_t potencia = 0;
    TVector2D posicion{};
    bool bosqueCerrado = false;  // may enter closed forest
    int32_t edad = 0;            // the zone's steps since its last sighting
};

// One circular zone of the map.
class CElementoMemoria {
public:
    // A fresh element of the memory at the point (see the data of each getter).
    void Init(CMemoriaIA* memoria, int32_t id, const TVector2D& centro, float radio2,
              int32_t estructura, uint32_t flags);

    // --- claims ---
    void Reclamar(CObjetivo* objetivo);
    void Soltar(const CObjetivo* objetivo);
    bool TieneReclamoDeTipo(int32_t tipo) const { return DarReclamoDeTipo(tipo) != nullptr; }
    // The first claim of that objective type, or null.
    CObjetivo* DarReclamoDeTipo(int32_t tipo) const;
    const std::vector<CObjetivo*>& DarReclamos() const { return reclamos; }

    // --- the structure ---
    // The village or barracks while it stands in the world, or null.
    CEstructura* DarEstructura() const;
    // The owner last seen while the troop that held the structure still stands for it; -1
    // otherwise (always for a barracks, which has no holder).
    int32_t DarIndiceDuenyoActivo() const;
    // The civilization of that index, or null.
    CCivilizacion* DarDuenyoActivo() const;
    // A live structure whose hit points the memory's civilization knows to be above 0.
    bool EstructuraEnPie() const;

    // --- sightings ---
    // Lists the troop when it stands inside, the first of a new step replacing the old list.
    bool VerTropa(const CTropa* tropa, int32_t tick);
    // Recounts in sight (always when forced) and sees the structure again when it is visible.
    void Revisar(int32_t tick, bool forzado);

    // --- data ---
    int32_t DarId() const { return id; }
    float DarRadio2() const { return radio2; }
    TVector2D DarCentro() const { return centro; }
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    int32_t DarPotencia() const { return potencia; }
    int32_t DarTickAvistamiento() const { return tickAvistamiento; }
    int32_t DarTickRevision() const { return tickRevision; }
    int32_t DarIndicePropio() const { return indicePropio; }
    int32_t DarIndiceDuenyo() const { return indiceDuenyo; }
    int32_t DarHabitantes() const { return habitantes; }
    int32_t DarIdEstructura() const { return estructura; }
    int32_t DarSostenedor() const { return sostenedor; }
    TAjustesEntrenamiento& DarAjustes() { return ajustes; }
    const TAjustesEntrenamiento& DarAjustes() const { return ajustes; }
    int32_t DarTickReclamo() const { return tickReclamo; }
    float DarValorReserva() const { return valorReserva; }
    void PonerValorReserva(float valor) { valorReserva = valor; }
    uint32_t DarFlags() const { return flags; }
    bool TieneFlag(uint32_t flag) const { return (flags & flag) != 0; }

    // The element's record; on load it belongs to the memory of the context's brain. 0, or the
    // first failing step's code.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    void Recontar();
    void VerEstructura(int32_t tick, bool forzado);
    int SerializarReclamos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarTropas(CArchivo* archivo);

    bool activo = false;
    int32_t id = -1;
    float radio2 = 0.0f;
    TVector2D centro{};
    std::vector<int32_t> tropas;  // at most kMaxTropasElemento
    int32_t potencia = 0;
    int32_t tickAvistamiento = 0;
    int32_t tickRevision = 0;
    CMundo* mundo = nullptr;
    CMemoriaIA* memoria = nullptr;
    int32_t indicePropio = -1;
    int32_t indiceDuenyo = -1;
    int32_t habitantes = 0;
    int32_t estructura = -1;
    int32_t sostenedor = -1;
    TAjustesEntrenamiento ajustes;
    std::vector<CObjetivo*> reclamos;  // not owned
    int32_t tickReclamo = 0;
    float valorReserva = 0.0f;
    uint32_t flags = 0;
};

// The memory's villages and barracks split by their active owner.
struct TPueblosPorDuenyo {
    std::vector<CElementoMemoria*> propios;
    std::vector<CElementoMemoria*> aliados;
    std::vector<CElementoMemoria*> enemigos;
    std::vector<CElementoMemoria*> sinDuenyo;
};

class CMemoriaIA {
public:
    CMemoriaIA() = default;
    ~CMemoriaIA();
    CMemoriaIA(const CMemoriaIA&) = delete;
    CMemoriaIA& operator=(const CMemoriaIA&) = delete;

    // Everything starts anew: start points from the game setup, one element for each village and
    // barracks of the map, the fixed zone. The owner decides omniscience (a skirmish strategy of
    // mode 2); none is an ordinary memory.
    void Init(CMundo* mundo, CCivilizacion* civilizacion, const CEstrategia* duenya = nullptr);
    // Frees every element and record; nothing when not active.
    void End();
    // One AI step: the memory works at the first call and then every 17th.
    void Actualizar();
    // The brain's debug view asks each of its parts to draw; what the memory knows is shown by
    // the objectives and the influence map, so it draws nothing itself.
    void DibujarDepuracion(IRenderContext* /*contexto*/) const {}
    // Every enemy troop counts as seen and every element is revised by force.
    void VerTodosLosEnemigos();
    // 0, or 1 without an archive or context (or, on load, without the context's brain), else the
    // first failing step's code.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    bool EstaActiva() const { return activo; }

    // --- structures ---
    // The element of that village or barracks, or null.
    CElementoMemoria* DarElemento(int32_t idEstructura) const;
    // The element of that id, or null.
    CElementoMemoria* DarElementoPorId(int32_t id) const;
    // The structure's training settings, or null when the memory has no element for it.
    TAjustesEntrenamiento* DarAjustesEntrenamiento(int32_t idEstructura) const;
    // Each takes a structure handle or kTodosLosPueblos.
    void PonerRetrasoEntrenamiento(int32_t idEstructura, int32_t pasos);
    void PonerEntrenamiento(int32_t idEstructura, bool activo);
    void PonerGeneracionAutomatica(int32_t idEstructura, bool activa);
    void PonerObjetivoTropasGeneradas(int32_t idEstructura, int32_t idObjetivo);
    // The objective no longer claims any element.
    void SoltarReclamos(const CObjetivo* objetivo);

    // --- queries ---
    // Own, allied, enemy and unowned structure elements; the lists are emptied first.
    void ClasificarPueblos(TPueblosPorDuenyo* pueblos) const;
    // Sighted zones above the minimum power that hold the point / the segment passes through.
    void BuscarZonasConEnemigos(std::vector<CElementoMemoria*>* zonas, const TVector2D& punto,
                                int32_t potenciaMinima) const;
    void BuscarZonasJuntoASegmento(std::vector<CElementoMemoria*>* zonas, const TVector2D* inicio,
                                   const TVector2D* fin, int32_t potenciaMinima) const;
    // Each troop the zones list, once, at its zone's centre.
    void DarTropasRecordadas(std::vector<TTropaRecordadaZona>* tropas) const;
    // The summed power of the troop records; of those strictly within the distance of the point.
    int32_t DarPotenciaRecordada() const;
    int32_t DarPotenciaRecordadaCerca(const TVector2D& punto, float distancia) const;
    // Whether a troop record lies at a squared distance below the given one from the point.
    bool HayTropaVistaCerca(const TVector2D& punto, float distancia2) const;
    bool HayEnemigosRecordados() const;
    // The element of the largest power, the first of equals; null when all are 0.
    CElementoMemoria* DarZonaMasFuerte() const;

    // --- data ---
    CMundo* DarMundo() const { return mundo; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    int32_t DarTicks() const { return ticks; }
    int32_t DarUltimaRevision() const { return ultimaRevision; }
    int32_t DarEspera() const { return espera; }
    bool EsOmnisciente() const { return omnisciente; }
    const std::vector<CElementoMemoria*>& DarElementos() const { return elementos; }
    const std::vector<CElementoMemoria*>& DarElementosEstructura() const {
        return elementosEstructura;
    }
    const std::vector<CElementoMemoria*>& DarElementosEspeciales() const {
        return elementosEspeciales;
    }
    const std::vector<TInfoTropaVista>& DarTropasVistas() const { return tropasVistas; }
    std::vector<TInfoTropaVista>& DarTropasVistas() { return tropasVistas; }
    // The record of that troop, or null.
    const TInfoTropaVista* DarTropaVista(int32_t idTropa) const;
    const std::vector<TVector2D>& DarPosicionesInicio() const { return posicionesInicio; }
    // The start points as map cells, each coordinate truncated.
    struct TCasilla {
        int32_t x = 0;
        int32_t z = 0;
    };
    const std::vector<TCasilla>& DarCasillasInicio() const { return casillasInicio; }

private:
    void IniciarPosiciones();
    void CrearElementosEstructuras();
    CElementoMemoria* CrearElemento(const TVector2D& punto, float radio2);
    CElementoMemoria* CrearElemento(const TVector2D& punto, float radio2, int32_t estructura,
                                    uint32_t flags);
    // The next id the table does not hold, taken.
    int32_t TomarIdLibre();
    // Registers the element under its id and appends it; a negative or taken id frees it.
    bool Registrar(CElementoMemoria* elemento);
    void BorrarElemento(CElementoMemoria* elemento);
    void ActualizacionCompleta();
    void EnvejecerTropas();
    // The troop records of one sighting pass: where each handle's record lies, and the handles
    // whose record goes at the end of the pass, so the positions hold until then.
    struct TPasoAvistamiento {
        std::map<int32_t, size_t> posiciones;
        std::vector<int32_t> sinVida;
    };
    void AvistarEnemigos(bool todos);
    void AnotarTropa(const CTropa* tropa, TPasoAvistamiento* paso);
    void RecordarTropa(const CTropa* tropa, TPasoAvistamiento* paso);
    void RevisarElementos(bool forzado);
    void Podar();
    template <class F>
    void ParaCadaAjuste(int32_t idEstructura, F funcion);
    int SerializarTropasVistas(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarPosiciones(CArchivo* archivo);
    int SerializarElementos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarSiguienteId(CArchivo* archivo);

    bool activo = false;
    CMundo* mundo = nullptr;
    CCivilizacion* civilizacion = nullptr;
    int32_t ticks = 0;
    int32_t ultimaRevision = 0;
    int32_t espera = 0;
    bool omnisciente = false;
    // Owned, in creation order; the other two lists only point into it.
    std::vector<CElementoMemoria*> elementos;
    std::vector<CElementoMemoria*> elementosEstructura;
    std::vector<CElementoMemoria*> elementosEspeciales;
    std::map<int32_t, CElementoMemoria*> tablaIds;
    int32_t siguienteId = 0;
    std::vector<TInfoTropaVista> tropasVistas;
    std::vector<TVector2D> posicionesInicio;
    std::vector<TCasilla> casillasInicio;
};
