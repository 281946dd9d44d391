#pragma once
// Holds one village for its side: follows the village's relation to the side, builds and
// repairs the garrison with builder troops, keeps one centurion for the village and sends it in,
// converts allied or enemy garrisons when told to, pulls builders and repairers into a fight
// that needs them, and hands the defence of the surroundings to its distribution (posts around
// the village) and its towers (the village's tower sites). The distribution and the towers are
// parts of this class kept in their own files: they read and write its fields directly.
#include <cstdint>

#include "ai/groups/Batallon.h"
#include "ai/tactics/DistribucionPueblo.h"
#include "ai/tactics/Tactica.h"
#include "ai/tactics/TorresPueblo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CEstructura;
class CPueblo;
class CTropa;
struct TDatosIAPueblo;
struct TDefEstructura;

// The village's relation to the side, as the last evaluation found it; 0 before the first.
enum TEstadoPueblo : int32_t {
    E_PUEBLO_SIN_EVALUAR = 0,
    E_PUEBLO_SIN_GUARNICION = 1,
    E_PUEBLO_PROPIO = 2,
    E_PUEBLO_PROPIO_OCUPADO = 3,
    E_PUEBLO_ALIADO = 4,
    E_PUEBLO_ALIADO_OCUPADO = 5,
    E_PUEBLO_ENEMIGO = 6,
    E_PUEBLO_ENEMIGO_OCUPADO = 7,
    E_PUEBLO_PERDIDO = 8,
    E_PUEBLO_MIXTO = 9,
};

// A repair or a new tower waits until this many hit points are missing.
constexpr int32_t kVidaFaltaReparar = 1000;
// Radii of the zone around the village that the group attacks in.
constexpr float kRadioZonaPueblo = 25.0f;
// The first distribution waits 15 ticks plus a draw below this.
constexpr int32_t kRangoPrimeraDistribucion = 75;
constexpr int32_t kBaseCuentaDistribucion = 15;
// The wait after a combat before building, in ticks, when the owner sets none.
constexpr int32_t kEsperaTrasCombatePorDefecto = 151;
// What the owner may take from the tactic: a tower defender or a member placed in a tower.
constexpr float kValorCesionTorre = 0.6f;
// Enemies remembered within this distance of the weakest post count as close.
constexpr float kDistanciaEnemigaCercana = 50.0f;

class CTacticaGestionPueblo2 : public CTactica {
public:
    CTacticaGestionPueblo2();
    ~CTacticaGestionPueblo2() override;

    // When active: the village zone deleted, the lists and the distribution emptied, the
    // centurion let out of the village, the group ended, then the base.
    void End() override;
    // The village evaluated, the zone made around it. True.
    bool Start() override;
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_GESTION_PUEBLO; }
    // The group's troops, then the builders, the repairers, the tower defenders, the centurion.
    void GetTropas(CLista<int32_t>* tropas) const override;
    // A centurion becomes the village's centurion when there is none; else the troop joins
    // the group and the distribution is redone.
    void AddTropa(int32_t idTropa, void* datos) override;
    bool QuitarTropa(int32_t idTropa) override;
    bool EstaCombatiendo() const override;
    // 1 without archive or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void DebugDraw(IRenderContext* contexto) override;

    // Everything reset, the base initialisation, then the village and the owner's value. 0; 1
    // (the tactic ended) when the group cannot be made or the handle names no village. The
    // world comes from the brain.
    [[nodiscard]] int Init(CMundo* mundoDado, CCivilizacion* civilizacion, CCerebroIA* nuevoCerebro,
                           int32_t idPueblo, int32_t valor);

    // --- the owner's parameters ---
    void PonerConvertirAliada(bool valor) { convertirAliada = valor; }
    void PonerConvertirEnemiga(bool valor) { convertirEnemiga = valor; }
    void PonerGestionTorres(bool valor) { gestionTorres = valor; }
    void PonerGestionDefensoresTorres(bool valor) { gestionDefensoresTorres = valor; }
    void PonerCenturionAyuda(bool valor) { centurionAyuda = valor; }
    void PonerCenturionProhibido(bool valor) { centurionProhibido = valor; }
    // In milliseconds.
    void PonerTiempoTrasCombate(int32_t milisegundos);

    // --- what the owning objective asks ---
    // False when inactive or without flag; *propia says whether the tactic holds the troop,
    // *valor what giving it up costs.
    bool PuedeCederTropa(int32_t idTropa, bool* propia, float* valor) const;
    bool VaPerdiendo() const;
    int32_t PotenciaQueFalta() const;
    // Power remembered near the weakest post.
    int32_t PotenciaEnemigaCercana() const;
    // Tower defenders, builders and group together.
    int32_t PotenciaTotal() const;

    // --- shared with the distribution and the towers ---
    // Every entry of the troop dropped from the distribution's records.
    void QuitarDeDistribucion(int32_t idTropa);
    // The village, or else its known garrison, when 1,000 or more hit points are missing; null
    // otherwise or when the village is not worth holding.
    CEstructura* ElegirReparacion() const;
    // Whether builders or repairers may be taken now.
    bool PuedeTrabajar() const;
    // The men of the builders at work reach the smaller of the attitude's builder amount and the
    // definition's *MAX_CONSTRUIR; dead builders are dropped on the way. The garrison's
    // definition when null.
    bool ConstructoresSuficientes(const TDefEstructura* definicion);
    // The builders (repairers) back into the group, the distribution redone. True when the list
    // held troops.
    bool SoltarConstructores();
    bool SoltarReparadores();
    // The first builder's structure under construction; null for none.
    CEstructura* DarConstruccionDeConstructores() const;
    // The member pairs' protect sides.
    void VaciarProteccion();
    void ProtegerCenturionYConstructores();
    void ProtegerConstructores();
    void ProtegerGuarnicion();
    void ProtegerBosqueDistancia();
    // The distribution must be redone; once it has begun, at the next tick.
    void MarcarRedistribucion();

    // --- centurion ---
    CTropa* AsegurarCenturion();
    bool PrepararCenturion();
    void PonerCenturion(int32_t idTropa);
    void AcercarCenturion();
    void MeterCenturion();
    bool DebeAyudarCenturion() const;
    void CenturionAlCombate();
    void CenturionProtegido();

    // --- reading ---
    CBatallon& DarBatallon() { return batallon; }
    const CBatallon& DarBatallon() const { return batallon; }
    int32_t DarPueblo() const { return pueblo; }
    int32_t DarEstadoPueblo() const { return estadoPueblo; }
    int32_t DarCenturion() const { return centurion; }
    int32_t DarCandidatoCenturion() const { return candidatoCenturion; }
    int32_t DarValorDuenyo() const { return valorDuenyo; }
    const CLista<int32_t>& DarConstructores() const { return constructores; }
    const CLista<int32_t>& DarReparadores() const { return reparadores; }
    const CLista<int32_t>& DarDefensoresTorres() const { return defensoresTorres; }
    const TDatosIAPueblo* DarDatosPueblo() const { return datosPueblo; }
    CDistribucionPueblo& DarDistribucion() { return distribucion; }
    CTorresPueblo& DarTorres() { return torres; }
    bool EstaDefendiendo() const { return defendiendo; }
    bool FaltanConstructores() const { return constructoresCortos; }
    bool SinCenturion() const { return sinCenturion; }
    int32_t DarEsperaCombateRestante() const { return esperaCombateRestante; }
    int32_t DarZonaPueblo() const { return zonaPueblo; }

private:
    friend class CDistribucionPueblo;
    friend class CTorresPueblo;

    // Steps of Update.
    void ActualizarCandidato();
    void ActualizarEstado();
    void PasoSinGuarnicion();
    void PasoPropio();
    void PasoPropioOcupado();
    void PasoCombate();
    // The village's relation to the side, written into the state.
    void EvaluarPueblo();
    // The evaluation's answer for a known garrison and the troop stationed in the village.
    int32_t EstadoPorGuarnicion(const CEstructura* guarnicion, const CTropa* estacionada) const;
    bool PuebloInviable() const;
    CPueblo* DarPuebloVivo() const;
    CEstructura* DarGuarnicionConocida() const;
    CTropa* DarTropaEstacionada() const;
    void CrearZonaPueblo();
    void CambiarBandoGuarnicion();
    // The definition of the race's garrison; null when the side has none.
    const TDefEstructura* DarDefGuarnicion() const;
    // The smaller of the attitude's builder amount and the definition's.
    int32_t DarNecesidadConstructores(int32_t maximoDefinicion) const;
    // The men of the troops of the list that build (repair) or turn into light infantry; dead
    // entries dropped.
    int32_t HombresTrabajando(CLista<int32_t>* lista, bool reparando);
    void Reparar(CEstructura* objetivo);
    void ConstruirGuarnicion();
    // Group members of the troop-type group CONSTRUCTOR taken one by one while need is left;
    // those the test accepts are given the order and listed, the others go back to the group.
    void ReclutarConstructores(int32_t* necesidad, bool (*acepta)(CTropa*, int32_t),
                               void (*ordenar)(CTropa*, int32_t), int32_t objetivo,
                               CLista<int32_t>* lista, bool quitarDeDistribucion);
    void ConvertirEnLigeros(int32_t* necesidad);
    // The troop taken out of the group (and out of the distribution) to a list.
    void SacarDelGrupo(int32_t idTropa);
    bool HayLuchadorComun();
    void VerEnemigosTrabajadores(CLista<int32_t>* enemigos) const;
    bool EsMiembroVivo(int32_t idTropa) const;
    // The member pair's protect side of every group member.
    void ProtegerConLista(const CLista<int32_t>& ids, float peso);
    [[nodiscard]] int SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto);
    void RestablecerCampos();

    // AI ticks before the distribution restarts.
    int32_t cuentaDistribucion = 0;
    int32_t pueblo = -1;
    int32_t estadoPueblo = E_PUEBLO_SIN_EVALUAR;
    // The distribution's phase (4: the group is engaged) and planning step.
    int32_t faseDistribucion = 0;
    int32_t pasoDistribucion = 0;
    // The towers' sub-state.
    int32_t estadoTorres = 0;
    bool sinCenturion = false;
    // The last garrison or tower construction found too few builder men.
    bool constructoresCortos = false;
    // The towers' defender request: the part asked for now, and the whole shortfall.
    int32_t potenciaPedidaTorres = -1;
    int32_t potenciaFaltaTorres = -1;
    bool convertirAliada = true;
    bool convertirEnemiga = false;
    // Builders and repairers were sent to fight.
    bool defendiendo = false;
    // The owning objective's id, or -1.
    int32_t valorDuenyo = -1;
    bool gestionTorres = true;
    bool gestionDefensoresTorres = false;
    bool centurionAyuda = false;
    bool centurionProhibido = false;
    bool reservaFlag = false;
    // Ordinary troops may be turned into light infantry to build.
    bool constructoresLigeros = true;
    CBatallon batallon;
    int32_t centurion = -1;
    // Builders, repairers and tower defenders are out of the group while listed.
    CLista<int32_t> constructores;
    CLista<int32_t> reparadores;
    CLista<int32_t> defensoresTorres;
    int32_t candidatoCenturion = -1;
    // 0 until the towers sized their defenders; they then store 1818.
    int32_t marcadorDefensores = 0;
    CDistribucionPueblo distribucion;
    // Ticks before the next tower decision.
    int32_t cuentaTorres = 0;
    int32_t torresSinLlenar = 0;
    int32_t zonaPueblo = -1;
    // Not saved: looked up again after a load.
    const TDatosIAPueblo* datosPueblo = nullptr;
    bool puebloPropioOcupado = false;
    bool puebloAbandonado = false;
    // In ticks.
    int32_t esperaTrasCombate = kEsperaTrasCombatePorDefecto;
    int32_t esperaCombateRestante = 0;
    CTorresPueblo torres;
};
