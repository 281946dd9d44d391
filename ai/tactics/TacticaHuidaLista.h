#pragma once
// A leader troop taken to a place under escort. The leader follows a region route; near enemies
// it leaves the route's pace and steers cell by cell round them inside a 36 x 36 window, and away
// from them it walks only while its followers keep up. The followers are sent every few updates
// to places around the leader's next point. The tactic never ends by itself: its owner gives the
// places one after another and reads whether the leader arrived or was lost.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/tactics/Tactica.h"
#include "base/Celda.h"
#include "map/PlanificadorRegiones.h"

class CAreaBusqueda;
class CTropa;

// The window the leader's enemies are looked for in, in map cells (lower edges in).
struct TCajaHuida {
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
};

enum TModoHuida : int32_t {
    MODO_HUIDA_ESQUIVAR = 0,  // steering among enemies
    MODO_HUIDA_CALMA = 1,
};

enum TSubEstadoCalma : int32_t {
    CALMA_ESPERANDO = 0,  // waiting for the followers
    CALMA_ANDANDO = 1,
};

class CTacticaHuidaLista : public CTactica {
public:
    // Side of the square window, in cells.
    static constexpr int32_t kLadoVentana = 36;
    // Updates a follower may lag, or a cell path may fail after a route, before the leader acts.
    static constexpr int32_t kTicksEspera = 76;

    CTacticaHuidaLista();
    ~CTacticaHuidaLista() override;

    // Frees the search area, then the base's End.
    void End() override;
    // Running; the leader is no follower of its own.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // Appends the id to the followers; the data is not read.
    void AddTropa(int32_t idTropa, void* datos) override;
    // A follower is dropped. The leader leaves too: lost when it is gone or has no hit points
    // left, else arrived. False for any other id.
    bool QuitarTropa(int32_t idTropa) override;
    // The base record, then the tactic's own. The route goes as its regions' centre cells; they
    // become regions again on loading when the leader is back, else on the first update.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "VIP" and a troop's name make that troop the leader; a name of no troop leaves none. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The window's edges and the route from region centre to region centre.
    void DebugDraw(IRenderContext* contexto) override;

    // The base's Init, then everything cleared, the target set and a search area on the world's
    // map; the route is planned on the first update. The base's result, or 1 when the search
    // area cannot be made.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, const TVector2D& nuevoDestino);
    void PonerDestino(const TVector2D& punto) { destino = punto; }
    // The troop leads from now on, no longer a follower; lost and arrived cleared.
    void PonerLider(int32_t idTropa);

    bool HaLlegado() const { return llegado; }
    bool EstaPerdido() const { return perdido; }
    int32_t DarLider() const { return lider; }
    const TVector2D& DarDestino() const { return destino; }
    const TCajaHuida& DarCaja() const { return caja; }
    int32_t DarModo() const { return modo; }
    int32_t DarSubEstadoCalma() const { return subEstadoCalma; }
    int32_t DarTick() const { return tick; }
    int32_t DarTickRuta() const { return tickRuta; }
    bool DebeReplanificar() const { return replanificar; }
    bool EvitaAtascos() const { return evitarAtascos; }
    const TCasilla& DarCasillaAtasco() const { return casillaAtasco; }
    const CLista<int32_t>& DarSeguidores() const { return seguidores; }
    const CLista<int32_t>& DarCercanos() const { return cercanos; }
    const CListaRegiones& DarRuta() const { return ruta; }
    // The point the leader is heading for: the first route region's centre cell, else the target.
    TVector2D DarSiguientePunto() const;

private:
    // --- the step ---
    void ActualizarLider(CTropa* tropa);
    void PlanificarRuta(const CTropa* tropa);
    void QuitarRegionesPasadas(const CTropa* tropa);
    void CalcularCaja(const CTropa* tropa);
    void BuscarEnemigosCercanos(const CTropa* tropa);
    void Esquivar(CTropa* tropa);
    bool BuscarCaminoCeldas(const CTropa* tropa, CLista<TCelda>* camino);
    void Calma(CTropa* tropa);
    bool SeguidoresCerca(const CTropa* tropa);
    void MoverSeguidores();

    // --- the route's save form ---
    CPlanificadorRegiones* PlanificadorLider(const CTropa* tropa) const;
    // The pending centre cells become the route on the leader's planner. False, the route left
    // empty, when a cell names no region or there is no planner.
    bool ResolverRutaPendiente(const CTropa* tropa);
    [[nodiscard]] int SerializarRuta(CArchivo* archivo);

    TCajaHuida caja;
    TVector2D destino{};
    int32_t tickRuta = 0;
    bool replanificar = true;
    int32_t siguienteSeguidores = 10;
    int32_t siguienteExploracion = 10;
    int32_t tickEspera = 0;
    int32_t lider = -1;
    int32_t tick = 0;
    int32_t siguientePeligro = 3;
    std::unique_ptr<CAreaBusqueda> area;
    CListaRegiones ruta;
    // Centre cells of a loaded route not yet turned into regions.
    std::vector<TCasilla> rutaPendiente;
    CLista<int32_t> seguidores;
    CLista<int32_t> cercanos;
    bool evitarAtascos = false;
    TCasilla casillaAtasco;
    TCasilla casillaLider;
    int32_t modo = MODO_HUIDA_CALMA;
    int32_t subEstadoCalma = CALMA_ANDANDO;
    bool perdido = false;
    bool llegado = false;
};

extern const char kNombreTacticaHuidaLista[];
