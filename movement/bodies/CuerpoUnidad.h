#pragma once
// A soldier's body: its model placed each frame between the soldier's positions of the last two
// ticks, animated in step with the ticks, and driven by a small state machine of posture and
// gesture requests from the soldier, its behaviour, movement and actions. Requests that a whole
// troop gets at once wait a short random while per soldier; gestures that must finish before
// something else happens are followed to their last frame on the logical model, so their ends
// fall on the same tick on every peer. It also keeps the soldier's shadow values, the water ring
// of a soldier in shallow water, the fire of a burning machine, the smoke trail of a smoking
// walker, the models hitched to it, the body of a familiar it carries, and leaves the corpse.
// Hitches and effects are only drawn: nothing the simulation decides reads them.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/bodies/Cuerpo.h"
#include "world/IGestorEfectos.h"

class CArchivo;
class CComportamientoUnidad;
class CUnidad;
class IObjetoGrafico;

// A model hitched to the body (a cart's draught animal, a machine's wheel): the definition's
// record, whole, and where its instance stood at the start and at the end of the tick.
struct TEngancheCuerpo {
    TEnganche definicion;
    IObjetoGrafico* grafico = nullptr;  // null when its model failed to load
    int32_t idGrafico = -1;
    TVector3 posicionAnterior;
    TVector3 posicionActual;
    float anguloAnterior = 0.0f;
    float anguloActual = 0.0f;
    float inclinacionAnterior = 0.0f;
    float inclinacionActual = 0.0f;
};

// Body states; saved with the body, so the numbers are part of the save format.
enum TEstadoCuerpo : int32_t {
    ESTADO_CUERPO_REPOSO = 0,
    ESTADO_CUERPO_ANDAR = 1,
    ESTADO_CUERPO_ENFUNDAR = 2,
    ESTADO_CUERPO_DESENFUNDAR = 3,
    ESTADO_CUERPO_ATACAR = 4,
    ESTADO_CUERPO_APUNTAR = 5,
    ESTADO_CUERPO_CARGAR = 6,
    ESTADO_CUERPO_DOTACION = 7,
    ESTADO_CUERPO_DESCARGAR = 8,
    ESTADO_CUERPO_AGACHARSE = 9,
    ESTADO_CUERPO_LEVANTARSE = 10,
    ESTADO_CUERPO_OCULTARSE = 11,
    ESTADO_CUERPO_DESCUBRIRSE = 12,
    ESTADO_CUERPO_MORIR = 13,
    ESTADO_CUERPO_NINGUNO = 14,
    ESTADO_CUERPO_DISPARO_UNICO = 15,  // a throw, or a machine's single shot
    ESTADO_CUERPO_EMBESTIR = 16,
    ESTADO_CUERPO_FRENAR = 17,
    ESTADO_CUERPO_GIRAR = 18,
    ESTADO_CUERPO_BAJAR_RAMPA = 21,
    ESTADO_CUERPO_SUBIR_RAMPA = 22,
    ESTADO_CUERPO_COGER_ESCALA = 23,
    ESTADO_CUERPO_SOLTAR_ESCALA = 24,
    ESTADO_CUERPO_COLOCAR_ESCALA = 25,
    ESTADO_CUERPO_CONSTRUIR = 26,
    ESTADO_CUERPO_CONSTRUIR_VARIADO = 27,
    ESTADO_CUERPO_REZAR = 28,
    ESTADO_CUERPO_VOLAR = 29,
    ESTADO_CUERPO_DESPEGAR = 30,
    ESTADO_CUERPO_GOLPE_CARGA = 31,
    ESTADO_CUERPO_ESCONDERSE = 32,
    ESTADO_CUERPO_ATURDIDO = 33,
    kNumEstadosCuerpo = 34,
};

// Flag bits of the soldier body, in the body's flag word.
enum : uint32_t {
    FLAG_CUERPO_SECUENCIA = 0x40,   // the tick watches 0x80 or 0x100
    FLAG_CUERPO_ESPERA = 0x80,      // waiting for the wait counter
    FLAG_CUERPO_FIN_ANIM = 0x100,   // waiting for the end of the current animation
    FLAG_CUERPO_LLEVADO = 0x2000,   // a familiar carried by the soldier, driven by its body
    FLAG_CUERPO_BLOQUEADO = 0x4000, // a machine crew's work: requests are refused
    FLAG_CUERPO_ENGANCHES = 0x10000,
};

// One table animation and how to start it: its convenience pattern and the caller's choices.
struct TGesto {
    TPatronAnimacion patron = TPatronAnimacion::unaVez;
    int32_t indice = -1;  // none
    TEleccionAnimacion eleccion = {};
};

// The plain soldier body, for every base the factory does not name.
constexpr int32_t kCuerpoUnidad = 27;

// Soldier flags only the bodies by kind and the actions they serve read.
constexpr uint32_t kFlagUnidadEscalaColocada = 0x400;  // the ladder stands against the wall
constexpr uint32_t kFlagUnidadGolpeHecho = 0x800;      // the ram's stroke reached its end
constexpr uint32_t kFlagUnidadGolpeadaCarga = 0x8000;  // struck in this charge

// Requests of a whole troop wait up to this many ticks per soldier.
constexpr int32_t kMaxEsperaPeticion = 10;
// Ticks between two chances of an idle, walk or run variant, at most.
constexpr int32_t kTicksVariante = 450;

class CCuerpoUnidad : public CCuerpo {
public:
    explicit CCuerpoUnidad(int32_t nuevoTipo = kCuerpoUnidad) : tipo(nuevoTipo) {}
    ~CCuerpoUnidad() override;

    int32_t DarTipo() const override { return tipo; }
    int32_t DarTipoCuerpo() const { return tipo; }
    using CCuerpo::Init;
    // Belongs to the soldier from then on, with its definition's engine name, at the position
    // and heading, in the visual world (null headless); a carried body (a falcon on its
    // explorer) follows its carrier. 0.
    [[nodiscard]] virtual int Init(const char* motor, CUnidad* nuevaUnidad,
                                   const TVector3& posicion, float angulo,
                                   IEscenarioVisual* escenario, bool llevado);
    void LiberarModelo() override;
    void Actualizar() override;
    // a: the factor between the last two ticks.
    void ActualizarInterpolado(float a, float b) override;
    void Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) override;
    void Mezclar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) override;
    void QuitarBucle() override;
    void PonerBucle() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    void PonerVisible(bool nuevoVisible) override;

    // Placed rather than moved: nothing is interpolated across the jump.
    void SincronizarPosicion();
    void PonerSeleccionada(bool seleccionada);
    // A raised shadow for this tick only.
    void Resaltar(int32_t cantidad);
    // The forest tint of a hidden soldier; 0 none.
    void PonerTinte(int32_t valor);
    int32_t DarTinte() const { return tinte; }
    // The owner's byte that the engine sets when it draws the model.
    void PonerReferenciaDibujo(const uint8_t* referencia);
    const uint8_t* DarReferenciaDibujo() const { return referenciaDibujo; }
    // The tilt along the ground under the soldier.
    float CalcularInclinacion() const;
    float DarInclinacionAnterior() const { return inclinacionAnterior; }
    float DarInclinacionActual() const { return inclinacionActual; }
    // The body of a familiar the soldier carries (owned by the soldier's familiar record), or
    // null; it takes its frame and visibility from this body.
    void PonerCuerpoFamiliar(CCuerpoUnidad* cuerpo) { familiar = cuerpo; }

    // True when the gesture ended and the state changed.
    virtual bool ComprobarFinAnimacion();
    virtual bool ComprobarFinEspera();
    // Posture and gesture requests; they never fail and return nothing.
    virtual void PonerReposo();
    virtual void PonerAndar();
    virtual void DarMediaVuelta() { PonerAndar(); }
    virtual void GirarDerecha() { PonerAndar(); }
    virtual void GirarIzquierda() { PonerAndar(); }
    virtual void Frenar(bool /*conEspera*/) {}
    virtual void Agacharse() { PonerAgachado(); }
    virtual void Levantarse() { QuitarAgachado(); }
    virtual void Despegar() {}
    virtual void Volar() {}
    virtual void Ascender() {}
    virtual void Descender() {}
    virtual void Ocultarse();
    virtual void Descubrirse();
    virtual void Enfundar() {}
    virtual void Desenfundar() {}
    virtual void Golpear() {}
    virtual void GolpearEnCarga() {}
    virtual void Embestir() {}
    virtual void Apuntar() {}
    virtual void Disparar() {}
    virtual void DispararMaquina() {}
    virtual void Cargar();
    virtual void Descargar();
    virtual void CargarMaquina() {}
    virtual void CargarMunicionMaquina() {}
    virtual void CogerEscala() {}
    virtual void SoltarEscala() {}
    virtual void Construir() {}
    virtual void ConstruirVariado() {}
    virtual void ColocarEscala() {}
    virtual void Rezar() {}
    virtual void MorirCayendo() {}
    // The base body leaves its corpse at once.
    virtual void Morir() { DejarCadaver(); }
    virtual void PonerFuego(float /*intensidad*/) {}
    virtual void Esconderse() {}
    virtual void Aturdir() {}
    virtual void ActualizarOndaAgua();
    // The burning effect, live or new; false when none is free.
    virtual bool CrearFuego();
    // What the machines that burn do with their fire's intensity: nothing below 0, else burning
    // is wanted, the live fire and the troop's burning sound take the intensity.
    void PonerFuegoMaquina(float intensidad);
    // Places the effect just above the body's position of the tick's start.
    virtual void ColocarEfecto(const TManejadorEfecto& efecto);
    void DibujarDepuracion(IRenderContext* contexto) const override;

    // --- hitched models ---
    // Again from the definition; a model that fails to load keeps its record without one.
    void CargarEnganches();
    void LiberarEnganches();
    // Their ends of the tick, for a soldier in a troop.
    void ActualizarEnganches();
    void InterpolarEnganches(float factor);
    void PonerVisiblesEnganches(bool visibles);
    const std::vector<TEngancheCuerpo>& DarEnganches() const { return enganches; }

    // --- the fire and the smoke trail ---
    // Whether the handle names a live effect; a handle whose effect has ended is cleared.
    bool BuscarFuego();
    bool BuscarRastro();
    // Releases the fire and stops the troop's burning sound; burning is no longer wanted.
    void QuitarFuego();
    // The smoke trail, live or new; false when none is free.
    bool CrearRastroHumo();
    void QuitarRastroHumo();
    // Whether the soldier walks: its movement, its formation row or its troop's route.
    bool EstaEnMovimiento() const;
    bool EsFuegoDeseado() const { return fuegoDeseado; }
    const TManejadorEfecto& DarFuego() const { return fuego; }
    const TManejadorEfecto& DarRastroHumo() const { return rastroHumo; }

    // What the per-type bodies build their requests on.
    void PrepararEstado(int32_t nuevo);
    int32_t PedirConEspera(int32_t maximo);
    void EsperarFinAnimacion();
    void AnularEstado();
    bool EsVarianteAndar() const { return DarAnimacionActual() == ANIM_ANDAR_E; }
    bool EsVarianteCorrer() const { return DarAnimacionActual() == ANIM_CORRER_E; }
    bool EsVarianteReposo() const;
    void IniciarVariante();
    void AvisarComportamientoListo();
    void AvisarComportamientoNoListo();
    // The behaviour's stroke is no longer under way.
    void QuitarGolpeEnCurso() const;
    void MarcarOculto();
    void DesmarcarOculto();
    void PonerArmaLista();
    void PonerAgachado();
    void QuitarAgachado();
    void DejarCadaver();
    bool PuedeDejarCadaver() const;
    // Brings the carried familiar's body in line with this one: its visibility, frame and
    // animation in the tick (they decide nothing for the familiar but must match on every
    // peer), its place in the frame.
    void SincronizarFamiliar();
    void ColocarFamiliar() const;

    CUnidad* DarUnidad() const { return unidad; }
    int32_t DarEstado() const { return estado; }
    int32_t DarEstadoPendiente() const { return estadoPendiente; }
    int32_t DarEspera() const { return espera; }
    int32_t DarTemporizadorVariante() const { return temporizadorVariante; }
    int32_t DarSombra() const { return sombra; }
    int32_t DarSombraGuardada() const { return sombraGuardada; }
    const TVector3& DarPosicionAnterior() const { return posicionAnterior; }
    const TVector3& DarPosicionActual() const { return posicionActual; }
    const TVector3& DarPosicionDibujada() const { return posicionDibujada; }
    float DarAnguloAnterior() const { return anguloAnterior; }
    float DarAnguloActual() const { return anguloActual; }
    float DarAnguloDibujado() const { return anguloDibujado; }
    const TManejadorEfecto& DarOndaAgua() const { return ondaAgua; }
    bool EsLlevado() const { return (flags & FLAG_CUERPO_LLEVADO) != 0; }
    CCuerpoUnidad* DarCuerpoFamiliar() const { return familiar; }

protected:
    const TDefUnidad* DarDefinicion() const;
    CComportamientoUnidad* DarComportamiento() const;
    IGestorEfectos* DarGestorEfectos() const;
    void PonerFlagsUnidad(uint32_t bits, bool puestos) const;
    // The effect at the position of the tick's start plus the offset (x ahead, y up) turned by
    // the soldier's heading.
    void ColocarEfectoDesplazado(const TManejadorEfecto& efecto,
                                 const TVector3& desplazamiento) const;
    // The burning effect launched at the point with the fire and smoke records, placed 0.7 above
    // the position of the tick's start; apagado: it starts at intensity 0.
    bool CrearFuegoCon(const TVector3& punto, const TParametrosEfecto& llamas,
                       const TParametrosEfecto& humo, bool apagado);
    // Burning is wanted: the frame makes the fire again whenever it is missing.
    void PonerFuegoDeseado(bool deseado) { fuegoDeseado = deseado; }
    void Iniciar(const TGesto& gesto) { IniciarPatron(gesto.patron, gesto.indice, gesto.eleccion); }
    // The foot soldiers' walk: the climbing walk, or the run (blended) when the troop runs, or
    // the walk from a random frame.
    void AndarAPie(bool mezclarAndar);
    // The idle or walk shape: the cycle starts looping; a pending gesture lets it play once.
    void Ciclo(int32_t nuevo, const TGesto& gesto);
    // An immediate gesture, followed to its last frame. Nothing in state 13.
    void Inmediato(int32_t nuevo, const TGesto& gesto);
    // A posture taken at once and not followed. Nothing in state 13.
    void Postura(int32_t nuevo, const TGesto& gesto);
    // Death, in any state: the dying animation is followed to its end.
    void MorirCon(const TGesto& gesto);
    // The wait of a requested gesture ran out: the pending state starts with the animation.
    void IniciarPendiente(const TGesto& gesto);
    // The soldiers' deaths: "MORIR", and "MORIR_CAER" blended.
    void MorirDePie() { MorirCon({TPatronAnimacion::unaVez, ANIM_MORIR}); }
    void MorirAlCaer() {
        MorirCon({TPatronAnimacion::unaVezMezcla, ANIM_MORIR_CAER, {.mezclar = true}});
    }
    // A requested stroke's wait ran out: "ATAQUE_1", looping.
    bool IniciarGolpe();
    // The wait ends and the animation ends of the shooters that stand (slingers, hunters), after
    // the soldier body's own: the shot or, in close combat, the stroke; loading and unloading;
    // hiding. Each answers as the soldier body's does.
    bool IniciarTiroDePie();
    bool TerminarTiroDePie();
    // The aim of the shooters: the aiming loop at once, and a wait that ends in nothing.
    void ApuntarCon(const TGesto& gesto);
    // A requested gesture: after a random wait of up to kMaxEsperaPeticion ticks the state
    // becomes the pending one. Nothing in state 13, or when it is current or pending already.
    void PedirGesto(int32_t nuevo);
    // The same, refused while the body is locked.
    void PedirSinBloqueo(int32_t nuevo) {
        if (!Bloqueado()) {
            PedirGesto(nuevo);
        }
    }
    // A gesture after the current cycle: an idle or walk cycle plays to its end first, and the
    // gesture starts there. Nothing in state 13, or when it is current or pending already.
    void PedirTrasCiclo(int32_t nuevo);
    // The idle or walk shape whose cycle is never cut short by a pending gesture (the cart).
    void CicloSinCorte(int32_t nuevo, const TGesto& gesto);
    // The idle and walk shape around the type's own start: false (nothing to start) in state 13.
    // A pending gesture lets the started cycle play once.
    bool EmpezarCiclo(int32_t nuevo, bool* pendiente);
    void AcabarCiclo(int32_t nuevo, bool pendiente);

    // --- rules the per-type bodies share; each answers whether it applied ---
    // Whether the soldier walks in climbing mode: it does not fly, its movement climbs and its
    // troop has no carrier target.
    bool EnModoEscalada() const;
    // The climbing walk: a soldier climbing to another height plays "SUBIR_ESCALA" in the place
    // of the level walk; at the end of its watched cycle the loop goes on.
    bool AndarEscalando();
    bool SeguirEscalando();
    // Drawing (state 3) and sheathing (state 2) the weapon, asked after the current cycle; at
    // that cycle's end the drawing animation plays, and at its end the armed walk or idle of the
    // type (or the plain ones after sheathing).
    // reposoAlAndar: the idle's drawing animation plays also at the end of a walk cycle.
    bool IniciarDesenfundado(bool reposoAlAndar = false);
    bool TerminarEnfundado();
    bool TerminarDesenfundado(const TGesto& andarArmado, const TGesto& reposoArmado);
    // The type's idle (walk) is refused while the drawing animation of the idle (walk) plays.
    bool RefusaCicloDesenfundando(int32_t nuevo) const;
    // The ends of a stroke or shot (4), of loading (6) and unloading (8).
    bool TerminarDisparo();
    // A requested attack whose wait runs out in close combat strokes instead, unwatched.
    bool AtacarCuerpoACuerpo();
    // Hiding (11) and leaving the hiding place (12), as requested gestures.
    bool IniciarOcultacion();
    bool TerminarOcultacion();
    // On the spot, unwatched: the state stays 18 until the next posture.
    void GirarEnSitio(int32_t animacion);
    void MediaVueltaEnSitio();
    // The walk of a soldier that turns as it goes, or the level walk.
    void IniciarAndarGirando();
    // The riders' walk shape: the run (blended, keeping the phase) when the troop runs, else the
    // walk turning with the soldier's movement or row.
    void AndarMontado();
    // Braking, at once or after a requested wait; a watched brake ends in the pending posture.
    void FrenarComun(bool conEspera);
    bool IniciarFrenado();
    bool TerminarFrenado();
    // At the end of an idle or walk cycle that is also pending, the loop goes on (the riders).
    bool SeguirCiclo();
    // A machine's death: its wrecked mesh and "DESTRUIR", then the corpse at the end.
    void MorirMaquina();
    bool TerminarMuerte();

    // What the per-type bodies read of their soldier, its behaviour and its troop.
    bool Agachado() const;
    bool Cargado() const;
    bool Desenfundado() const;
    bool EnCuerpoACuerpo() const;
    bool Trabado() const;
    bool Corre() const;
    bool Bloqueado() const { return (flags & FLAG_CUERPO_BLOQUEADO) != 0; }
    void PonerBloqueado(bool bloqueado) { PonerFlag(FLAG_CUERPO_BLOQUEADO, bloqueado); }
    // The soldier's machine position; -1 without one.
    int32_t DarPosicionMaquina() const;
    bool TieneFlagsUnidad(uint32_t bits) const;
    // One crew answer: the troop's crew counter drops by 1, never below 0.
    void BajarDotacion() const;
    // The flags of the troop's formation; 0 without one.
    uint32_t FlagsFormacion() const;

    // The per-type ends: the soldier body's check first, then, when a gesture ended or a wait ran
    // out, the type's own reaction.
    template <typename F>
    bool TrasFinAnimacion(F propia) {
        if (!CCuerpoUnidad::ComprobarFinAnimacion()) {
            return false;
        }
        propia();
        return true;
    }
    template <typename F>
    bool TrasFinEspera(F propia) {
        if (!CCuerpoUnidad::ComprobarFinEspera()) {
            return false;
        }
        propia();
        return true;
    }

    // The per-type saves: a group step, the inner save, a group step; 1 without an archive or
    // context; the first error ends it.
    template <typename F>
    static int EnBloque(CArchivo* archivo, CContextoSerializacion* contexto, F interior) {
        if (!archivo || !contexto) {
            return 1;
        }
        int resultado = SaltarBloque(archivo);
        resultado = resultado != 0 ? resultado : interior();
        return resultado != 0 ? resultado : SaltarBloque(archivo);
    }
    // The soldier body's save in one more block.
    [[nodiscard]] int SerializarEnBloque(CArchivo* archivo, CContextoSerializacion* contexto) {
        return EnBloque(archivo, contexto,
                        [&] { return CCuerpoUnidad::Serializar(archivo, contexto); });
    }

    int32_t estado = ESTADO_CUERPO_NINGUNO;
    int32_t estadoPendiente = ESTADO_CUERPO_NINGUNO;
    int32_t espera = 0;

private:
    static int SaltarBloque(CArchivo* archivo);
    bool RefusaPeticion(int32_t indice) const;
    // Whether the clock stands still this tick because a gesture ended or a wait ran out.
    bool CambioDeEstado();
    void ActualizarVariante();
    bool PuedeVariar() const;
    bool EnReposo() const;
    void AquietarSiParado();
    void RecolocarRelojTrasBucle(uint32_t relojViejo);
    void RestaurarTrasCarga();
    void IniciarOndaAgua(IGestorEfectos* gestor) const;
    void PlazarGrafico(const TVector3& posicion, float angulo, float inclinacion) const;
    void InterpolarGrafico(IObjetoGrafico* grafico, float a);
    void InterpolarPosicion(float factor);
    void AplicarSombras(int32_t valor) const;
    void AplicarDefinicionGrafico() const;
    // The live water ring, or a new one; id 0 when none is free.
    TManejadorEfecto ObtenerOndaAgua();
    void LiberarEfecto(TManejadorEfecto* efecto) const;
    bool EfectoVivo(TManejadorEfecto* efecto) const;
    void ActualizarFuegoYRastro();
    void CrearEfectosEnFrame();
    bool EnAgua() const;
    bool EstaMostrada() const;
    // Where a hitch's reference point stands: its place's soldier, or the place, or the troop.
    TVector2D PuntoReferenciaEnganche(const TEngancheCuerpo& enganche) const;
    void DibujarObstaculo(IRenderContext* contexto) const;
    [[nodiscard]] int SerializarCampos(CArchivo* archivo);

    // What the step of a soldier without a model reads comes first.
    CUnidad* unidad = nullptr;
    CCuerpoUnidad* familiar = nullptr;
    int32_t temporizadorVariante = 0;
    bool resaltado = false;
    bool fuegoDeseado = false;
    // The model is still to be put where the soldier moved to (set by the tick, lowered by the
    // frame that puts it there at rest).
    bool graficoPorColocar = false;
    TManejadorEfecto fuego;
    TManejadorEfecto ondaAgua;
    TManejadorEfecto rastroHumo;
    int32_t tipo = kCuerpoUnidad;
    TVector3 posicionAnterior;
    TVector3 posicionActual;
    TVector3 posicionDibujada;
    float anguloDibujado = 0.0f;
    float inclinacionAnterior = 0.0f;
    float inclinacionActual = 0.0f;
    float anguloAnterior = 0.0f;
    float anguloActual = 0.0f;
    int32_t sombraGuardada = 0;
    int32_t sombra = 0;
    float altoSombra = 0.0f;
    float anchoSombra = 0.0f;
    std::vector<TEngancheCuerpo> enganches;
    int32_t tinte = 0;
    const uint8_t* referenciaDibujo = nullptr;
};
