#pragma once
// Holds one village for its side: follows the village's relation to the side, builds and
// repairs the garrison with builder troops, keeps one centurion for the village and sends it in,
// converts allied or enemy garrisons when told to, pulls builders and repairers into a fight
// that needs them, and hands the defence of the surroundings to its distribution (posts around
// the village) and its towers (the village's tower sites). The distribution and the towers are
// parts of this tactic kept in their own files, which ask it what they need through their owner
// interfaces.
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/groups/Batallon.h"
#include "ai/tactics/DistribucionPueblo.h"
#include "ai/tactics/Tactica.h"
#include "ai/tactics/TorresPueblo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CCivilizacion;
class CDefTipoTropa;
class CEstructura;
class CMapaAlturas;
class CMapaLogico;
class CMundo;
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

class CTacticaGestionPueblo2 : public CTactica, public CDuenyoTorres, public IGestorDistribucion {
public:
    CTacticaGestionPueblo2() = default;
    ~CTacticaGestionPueblo2() override;

    // --- helpers of the defence posts (TacticaGestionPueblo2Puestos.cpp) ---
    // Each live troop of the group to the first class (the brain's table; none: the last list)
    // that holds it, in member order. Returns the total power of those troops.
    static int32_t ClasificarTropas(const CBatallon& batallon, const CDefTipoTropa* tipos,
                                    TTropasPorClase* clases);
    // A candidate on ground more than 1.0 above the area's third cell, nearest that cell, else
    // nearest its first, then its second cell; true when the nearest found lies closer than 15
    // cells. The list form writes the point, the array form its index (an empty array: false).
    static bool BuscarPuntoElevado(const CMapaAlturas& alturas,
                                   const CLista<TPuntoCasilla>& candidatos,
                                   const TTernaCasillas& area, TPuntoCasilla* salida);
    static bool BuscarPuntoElevadoEnVector(const CMapaAlturas& alturas,
                                           const std::vector<TPuntoCasilla>& candidatos,
                                           const TTernaCasillas& area, int32_t* indice);
    // Leaves the start alone when it is passable for the masks; otherwise moves it along the
    // straight line to the target onto the first passable cell, or onto the target when there is
    // none. True when the start ends on a passable cell.
    static bool BuscarCasillaLibreHacia(const CMapaLogico& mapa, TCelda* inicio,
                                        const TCelda& objetivo, uint32_t mascaraCasilla,
                                        uint32_t mascaraTerreno, bool grande);
    // The same with the troop's own masks and size.
    static bool BuscarCasillaLibreParaTropa(const CMapaLogico& mapa, TCelda* inicio,
                                            const TCelda& objetivo, const CTropa* tropa);
    // The side's troops closer than 25 to the village, then the group's members not already
    // listed. The list is emptied first.
    static void ListarTropasCercanas(CMundo* mundo, const CBatallon& batallon,
                                     const CCivilizacion* propia, const TVector2D& pueblo,
                                     CLista<int32_t>* salida);
    // A post's troops at a point: their count, then each through SerializarTropaEnPosicion; a
    // load rebuilds the list. 1 without a list, an archive or a context, else the first error (a
    // count that does not fit the bytes left is one).
    [[nodiscard]] static int SerializarTropasEnPosicion(CLista<TTropaEnPosicion>* lista,
                                                        CArchivo* archivo,
                                                        CContextoSerializacion* contexto);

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
    // 1 without archive or context, or for a tower state the village's record cannot have;
    // else the first error.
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
    void PonerConstructoresLigeros(bool valor) { constructoresLigeros = valor; }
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

    // --- what the towers ask ---
    CMundo* DarMundo() const override { return mundo; }
    CCerebroIA* DarCerebro() const override { return cerebro; }
    CBatallon* DarGrupo() override { return &batallon; }
    CLista<int32_t>* DarConstructores() override { return &constructores; }
    int32_t DarPueblo() const override { return pueblo; }
    const TDatosIAPueblo* DarDatosPueblo() const override;
    int32_t DarEstadoPueblo() const override { return estadoPueblo; }
    int32_t DarFaseDistribucion() const override { return distribucion.estado.fase; }
    int32_t DarValorDuenyo() const override { return valorDuenyo; }
    bool PermiteLigeras() const override { return constructoresLigeros; }
    // Whether builders or repairers may be taken now.
    bool PuedeTrabajar() override;
    // The men of the builders at work reach the smaller of the attitude's builder amount and the
    // definition's *MAX_CONSTRUIR; dead builders are dropped on the way. The garrison's
    // definition when null.
    bool ConstructoresSuficientes(const TDefEstructura* definicion) override;
    // The builders back into the group, the distribution redone at once.
    void SoltarConstructores() override;
    // The handle of the village, or else of its known garrison, when 1,000 or more hit points
    // are missing; -1 otherwise or when the village is not worth holding.
    int32_t ElegirReparacion() override;
    // Every entry of the troop dropped from the distribution's records.
    void QuitarDeDistribucion(int32_t idTropa) override;
    // The member pairs set again around the builders.
    void ActualizarListas() override;
    void PonerConstructoresCortos(bool cortos) override { constructoresCortos = cortos; }
    void Redistribuir(bool pronto) override;

    // --- what the distribution asks ---
    bool HayTropasGestionadas() override;
    bool EstaAbortada() override { return estado == E_BASE_ABORTADO; }
    void Reanudar() override { (void)CTactica::Reanudar(); }
    void Abortar() override { CTactica::Abortar(); }
    // Never with the centurion kept out; always when told to help or outside state 3; in state
    // 3 while the village trains nobody.
    bool DebeAyudarCenturion() override;
    // The centurion leaves the village (or stops) and joins the group.
    void CenturionAlCombate() override;
    void SoltarReparadores() override;
    // The centurion joins the group, kept out of fights, while the village does not need it.
    void CenturionProtegido() override;
    void ListarTorres(CLista<CEstructura*>* torres) override;

    // --- member pairs ---
    void VaciarProteccion();
    void ProtegerCenturionYConstructores();
    void ProtegerConstructores();
    void ProtegerGuarnicion();
    void ProtegerBosqueDistancia();

    // --- centurion ---
    CTropa* AsegurarCenturion();
    bool PrepararCenturion();
    void PonerCenturion(int32_t idTropa);
    void AcercarCenturion();
    void MeterCenturion();

    // --- reading ---
    const CBatallon& DarBatallon() const { return batallon; }
    int32_t DarCenturion() const { return centurion; }
    int32_t DarCandidatoCenturion() const { return candidatoCenturion; }
    const CLista<int32_t>& DarListaConstructores() const { return constructores; }
    const CLista<int32_t>& DarReparadores() const { return reparadores; }
    CDistribucionPueblo& DarDistribucion() { return distribucion; }
    CTorresPueblo& DarTorres() { return torres; }
    bool EstaDefendiendo() const { return defendiendo; }
    bool DarGestionTorres() const { return gestionTorres; }
    bool DarCenturionAyuda() const { return centurionAyuda; }
    bool FaltanConstructores() const { return constructoresCortos; }
    bool SinCenturion() const { return sinCenturion; }
    bool PuebloPropioOcupado() const { return puebloPropioOcupado; }
    bool PuebloAbandonado() const { return puebloAbandonado; }
    // The owner reads each flag once: true clears it.
    bool TomarPuebloPropioOcupado() { return std::exchange(puebloPropioOcupado, false); }
    bool TomarPuebloAbandonado() { return std::exchange(puebloAbandonado, false); }
    // The owning objective's id, which the towers' requests carry.
    void PonerValorDuenyo(int32_t valor) { valorDuenyo = valor; }
    int32_t DarEsperaTrasCombate() const { return esperaTrasCombate; }
    int32_t DarEsperaCombateRestante() const { return esperaCombateRestante; }
    int32_t DarZonaPueblo() const { return zonaPueblo; }

private:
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
    // State 2, 4 or 6 for a garrison that turned up or changed hands.
    int32_t EstadoPorDuenya(const CEstructura* guarnicion) const;
    bool PuebloInviable() const;
    // The distribution watches its group fight (its phase 4): the centurion stays out.
    bool GrupoEnCombate() const;
    CPueblo* DarPuebloVivo() const;
    CEstructura* DarGuarnicionConocida() const;
    CTropa* DarTropaEstacionada() const;
    CEstructura* DarObjetivoReparacion() const;
    void CrearZonaPueblo();
    void CambiarBandoGuarnicion();
    bool ConvertirGuarnicion(int32_t estado) const;
    // The definition of the race's garrison; null when the side has none.
    const TDefEstructura* DarDefGuarnicion() const;
    // The smaller of the attitude's builder amount and the definition's.
    int32_t DarNecesidadConstructores(int32_t maximoDefinicion) const;
    // The men of the troops of the list that build (repair) or turn into light infantry; dead
    // entries dropped.
    int32_t HombresTrabajando(CLista<int32_t>* lista, bool reparando);
    void Reparar(CEstructura* objetivo);
    // Group members of the troop-type group CONSTRUCTOR taken one by one while need is left:
    // those that can repair are ordered to and become repairers, the others go back.
    void ReclutarReparadores(CEstructura* objetivo, int32_t* necesidad);
    void ConstruirGuarnicion();
    // The list's troops back into the group; the distribution redone at once.
    void SoltarLista(CLista<int32_t>* lista);
    // The troop taken out of the group and out of the distribution.
    void SacarDelGrupo(int32_t idTropa);
    bool HayLuchadorComun();
    void VerEnemigosTrabajadores(CLista<int32_t>* enemigos) const;
    bool EsMiembroVivo(int32_t idTropa) const;
    // Every group member's pair protects the troops of the list with the weight.
    void ProtegerConLista(const CLista<int32_t>& ids, float peso);
    [[nodiscard]] int SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto);
    void RestablecerCampos();
    void EnlazarDistribucion();

    int32_t pueblo = -1;
    int32_t estadoPueblo = E_PUEBLO_SIN_EVALUAR;
    bool sinCenturion = false;
    // The last garrison or tower construction found too few builder men.
    bool constructoresCortos = false;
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
    // Builders and repairers are out of the group while listed.
    CLista<int32_t> constructores;
    CLista<int32_t> reparadores;
    int32_t candidatoCenturion = -1;
    // Its countdown, phase, step and towers unfilled are saved among this class's fields.
    CDistribucionPueblo distribucion;
    // Its state, request, defenders and countdown likewise.
    CTorresPueblo torres;
    int32_t zonaPueblo = -1;
    bool puebloPropioOcupado = false;
    bool puebloAbandonado = false;
    // In ticks.
    int32_t esperaTrasCombate = kEsperaTrasCombatePorDefecto;
    int32_t esperaCombateRestante = 0;
};
