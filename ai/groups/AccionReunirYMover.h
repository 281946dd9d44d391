#pragma once
// The group actions that travel a route in two bodies: the main body, and a vanguard (the members
// marked FLAG_TROPA_ADELANTADA) that keeps a lead ahead of it. The group first gathers on the
// route, then advances step by step; under the attitude that never fights every troop runs the
// steps on its own. A distance budget may end the advance early. Type 12 runs it over a mission
// route from one of its waypoints.
#include <cstdint>

#include "ai/groups/AccionesDirectas.h"
#include "ai/groups/PasosRuta.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CRuta;

// Type 11.
class CAccionBatallonReunirYMover : public CAccionBatallonMover {
public:
    enum : int32_t { E_UNDEFINED = 0, E_REUNION = 1, E_DESTINO = 2, E_HUIDA = 3 };
    static constexpr float kLongitudPasoDefecto = 25.0f;
    // The vanguard's lead in step lengths.
    static constexpr float kFraccionVentaja = 0.24f;
    static constexpr float kSinPresupuesto = -1.0f;

    // Ends the action and clears every own field, then the type-5 initialisation with the point
    // ((0, 0) when none; a failure returns 1). The look-ahead, direct steps and option byte are
    // kept; a step length above -1 sets it and the vanguard lead (0.24 of it), else 25 and 6; a
    // budget above 0 is kept with nothing walked. With a point the route is set to {point},
    // walked toward the tail. 0.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             const TVector2D* punto, float nuevoRumbo, bool apoyo, int32_t nuevaActitud,
             int32_t nuevaAnticipacion, bool pasosDirectosDados, uint8_t opcion,
             float longitudPasoDada, float presupuestoDado);
    void Update() override;
    bool HaTerminado() override;
    float DarProgreso() override;
    // The gathering: the main body to its gather point, the vanguard to its own, facing along
    // the route.
    void Start() override;
    bool AdmiteTropas() override { return false; }
    void TropaAnyadida(TMiembroBatallon* /*miembro*/) override {}
    void TropaQuitada(int32_t /*idTropa*/) override {}
    int32_t GetTipo() const override { return ACCION_BATALLON_REUNIR_Y_MOVER; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int PonerActitud(int32_t nueva) override;
    void SalirDeCombate() override;
    bool HayTropasEnCamino(const CLista<int32_t>* ids) const override;

    // The waypoints and gather points of both bodies from the list, walked toward its tail or
    // its head; an empty list only empties the waypoints.
    void PonerRuta(const CLista<TVector2D>& puntos, bool haciaLaCola);
    // The member joins the vanguard (once).
    void AnyadirVanguardia(int32_t idTropa);
    int32_t NumVanguardia() const { return vanguardia.DarNumElementos(); }

    int32_t DarFase() const { return fase; }
    const TVector2D& DarReunionGrueso() const { return reunionGrueso; }
    const TVector2D& DarReunionVanguardia() const { return reunionVanguardia; }
    const TVector2D& DarPasoVanguardia() const { return pasoVanguardia; }
    bool RutaAgotada() const { return rutaAgotada != 0; }
    bool RutaValida() const { return rutaValidaGrueso != 0; }
    const CLista<TVector2D>& DarRutaGrueso() const { return rutaGrueso; }
    const CLista<TVector2D>& DarRutaVanguardia() const { return rutaVanguardia; }
    const CLista<TVector2D>& DarPuntosGrueso() const { return puntosGrueso; }
    const CLista<TPasoHuida>& DarPasosHuida() const { return huida.DarPasos(); }
    float DarLongitudPaso() const { return longitudPaso; }
    float DarVentajaVanguardia() const { return ventajaVanguardia; }
    float DarRecorrido() const { return recorrido; }

protected:
    // The type-11 step, also run by type 12.
    void ActualizarReunion();

private:
    // One body's share of the route: the members it holds and its fields.
    struct TCuerpo;
    TCuerpo Grueso();
    TCuerpo Vanguardia();

    // Every own field cleared: indices 0, floats and points -1, lists empty.
    void Limpiar();
    // Both bodies sent to their gather points; phase E_REUNION.
    void Reunir();
    void PasoReunion();
    void PasoDestino();
    void DarSiguientePaso();
    // Each body's working route planned on cells with the group's movement class.
    void Planificar();
    // From the body's planning start through its waypoints from the gather segment on; at the
    // first waypoint no path reaches the waypoints are emptied and the body's route is invalid.
    void PlanificarCuerpo(const TCuerpo& cuerpo);
    // How the working routes are stepped: the action's length for the route class; a route
    // ending short of a whole step gives no step.
    TPasoRuta DarPasoRuta() const;
    bool AvanzarRuta(TVector2D* punto, CLista<TVector2D>* ruta, CLista<TVector2D>* recoger,
                     float* acumulado) const;
    // The distance walked while a budget is set, else null.
    float* AcumuladoGrueso();
    // Each body's best look-ahead point for where its troops stand; each sent there, ordered
    // when asked, after its route's first point is dropped when asked.
    void ElegirPosiciones(bool ordenes, bool quitarPrimero);
    void ElegirPosicion(const TCuerpo& cuerpo, bool ordenes, bool quitarPrimero,
                        float* acumulado);
    // The largest index of the look-ahead point nearest to a live troop of the body; each such
    // troop's place becomes where it stands. -1 without one.
    int32_t ElegirIndice(const CLista<TVector2D>& ruta, uint32_t excluir, uint32_t requerir);
    void IniciarHuida();
    void DejarHuida();
    CHuidaRuta::FAvanzar Avance();
    bool HayGrueso() const;
    bool HayVanguardia() const { return vanguardia.DarNumElementos() > 0; }

    int32_t fase = E_UNDEFINED;
    TVector2D reunionGrueso;
    TVector2D reunionVanguardia;
    TVector2D finGrueso;
    TVector2D finVanguardia;
    TVector2D pasoVanguardia;
    TVector2D inicioGrueso;
    TVector2D inicioVanguardia;
    uint8_t rutaAgotada = 0;
    uint8_t rutaValidaGrueso = 1;
    uint8_t rutaValidaVanguardia = 1;
    CLista<TVector2D> rutaGrueso;
    CLista<TVector2D> rutaVanguardia;
    CLista<TVector2D> puntosGrueso;
    CLista<TVector2D> puntosVanguardia;
    int32_t anticipacion = -1;
    uint8_t pasosDirectos = 0;
    uint8_t reservado = 0;
    // Kept from the initialisation and saved; nothing reads it.
    uint8_t opcion = 0;
    CLista<int32_t> vanguardia;
    CHuidaRuta huida;
    uint32_t mascaraTerrenoRuta = 0;
    uint32_t mascaraCasillaRuta = 0;
    uint8_t grandeRuta = 0;
    uint8_t alFinal = 0;
    uint8_t haciaCola = 0;
    int32_t segmentoGrueso[2] = {0, 0};
    int32_t segmentoVanguardia[2] = {0, 0};
    float longitudPaso = -1.0f;
    float ventajaVanguardia = -1.0f;
    float presupuesto = kSinPresupuesto;
    float recorrido = -1.0f;
};

// Type 12: a mission route from one of its waypoints.
class CAccionBatallonSeguirRuta : public CAccionBatallonReunirYMover {
public:
    // The type-11 initialisation without point or route, then the route, start waypoint and
    // direction kept, not finished. 1, with nothing kept, when the initialisation fails or the
    // start waypoint is not one of the route's nodes.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
             CRuta* nuevaRuta, int32_t nuevaActitud, int32_t puntoInicial,
             int32_t nuevaAnticipacion, bool pasosDirectosDados, bool haciaLaColaDada,
             float longitudPasoDada, float presupuestoDado);
    void Update() override;
    bool HaTerminado() override { return terminada != 0; }
    // The route's waypoints from the start one on, each moved to the nearest cell the group
    // can stand on, become the route; then the gathering.
    void Start() override;
    int32_t GetTipo() const override { return ACCION_BATALLON_SEGUIR_RUTA; }
    // Only types 2, 6 and 11 look ahead for troops in the way.
    bool HayTropasEnCamino(const CLista<int32_t>* /*ids*/) const override { return false; }
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CRuta* DarRuta() const { return ruta; }
    int32_t DarPuntoInicio() const { return puntoInicio; }
    bool DarHaciaLaCola() const { return haciaColaInicio != 0; }

private:
    CRuta* ruta = nullptr;
    uint8_t haciaColaInicio = 1;
    uint8_t terminada = 0;
    int32_t puntoInicio = 0;
};
