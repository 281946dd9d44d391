#pragma once
// The defence towers of a managed village: when to put one up on a free tower site of the
// village's AI record, which troops build it (group builders first, then ordinary troops turned
// into light infantry, split when far larger than the need), and which ranged troops man the
// finished towers. The tower work belongs to the village management tactic, which holds it and
// answers what it asks through CDuenyoTorres; the site queries are free functions, so the
// defence distribution finds the same towers.
#include <cstdint>
#include <functional>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CBatallon;
class CCerebroIA;
class CEstructura;
class CMundo;
class CTropa;
struct TDatosIAPueblo;
struct TDefEstructura;
struct TPuntoCasilla;

// The tower work's state.
enum TEstadoTorres : int32_t {
    TORRES_DECIDIENDO = 0,
    TORRES_CONSTRUYENDO = 1,
    TORRES_CONSTRUIDAS = 2,
    TORRES_SIN_SITIOS = 3,
};

// A tower or a scaffold belongs to a site within this distance (squared: 144).
constexpr float kRadioSitioTorre = 12.0f;
// Ticks the defender request is held before another may be made.
constexpr int32_t kTicksPeticionDefensores = 1818;
// The weight at which the owning objective records a tower defender.
constexpr float kPesoDefensorTorre = 0.6f;
// The group class whose troops man the towers, and the one whose troops build.
constexpr char kGrupoDefensoresTorres[] = "DEFENSORES_TORRES";
constexpr char kGrupoConstructores[] = "CONSTRUCTOR";
// The structure definition of a defence tower.
constexpr char kNombreTorreDefensa[] = "TORRE_DEFENSA";

// What the tower work asks of the tactic that holds it.
class CDuenyoTorres {
public:
    virtual ~CDuenyoTorres() = default;

    virtual CMundo* DarMundo() const = 0;
    virtual CCerebroIA* DarCerebro() const = 0;
    // The tactic's group; its civilization is the side that builds and mans the towers.
    virtual CBatallon* DarGrupo() = 0;
    // The builders list the garrison work shares: troop handles, not group members.
    virtual CLista<int32_t>* DarConstructores() = 0;
    virtual int32_t DarPueblo() const = 0;
    // The village's AI record (null when the map's AI data has none).
    virtual const TDatosIAPueblo* DarDatosPueblo() const = 0;
    // The village state (E_PUEBLO_*), the distribution phase and the owner's key.
    virtual int32_t DarEstadoPueblo() const = 0;
    virtual int32_t DarFaseDistribucion() const = 0;
    virtual int32_t DarValorDuenyo() const = 0;
    // Ordinary troops may be turned into light infantry to build.
    virtual bool PermiteLigeras() const = 0;
    virtual bool EstaCombatiendo() const = 0;
    // Builders may be taken now (the viability of the work).
    virtual bool PuedeTrabajar() = 0;
    // The men of the listed builders at work reach the smaller of the attitude's builder amount
    // and the definition's *MAX_CONSTRUIR.
    virtual bool ConstructoresSuficientes(const TDefEstructura* definicion) = 0;
    // The builders go back to the group; the distribution is redone.
    virtual void SoltarConstructores() = 0;
    // The village or its garrison to repair; -1 when nothing needs it.
    virtual int32_t ElegirReparacion() = 0;
    // Drops the troop from the distribution records.
    virtual void QuitarDeDistribucion(int32_t idTropa) = 0;
    // The member pairs set again after the builders changed.
    virtual void ActualizarListas() = 0;
    virtual void PonerConstructoresCortos(bool cortos) = 0;
    // The distribution is marked for redoing; with pronto it restarts at its next tick.
    virtual void Redistribuir(bool pronto) = 0;
};

// --- the village's tower sites (its AI record's tower points) ---

// The record's number of tower sites; 0 without a record.
int32_t ContarSitiosTorre(const TDatosIAPueblo* datos);
// Handles of the live structures of the kind (TORRE_DEFENSA, ANDAMIO) within 12 of the site,
// in the map's order; the list is emptied first.
void BuscarEstructurasEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, int32_t tipo,
                              CLista<int32_t>* salida);
void BuscarTorresEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, CLista<int32_t>* salida);
void BuscarAndamiosEnSitio(CMundo* mundo, const TPuntoCasilla& sitio, CLista<int32_t>* salida);
// How many sites have a tower within 12.
int32_t ContarTorresConstruidas(CMundo* mundo, const TDatosIAPueblo* datos);
// For each site, its first tower, each tower once; the list is emptied first.
void ListarTorres(CMundo* mundo, const TDatosIAPueblo* datos, CLista<int32_t>* salida);
// The construction site at the point, or null.
CEstructura* BuscarAndamioEnPunto(CMundo* mundo, const TPuntoCasilla& punto);
// The first construction site found at one of the sites, or null.
CEstructura* BuscarAndamioEnSitios(CMundo* mundo, const TDatosIAPueblo* datos);
// Copies the troops carrying FLAG_TROPA_ENTRANDO into the first list, the others into the
// second; either may be null.
void SepararTropasMarcadas(CMundo* mundo, const CLista<int32_t>* tropas,
                           CLista<int32_t>* marcadas, CLista<int32_t>* otras);

// A building job the builder steps give troops: whether a troop can take it, and the order.
struct TTrabajoConstructores {
    std::function<bool(const CTropa*)> puede;
    std::function<void(CTropa*)> ordenar;
};

class CTorresPueblo {
public:
    CTorresPueblo() = default;
    CTorresPueblo(const CTorresPueblo&) = delete;
    CTorresPueblo& operator=(const CTorresPueblo&) = delete;

    // Back to the start: deciding, the countdown from the attitude's SEGS_HASTA_CONSTRUIR_TORRES
    // (x 15 ticks, 0 when negative), no request, both values -1, no defenders.
    void Reiniciar(CCerebroIA* cerebro);
    // Empties the defenders list (the troops are not handed anywhere).
    void Vaciar();

    // --- the tactic's tick ---
    // One tick of the state machine.
    void ActualizarTorres(CDuenyoTorres& duenyo);
    // One garrison pass: free places of the towers filled from the group's tower defenders
    // (state 3 of the village only), then defenders that left their tower go back to the group.
    void GuarnecerTorres(CDuenyoTorres& duenyo);

    // --- steps, public for the tactic's viability test and for tests ---
    [[nodiscard]] bool PlanificarTorre(CDuenyoTorres& duenyo);
    // "TORRE_DEFENSA" when buildable and the group's race builds it; null otherwise.
    static const TDefEstructura* DarDefTorre(CDuenyoTorres& duenyo);
    // The first site without a tower: its centre, heading 0 and the first scaffold there (-1
    // when none). False when every site has a tower.
    [[nodiscard]] static bool BuscarSitioTorre(CDuenyoTorres& duenyo, TVector2D* posicion,
                                               float* orientacion, int32_t* idEstructura);
    // Structures under work, for the tactic's viability test: the village's garrison work in
    // state 1 of the village, else (deciding) a scaffold at a site; the first builder's
    // construction.
    CEstructura* DarConstruccionPueblo(CDuenyoTorres& duenyo) const;
    static CEstructura* DarConstruccionDeConstructores(CDuenyoTorres& duenyo);
    // The three builder steps, shared with the garrison work. Each subtracts the men it counts
    // or takes from *necesarios and, when given, from *cantidad.
    // Listed builders at work count; idle ones that can take the job are ordered and count;
    // dead ones are skipped.
    static void OrdenarConstructores(CDuenyoTorres& duenyo, const TTrabajoConstructores& trabajo,
                                     int32_t* necesarios, int32_t* cantidad);
    // While *cantidad (else *necesarios) is above 0, the group's next "CONSTRUCTOR" member
    // leaves it; one that can take the job leaves the distribution, is ordered and listed; the
    // others go back to the group at the end.
    static void ReclutarConstructores(CDuenyoTorres& duenyo, const TTrabajoConstructores& trabajo,
                                      int32_t* necesarios, int32_t* cantidad);
    // While *necesarios is above 0, the group's troops, weakest first by `potencia`, that may
    // turn into light infantry do: split to max(need, 5) men when more than 4 above that and
    // allowed, else whole (leaving the group and the distribution). Listed as builders.
    static void ConvertirEnConstructores(CDuenyoTorres& duenyo, int32_t* necesarios,
                                         int32_t (*potencia)(const CTropa*));
    // Builders for the tower: idle ones ordered, group builders recruited, ordinary troops
    // turned (not while fighting). Whether the need was met.
    [[nodiscard]] static bool AsignarConstructores(CDuenyoTorres& duenyo, int32_t necesarios,
                                                   int32_t cantidadTorre,
                                                   const TDefEstructura* definicion,
                                                   const TVector2D& posicion, float orientacion,
                                                   int32_t idEstructura);
    // Defenders of the towers' free places: candidates strongest first while the count and the
    // power last, the request when none is pending, then the defenders already listed and the
    // new ones ordered in.
    void RepartirDefensores(CDuenyoTorres& duenyo, CLista<int32_t>* torres,
                            const TDefEstructura* definicion, int32_t demandaActitud,
                            int32_t potenciaDeseada, int32_t cuentaDeseada);
    // Defenders without a tower go back to the group; the distribution is redone.
    void PurgarDefensores(CDuenyoTorres& duenyo);
    // Listed troops on their way to, or inside, the tower.
    static int32_t ContarDefensoresAsignados(CMundo* mundo, const CEstructura* torre,
                                             const CLista<int32_t>* tropas);

    // --- the defenders list, which the tactic reports and gives troops up from ---
    const CLista<int32_t>& DarDefensores() const { return defensores; }
    bool EsDefensor(int32_t idTropa) const;
    // Drops the troop from the list and clears the request marker; whether it was listed.
    bool QuitarDefensor(int32_t idTropa);
    int32_t PotenciaDefensores(CMundo* mundo) const;

    // --- state ---
    int32_t DarEstado() const { return estado; }
    int32_t DarCuenta() const { return cuenta; }
    int32_t DarTemporizador() const { return temporizador; }
    int32_t DarPeticion() const { return peticion; }
    int32_t DarPeticionTotal() const { return peticionTotal; }
    void PonerEstado(int32_t nuevo) { estado = nuevo; }
    void PonerCuenta(int32_t nueva) { cuenta = nueva; }
    void PonerTemporizador(int32_t nuevo) { temporizador = nuevo; }

    // --- the save record's fields, each where the tactic's record holds it ---
    // Each writes or reads its fields as int32 (the list: count, then handles). 0, or the
    // archive's error; a list count beyond the bytes left is an error.
    [[nodiscard]] int SerializarEstado(CArchivo* archivo);
    [[nodiscard]] int SerializarPeticion(CArchivo* archivo);
    [[nodiscard]] int SerializarDefensores(CArchivo* archivo);
    [[nodiscard]] int SerializarTemporizador(CArchivo* archivo);
    [[nodiscard]] int SerializarCuenta(CArchivo* archivo);
    // After a load, with the village's record looked up again: 1 when the state is none of the
    // four, or building or built while the record lists no tower site; else 0.
    [[nodiscard]] int ComprobarCarga(const TDatosIAPueblo* datos) const;

private:
    void Decidir(CDuenyoTorres& duenyo);
    // Troops of the group's tower-defender class that may go into a tower now, strongest first.
    static void BuscarCandidatosDefensores(CDuenyoTorres& duenyo, CLista<CTropa*>* salida,
                                           const TDefEstructura* definicion);
    // Drops the towers that are full, fallen as the player knows them, or full counting the
    // listed troops on their way.
    static void FiltrarTorresSinDefensa(CMundo* mundo, int jugador, CLista<int32_t>* torres,
                                        const TDefEstructura* definicion,
                                        const CLista<int32_t>* defensores);
    void CalcularNecesidadDefensores(CDuenyoTorres& duenyo, const CLista<int32_t>* torres,
                                     const TDefEstructura* definicion, int32_t* demandaActitud,
                                     int32_t* potenciaDeseada, int32_t* cuentaDeseada) const;

    int32_t estado = TORRES_DECIDIENDO;
    // Ticks before the next tower decision.
    int32_t cuenta = 0;
    // Ticks before another defender request; 0: one may be made.
    int32_t temporizador = 0;
    // The last defender request: the part asked for in it, and the whole power shortfall.
    int32_t peticion = -1;
    int32_t peticionTotal = -1;
    // Troops sent into towers; they are not group members while listed.
    CLista<int32_t> defensores;
};
