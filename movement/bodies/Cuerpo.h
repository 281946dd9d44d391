#pragma once
// The base of the bodies: the visible side of a soldier, a projectile or a troop. A body is one
// model instance with a small animation player: callers name animations by their index in one
// fixed table of names (the index is what saves hold), and the body finds the model's own
// animation by that name. The player runs on the model catalogue's logical model, which exists
// whenever the catalogue knows the model, drawn or not; the visual world's graphic object, when
// there is one, is told the same and only shows it. So every decision (gesture ends, start
// frames, random draws) comes out alike on every peer.
#include <cstdint>

#include "defs/LecturaDefiniciones.h"
#include "world/AnimacionModelo.h"

class CArchivo;
class CContextoSerializacion;
class IEscenarioVisual;
class IObjetoGrafico;
class IRenderContext;
struct TDefVisual;
struct TVector3;

// Models are loaded from this folder of the data tree.
constexpr const char* kCarpetaModelos = ".\\OBJ\\";

// The table of animation names. Some names appear twice, so that a caller can start the same
// model animation again in another way while the first copy is current.
constexpr int32_t kNumAnimacionesCuerpo = 178;
// Room of an animation name with a variant number.
constexpr int kLongitudNombreAnimacion = 48;
// The table's name of an index; "" for any index outside the table.
const char* DarNombreAnimacionCuerpo(int32_t indice);
// The first index of a name (exact, with case); -1 when the table lacks it.
int32_t BuscarAnimacionCuerpo(const char* nombre);

// Table indices the bodies name. A name's second copy has a suffix: _INVERSO and _ATRAS are
// played backwards, CONSTRUIR_VARIADO by the varied building.
enum TAnimacionCuerpo : int32_t {
    ANIM_REPOSO = 0,
    ANIM_REPOSO_2 = 1,
    ANIM_REPOSO_ARMA = 2,
    ANIM_REPOSO_ELEVADO = 3,
    ANIM_REPOSO_OFENSIVO = 5,
    ANIM_REPOSO_VERTICAL = 6,
    ANIM_REPOSO_ARMA_CUBIERTO = 7,
    ANIM_REPOSO_EMPUJANDO = 8,
    ANIM_REPOSO_ESCALA_DCHA = 9,
    ANIM_REPOSO_ESCALA_IZQ = 10,
    ANIM_REPOSO_1 = 11,
    ANIM_REPOSO_E = 12,
    ANIM_REPOSO_E3 = 15,
    ANIM_REPOSO_AGACHADO_OFENSIVO = 17,
    ANIM_ANDAR = 18,
    ANIM_ANDAR_ARMA = 19,
    ANIM_ANDAR_ELEVADO = 20,
    ANIM_ANDAR_OFENSIVO = 22,
    ANIM_ANDAR_VERTICAL = 23,
    ANIM_ANDAR_CUBIERTO = 24,
    ANIM_EMPUJAR_A = 27,
    ANIM_EMPUJAR_B = 28,
    ANIM_EMPUJAR_C = 29,
    ANIM_EMPUJAR_D = 30,
    ANIM_ANDAR_GIRO_DCHA = 31,
    ANIM_ANDAR_GIRO_IZQ = 32,
    ANIM_CORRER = 33,
    ANIM_CORRER_ARMA = 34,
    ANIM_EMPUJAR_C_RAPIDO = 35,
    ANIM_EMPUJAR_B_RAPIDO = 36,
    ANIM_EMPUJAR_F_RAPIDO = 38,
    ANIM_ANDAR_RAPIDO = 39,
    ANIM_ANDAR_E = 40,
    ANIM_CORRER_E = 41,
    ANIM_FRENAR_CORRER_2 = 42,
    ANIM_GIRO_180_DCHA = 43,
    ANIM_GIRO_180_IZQ = 44,
    ANIM_GIRAR = 45,
    ANIM_GIRAR_ATRAS = 46,
    ANIM_ANDAR_DESENFUNDANDO = 47,
    ANIM_REPOSO_DESENFUNDANDO = 48,
    ANIM_ATAQUE_1 = 49,
    ANIM_ATAQUE_2 = 50,
    ANIM_ATAQUE_3 = 51,
    ANIM_ATACAR_FRONTAL = 52,
    ANIM_ATAQUE_CUBIERTO = 53,
    ANIM_ATACAR_AGACHADO = 54,
    ANIM_APUNTAR = 55,
    ANIM_APUNTAR_AGACHADO = 56,
    ANIM_CARGAR = 68,
    ANIM_CARGAR_AGACHADO = 69,
    ANIM_CARGAR_MAQUINA = 70,
    ANIM_CARGAR_MUNICION_MAQUINA = 71,
    ANIM_CARGAR_DCHA = 72,
    ANIM_CARGAR_XTATIC = 75,
    ANIM_CARGAR_CORRER = 79,
    ANIM_CARGAR_INVERSO = 83,
    ANIM_CARGAR_XTATIC_INVERSO = 87,
    ANIM_DISPARAR = 95,
    ANIM_DISPARAR_AGACHADO = 96,
    ANIM_DISPARAR_MAQUINA = 97,
    ANIM_DISPARAR_DCHA = 98,
    ANIM_DISPARAR_CENTRO = 99,
    ANIM_DISPARAR_IZQ = 100,
    ANIM_DISPARAR_ATRAS = 101,
    ANIM_DISPARAR_XTATIC = 102,
    ANIM_DISPARAR_CORRER = 106,
    ANIM_DESTRUIR = 110,
    ANIM_AGACHAR_CARGANDO = 111,
    ANIM_AGACHAR_CARGADO = 112,
    ANIM_AGACHAR_OFENSIVO = 115,
    ANIM_AGACHAR_VERTICAL = 116,
    ANIM_AGACHAR_CARGANDO_INVERSO = 117,
    ANIM_AGACHAR_CARGADO_INVERSO = 118,
    ANIM_AGACHAR_OFENSIVO_INVERSO = 121,
    ANIM_AGACHAR_VERTICAL_INVERSO = 122,
    ANIM_TUMBAR = 123,
    ANIM_TUMBAR_ATRAS = 124,
    ANIM_REPOSO_A = 125,
    ANIM_REPOSO_C = 126,
    ANIM_REPOSO_D = 127,
    ANIM_REPOSO_F = 128,
    ANIM_REPOSO_I = 129,
    ANIM_ANDAR_A = 130,
    ANIM_ANDAR_C = 131,
    ANIM_ANDAR_D = 132,
    ANIM_ANDAR_F = 133,
    ANIM_ANDAR_I = 134,
    ANIM_CUBRIRSE_A = 135,
    ANIM_CUBRIRSE_C = 136,
    ANIM_CUBRIRSE_D = 137,
    ANIM_CUBRIRSE_F = 138,
    ANIM_CUBRIRSE_I = 139,
    ANIM_COGER_ESCALA_DCHA = 140,
    ANIM_COGER_ESCALA_IZQ = 141,
    ANIM_CORRER_ESCALA_DCHA = 142,
    ANIM_CORRER_ESCALA_IZQ = 143,
    ANIM_LEVANTAR_ESCALA_DCHA = 146,
    ANIM_LEVANTAR_ESCALA_DCHA_2 = 147,
    ANIM_LEVANTAR_ESCALA_IZQ = 148,
    ANIM_LEVANTAR_ESCALA_IZQ_2 = 149,
    ANIM_INCAR_ESCALA_DCHA = 150,
    ANIM_INCAR_ESCALA_IZQ = 151,
    ANIM_SUBIR_ESCALA = 153,
    ANIM_COGER = 144,
    ANIM_COLOCAR = 145,
    ANIM_MORIR = 155,
    ANIM_MORIR_1 = 156,
    ANIM_EMBESTIR = 157,
    ANIM_VOLAR = 158,
    ANIM_DESPEGAR = 159,
    ANIM_BAJAR_RAMPA = 164,
    ANIM_SUBIR_RAMPA = 165,
    ANIM_CONSTRUIR = 166,
    ANIM_CONSTRUIR_VARIADO = 167,
    ANIM_CONSTRUIR_2 = 168,
    ANIM_CONSTRUIR_3 = 169,
    ANIM_CONSTRUIR_4 = 170,
    ANIM_SUBIR = 171,
    ANIM_BAJAR = 172,
    ANIM_MORIR_CAER = 173,
    ANIM_REZAR_1 = 174,
    ANIM_OCULTAR = 175,
    ANIM_OCULTAR_REPOSO = 176,
    ANIM_ATURDIR = 177,
};

// Flag bits of a body.
enum : uint32_t {
    FLAG_CUERPO_MODELO = 0x2,            // a model is loaded (logical, perhaps drawn)
    FLAG_CUERPO_MEZCLA = 0x4,            // the current animation was started by blending
    FLAG_CUERPO_ATRAS = 0x8,             // it plays backwards
    FLAG_CUERPO_BUCLE = 0x10,            // it loops
    FLAG_CUERPO_FASE = 0x20,             // it kept the previous animation's phase
    FLAG_CUERPO_ALEATORIO = 0x400,       // it started at a random frame
    FLAG_CUERPO_SEGUNDA_LISTA = 0x1000,  // the graphic object lives in the second list
};

// How a convenience start takes each of its choices: fixed off, fixed on, or from the caller.
enum class TOpcionPatron : uint8_t { no, si, argumento };

// The ways in which the bodies start table animations. Each fixes some choices and takes the
// others from its caller, and admits only its own animations.
enum class TPatronAnimacion : uint8_t {
    reposo,            // idle: looping; random start and blend from the caller
    bucleLlano,        // looped, always plain; random start from the caller
    andar,             // walk: looping; random start, keep phase and blend from the caller
    empuje,            // pushing and hurrying: looping, random start; blend from the caller
    correr,            // run: looping, random start; keep phase and blend from the caller
    frenar,            // brake: looping; blend from the caller
    andarGiro,         // turning walk: looping, blended; keep phase from the caller
    vuelo,             // flight: looping, blended; random start from the caller
    poseBucle,         // looped pose: looping, plain
    golpe,             // attack stroke: loop and blend from the caller
    unaVez,            // one-shot, plain
    unaVezAtras,       // one-shot backwards, plain
    unaVezSentido,     // one-shot, plain; direction from the caller
    unaVezMezcla,      // one-shot; blend from the caller
    unaVezAtrasMezcla, // one-shot backwards; blend from the caller
    trepar,            // climbing: keeps the phase; loop and blend from the caller
    destrepar,         // climbing down: backwards, keeps the phase; loop and blend from the caller
    despegue,          // take-off: plain; loop from the caller
};

// The caller's choices for a convenience start; a pattern reads only those it leaves open.
struct TEleccionAnimacion {
    bool bucle = false;
    bool aleatorio = false;
    bool atras = false;
    bool fase = false;
    bool mezclar = false;
};

class CCuerpo {
public:
    CCuerpo() = default;
    // Lets the drawn instance go.
    virtual ~CCuerpo() { CCuerpo::LiberarModelo(); }
    CCuerpo(const CCuerpo&) = delete;
    CCuerpo& operator=(const CCuerpo&) = delete;

    // Loads the model of the visual definition of that name (drawing its variant), or of the
    // model file of that name. The logical model comes from the catalogue, with or without a
    // scene; the scene only adds the drawn instance. Always 0.
    [[nodiscard]] virtual int Init(const char* nuevoNombre, IEscenarioVisual* nuevoEscenario,
                                   bool segundaLista);
    // Ends the body: the drawn instance goes; may be called again.
    virtual void LiberarModelo();
    // One logic step.
    virtual void Actualizar() { ticks++; }
    // One frame between two steps: a is the factor between the last two ticks.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    virtual void DibujarDepuracion(IRenderContext* /*contexto*/) const {}
    // Start an animation of the table, plainly or by blending from the current one. Nothing
    // without a model or for the current index; a negative index plays none.
    virtual void Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase);
    virtual void ReproducirPorNombre(const char* nombre, bool bucle, bool aleatorio, bool atras,
                                     bool fase);
    virtual void Mezclar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase);
    virtual void MezclarPorNombre(const char* nombre, bool bucle, bool aleatorio, bool atras,
                                  bool fase);
    // Restart the current animation without (with) looping at its frame.
    virtual void QuitarBucle();
    virtual void PonerBucle();
    // The body factory's number of its class.
    virtual int32_t DarTipo() const = 0;
    // Saves or loads the body. 0, the archive's error, or 1 without archive or context.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual void PonerVisible(bool nuevoVisible);

    // The model plays nothing; the body's own current animation stays.
    void Parar();
    void PonerFrame(int32_t frame);
    int32_t DarNumFramesActual() const;
    int32_t DarFrameActual() const;
    // The colour index on every texture slot of the shown mesh; kept also without a model.
    void PonerColor(int32_t indice);
    int32_t DarColor() const { return color; }
    // Replaces the model by the first of the visual definition (or the model file) of that
    // name. 0.
    [[nodiscard]] int CambiarModelo(const char* nuevoNombre, const TVector3& posicion,
                                    float angulo, bool segundaLista);
    void QuitarModelo();
    // The table's name of the current animation ("" for none).
    const char* DarNombreAnimacion() const;
    void PonerDuracionTick(int32_t duracion) { duracionTick = duracion; }
    void RestaurarDuracionTick() { duracionTick = kDuracionTick; }
    static int32_t DarDuracionTickPorDefecto() { return kDuracionTick; }
    // The body's own visibility: what it was last told.
    bool EstaVisible() const { return TieneModelo() && visible; }
    // Starts a table animation in one of the convenience patterns; refused (nothing happens) for
    // an index the pattern does not admit.
    void IniciarPatron(TPatronAnimacion patron, int32_t indice, TEleccionAnimacion eleccion = {});
    // Whether the pattern admits the index.
    static bool PatronAdmite(TPatronAnimacion patron, int32_t indice);
    // 18 "ANDAR", looping.
    void Andar(bool aleatorio, bool mezclar, bool fase);

    bool EstaInicializado() const { return inicializado; }
    bool TieneModelo() const { return (flags & FLAG_CUERPO_MODELO) != 0; }
    uint32_t DarFlags() const { return flags; }
    uint32_t DarReloj() const { return reloj; }
    uint32_t DarRelojAlcanzado() const { return relojAlcanzado; }
    uint32_t DarTicks() const { return ticks; }
    const char* DarNombre() const { return nombre; }
    const TDefVisual* DarVisual() const { return visual; }
    int32_t DarVariante() const { return variante; }
    int32_t DarAnimacionActual() const { return animacionActual; }
    int32_t DarAnimacionModelo() const { return animacionModelo; }
    int32_t DarDuracionTick() const { return duracionTick; }
    IObjetoGrafico* DarGrafico() const { return grafico; }
    IEscenarioVisual* DarEscenario() const { return escenario; }
    const CAnimacionModelo& DarAnimacion() const { return animacion; }

    static constexpr int32_t kDuracionTick = 66;

protected:
    // The logical model advances to the clock; the drawn one follows in the frames.
    void AvanzarLogicoHastaReloj();
    void AvanzarGrafico(uint32_t tiempo);
    void PonerFlag(uint32_t flag, bool puesto) { flags = puesto ? flags | flag : flags & ~flag; }
    // The current animation becomes none, so that the next request for it starts it again.
    void OlvidarAnimacion() { animacionActual = -1; }
    // Shows the mesh of that name on the logical model and the drawn one.
    void MostrarObjetoPorNombre(const char* objeto);

    uint32_t flags = 0;
    uint32_t reloj = 0;
    uint32_t relojAlcanzado = 0;
    // Up to where the logical model has advanced; it reaches the clock at each tick.
    uint32_t relojLogico = 0;
    int32_t duracionTick = kDuracionTick;

private:
    void Iniciar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase, bool mezclar);
    // Makes the logical model (and the drawn one, with a scene) of the model name, showing the
    // mesh of that name when one is given.
    void CrearModelo(const char* modelo, const char* objeto);
    void PonerNombre(const char* nuevoNombre);
    // The model file and mesh of a variant of the visual definition (or the name itself).
    void ModeloDeVariante(int32_t indice, const char** modelo, const char** objeto) const;
    void DestruirGrafico();
    [[nodiscard]] int SerializarModelo(CArchivo* archivo);

    // The name and the model come last: a body's step reads the clocks above and these first
    // fields, and a soldier's own fields follow the name.
    bool inicializado = false;
    bool visible = false;
    IObjetoGrafico* grafico = nullptr;
    IEscenarioVisual* escenario = nullptr;
    uint32_t ticks = 0;
    int32_t idGrafico = -1;
    int32_t animacionActual = -1;
    int32_t animacionModelo = -1;
    int32_t color = 0;
    int32_t variante = 0;
    const TDefVisual* visual = nullptr;
    CAnimacionModelo animacion;
    char nombre[kLongitudTextoDefinicion] = {};
};
