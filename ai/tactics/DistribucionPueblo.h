#pragma once
// The defence distribution of a managed village: the troops of the village's group spread over
// the defence posts of the village's AI record. Weaker posts (by the brain's influence map) get a
// larger share of the group's power, troops are assigned greedily by need, distance and speed,
// the village's towers get ranged defenders first, and the group planner turns each post's troops
// into places. The plan is handed to the group as one destinations action. The planning runs one
// step per tick, so one tick never pays for all of it.
#include <cfloat>
#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/groups/AccionesPorTropa.h"
#include "ai/groups/TropaEnPosicion.h"
#include "ai/tactics/PuestoDefensa.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CBatallon;
class CCerebroIA;
class CContextoSerializacion;
class CEstructura;
class CMundo;
class CTropa;

// What the distribution asks of the tactic that owns it.
class IGestorDistribucion {
public:
    virtual ~IGestorDistribucion() = default;
    // Anyone is left to manage: group members, a centurion troop, or a builder, repairer or
    // tower defender that is still a troop.
    virtual bool HayTropasGestionadas() = 0;
    // The tactic's state is E_BASE_ABORTADO.
    virtual bool EstaAbortada() = 0;
    virtual void Reanudar() = 0;
    virtual void Abortar() = 0;
    virtual bool DebeAyudarCenturion() = 0;
    virtual void CenturionAlCombate() = 0;
    virtual bool PuedeTrabajar() = 0;
    virtual void SoltarConstructores() = 0;
    virtual void SoltarReparadores() = 0;
    virtual void CenturionProtegido() = 0;
    // The village's towers: the structures standing on its tower sites, in site order.
    virtual void ListarTorres(CLista<CEstructura*>* torres) = 0;
};

enum TFaseDistribucion : int32_t {
    FASE_DISTRIBUCION_PARADA = 0,
    FASE_DISTRIBUCION_PLANIFICANDO = 1,
    FASE_DISTRIBUCION_COLOCANDO = 2,
    FASE_DISTRIBUCION_COLOCADA = 3,
    FASE_DISTRIBUCION_VIGILANDO = 4,
};
// The planning steps, one per tick; the last starts the group action.
enum TPasoDistribucion : int32_t {
    PASO_CREAR_PUESTOS = 1,
    PASO_REPARTIR_PORCENTAJES = 2,
    PASO_ASIGNAR_TROPAS = 3,
    PASO_CALCULAR_PLAZAS = 4,
    PASO_INICIAR_ACCION = 5,
};
// Ticks between two plannings.
constexpr int32_t kCuentaAtrasDistribucion = 75;

// Which post a placed troop belongs to, by the post's index.
struct TTropaEnPuesto {
    int32_t idTropa = -1;
    int32_t indicePuesto = -1;
};

// The fields the tactic saves among its own, at their places in its record.
struct TEstadoDistribucion {
    int32_t cuentaAtras = 0;
    int32_t fase = FASE_DISTRIBUCION_PARADA;
    int32_t paso = 0;
    // Towers left without enough defenders at the last assignment, counted from the first one
    // that failed.
    int32_t torresSinLlenar = 0;
};

// The shares of posts sorted by influence, lowest first: a post more than 10,000 above the first
// is discarded (mark C, share 0); the others split 100 percent in proportion to
// (weight + 15) x (influence - strongest kept - 1000), so weaker and heavier posts get more.
void RepartirPorcentajesPuestos(CLista<TPuestoDefensa*>* puestos);
// Each post's wanted power: 0 when discarded, else (group power / 100) x its share.
void FijarPotenciasDeseadas(CLista<TPuestoDefensa*>* puestos, int32_t potenciaGrupo);
// How much a troop's distance to a post weighs against taking it: 0.07 per cell up to 10, then
// 0.015 per cell from 0.7 up to 30, then 1.
float FactorDistanciaPuesto(float distancia);
// A candidate's score for the post: the post's unmet need against the group's power, plus the
// slowness of the troop's standard formation, the less the farther away it stands.
float PuntuarCandidato(const TPuestoDefensa& puesto, float velocidad, float distancia,
                       int32_t potenciaGrupo);

class CDistribucionPueblo {
public:
    CDistribucionPueblo() = default;
    ~CDistribucionPueblo() { End(); }
    CDistribucionPueblo(const CDistribucionPueblo&) = delete;
    CDistribucionPueblo& operator=(const CDistribucionPueblo&) = delete;

    // Keeps the references (not owned) and looks the village's AI record up; the state stays.
    // The tactic calls it at its Init and after loading.
    void Enlazar(IGestorDistribucion* nuevoGestor, CBatallon* nuevoBatallon,
                 CCerebroIA* nuevoCerebro, int32_t nuevoPueblo, int32_t nuevoValorDuenyo);
    // A new distribution: every list emptied, phase 0, the first planning after the countdown.
    void Reiniciar(int32_t cuentaAtras);
    // Frees the posts and empties every list; the state goes back to its defaults.
    void End();

    // One tick, at the start of the tactic's Update: the group steps, the tactic resumes or
    // aborts, and the phase machine runs.
    void Paso();
    // Troops came or went: the next assignment redistributes, and once the planning has begun
    // it restarts at the next tick.
    void MarcarRehacer();
    // Every entry of the troop leaves the troop posts, the placements and the tower pairs.
    void QuitarTropa(int32_t idTropa);

    // --- the planning steps, one per tick ---
    void CrearPuestos();
    void RepartirPorcentajes();
    void AsignarTropas();
    void CalcularPlazas();
    void IniciarAccion();

    // The distribution record, both directions: posts, placements, tower pairs, leftover troops,
    // the bookkeeping, troop posts and the redo flag. A load frees what it replaces and looks the
    // village's AI record up again in the context's world, so the tactic links (Enlazar) before
    // it loads this record. 1 without an archive or a context, on a failing step, a count that
    // does not fit what is left, or a troop post naming no post of the village.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    TEstadoDistribucion estado;

    const CLista<TPuestoDefensa*>& DarPuestos() const { return puestos; }
    const CLista<TTropaEnPosicion>& DarPlazas() const { return plazas; }
    const CLista<TTropaEnEstructura>& DarDefensoresTorres() const { return defensoresTorres; }
    const CLista<int32_t>& DarSobrantes() const { return sobrantes; }
    const CLista<TTropaEnPuesto>& DarTropasPuestos() const { return tropasPuestos; }
    bool EstaDistribuyendo() const { return distribuyendo; }
    bool DebeRehacer() const { return rehacer; }
    int32_t DarUltimoDesajuste() const { return ultimoDesajuste; }
    float DarInfluenciaMinima() const { return influenciaMinima; }
    TVector2D DarPuntoMinimo() const { return puntoMinimo; }
    const TDatosIAPueblo* DarDatosPueblo() const { return datosPueblo; }

private:
    void PasoFase();
    void PasoPlanificacion();
    void PasoColocando();
    void PasoVigilando();
    void EmpezarPlanificacion();
    void LiberarPuestos();

    // AsignarTropas's parts.
    int32_t DesajusteActual();
    void AsignarTorres(const std::vector<CTropa*>& miembros);
    int32_t PlazasLibresTorre(const CEstructura& torre) const;
    CTropa* ElegirDefensor(const CEstructura& torre, const std::vector<CTropa*>& miembros,
                           const CLista<TTropaEnEstructura>& anteriores) const;
    void SumarDefensoresTorres();
    void RepartirCandidatos(const std::vector<CTropa*>& candidatos, int32_t potenciaGrupo);
    void AsignarAPuesto(TPuestoDefensa* puesto, CTropa* tropa,
                        std::vector<TPuntoCasilla>* puntosDistancia);
    // CalcularPlazas's parts.
    void PlanificarPuesto(TPuestoDefensa* puesto, const TVector2D& pueblo);
    void PlanificarSobrantes();
    TVector2D DarPosicionPueblo() const;

    [[nodiscard]] int SerializarPuestos(CArchivo* archivo, CContextoSerializacion* contexto);
    bool TropasPuestosValidas() const;

    std::vector<CTropa*> MiembrosVivos() const;
    TPuestoDefensa* PuestoNormalMasCercano(const TVector2D& punto) const;
    TPuestoDefensa* BuscarPuesto(int32_t indice) const;
    bool EsDefensorTorre(int32_t idTropa) const;
    CMundo* DarMundo() const;
    void BuscarDatosPueblo(CMundo* mundo);

    IGestorDistribucion* gestor = nullptr;
    CBatallon* batallon = nullptr;
    CCerebroIA* cerebro = nullptr;
    int32_t idPueblo = -1;
    int32_t valorDuenyo = -1;

    CLista<TPuestoDefensa*> puestos;  // owned
    CLista<TTropaEnPosicion> plazas;
    CLista<TTropaEnEstructura> defensoresTorres;
    CLista<int32_t> sobrantes;
    bool distribuyendo = true;
    int32_t ultimoDesajuste = 0;
    float influenciaMinima = FLT_MAX;
    TVector2D puntoMinimo;
    CLista<TTropaEnPuesto> tropasPuestos;
    bool rehacer = false;
    const TDatosIAPueblo* datosPueblo = nullptr;
};
