#pragma once
// The group actions that travel along a route planned on the map's cells (type 6) and the three
// that extend it: splitting at the end (type 1), following a mission route (type 2) and taking
// detours (type 7). The group goes in steps of 25 cells and gathers in formation at each step;
// drifted troops are put back, a falcon scouts ahead, and under the attitude that never fights
// every troop walks the steps on its own.
#include <cstdint>

#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/PasosRuta.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CRuta;

// Type 6. Phases: 3 no route yet, 0 route set, 1 advancing, 4 flight (type 1 adds 2: split).
class CAccionBatallonMoverPorRuta : public CAccionBatallonMover {
public:
    enum : int32_t {
        FASE_ESPERANDO_RUTA = 3,
        FASE_RUTA_PUESTA = 0,
        FASE_AVANZANDO = 1,
        FASE_REPARTIDA = 2,
        FASE_HUIDA = 4,
    };
    // The length of a step along the route, in cells.
    static constexpr float kLongitudPaso = 25.0f;
    // The look-ahead the group's creators give.
    static constexpr int32_t kAnticipacion = 25;

    // The type-5 initialisation with the point ((0, 0) when none); phase 3, every route field
    // cleared; the route set to {point} when one is given. 0.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const TVector2D* punto, float nuevoRumbo, bool apoyo, int32_t nuevaActitud,
             int32_t nuevaAnticipacion, bool pasosDirectos);
    void Update() override;
    bool HaTerminado() override;
    void Start() override;
    void DibujarDebug(IRenderContext* contexto) override;
    int32_t GetTipo() const override { return ACCION_BATALLON_MOVER_POR_RUTA; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int PonerActitud(int32_t nueva) override;
    void SalirDeCombate() override;
    bool HayTropasEnCamino(const CLista<int32_t>* ids) const override;

    // The waypoints to plan through (an empty list changes nothing); the route start is the
    // first troop that can reach the first waypoint, else the first waypoint itself. Phase 0.
    void PonerRuta(const CLista<TVector2D>& puntos);
    // The working route planned on cells through the waypoints from the planning start; a
    // waypoint no path reaches makes the route invalid.
    void PlanificarRuta();
    // One 25-cell step along the route, consuming it; the passed points go to the collect list
    // (may be null). False when no step is left (a one-point route is emptied).
    bool AvanzarRuta(TVector2D* punto, CLista<TVector2D>* ruta, CLista<TVector2D>* recoger) const;
    // The best look-ahead point of the working route for where the troops stand; the group sent
    // there, ordered when asked. False with fewer than two route points or no live troop.
    bool ElegirPuntoRuta(TVector2D* punto, bool ordenes);

    // A detour: the route becomes {point, first waypoint} and the group starts on it again.
    void Reencaminar(const TVector2D& punto);

    int32_t DarFase() const { return fase; }
    // How many route points ahead the walk looks.
    int32_t DarAnticipacion() const { return anticipacion; }
    bool RutaAgotada() const { return rutaAgotada != 0; }
    bool RutaValida() const { return rutaValida != 0; }
    bool InicioAlcanzable() const { return inicioAlcanzable != 0; }
    const TVector2D& DarInicioRuta() const { return inicioRuta; }
    const TVector2D& DarPrimerPunto() const { return primerPunto; }
    const CLista<TVector2D>& DarRutaTrabajo() const { return rutaTrabajo; }
    const CLista<TPasoHuida>& DarPasosHuida() const { return huida.DarPasos(); }
    int32_t DarCuentaHalcon() const { return cuentaHalcon; }

protected:
    // The type-6 step, also run by the types built on it.
    void ActualizarRuta();
    // Phase 1: drifted idle troops sent back, the falcon check, the next step when all are in
    // place.
    void Avanzar();
    void ComprobarHalcon();
    void DarSiguientePaso();
    void IniciarHuida();
    void DejarHuida();
    // How the working route is stepped: 25 cells for the route class.
    TPasoRuta DarPasoRuta() const;
    // The flight's steps along the working route.
    CHuidaRuta::FAvanzar Avance();
    // The route class of the live members: blocking masks ORed, without wall bit, with the
    // extra cell bit; large when any is.
    void CalcularClaseRuta();
    // The index of the look-ahead point the troop at the position is nearest to, one further
    // when going on to the next point is no detour for it.
    static int32_t IndiceAnticipado(const CLista<TVector2D>& avance, const TVector2D& posicion);
    // Whether the troop's own class can reach the point from where it stands.
    bool AlcanzaPunto(const CTropa* tropa, const TVector2D& punto, uint32_t mascaraCasilla,
                      uint32_t mascaraTerreno, bool grande) const;

    int32_t fase = FASE_ESPERANDO_RUTA;
    TVector2D inicioRuta;
    TVector2D primerPunto;
    TVector2D inicioPlanificacion;
    uint8_t rutaAgotada = 0;
    uint8_t rutaValida = 1;
    CLista<TVector2D> rutaTrabajo;
    CLista<TVector2D> puntosRuta;
    int32_t anticipacion = 25;
    uint8_t pasosDirectos = 0;
    uint8_t reservado = 0;
    uint8_t inicioAlcanzable = 1;
    CHuidaRuta huida;
    uint32_t mascaraTerrenoRuta = 0;
    uint32_t mascaraCasillaRuta = 0;
    uint8_t grandeRuta = 0;
    int32_t cuentaHalcon = 15;
};

// Type 1: along the route to the first member's personal destination, then every troop to its
// own.
class CAccionBatallonRepartir : public CAccionBatallonMoverPorRuta {
public:
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             int32_t nuevaActitud);
    void Update() override;
    bool HaTerminado() override;
    void Start() override;
    bool AdmiteTropas() override { return false; }
    void TropaAnyadida(TMiembroBatallon* /*miembro*/) override {}
    // Only types 2 and 6 look ahead for troops in the way.
    bool HayTropasEnCamino(const CLista<int32_t>* /*ids*/) const override { return false; }
    int32_t GetTipo() const override { return ACCION_BATALLON_REPARTIR; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    bool EstaRepartida() const { return repartida != 0; }

private:
    bool AlgunaEnDestino() const;
    // Every live troop to its personal destination; phase 2.
    void Repartir();

    CLista<TVector2D> puntos;
    uint8_t repartida = 0;
};

// Type 2: the mission route's waypoints from the start waypoint on.
class CAccionBatallonRecorrerRuta : public CAccionBatallonMoverPorRuta {
public:
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const CRuta* nuevaRuta, int32_t nuevaActitud, int32_t puntoInicial,
             int32_t nuevaAnticipacion, bool pasosDirectosDados);
    void Update() override;
    bool HaTerminado() override { return terminada != 0; }
    void Start() override;
    bool AdmiteTropas() override { return false; }
    void TropaAnyadida(TMiembroBatallon* /*miembro*/) override {}
    int32_t GetTipo() const override { return ACCION_BATALLON_RECORRER_RUTA; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

private:
    // Only the start reads it; it is not saved.
    const CRuta* ruta = nullptr;
    uint8_t terminada = 0;
    int32_t puntoInicio = 0;
};

// Type 7: as type 6, with detours that suspend the main route.
class CAccionBatallonMoverConDesvio : public CAccionBatallonMoverPorRuta {
public:
    // A running detour ended too.
    void End() override;
    void Update() override;
    bool HaTerminado() override;
    void TropaAnyadida(TMiembroBatallon* miembro) override;
    void EntrarEnCombate() override;
    void SalirDeCombate() override;
    bool HayTropasEnCamino(const CLista<int32_t>* /*ids*/) const override { return false; }
    int32_t GetTipo() const override { return ACCION_BATALLON_MOVER_CON_DESVIO; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The detour toward the point started; the main route waits until it is done.
    void Desviar(const TVector2D& punto);
    bool HayDesvio() const { return desvio.EstaInicializada(); }
    const CAccionBatallonMoverPorRuta& DarDesvio() const { return desvio; }

private:
    // Back on the main route after a detour.
    void Retomar();

    // Its initialised flag tells whether a detour runs.
    CAccionBatallonMoverPorRuta desvio;
};
