#pragma once
// A troop's attack behaviour: the target an order gave it, the target it attacks now, the troops
// that attack it, the threats its brain reports and the memories its fight rests on (aggressors,
// soldier contacts, shot counts). It orders its troop only through the troop's order controller
// and its soldiers only through their own behaviours.
#include <cstdint>

#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "base/Vector2D.h"
#include "combat/Comportamiento.h"

class CComprobacionFuegoAliado;
class CEnte;
class CEstructura;
class COcupacion;
class CProyectil;
class CSegmentoMuralla;
class CTropa;
class CUnidad;
struct TDefArma;

// Attack behaviour flag bits of a troop.
enum : uint32_t {
    FLAG_COMPORTAMIENTO_OBJETIVO_MAQUINA = 0x1,  // the prepared projectile aims at a machine
    FLAG_COMPORTAMIENTO_ATACANDO = 0x4,          // striking the current target
    FLAG_COMPORTAMIENTO_AL_ALCANCE = 0x8,        // the target was in reach this tick
    FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO = 0x20,   // at its firing place
    FLAG_COMPORTAMIENTO_GUARDANDO = 0x40,        // guarding a point instead of a troop
    FLAG_COMPORTAMIENTO_PROTEGIENDO = 0x80,      // a protection move is under way
    FLAG_COMPORTAMIENTO_TRABADA = 0x100,         // locked in melee with its current target
    FLAG_COMPORTAMIENTO_TRIPULACION_LISTA = 0x200,  // the crew stands in the attack formation
    FLAG_COMPORTAMIENTO_VISTO = 0x400,           // the target counts as seen
    FLAG_COMPORTAMIENTO_TIRO_MOVIL = 0x800,      // shooting on the move
    FLAG_COMPORTAMIENTO_RETOMAR = 0x1000,        // take the old target again when an attack ends
    FLAG_COMPORTAMIENTO_MEJOR_PUESTO = 0x2000,   // moving to a better firing place
    FLAG_COMPORTAMIENTO_HACIA_UNIDAD = 0x4000,   // approaching one soldier of a rigid target
    FLAG_COMPORTAMIENTO_CONTENEDOR = 0x8000,     // the target is the structure holding the order's
    FLAG_COMPORTAMIENTO_FORTALEZA = 0x10000,     // both stood inside a fortress; an attack ended
};

// Ticks of the change-target countdown, the contact search period and the threat choice period.
constexpr int32_t kCuentaCambioObjetivo = 75;
constexpr int32_t kCuentaBusquedaContacto = 10;
constexpr int32_t kPeriodoAmenazas = 51;
// Ticks in a row without a soldier in contact that the current target survives.
constexpr int32_t kMaxTicksSinContacto = 10;

// A troop that hurt this one recently, and the ticks it stays remembered.
struct TAgresor {
    int32_t idTropa = -1;
    int32_t cuenta = 0;
};

// The soldiers of one enemy troop that attack soldiers of this troop.
struct TContactoTropa {
    int32_t idTropa = -1;
    CVectorDinamico<int32_t> unidades;
};

class CComportamientoTropa : public CComportamiento {
public:
    using CComportamiento::CComportamiento;
    ~CComportamientoTropa() override;

    // --- the table of operations ---
    void End() override;
    void Actualizar() override;
    bool TieneObjetivo() const override { return EstaEnCombate() || idObjetivoActual != -1; }
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Belongs to the troop from then on, with fresh memories. 0, or 1 when out of memory.
    [[nodiscard]] virtual int InitTropa(CTropa* nuevaTropa);
    virtual void DejarDeAtacar(bool forzado);
    // An attack order on the entity; visto: the target counts as seen while attacked.
    virtual void Atacar(int32_t id, bool visto);
    virtual bool EsObjetivoValido(const CEnte* ente) const;
    // Locks into melee with the troop and strikes it; none drops the lock.
    virtual void Enfrentar(CTropa* otra);
    virtual float DarOrientacionUnidad(const CUnidad* unidad) const;
    virtual bool PermiteMover() const { return true; }
    // Whether the behaviour may take a new target now; the machines that load one shot at a
    // time only between loads.
    virtual bool PuedeCambiarObjetivo() const { return true; }
    // Whether the behaviour carries a charge through its own contacts (the German riders'):
    // such a charge holds on when it reaches its target; any other ends there, so the troop
    // closes with it and its soldiers choose their rivals.
    virtual bool CargaPropia() const { return false; }
    virtual void CambioVisibilidad() {}
    virtual int32_t DarTipoComportamientoTropa() const { return DarTipo(); }
    virtual int32_t DarValorMaquina() const { return 0; }
    // This tick's attack on a troop, a structure or a grass cell: close in, and strike once in
    // reach.
    virtual void AtacarTropa(CTropa* objetivo);
    virtual void AtacarEstructura(CEstructura* objetivo);
    virtual void AtacarCasilla(CEnte* casilla);
    // An enemy soldier for the asking soldier inside one troop, or among the troops around, with
    // its squared distance (-1 none). The base finds nobody; the troop kinds choose their own.
    virtual void BuscarRivalEnTropa(CUnidad* /*unidad*/, int32_t /*idTropa*/, int32_t /*valor*/,
                                    bool /*soloExterior*/, CUnidad** rival, float* distancia2) {
        *rival = nullptr;
        *distancia2 = -1.0f;
    }
    virtual void BuscarRival(CUnidad* /*unidad*/, int32_t /*valor*/, bool /*soloExterior*/,
                             CUnidad** rival, float* distancia2) {
        *rival = nullptr;
        *distancia2 = -1.0f;
    }

    // --- targets ---
    // Sets the current target (-1 drops it), moving this troop's listing; the prepared projectile.
    CProyectil* PonerObjetivoActual(int32_t id, bool mantenerTraba);
    bool EsObjetivoValidoPorId(int32_t id) const;
    // The stricter test used when the troop picks a target itself.
    bool EsObjetivoAtacable(const CEnte* ente) const;
    bool PuedeAtacarTropa(const CTropa* objetivo) const;
    // This tick's target, or null.
    CEnte* ElegirObjetivoActual();
    void SeguirObjetivo(CTropa* objetivo);
    void MantenerObjetivoOrdenado(CTropa* objetivo);
    void DepurarAmenazas();
    void AnotarAmenaza(const CTropa* amenaza);
    void ElegirAmenaza();
    // An entity the troop's merge or split replaced.
    void SustituirObjetivo(int32_t viejo, int32_t nuevo);
    // A burning grass cell or bridge near the troop: a troop free to react walks away from it.
    void AvisarFuego(const CEnte* ente);

    // --- queries ---
    bool EstaAtacando(int32_t id) const;
    bool EstaSiendoAtacada() const;
    // The other troop strikes this one: its current target, in reach (its attacking flag).
    bool NosGolpea(const CTropa* otra) const;
    // The troop fights back against an enemy striking it (which a held troop keeps to, however
    // far from its point).
    bool RespondeASuObjetivo() const;
    bool TropaLibre() const;
    bool PuedeCombatir() const;
    // A living soldier of the troop is visible to this troop's civilization's player.
    bool VeAlgunaUnidad(const CTropa* otra, bool flag) const;
    bool PuedeBuscarContacto() const;
    bool ObjetivoEsEstructura() const;
    bool FaltaDotacion() const;
    bool PuedeUnirse(const CUnidad* unidad) const;
    // The id of the troop a carrier holds at that place of its list (0 the first, 1 the
    // second); -1 without a carrier or such a troop.
    static int32_t DarTropaContenida(const COcupacion* contenedor, int indice);

    // --- helpers of the per-type classes ---
    // Every soldier that has a target (all while a projectile holds the troop) stops attacking.
    void DetenerUnidades();
    // Soldiers whose target is no longer a soldier of that troop stop attacking.
    void LiberarUnidades(int32_t idTropa);
    // The current target id becomes -1 once the target no longer lists this troop among its
    // attackers; nothing else of the behaviour changes.
    void SoltarObjetivoActual() {
        AvisarAtacado(idObjetivoActual, false);
        idObjetivoActual = -1;
    }
    // The word after the contact-lost count, which a troop kind may use for a countdown of its
    // own; it is saved with the base.
    int32_t DarPalabraReservada() const { return palabraReservada; }
    void PonerPalabraReservada(int32_t valor) { palabraReservada = valor; }

    // --- closing in and reach (ComportamientoTropaAlcance.cpp) ---
    // Whether the target lies within the weapon's reach; distancia2 (may be null) takes the
    // squared distance measured, also on a false answer (not for a locked troop's own target).
    bool EstaAlAlcance(const CEnte* objetivo, const TDefArma* arma,
                       float* distancia2 = nullptr) const;
    // A melee troop heads for the point in front of a moving troop it cannot lock with.
    bool DebeInterceptar(const CEnte* objetivo, const TDefArma* arma) const;
    // This tick's approach of a troop; the squared distance it measured.
    float AproximarATropa(CTropa* objetivo);
    void EnAlcance(CTropa* objetivo, bool moviendo, const TDefArma* arma, float distancia2);
    void Acercarse(CTropa* objetivo, bool moviendo, const TDefArma* arma, float distancia2);
    bool PuedePerseguir(const CEnte* objetivo) const;
    // The approach move towards the point on the wall section (-1 none); false when refused.
    bool OrdenarAcercamiento(TVector2D punto, int32_t idMuralla, const TDefArma* arma,
                             const CEnte* objetivo);
    float AcercarseEnFormacionRigida(CTropa* objetivo);
    void AcercarseAUnidad(CTropa* objetivo);
    void AcercarseAEstructura(CEstructura* estructura);
    void MoverHaciaEstructura(CEstructura* estructura, bool moviendo, const TDefArma* arma,
                              float distancia2);
    void AcercarseACasilla(CEnte* casilla);
    // Whether the troop may leave its building for the target; a building troop near enough
    // queues its construction again and answers false.
    bool DejaConstruccion(const CEnte* objetivo);
    // A point that only small troops pass, for a big troop.
    bool PuntoEstrechoParaTropa(const TVector2D& punto) const;
    // The squared distance between the nearest formation places of the two troops.
    float DistanciaEntreFormaciones(const CTropa* otra) const;

    // --- protecting troops and guarding points (ComportamientoTropaProteccion.cpp) ---
    // The guard step while idle: attack the nearest enemy troop near the guard point, or, for a
    // troop that attacks while protecting, hand the point to the brain once there.
    void VigilarPunto();
    // The protection step while idle: turn on the protected troop's attackers, keep a place on
    // the spiral round it, heal it, and give it up once it is gone, carried or out of sight.
    void ActualizarProteccion();
    // Protects the troop of the id (no troop: nothing) / guards the point; each ends the other.
    void Proteger(int32_t idTropa);
    void GuardarPunto(const TVector2D& punto);
    void DejarDeProteger();
    // On the protected troop's behaviour: one protector more or less.
    void AnyadirProtector() { numProtectores++; }
    void QuitarProtector() { numProtectores--; }
    // On the protected troop's behaviour: the next protector's place on the spiral round it.
    void DarPuestoProtector(TVector2D* punto);
    // The attacker of the protected troop to turn on: engaged or near it, with the fewest
    // attackers of its own; null for none.
    CTropa* ElegirAgresorDeProtegido(CTropa* protegida) const;
    // Ticks to the next protection move for the squared distance: 1 to 5, one draw.
    static int32_t PlazoProteccion(float distancia2);
    // A flying protector drops a troop in closed forest; a pending troop may take its place.
    void ComprobarBosqueProtegido(const CTropa* protegida);
    int32_t DarNumProtectores() const { return numProtectores; }
    int32_t DarIndiceProtector() const { return indiceProtector; }
    int32_t DarCuentaProteccion() const { return cuentaProteccion; }
    const TVector2D& DarMetaProteccion() const { return metaProteccion; }
    int32_t DarIdTropaProtegidaPendiente() const { return idTropaProtegidaPendiente; }
    void PonerIdTropaProtegidaPendiente(int32_t id) { idTropaProtegidaPendiente = id; }

    // --- strikes, shots and firing place (ComportamientoTropaGolpe.cpp) ---
    // The strike of the tick once the target is in reach: at the weapon's rhythm the soldiers
    // get the target, and the first stroke announces the attack and locks a melee pair.
    void GolpearObjetivo();
    // Attacking, not held by a thrown attack, and the troop or a soldier fighting hand to hand.
    bool EnCuerpoACuerpo() const;
    // The rapid, fire and grapeshot shot abilities end.
    void TerminarDisparosEspeciales();
    // Engaged, and enough of its shots at the current target were blocked to look for another
    // firing place.
    bool DebeReposicionarse() const;
    // Moves the troop to a better firing place against the target, when the shots it lost are
    // enough and a place is found.
    void Reposicionar(const CTropa* objetivo);
    // Whether a shot at the troop is acceptable: only a weapon that hurts friends may be fired
    // at a troop, and then when the friendly-fire check allows it.
    bool EsDisparoSeguro(const CTropa* objetivo) const;
    // A machine fires at its ordered target, at a target that is gone, at anything but a troop,
    // and at a troop when the shot is acceptable; never without a target.
    bool PuedeDispararMaquina() const;

    // --- melee engagement and opponents (ComportamientoTropaContacto.cpp) ---
    // Locks into melee with an enemy troop whose formation touches this one; a charging troop
    // of that kind hurts it.
    void BuscarContacto();
    bool PuedeTrabarseCon(const CTropa* otra) const;
    // Some soldier of the troop has room for this troop among its attackers.
    bool HayRivalLibre(const CTropa* otra) const;
    bool EsContactoValido(const CTropa* otra) const;
    // The bounding boxes and formation outlines overlap; the own corners and box (x min, z min,
    // width, depth) are the troop's when null.
    bool SeTocan(const CTropa* otra, const TVector2D* esquinas = nullptr,
                 const float* caja = nullptr) const;
    // The charge's damage on every soldier of the troop.
    void EmbestirTropa(CTropa* otra);
    // The machine's crew takes the troop on hand to hand.
    void TrabarTripulacion(const CTropa* otra);
    // Opponent searches for the soldier: each answers whether it found one, the soldier and its
    // squared distance (-1 when none). cota bounds the squared distance (0 none); soloCerca keeps
    // opponents near this troop; soloBorde keeps a testudo's edge; proporcion is the percent
    // chance of a candidate counting as unattacked.
    bool ElegirRivalMasCercano(const CUnidad* unidad, int32_t idTropa, float cota, bool soloCerca,
                               CUnidad** rival, float* distancia2) const;
    bool ElegirRivalMasCercanoAlrededor(const CUnidad* unidad, bool soloCerca, CUnidad** rival,
                                        float* distancia2) const;
    bool ElegirRivalMenosAtacado(const CUnidad* unidad, int32_t idTropa, bool soloBorde,
                                 float proporcion, bool soloCerca, CUnidad** rival,
                                 float* distancia2, bool maquinas) const;
    bool ElegirRivalMenosAtacadoAlrededor(const CUnidad* unidad, bool soloBorde, float proporcion,
                                          bool soloCerca, CUnidad** rival,
                                          float* distancia2) const;
    // The victim's brain hears that this troop attacks it.
    void AvisarDanyoCausado(const CTropa* victima);
    // The same at most every 12 ticks, and only when the victim lies within 4.
    void AvisarDanyoCausadoCada12(const CTropa* victima, float distancia2);
    // The troop hurt this one: remembered for 45 ticks after its last hit.
    void AnotarAgresor(int32_t idTropa);
    // One tick older; aggressors that still attack stay.
    void EnvejecerAgresores();
    // A soldier of that troop takes (or leaves) a soldier of this troop as its target.
    void AnotarContacto(int32_t idUnidad, int32_t idTropa);
    void QuitarContacto(int32_t idUnidad, int32_t idTropa);

    // --- machine aim and the prepared projectile (ComportamientoTropaMaquina.cpp) ---
    // Closes in on the troop or structure and, in reach, faces it within 3 degrees in the
    // attack formation; then flag 0x4 says the machine stands ready.
    void ApuntarMaquina(CEnte* objetivo);
    // The entity the prepared projectile aims at, whose position becomes its target point; null
    // without a projectile, a machine or a target.
    CEnte* ApuntarProyectil();
    // The prepared projectile flies off into the world (the end of the machine body's shot);
    // the behaviour holds none afterwards.
    void LanzarProyectilPreparado();
    // The grapeshot: the released projectile carries the damage unseen, ten shown ones scatter.
    void DisparoMetralla(CProyectil* disparado);
    // The prepared projectile takes the weapon the troop uses now when its state differs.
    void ActualizarArmaProyectil();
    int32_t DarEstadoMaquina() const { return estadoMaquina; }
    void PonerEstadoMaquina(int32_t estado) { estadoMaquina = estado; }

    // --- friendly fire ---
    // The friendly-fire check takes the weapon the troop fights with now; the troop calls it
    // whenever it takes a formation that names a weapon.
    void ActualizarFuegoAliado();

    // --- close combat count of the soldiers ---
    void ContarUnidadEnCombate(bool entra) { unidadesEnCombate += entra ? 1 : -1; }
    int32_t DarUnidadesEnCombate() const { return unidadesEnCombate; }

    // --- members ---
    CTropa* DarTropa() const { return tropa; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    int32_t DarIdObjetivoActual() const { return idObjetivoActual; }
    // A projectile was shot at the current target, or met a wall on its way (bloqueado).
    void ContarDisparo(bool bloqueado) { (bloqueado ? disparosBloqueados : disparos)++; }
    int32_t DarDisparos() const { return disparos; }
    int32_t DarDisparosBloqueados() const { return disparosBloqueados; }
    // A soldier let a projectile go (+1), or a projectile of the troop hurt a soldier (-1).
    void SumarProyectilesEnVuelo(int32_t cambio) { proyectilesEnVuelo += cambio; }
    int32_t DarProyectilesEnVuelo() const { return proyectilesEnVuelo; }
    CProyectil* DarProyectilPreparado() const { return proyectilPreparado; }
    // Takes the projectile over; one held before is destroyed.
    void PonerProyectilPreparado(CProyectil* nuevo);
    int32_t DarIdTropaProtegida() const { return idTropaProtegida; }
    int32_t DarCuentaCambioObjetivo() const { return cuentaCambioObjetivo; }
    int32_t DarTicksSinContacto() const { return ticksSinContacto; }
    int32_t DarContadorReservado() const { return contadorReservado; }
    int32_t DarUltimoAvisoDanyo() const { return ultimoAvisoDanyo; }
    int32_t DarCuentaContacto() const { return cuentaContacto; }
    void PonerCuentaContacto(int32_t cuenta) { cuentaContacto = cuenta; }
    const TVector2D& DarPuntoGuardia() const { return puntoGuardia; }
    CVectorDinamico<int32_t>& DarAmenazas() { return amenazas; }
    CLista<TAgresor*>& DarAgresores() { return agresores; }
    CVectorDinamico<TContactoTropa*>& DarContactos() { return contactos; }
    CComprobacionFuegoAliado* DarFuegoAliado() const { return fuegoAliado; }

protected:
    // "No hay formación de ataque definida", once per unit type in the loaded world.
    void AvisarSinFormacionAtaque() const;
    // Passable for this troop: its movement's blocking masks, and its size (a machine, or a
    // formation wider than 2).
    bool EsTransitableParaTropa(const TVector2D& punto) const;
    // The entity of the id in the troop's world; null when gone or without a troop.
    CEnte* BuscarEnte(int32_t id) const;
    CTropa* BuscarTropa(int32_t id) const;
    CUnidad* BuscarUnidad(int32_t id) const;

private:
    // Steps of EstaAlAlcance and the approach.
    float MedirDistancia(const CTropa* otra, const TVector2D& punto, const TDefArma* arma) const;
    bool Alcanza(CEnte* objetivo, const TDefArma& arma, TVector2D* punto, float* d2) const;
    bool CruzaPieMuralla(const TVector2D& punto) const;
    void CentrarEnUnidades();
    void TomarPuestoTiro();
    // Steps of ActualizarProteccion: follow the protected troop to a place near it, the move
    // there, and the heal order of a medic troop.
    void AcompanyarProtegida(CTropa* protegida);
    void MoverAProtegida(CTropa* protegida, bool familiar);
    void CurarProtegida(const CTropa* protegida);
    // Steps of Actualizar.
    void Combatir();
    void RevisarObjetivoActual();
    void ActualizarSinObjetivo();
    void ActualizarContacto();
    // The attacked entity's registration of this troop.
    void AvisarAtacado(int32_t id, bool entra);
    // Steps of Atacar on a troop: the ambush, leaving hiding and the fortress flag; whether the
    // troop lies within the ambush ability's reach; its victim stopped and held in place.
    void PrepararAtaqueATropa(CTropa* otra);
    bool EnRangoEmboscada(const CTropa* otra) const;
    void Sorprender(CTropa* otra);
    // An ability in progress that a fight interrupts ends.
    void AbortarHabilidadAlCombatir();
    // Neither a familiar out of this troop's reach nor one flying home under a flyer.
    bool PuedeAlcanzarTropa(const CTropa* otra) const;
    // A melee troop outside any carrier orders the attack on the owner of the hostile carrier
    // that holds the troop too, and marks that the carrier holds the order's target.
    void AtacarContenedorDe(const CTropa* otra);
    // Steps of DejarDeAtacar: the stop once a structure or grass cell it chose is dropped, and
    // the wall formation a fire formation on a wall goes back to.
    void PararTrasEstructura(CEnte* viejo);
    void VolverAFormacionMuralla();
    // A troop standing in exactly one obstacle steps 0.5 out of it, away from its centre; whether
    // it was ordered to.
    bool SalirDeObstaculo();
    // Steps of AvisarFuego.
    void HuirDeCasilla(const TVector2D& casilla);
    bool EsCasillaArdiendo(const TVector2D& punto) const;
    void HuirDeEstructura(const CEstructura& estructura);
    // A troop held in a carrier, for a shooter outside: the carrier's owner in its place, unless
    // the carrier lets its troops out; null when its owner is a structure that is not hostile.
    CEnte* ObjetivoFueraDeContenedor(CEnte* ente);
    // The nearest attackable threat once every kPeriodoAmenazas ticks.
    CTropa* ConsultarAmenazas();
    // The ordered structure or grass cell as the current target again, or null.
    CEnte* RetomarObjetivoOrdenado();
    bool PasaOrientacion(const CEnte* objetivo) const;
    bool CumpleCorrea(const CEnte* ente) const;
    // Its attitude and place let the troop take a threat as its target by itself.
    bool PuedeElegirAmenaza() const;
    // A held troop walking back to its point that is struck answers its striker.
    bool VuelveAPuntoMantenido() const;
    void ResponderAgresor();
    // The other troop strikes this one and this one can answer it where it stands: a melee
    // striker is at its side, a troop that shoots answers any striker.
    bool Responde(const CTropa* otra) const;
    bool PuedeAtacarDesdeContenedor(const CTropa* otra) const;
    bool EsObjetivoAtacableTropa(const CTropa* otra) const;
    bool HayUnidadEnContacto(const CEnte* objetivo) const;
    void QuitarAmenazaEn(int indice);
    // Not locked, not on a wall, a quiet controller and not attacking: free to step aside.
    bool PuedeReaccionar() const;
    // Free to react and not kept from engaging by its brain: free to step away from a threat.
    bool PuedeApartarse() const;
    // Moves 4, 3, 2 or 1 beyond its own place on the line from the threat, to the first point
    // it may enter; nothing when none is.
    void ApartarseDe(const CTropa* amenaza);
    // The firing place searches of Reposicionar; each answers whether it found a place.
    bool AlejarseDeObjetivo(const CTropa* objetivo, TVector2D* lugar) const;
    bool RodearObjetivo(const CTropa* objetivo, TVector2D* lugar) const;
    bool AvanzarHaciaObjetivo(const CTropa* objetivo, TVector2D* lugar) const;
    bool BuscarPuestoEnMuralla(const CTropa* objetivo, TVector2D* lugar, int32_t* idMuralla) const;
    bool PuestoEnRecta(const CSegmentoMuralla& recta, const CTropa* objetivo, TVector2D* lugar,
                       int32_t* idMuralla) const;
    bool PuestoEnEsquina(const CSegmentoMuralla& esquina, TVector2D* lugar,
                         int32_t* idMuralla) const;
    // Strike steps.
    void RepartirObjetivo(CEnte* objetivo, bool primerGolpe);
    void AnunciarPrimerGolpe(CEnte* objetivo, const TDefArma& arma);
    void AvisarCombateLocal();
    // The contact troop of a contact search among the troops listed, or null.
    CTropa* ElegirContacto(const CLista<CEnte*>& lista, const TVector2D* esquinas,
                           const float* caja) const;
    // Locks with the contact when both may; a charging troop of a hurting kind runs into it.
    void Trabarse(CTropa* contacto);
    // The troops an opponent search around this troop walks, in order, into the fresh vector.
    void DarCandidatasAlrededor(const CUnidad* unidad, CVectorDinamico<int32_t>* ids) const;
    // A contact record for the troop, listed; null when out of memory.
    TContactoTropa* NuevoContacto(int32_t idTropa);
    // The soldiers of the troop, in list order, for the walks above.
    template <class F>
    void ParaCadaUnidad(F&& hacer) const;
    // Frees every record of the memories and the blocks of their vectors.
    void LiberarMemorias();
    // Serializar's parts.
    int SerializarCampos(CArchivo* archivo);
    int SerializarAmenazas(CArchivo* archivo);
    int SerializarAgresores(CArchivo* archivo);
    int SerializarContactos(CArchivo* archivo);
    int SerializarFuegoAliado(CArchivo* archivo, CContextoSerializacion* contexto);

    CTropa* tropa = nullptr;
    CProyectil* proyectilPreparado = nullptr;
    uint32_t flags = 0;
    int32_t cuentaQuieta = 0;
    int32_t cuentaCambioObjetivo = 0;
    int32_t ticksSinContacto = 0;
    int32_t palabraReservada = 0;
    int32_t tickReposicion = 0;
    int32_t cuentaAproximacion = 0;
    int32_t tickAmenazas = 0;
    int32_t contadorReservado = 0;
    int32_t ultimoAvisoDanyo = 0;
    int32_t idObjetivoActual = -1;
    int32_t cuentaContacto = 0;
    int32_t idTropaProtegida = -1;
    int32_t cuentaProteccion = 0;
    int32_t numProtectores = 0;
    int32_t indiceProtector = 0;
    int32_t estadoMaquina = 0;
    TVector2D puntoGuardia;
    TVector2D metaProteccion;
    TVector2D lugarObjetivo;
    int32_t murallaObjetivo = -1;
    CVectorDinamico<int32_t> amenazas;
    CLista<TAgresor*> agresores;
    int32_t unidadesEnCombate = 0;
    int32_t idTropaProtegidaPendiente = -1;
    int32_t proyectilesEnVuelo = 0;
    int32_t disparos = 0;
    int32_t disparosBloqueados = 0;
    CVectorDinamico<TContactoTropa*> contactos;
    CVectorDinamico<TContactoTropa*> contactosLibres;
    CVectorDinamico<TAgresor*> agresoresLibres;
    CComprobacionFuegoAliado* fuegoAliado = nullptr;
};
