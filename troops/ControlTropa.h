#pragma once
// A troop's order controller. Every order a troop is given reaches it as a TOrdenTropa record,
// either at once (EjecutarOrdenTropa) or through its queue (EncolarOrden); it turns each into a
// change of its state, a move of the troop or a new action, and once per tick drives the troop
// through marching, turning and re-forming. It is the only place where a troop's current action
// is replaced.
//
// States: 0 idle, 1 turning, 2 moving. Sub-states: 0 idle, 1 marching, 2 changing formation,
// 3 turning its rows.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "combat/actions/ControlOrdenes.h"
#include "troops/OrdenTropa.h"

class CAccion;
class CEnte;
class CEstructura;
class CArchivo;
class CCerebroTropa;
class CComportamientoTropa;
class CContextoSerializacion;
class CDefFormacion;
class CMovimientoTropa;
class CMuralla;
class CTropa;
class CUnidad;
struct TDanyo;
struct TDefArma;
struct TGirosLider;
struct TTramoRuta;
struct TDefHabilidad;
class CEnte;

enum TEstadoControlTropa : int32_t {
    ESTADO_QUIETO = ESTADO_CONTROL_QUIETO,
    ESTADO_GIRAR = ESTADO_CONTROL_GIRAR,
    ESTADO_MOVER = ESTADO_CONTROL_MOVER,
};

// Action types the controller's own records and queries name.
constexpr int32_t kAccionMover = 4;
constexpr int32_t kAccionSalir = 9;
constexpr int32_t kAccionMoverOrientado = 11;
constexpr int32_t kAccionAcoplarMuralla = 12;
constexpr int32_t kAccionPuerta = 14;
constexpr int32_t kAccionAsaltar = 15;
constexpr int32_t kAccionEntrar = 16;
constexpr int32_t kAccionUnirMaquina = 17;
constexpr int32_t kAccionReparar = 18;
constexpr int32_t kAccionConstruir = 19;
constexpr int32_t kAccionSoltarFamiliar = 23;
constexpr int32_t kAccionIrAPunto = 24;
constexpr int32_t kAccionCuracionRapida = 30;
constexpr int32_t kAccionFranciscas = 37;

// Idle ticks a lone machine waits before it goes into a village, and after every arrival.
constexpr int32_t kEsperaInactiva = 150;
// The period of the idle step's countdown.
constexpr int32_t kEsperaPeriodica = 15;
// Ticks of a transformation.
constexpr int32_t kEsperaTransformacion = 75;
// A soldier stands on its place within this of it.
constexpr float kToleranciaPuesto = 0.2f;
// One more row starts marching every 1 / kFilasPorTick ticks.
constexpr float kFilasPorTick = 0.4f;
// Soldiers walk to their new places at this speed.
constexpr float kVelocidadFormar = 0.16f;
// A machine troop turns its formation at once by no more than this (radians).
constexpr float kGiroInmediatoMaquina = 0.05f;

// Bits of banderasControl.
enum : uint32_t {
    CONTROL_REEMITIR_RUTA = 0x1,  // at the next tick re-issue the rest of the current route
};

// A troop marching with this one and its squared distance when it joined.
// The action type that carries the ability: its name's in the table of ability actions, 26
// for another FLAG_LANZABLE ability, -1 for none.
int32_t TipoAccionHabilidad(const TDefHabilidad* habilidad);
// That action made and started on the troop with the target entity or the point; null without
// one, or when its start fails.
CAccion* CrearAccionHabilidad(CTropa* tropa, const TDefHabilidad* habilidad, CEnte* objetivo,
                              const TVector2D& punto);

struct TAcompanyante {
    int32_t id = -1;
    float distancia2 = 0.0f;
};

// Which of the race's transformation effects a troop of that many formation soldiers plays: one
// step per 30 soldiers, capped at the last; -1 when the race has none.
int32_t IndiceEfectoTransformacion(int32_t efectos, int32_t unidades);

class CControlTropa : public CControlOrdenes {
public:
    CControlTropa() = default;
    ~CControlTropa() override;

    // --- life cycle ---
    using CControlOrdenes::Init;
    // Belongs to the troop from then on: idle, empty queue, no companions, no action. 0, or 1
    // when out of memory.
    [[nodiscard]] int Init(CTropa* nuevaTropa);
    // Frees the queue, drops the companions (each forgets this troop) and the action.
    void End() override;
    // One logic step (see the steps in ControlTropa.cpp).
    void Actualizar() override;
    int32_t DarTipo() const override { return kTipoControlTropa; }
    // Save and load. 0; 1 without an archive or a context, when a step fails, or when a count
    // read does not fit in what is left to read; a load that fails keeps no half-read action.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- orders ---
    // A zeroed record of the code to the point, with parameter -1.0 (no group placement).
    static TOrdenTropa Registro(int32_t codigo, const TVector2D& punto, int32_t valor);
    // Runs the record now; false only when the action or the move it needed could not start.
    bool EjecutarOrdenTropa(const TOrdenTropa& orden);
    // The record runs at once (a move of an idle troop, a patrol's point), waits in the queue,
    // or, during a patrol, is dropped.
    void EncolarOrden(TOrdenTropa orden);
    // Empties the queue.
    void VaciarCola();
    // The queued orders are copied, in order, to the end of the other controller's queue.
    void CopiarCola(CControlTropa* otro) const;
    int32_t DarNumOrdenesEnCola() const { return colaOrdenes.DarNumElementos(); }
    // The first queued record; null when the queue is empty.
    const TOrdenTropa* DarPrimeraOrden() const;
    // The last order the controller took from outside (a record run or queued, or a move, a
    // route point or a turn asked directly; not the orders one of those gives in turn), and how
    // many it took since Init: what the debug view reads back.
    const TOrdenTropa& DarUltimaOrden() const { return ultimaOrden; }
    int32_t DarNumOrdenes() const { return numOrdenes; }

    // --- moving (ControlTropaOperaciones.cpp) ---
    // The move: false when the troop cannot move or the movement refuses the point; true without
    // moving for a troop that holds a target; a carrier docks at a wall, an assault troop climbs.
    bool OrdenMover(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta, int32_t b,
                    int32_t c);
    // A convoy's follower takes a copy of the leader's route, shifted forward or back by the
    // distance, with what it must know of the leader's turns; false without a route.
    bool OrdenMoverCamino(const CLista<TTramoRuta*>* ruta, const TGirosLider& giros, bool adelante,
                          float distancia);
    // A further route point: a plain move for an idle movement, a patrol point during a patrol.
    bool AnyadirPuntoRuta(const TVector2D& punto, int32_t idMuralla, bool mantenerRuta);
    // Drops a route point (the patrol's during a patrol).
    void QuitarPuntoRuta(const TVector2D& punto, int32_t valor);
    // The route points after the current one are given again as a move and its waypoints.
    void ReemitirRuta();
    // Interrupts the brain's route; a flying troop hands the value to one soldier's flight.
    void InterrumpirYVolar(int32_t valor);

    // --- forming ---
    // The soldiers go to their places again (only while marching on foot).
    void Formar(bool pararRutaCerebro);
    // The formation becomes the troop's current one when the troop may take it.
    void PonerFormacion(const CDefFormacion* formacion, bool pararDespues);
    // The next selectable formation of the troop type's list that the troop may take.
    void SiguienteFormacion();
    // A machine troop turns through a turning formation.
    void GirarHacia(float orientacion);
    // Turns the troop on the spot; true.
    bool Girar(float orientacion);
    // The soldiers walk to their places and turn; true when every formation soldier is done.
    bool ColocarUnidades();

    // --- stopping and cancelling ---
    // The troop stops; the troops of its familiars too. Whether the last familiar met flies.
    bool Parar();
    void TerminarAtaque(bool restaurarFormacion);
    void AnularOrden();
    // An interruptible action in progress is dropped.
    void SoltarAccion();
    void PararUnidadesEnfrentadas();
    bool AceptaOrdenes() const;
    // Holds the troop (a net caught it, a crew boards) or lets it go.
    void Bloquear(bool valor = true);

    // --- speeds ---
    void AjustarVelocidadUnidades(bool recalcular);
    void VelocidadFormar();
    void ForzarVelocidad(bool fija, float velocidad);

    // --- companions ---
    // Unless listed, the troop joins with its squared distance to this troop.
    void AnyadirAcompanyante(const CTropa* otra);
    // The entry goes (the last one takes its place); an emptied list drops a fixed speed.
    void QuitarAcompanyante(int32_t id);
    // Every listed troop that still exists drops this one; the list is emptied.
    void LimpiarAcompanyantes();
    // While marching: this troop slows for its slowest companion lagging behind it.
    void MantenerPasoAcompanyantes();
    const CVectorDinamico<TAcompanyante>& DarAcompanyantes() const { return acompanyantes; }

    // --- queries ---
    bool PuedeActuarSolo() const;
    bool EstaLibre() const;
    // An entering action (16) in progress, into the structure of that id unless it is -1.
    bool DarAccionEntrar(int32_t idEstructura = -1) const;
    // The structure id of the entering action (16) in progress, else -1.
    int32_t DarIdEntrada() const;
    // A boarding action (17) in progress.
    bool EstaEmbarcando() const { return DarTipoAccion() == kAccionUnirMaquina; }
    bool EstaConstruyendo() const { return DarTipoAccion() == kAccionConstruir; }
    bool EstaReparando() const { return DarTipoAccion() == kAccionReparar; }
    bool EstaSaliendo() const { return DarTipoAccion() == kAccionSalir; }
    bool EstaCurando() const { return DarTipoAccion() == kAccionCuracionRapida; }
    bool EsAccionFamiliar() const { return DarTipoAccion() == kAccionSoltarFamiliar; }
    bool EstaYendoAPunto() const { return DarTipoAccion() == kAccionIrAPunto; }
    bool AccionIniciada() const;
    bool AccionNoInterrumpible() const;
    bool EnFrenesi() const;
    bool PuedeLlegar(const TVector2D& punto) const;
    bool HabilidadEnCursoArrojadiza() const;
    // The troop type's weapon for the ability in progress (its state is the ability's name);
    // null when none.
    const TDefArma* DarArmaHabilidad() const;
    // Adds to the record what the ability action in progress gives the troop's defence, worked
    // out on its formation's defence state; nothing without one.
    void SumarExtensionAccion(TDanyo* registro) const;
    // The kind of the action in progress; -1 none.
    int32_t DarTipoAccion() const;
    bool EstaTransformando() const { return esperaTransformacion > 0 && modoTransformacion != 0; }
    bool EstaBloqueado() const { return bloqueado != 0; }

    // --- ability actions (ControlTropaHabilidades.cpp) ---
    // The record's ability by name on its target (value) and point; the order is taken (true).
    bool EjecutarHabilidadPorNombre(const TOrdenTropa& orden);
    // Uses the ability: the construction boost, its action, a familiar release or the effect
    // switched on. 0 when nothing was done, else non-zero (1 for a new action, an ability
    // already active or switched on; the boost byte of a boosted construction).
    int32_t EjecutarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                               const TVector2D& punto);
    int32_t EjecutarHabilidadPorNombre(const char* nombre, int32_t idObjetivo,
                                        const TVector2D& punto);
    // A lone soldier's familiar goes to the target troop or the point.
    int32_t SoltarFamiliar(const TDefHabilidad* habilidad, int32_t idObjetivo,
                            const TVector2D& punto);
    bool EjecutarHabilidadMuralla(const char* nombre, int32_t idObjetivo, const TVector2D& punto);
    CAccion* CrearAccionHabilidadMuralla(const char* nombre, int32_t idObjetivo,
                                         const TVector2D& punto);
    // The started action in progress carries the ability, or the troop has it active.
    bool TieneHabilidadActiva(const char* nombre) const;
    // A controllable mirage's point is held within reach of the troop it follows; false (the
    // mirage gone when that troop is) when it cannot go there.
    bool LimitarMovimientoEspejismo(TVector2D* punto);

    // --- transformations (ControlTropaUnidades.cpp) ---
    // Mode 1 light infantry, 2 centurion; cancelar ends the running one of that mode.
    bool Transformar(int32_t modo, bool cancelar);
    bool TransformarALigera();
    bool TransformarACenturion();
    bool CancelarTransformacion(int32_t modo);
    // The countdown ran out: the troop becomes light infantry, or gives a soldier to a new
    // centurion troop, when it still may; it re-forms either way.
    void TerminarTransformacion(int32_t modo);
    // The race's effect the running transformation plays; -1 none.
    int32_t DarEfectoTransformacion() const { return efectoTransformacion; }

    // --- soldiers and troops (ControlTropaUnidades.cpp) ---
    // n ordinary soldiers leave for a new troop of the type at the troop's place (apartar: it is
    // sent two cells off). The new troop, or null when refused.
    CTropa* Dividir(int32_t n, bool apartar, bool reformar, bool puntosTropa, bool sinPrueba);
    // The count of the last split asked, 0 none.
    int32_t DarUltimaDivision() const { return ultimaDivision; }
    bool AnyadirUnidades(int32_t cuantas);
    // The soldier of that id leaves into a troop of its own (or, when it is of the troop's own
    // type, the troop's other soldiers leave it); the new troop, or null.
    CTropa* SacarEspecial(int32_t idUnidad);
    // Every soldier is put at once on its formation place.
    bool Recolocar();
    // The troop is put at once at the point (on the ground, at a gate or on a wall).
    bool ColocarEnPunto(const TVector2D& punto, bool anularAntes);
    bool RegresarFamiliares();

    // --- building (ControlTropaConstruccion.cpp) ---
    // Work on the structure (a scaffold: on what it becomes) resumes.
    bool ContinuarConstruccion(int32_t idEstructura);
    // The record's name built at its point and heading (extra); with an empty name the work on
    // the structure of its value resumes.
    bool Construir(const TOrdenTropa& orden);
    bool ConstruirGuarnicion(int32_t idEstructura);
    void AbortarConstruccion();
    // A construction in progress is dropped.
    void SoltarConstruccion();
    // The work step, raised while the "CONSTRUCCION" boost is on.
    float DarPasoConstruccion(float valor) const;
    void QuitarIncrementoConstruccion();

    // --- fighting (ControlTropaCombate.cpp) ---
    bool AtacarPorId(int32_t id, bool conAccion);
    bool Atacar(CEnte* objetivo, bool conAccion);
    // A support troop's attack on a structure: it walks up and stays within its protection
    // radius (action 33). False, with the action in progress kept, when it cannot start.
    bool AtacarProtegiendo(CEstructura* estructura);
    // The meadow of the record's value gives the grass cell at its point.
    bool AtacarPradera(const TOrdenTropa& orden);
    // The healing actions on that troop, starting after the wait in ticks (0: at once).
    bool CurarTropa(int32_t idTropa, int32_t espera);
    bool KitCuracion(int32_t idTropa, int32_t espera);

    // --- structures, carriers and other troops (ControlTropaEstructuras.cpp) ---
    bool EntrarEstructura(int32_t idEstructura);
    // Each tick while the troop goes into a structure: it attacks it, goes in or gives up.
    void ComprobarEntrada();
    // Action 16 into the structure.
    bool IrAEntradaDe(CEstructura* estructura);
    // Goes to the troop (action 10), or boards its carrier (action 17).
    bool IrATropa(int32_t idTropa, bool embarcar);
    bool UnirTropa(int32_t idTropa);
    bool UnirEspecial(int32_t idTropa);
    // Action 20 over the listed troops in the mode (15 join, 16 share out).
    bool UnirTropas(const int32_t* ids, int32_t numIds, int32_t modo);
    // The carrier orders (41, 42, 44, 45, 46). Each is false, with nothing done, when the troop
    // has no carrier (or, for the selections, its target none) or may not use it now.
    bool SacarTropasContenedor(uint8_t bandera);
    bool MarcarSalidaContenedor();
    bool AbrirPuenteContenedor();
    // When the troop must leave its carrier, it does so before it moves to the point (action
    // 29): true once that is under way; false otherwise, with nothing started.
    bool SalirContenedorYMover(const TVector2D& punto);
    // The carrier behind the troop's target marks this troop (or its group) as chosen.
    bool SeleccionContenedor(uint8_t bandera);
    bool SeleccionGrupoContenedor(uint8_t bandera);
    bool IrAPunto(const TVector2D& punto);
    bool IrAObjeto(CEnte* objeto, CEnte* ente);
    bool IrAContenedorObjetivo(const TVector2D& punto);
    void EncolarPostura(uint8_t bandera);
    bool SoltarFamiliarAccion();
    bool RegresarFamiliarAccion();

    // --- guarding and attitude (ControlTropaEstructuras.cpp) ---
    bool ProtegerTropa(int32_t idTropa);
    bool ProtegerZona(const TVector2D& punto);
    bool Patrullar(const TVector2D& punto, int32_t idMuralla);
    bool MantenerPosicion();
    bool SoltarPosicion();
    bool PonerActitud(bool defensiva);

    // --- members ---
    CTropa* DarTropa() const { return tropa; }
    int32_t DarTickInicioMarcha() const { return tickInicioMarcha; }
    int32_t DarEsperaReagrupar() const { return esperaReagrupar; }
    // The attack behaviour's countdown after a fight.
    void PonerEsperaReagrupar(int32_t espera) { esperaReagrupar = espera; }
    int32_t DarEsperaInactiva() const { return esperaInactiva; }
    int32_t DarEsperaPeriodica() const { return esperaPeriodica; }
    uint32_t DarBanderasControl() const { return banderasControl; }
    void PonerBanderasControl(uint32_t nuevas) { banderasControl = nuevas; }
    int32_t DarModoTransformacion() const { return modoTransformacion; }
    int32_t DarEsperaTransformacion() const { return esperaTransformacion; }
    const TDefHabilidad* DarHabilidadEnCurso() const { return habilidadEnCurso; }
    void PonerHabilidadEnCurso(TDefHabilidad* habilidad) { habilidadEnCurso = habilidad; }
    int32_t DarNumFormar() const { return numFormar; }

    static const char* NombreEstado(int32_t estado);
    static const char* NombreSubestado(int32_t subestado);

private:
    // Steps of SoltarFamiliar: the familiar's troop follows a troop, or goes to a point.
    int32_t SeguirConFamiliar(CTropa* deFamiliar, const CTropa* seguida);
    int32_t FamiliarAPunto(CTropa* deFamiliar, CUnidad* suyo, const TDefHabilidad* habilidad,
                           const TVector2D& punto);
    // Notes the order as the last one taken while it runs, unless it runs inside another.
    class CAnotacion {
    public:
        CAnotacion(CControlTropa* control, const TOrdenTropa& orden);
        ~CAnotacion() { control->profundidadOrden--; }
        CAnotacion(const CAnotacion&) = delete;
        CAnotacion& operator=(const CAnotacion&) = delete;

    private:
        CControlTropa* control;
    };

    // Steps of Actualizar.
    void TerminarAccionAcabada();
    void PararSiNoPuedeMoverse();
    void AvanzarTransformacion();
    void PasoEstado();
    void PasoQuieto();
    void PasoQuietoMover();
    void PasoQuietoGirar();
    void PasoQuietoParado();
    bool PasoReagrupar();
    void PasoActuarSolo();
    void EntrarEnPuebloSiMaquinaSola();
    // A troop going into a structure walks to its entry point.
    void IrAEntrada();
    // A hunter left idle in a closed forest hides there; true when it did.
    bool EsconderCazador();
    // A troop marked for re-placing while idle whose soldiers left their places re-forms; true
    // when it did.
    bool ReformarFueraDeSitio();
    void LiberarEstructuraEnPuesto();
    void PasoMarcha();
    void PasoCambioFormacion();
    void PasoGiro();
    // Arrival: idle, the remembered formation back, the companions dropped.
    void Llegar();
    // Step 9: the first queued record runs when the troop is free for it.
    void EjecutarSiguienteOrden();
    bool PuedeEjecutarCola() const;

    // Steps of EjecutarOrdenTropa.
    void Prologo(const TOrdenTropa& orden);
    bool EjecutarCodigo(const TOrdenTropa& orden);
    bool EjecutarMover(const TOrdenTropa& orden);
    bool EjecutarMoverOrientado(const TOrdenTropa& orden);
    bool EjecutarPatrulla(const TOrdenTropa& orden);
    bool EjecutarMantenerPosicion(const TOrdenTropa& orden);
    bool EjecutarActitud(const TOrdenTropa& orden);
    bool EjecutarOrientar(const TOrdenTropa& orden);
    bool EjecutarFormacion(const TOrdenTropa& orden);
    bool EjecutarPuntoRuta(const TOrdenTropa& orden);
    // The action of the record's type started on the troop; false, the current one kept, when
    // it cannot be made or refuses to start.
    bool InstalarAccion(const TOrdenTropa& orden, int32_t tipo);
    void NotificarVigilancia(const TOrdenTropa& orden) const;
    // Steps of EncolarOrden: a move applied at once, and the options it applies.
    bool PuedeMoverDeInmediato() const;
    void IrDeInmediato(const TOrdenTropa& orden);
    // The options of a player's move: standard formation, attitude.
    void AplicarOpcionesMover(const TOrdenTropa& orden);

    // Shared tests.
    bool Marchando() const;
    // The troop's machine may move (the troop's own answer).
    bool MaquinaLista() const;
    bool TieneMaquina() const;
    bool ComportamientoEnCombate() const;
    uint32_t FlagsComportamiento() const;
    bool CerebroPatrullando() const;
    // An active ability of the troop that may not be broken off.
    bool HayEfectoNoAbortable() const;
    bool UnidadesEnPuesto() const;
    void QuitarPausaSiMaquinaLista();
    // The troop's emitter: the troop stands (formed, or its soldiers all still).
    void SonarQuieta();
    // The wall section at the point; null when none or without a map.
    const CMuralla* MurallaEn(const TVector2D& punto) const;
    // The soldiers' speeds back to their marching ones.
    void RestaurarVelocidades();
    // The troop type's first formation with any of the flags, or a tortoise one when asked;
    // null when none.
    const CDefFormacion* BuscarFormacion(uint32_t flags, bool tortuga = false) const;
    // The turning formation for the heading difference; taken (and formed) when it differs.
    void TomarFormacionGiro(float diferencia);
    CMovimientoTropa* Movimiento() const;
    CCerebroTropa* Cerebro() const;
    CComportamientoTropa* Comportamiento() const;
    CTropa* BuscarTropa(int32_t id) const;
    // Steps of ColocarUnidades.
    bool ColocarUnidad(CUnidad* unidad);
    // Steps of Girar.
    void GirarMaquina(float orientacion);
    void GirarSinMaquina(float orientacion);
    // Steps of MantenerPasoAcompanyantes.
    const CTropa* BuscarAcompanyanteMasLento();
    bool DebeEsperarA(const CTropa* lento) const;
    void DejarVelocidadFija();
    // Shared steps of the orders.
    CEnte* BuscarEnte(int32_t id) const;
    CEstructura* BuscarEstructura(int32_t id) const;
    // The started action replaces the current one; a failed start (inicio not 0) deletes it and
    // answers false.
    bool Instalar(CAccion* nueva, int inicio);
    // Action 29 out of the carrier towards the point.
    bool InstalarSalidaContenedor(const TVector2D& punto);
    int IniciarDesdeRegistro(CAccion* nueva, const TOrdenTropa& orden, int32_t tipo);
    // Starts an action 14 or 16 on the structure; 1 without one.
    int IniciarEnEstructura(CAccion* nueva, CEstructura* estructura);
    void RefrescarSiSeleccionada() const;
    // Steps of the transformations.
    void IniciarTransformacion(int32_t modo);
    void CompletarLigera();
    void CompletarCenturion();
    void PromoverCenturion(CUnidad* unidad);
    // Steps of Dividir.
    void CopiarActitud(CTropa* nueva) const;
    void EnviarDividida(CTropa* nueva, bool apartar);
    void HeredarDivision(CTropa* nueva) const;
    // Steps of SacarEspecial.
    CTropa* CederOrdinarias(const TVector2D& punto);
    CTropa* SacarUnidad(CUnidad* unidad, const TVector2D& punto);
    void AvisarSalidaEspecial(CTropa* nueva) const;
    void RecolocarUnidad(CUnidad* unidad);
    // Steps of the building orders.
    bool IniciarConstruccion(const char* nombre, const char* nombreAndamio, const TVector2D& punto,
                             float orientacion, bool maquina, int32_t idEstructura,
                             int32_t idAndamio);
    // Steps of the attacks.
    bool AtacarDesdeDentro(CTropa* objetivo);
    bool EmbestirEstructura(CEstructura* estructura);
    void EncararConFormacionPendiente(const CEnte* objetivo);
    // Steps of the entries and joins.
    void AtacarEntradaAlAlcance(CEstructura* estructura, int jugador);
    bool IniciarIrATropa(int32_t idTropa, bool unir);
    // Steps of Serializar.
    int SerializarCola(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarAcompanyantes(CArchivo* archivo);

    uint8_t reservado = 0;
    uint8_t bloqueado = 0;
    // Guards SiguienteFormacion against re-entry through the formation it takes.
    uint8_t eligiendoFormacion = 0;
    CTropa* tropa = nullptr;
    int32_t tickInicioMarcha = 0;
    int32_t esperaReagrupar = 0;
    int32_t esperaInactiva = kEsperaInactiva;
    int32_t esperaPeriodica = kEsperaPeriodica;
    uint32_t banderasControl = 0;
    CLista<TOrdenTropa> colaOrdenes;
    int32_t modoTransformacion = 0;
    int32_t esperaTransformacion = 0;
    TDefHabilidad* habilidadEnCurso = nullptr;
    CVectorDinamico<TAcompanyante> acompanyantes;
    TOrdenTropa ultimaOrden;
    int32_t numOrdenes = 0;
    int32_t profundidadOrden = 0;
    int32_t numFormar = 0;
    int32_t ultimaDivision = 0;
    int32_t efectoTransformacion = -1;
};
