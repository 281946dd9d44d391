/*
 * Plays the animations of one model for a body: a table index becomes a name, the name becomes the
 * model's own animation number, and the logical model and the graphic object, if there is one, are
 * set alike. Init, CambiarModelo and a loading Serializar first clear the old model with
 * DestruirGrafico and then build the new one in CrearModelo, whose model flag the playback methods
 * test. Starts by index, name or pattern go through Reproducir or Mezclar into Iniciar, which
 * records the choices as flags and sets the three clocks equal. The logical model then catches up
 * with the clock separately from the drawn one.
 */
#include "movement/bodies/Cuerpo.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/Archivo.h"
#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "defs/DefModelo.h"
#include "defs/DefVisual.h"
#include "defs/Definiciones.h"
#include "orders/Aleatorio.h"
#include "world/ContextoSerializacion.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"

namespace {

// The order is part of the save format: saves hold the index.
constexpr const char* kNombresAnimacion[kNumAnimacionesCuerpo] = {
    "REPOSO", "REPOSO_2", "REPOSO_ARMA", "REPOSO_ELEVADO", "REPOSO_FRONTAL", "REPOSO_OFENSIVO",
    "REPOSO_VERTICAL", "REPOSO_ARMA_CUBIERTO", "REPOSO_EMPUJANDO", "REPOSO_ESCALA_DCHA",
    "REPOSO_ESCALA_IZQ", "REPOSO_1", "REPOSO_E", "REPOSO_E1", "REPOSO_E2", "REPOSO_E3",
    "REPOSO_AGACHADO", "REPOSO_AGACHADO_OFENSIVO", "ANDAR", "ANDAR_ARMA", "ANDAR_ELEVADO",
    "ANDAR_FRONTAL", "ANDAR_OFENSIVO", "ANDAR_VERTICAL", "ANDAR_CUBIERTO", "CABALGAR", "GALOPAR",
    "EMPUJAR_A", "EMPUJAR_B", "EMPUJAR_C", "EMPUJAR_D", "ANDAR_GIRO_DCHA", "ANDAR_GIRO_IZQ",
    "CORRER", "CORRER_ARMA", "EMPUJAR_C_RAPIDO", "EMPUJAR_B_RAPIDO", "EMPUJAR_E_RAPIDO",
    "EMPUJAR_F_RAPIDO", "ANDAR_RAPIDO", "ANDAR_E", "CORRER_E", "FRENAR_CORRER_2", "GIRO_180_DCHA",
    "GIRO_180_IZQ", "GIRAR", "GIRAR", "ANDAR_DESENFUNDANDO", "REPOSO_DESENFUNDANDO", "ATAQUE_1",
    "ATAQUE_2", "ATAQUE_3", "ATACAR_FRONTAL", "ATAQUE_CUBIERTO", "ATACAR_AGACHADO", "APUNTAR",
    "APUNTAR_AGACHADO", "APUNTAR_DCHA", "APUNTAR_IZQ", "APUNTAR_ATRAS", "APUNTAR_XTATIC",
    "APUNTAR_DCHA_XTATIC", "APUNTAR_IZQ_XTATIC", "APUNTAR_ATRAS_XTATIC", "APUNTAR_CORRER",
    "APUNTAR_DCHA_CORRER", "APUNTAR_IZQ_CORRER", "APUNTAR_ATRAS_CORRER", "CARGAR",
    "CARGAR_AGACHADO", "CARGAR_MAQUINA", "CARGAR_MUNICION_MAQUINA", "CARGAR_DCHA", "CARGAR_IZQ",
    "CARGAR_ATRAS", "CARGAR_XTATIC", "CARGAR_DCHA_XTATIC", "CARGAR_IZQ_XTATIC",
    "CARGAR_ATRAS_XTATIC", "CARGAR_CORRER", "CARGAR_DCHA_CORRER", "CARGAR_IZQ_CORRER",
    "CARGAR_ATRAS_CORRER", "CARGAR", "CARGAR_DCHA", "CARGAR_IZQ", "CARGAR_ATRAS", "CARGAR_XTATIC",
    "CARGAR_DERECHA_XTATIC", "CARGAR_IZQUIERDA_XTATIC", "CARGAR_ATRAS_XTATIC", "CARGAR_CORRER",
    "CARGAR_DCHA_CORRER", "CARGAR_IZQ_CORRER", "CARGAR_ATRAS_CORRER", "DISPARAR",
    "DISPARAR_AGACHADO", "DISPARAR_MAQUINA", "DISPARAR_DCHA", "DISPARAR_CENTRO", "DISPARAR_IZQ",
    "DISPARAR_ATRAS", "DISPARAR_XTATIC", "DISPARAR_DCHA_XTATIC", "DISPARAR_IZQ_XTATIC",
    "DISPARAR_ATRAS_XTATIC", "DISPARAR_CORRER", "DISPARAR_DCHA_CORRER", "DISPARAR_IZQ_CORRER",
    "DISPARAR_ATRAS_CORRER", "DESTRUIR", "AGACHAR_CARGANDO", "AGACHAR_CARGADO", "AGACHAR_ELEVADO",
    "AGACHAR_FRONTAL", "AGACHAR_OFENSIVO", "AGACHAR_VERTICAL", "AGACHAR_CARGANDO",
    "AGACHAR_CARGADO", "AGACHAR_ELEVADO", "AGACHAR_FRONTAL", "AGACHAR_OFENSIVO",
    "AGACHAR_VERTICAL", "TUMBAR", "TUMBAR", "REPOSO_A", "REPOSO_C", "REPOSO_D", "REPOSO_F",
    "REPOSO_I", "ANDAR_A", "ANDAR_C", "ANDAR_D", "ANDAR_F", "ANDAR_I", "CUBRIRSE_A", "CUBRIRSE_C",
    "CUBRIRSE_D", "CUBRIRSE_F", "CUBRIRSE_I", "COGER_ESCALA_DCHA", "COGER_ESCALA_IZQ",
    "CORRER_ESCALA_DCHA", "CORRER_ESCALA_IZQ", "COGER", "COLOCAR", "LEVANTAR_ESCALA_DCHA",
    "LEVANTAR_ESCALA_DCHA_2", "LEVANTAR_ESCALA_IZQ", "LEVANTAR_ESCALA_IZQ_2", "INCAR_ESCALA_DCHA",
    "INCAR_ESCALA_IZQ", "ENGANCHAR_ESCALA", "SUBIR_ESCALA", "SUBIR_MURALLA", "MORIR", "MORIR_1",
    "EMBESTIR", "VOLAR", "DESPEGAR", "BALANCEO", "BALANCEAR_B", "BALANCEAR_C", "BALANCEAR_D",
    "BAJAR_RAMPA", "SUBIR_RAMPA", "CONSTRUIR", "CONSTRUIR", "CONSTRUIR_2", "CONSTRUIR_3",
    "CONSTRUIR_4", "SUBIR", "BAJAR", "MORIR_CAER", "REZAR_1", "OCULTAR", "OCULTAR_REPOSO",
    "ATURDIR",
};

// A blend runs over this much animation time, in the engine's blend mode 2.
constexpr int kModoMezcla = 2;
constexpr int kTiempoMezcla = 150;

using O = TOpcionPatron;

// One convenience pattern: how it takes each choice and the animations it admits.
struct TPatron {
    O bucle, aleatorio, atras, fase, mezclar;
    std::initializer_list<int32_t> indices;
};

// Index ranges written out: a row lists every animation it admits.
const TPatron kPatrones[] = {
    // reposo
    {O::si, O::argumento, O::no, O::no, O::argumento,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 176}},
    // bucleLlano
    {O::si, O::argumento, O::no, O::no, O::no,
     {16, 17, 20, 21, 22, 23, 24, 25, 26, 167, 168, 169, 170}},
    // andar
    {O::si, O::argumento, O::no, O::argumento, O::argumento, {18}},
    // empuje
    {O::si, O::si, O::no, O::no, O::argumento, {27, 28, 29, 30, 35, 36, 38, 39, 142, 143}},
    // correr
    {O::si, O::si, O::no, O::argumento, O::argumento, {33, 34}},
    // frenar
    {O::si, O::no, O::no, O::no, O::argumento, {42}},
    // andarGiro
    {O::si, O::no, O::no, O::argumento, O::si, {31, 32}},
    // vuelo
    {O::si, O::argumento, O::no, O::no, O::si, {158}},
    // poseBucle
    {O::si, O::no, O::no, O::no, O::no,
     {55, 56, 57, 58, 59, 60, 64, 65, 66, 67, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134,
      160, 161, 162, 163, 166, 171, 174}},
    // golpe
    {O::argumento, O::no, O::no, O::no, O::argumento, {49, 50, 51, 52, 53, 54}},
    // unaVez
    {O::no, O::no, O::no, O::no, O::no,
     {43,  44,  45,  47,  48,  61,  62,  63,  68,  69,  70,  71,  72,  73,  74,  75,  76,
      77,  78,  79,  80,  81,  82,  88,  89,  90,  95,  96,  97,  98,  99,  100, 101, 102,
      103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 115, 116, 135, 136, 137, 138,
      139, 144, 145, 152, 154, 155, 156, 157, 164, 165, 172}},
    // unaVezAtras
    {O::no, O::no, O::si, O::no, O::no,
     {46, 47, 48, 83, 84, 85, 86, 87, 91, 92, 93, 94, 117, 118, 119, 121, 122, 144}},
    // unaVezSentido
    {O::no, O::no, O::argumento, O::no, O::no, {123, 175}},
    // unaVezMezcla
    {O::no, O::no, O::no, O::no, O::argumento, {140, 141, 146, 147, 148, 149, 150, 151, 173}},
    // unaVezAtrasMezcla
    {O::no, O::no, O::si, O::no, O::argumento, {140, 141}},
    // trepar
    {O::argumento, O::no, O::no, O::si, O::argumento, {153}},
    // destrepar
    {O::argumento, O::no, O::si, O::si, O::argumento, {153}},
    // despegue
    {O::argumento, O::no, O::no, O::no, O::no, {159}},
};

// The enum value is the row number, so the rows of kPatrones must keep the order of
// TPatronAnimacion: andar has the value 2 and is the third row, the one admitting 18. A new
// pattern needs its row at the same place.
const TPatron& Patron(TPatronAnimacion patron) {
    return kPatrones[static_cast<int>(patron)];
}

// A choice fixed to si or no silently overrides what the caller passes; only argumento lets it
// through.
bool Elegir(O opcion, bool argumento) {
    return opcion == O::si || (opcion == O::argumento && argumento);
}

// Texts longer than a save holds are cut to what it holds.
void CopiarNombre(char (&destino)[kLongitudTextoDefinicion], const char* origen) {
    // The source must not be null. The cut length has to stay below the size of the array, because
    // the terminator is written right after the copied text.
    const size_t longitud = std::min(std::strlen(origen), static_cast<size_t>(kLongitudMaximaTexto));
    std::memcpy(destino, origen, longitud);
    destino[longitud] = '\0';
}

TCuaternion RotacionRumbo(float angulo) {
    TCuaternion rotacion;
    // The heading is negated: an angle of 0.5 turns the model by -0.5 about the vertical axis.
    rotacion.RotacionY(-angulo);
    return rotacion;
}

}  // namespace

const char* DarNombreAnimacionCuerpo(int32_t indice) {
    return indice >= 0 && indice < kNumAnimacionesCuerpo ? kNombresAnimacion[indice] : "";
}

int32_t BuscarAnimacionCuerpo(const char* nombre) {
    // The first match wins, so a repeated name cannot reach its second copy: "GIRAR" stands at 45
    // and 46 and gives 45. The backwards copy has to be asked for by index. A null name skips the
    // loop and gives -1.
    for (int32_t i = 0; nombre && i < kNumAnimacionesCuerpo; i++) {
        if (std::strcmp(kNombresAnimacion[i], nombre) == 0) {
            return i;
        }
    }
    return -1;
}

int CCuerpo::Init(const char* nuevoNombre, IEscenarioVisual* nuevoEscenario, bool segundaLista) {
    // The old instance must go while escenario still points to the scene that made it.
    // LiberarModelo clears the pointer it destroys, so DestruirGrafico does not destroy it twice
    // and is left to reset the logical model.
    LiberarModelo();
    DestruirGrafico();
    // The whole word is replaced, which also drops the state of the former animation. This has to
    // come before CrearModelo, which sets the model flag in it.
    flags = segundaLista ? static_cast<uint32_t>(FLAG_CUERPO_SEGUNDA_LISTA) : 0u;
    ticks = 0;
    animacionActual = -1;
    escenario = nuevoEscenario;
    visual = nullptr;
    nombre[0] = '\0';
    variante = 0;
    if (nuevoNombre && nuevoNombre[0] != '\0') {
        PonerNombre(nuevoNombre);
        const int32_t modelos = visual ? visual->normal.DarNumElementos() : 0;
        // No random number is drawn when the definition lists no models or there is no definition,
        // so all peers must agree on the definitions to stay in step. The minimum keeps the
        // variant a valid index: with 3 models it is at most 2.
        if (modelos > 0) {
            variante = std::min(AleatorioEntero(modelos), modelos - 1);
        }
        const char* modelo = nullptr;
        const char* objeto = nullptr;
        ModeloDeVariante(variante, &modelo, &objeto);
        CrearModelo(modelo, objeto);
    }
    inicializado = true;
    animacionModelo = -1;
    color = 0;
    reloj = relojAlcanzado = relojLogico = 0;
    duracionTick = kDuracionTick;
    return 0;
}

void CCuerpo::PonerNombre(const char* nuevoNombre) {
    // The definition may be missing; the name is kept all the same, and ModeloDeVariante then
    // takes it as the name of the model itself.
    visual = BuscarDefVisual(nuevoNombre);
    CopiarNombre(nombre, nuevoNombre);
}

// The pointers handed out lead into the definition or into the body's own nombre, so they must be
// used before the name changes. An index outside the list falls back to the name, with no mesh
// chosen.
void CCuerpo::ModeloDeVariante(int32_t indice, const char** modelo, const char** objeto) const {
    if (visual && indice >= 0 && indice < visual->normal.DarNumElementos()) {
        *modelo = visual->normal[indice]->objeto;
        *objeto = visual->normal[indice]->geometria;
    } else {
        *modelo = nombre;
        *objeto = nullptr;
    }
}

// The caller must have run DestruirGrafico first, since idGrafico and grafico are overwritten
// here. A model the catalogue lacks leaves the body without the model flag, and playback calls
// then do nothing.
void CCuerpo::CrearModelo(const char* modelo, const char* objeto) {
    const TDefModelo* definicion = BuscarDefModelo(modelo);
    if (!definicion) {
        return;
    }
    animacion.Init(definicion);
    flags |= FLAG_CUERPO_MODELO;
    // A new model starts hidden, logical and drawn alike; CambiarModelo and loading show it
    // themselves, while after Init somebody has to call PonerVisible.
    visible = false;
    // No scene or a negative id only means that nothing is drawn; the logical model set up above
    // works without it.
    idGrafico = escenario ? escenario->CrearObjetoGrafico(kCarpetaModelos, modelo) : -1;
    grafico = idGrafico >= 0 ? escenario->DarObjetoGrafico(idGrafico) : nullptr;
    if (grafico) {
        grafico->PonerVisible(false);
    }
    if (objeto && objeto[0] != '\0') {
        MostrarObjetoPorNombre(objeto);
    }
}

void CCuerpo::MostrarObjetoPorNombre(const char* objeto) {
    animacion.PonerObjetoPorNombre(objeto);
    if (grafico) {
        grafico->PonerObjetoPorNombre(objeto);
    }
}

// The instance, the logical model and the model flag go together, so TieneModelo turns false.
// animacionActual is left as it was, and after a change of model Iniciar still ignores a request
// for that same index unless OlvidarAnimacion or another start comes between.
void CCuerpo::DestruirGrafico() {
    if (grafico && escenario) {
        escenario->DestruirObjetoGrafico(idGrafico);
    }
    grafico = nullptr;
    idGrafico = -1;
    animacion.Init(nullptr);
    flags &= ~FLAG_CUERPO_MODELO;
}

// Only the drawn instance is let go; the logical model and its flag stay. Clearing the pointer and
// the id is what makes a repeated call harmless.
void CCuerpo::LiberarModelo() {
    if (inicializado && grafico && escenario) {
        escenario->DestruirObjetoGrafico(idGrafico);
        grafico = nullptr;
        idGrafico = -1;
    }
    inicializado = false;
}

void CCuerpo::Reproducir(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) {
    Iniciar(indice, bucle, aleatorio, atras, fase, false);
}

void CCuerpo::Mezclar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase) {
    Iniciar(indice, bucle, aleatorio, atras, fase, true);
}

void CCuerpo::ReproducirPorNombre(const char* nombreAnimacion, bool bucle, bool aleatorio,
                                  bool atras, bool fase) {
    const int32_t indice = BuscarAnimacionCuerpo(nombreAnimacion);
    // An unknown name has to stop here: passed on as -1 it would be a valid request to play
    // nothing and would end the current animation.
    if (indice >= 0 && TieneModelo()) {
        Reproducir(indice, bucle, aleatorio, atras, fase);
    }
}

void CCuerpo::MezclarPorNombre(const char* nombreAnimacion, bool bucle, bool aleatorio, bool atras,
                               bool fase) {
    const int32_t indice = BuscarAnimacionCuerpo(nombreAnimacion);
    if (indice >= 0 && TieneModelo()) {
        Mezclar(indice, bucle, aleatorio, atras, fase);
    }
}

void CCuerpo::Iniciar(int32_t indice, bool bucle, bool aleatorio, bool atras, bool fase,
                      bool mezclar) {
    // Asking again for the current index does nothing, so callers may repeat a request at every
    // step without restarting the animation. It also means that new choices for the same index,
    // such as looping, are ignored while it is current.
    if (!TieneModelo() || indice == animacionActual) {
        return;
    }
    int32_t modelo = -1;
    int32_t frames = 0;
    int32_t inicio = 0;
    float velocidad = 1.0f;
    if (indice >= 0) {
        modelo = animacion.DarIndiceAnimacion(DarNombreAnimacionCuerpo(indice));
        frames = animacion.DarNumFrames(modelo);
    }
    // An animation without frames keeps start 0 and speed 1, and the test also keeps a zero out of
    // the division below. The index still becomes the current one, so it is not looked up again at
    // the next request.
    if (frames > 0) {
        // The phase-kept frame is computed in 32-bit unsigned arithmetic, as the peers all do.
        const uint32_t conFase =
            reloj * static_cast<uint32_t>(animacion.DarNumFramesActual()) / static_cast<uint32_t>(frames);
        velocidad = atras ? -1.0f : 1.0f;
        // A random start wins over a kept phase, and both win over the plain start. The number is
        // drawn from the logical model's frame count, whether or not anything is drawn on screen,
        // which keeps the random sequence equal on all peers.
        if (aleatorio) {
            inicio = AleatorioEntero(frames);
        } else if (fase) {
            inicio = static_cast<int32_t>(conFase);
        } else {
            // Backwards play begins at the last frame: 19 for an animation of 20.
            inicio = atras ? frames - 1 : 0;
        }
    }
    animacion.PonerAnimacion(modelo, inicio, bucle, velocidad);
    // Stopping with a negative index is set at once even when a blend was asked for, as there is
    // no animation to blend into.
    if (grafico && mezclar && indice >= 0) {
        grafico->MezclarAnimacion(modelo, inicio, bucle, kModoMezcla, kTiempoMezcla, velocidad);
    } else if (grafico) {
        grafico->PonerAnimacion(modelo, inicio, bucle, velocidad);
    }
    animacionModelo = modelo;
    animacionActual = indice;
    PonerFlag(FLAG_CUERPO_BUCLE, bucle);
    PonerFlag(FLAG_CUERPO_ATRAS, atras);
    PonerFlag(FLAG_CUERPO_FASE, fase);
    PonerFlag(FLAG_CUERPO_ALEATORIO, aleatorio);
    PonerFlag(FLAG_CUERPO_MEZCLA, mezclar);
    const int32_t frame = animacion.DarFrameActual();
    // The clock counts from the end at which play begins. With 20 frames, a forward start at frame
    // 0 gives 0 and a backwards start at frame 19 gives 1.
    reloj = static_cast<uint32_t>(atras ? frames - frame : frame);
    // All three clocks are made equal, so that no time left over from the former animation is
    // played into the new one.
    relojAlcanzado = relojLogico = reloj;
}

void CCuerpo::QuitarBucle() {
    if (!(flags & FLAG_CUERPO_BUCLE)) {
        return;
    }
    const int32_t frame = DarFrameActual();
    const int32_t indice = animacionActual;
    // Playing none first is needed because Iniciar ignores a request for the current index. The
    // frame and the index are read before this, as it loses both. The restart is plain and
    // forwards, whatever the flags were, and PonerFrame then moves the models but not the clocks.
    Reproducir(-1, false, false, false, false);
    Reproducir(indice, false, false, false, false);
    PonerFrame(frame);
}

void CCuerpo::PonerBucle() {
    if (flags & FLAG_CUERPO_BUCLE) {
        return;
    }
    const int32_t frame = DarFrameActual();
    const int32_t indice = animacionActual;
    // As in QuitarBucle, the detour through -1 makes the second call count as a new start.
    Reproducir(-1, true, false, false, false);
    Reproducir(indice, true, false, false, false);
    PonerFrame(frame);
}

void CCuerpo::Parar() {
    if (!TieneModelo()) {
        return;
    }
    // animacionActual is not changed, so a request for that index stays ignored until another
    // animation is started or the current one is forgotten.
    animacion.PonerAnimacion(-1, 0, true, 1.0f);
    if (grafico) {
        grafico->PonerAnimacion(-1, 0, true, 1.0f);
    }
}

void CCuerpo::PonerFrame(int32_t frame) {
    if (!TieneModelo()) {
        return;
    }
    animacion.PonerFrame(frame);
    if (grafico) {
        grafico->PonerFrame(frame);
    }
}

int32_t CCuerpo::DarNumFramesActual() const {
    return TieneModelo() ? animacion.DarNumFramesActual() : 0;
}

int32_t CCuerpo::DarFrameActual() const {
    return TieneModelo() ? animacion.DarFrameActual() : 0;
}

void CCuerpo::PonerColor(int32_t indice) {
    // Kept before the test for a drawn object, so that a save holds the colour even where nothing
    // is drawn.
    color = indice;
    if (!grafico) {
        return;
    }
    for (int32_t hueco = 0; hueco < animacion.DarNumTexturas(); hueco++) {
        grafico->PonerTextura(hueco, indice);
    }
}

int CCuerpo::CambiarModelo(const char* nuevoNombre, const TVector3& posicion, float angulo,
                           bool segundaLista) {
    DestruirGrafico();
    visual = nullptr;
    nombre[0] = '\0';
    if (nuevoNombre && nuevoNombre[0] != '\0') {
        PonerNombre(nuevoNombre);
    }
    PonerFlag(FLAG_CUERPO_SEGUNDA_LISTA, segundaLista);
    const char* modelo = nullptr;
    const char* objeto = nullptr;
    ModeloDeVariante(0, &modelo, &objeto);
    CrearModelo(modelo, objeto);
    if (grafico) {
        // The new instance is placed before it is shown, so it does not appear for a moment
        // somewhere else.
        grafico->PonerTransformacion(RotacionRumbo(angulo), posicion);
        grafico->PonerSombras(-1, -1);
        grafico->PonerVisible(true);
    }
    visible = TieneModelo();
    return 0;
}

void CCuerpo::QuitarModelo() {
    if (!TieneModelo()) {
        return;
    }
    DestruirGrafico();
    // The name is emptied too, because loading rebuilds a model from any name that is not empty.
    visual = nullptr;
    nombre[0] = '\0';
}

const char* CCuerpo::DarNombreAnimacion() const {
    return DarNombreAnimacionCuerpo(animacionActual);
}

void CCuerpo::PonerVisible(bool nuevoVisible) {
    // The wish is remembered without a drawn object as well, since EstaVisible and the save read
    // this field.
    visible = nuevoVisible;
    if (grafico) {
        grafico->PonerVisible(nuevoVisible);
    }
}

// An index may belong to several patterns: 153 is in trepar and in destrepar, which differ only in
// direction.
bool CCuerpo::PatronAdmite(TPatronAnimacion patron, int32_t indice) {
    const auto& indices = Patron(patron).indices;
    return std::find(indices.begin(), indices.end(), indice) != indices.end();
}

void CCuerpo::IniciarPatron(TPatronAnimacion patron, int32_t indice, TEleccionAnimacion eleccion) {
    if (!PatronAdmite(patron, indice)) {
        return;
    }
    const TPatron& p = Patron(patron);
    // For andar, a caller passing a random start and backwards gets a looping, forward animation
    // with a random start, since bucle is fixed on and atras fixed off there. For golpe with the
    // default choices everything is off and it plays once, unblended.
    const bool bucle = Elegir(p.bucle, eleccion.bucle);
    const bool aleatorio = Elegir(p.aleatorio, eleccion.aleatorio);
    const bool atras = Elegir(p.atras, eleccion.atras);
    const bool fase = Elegir(p.fase, eleccion.fase);
    if (Elegir(p.mezclar, eleccion.mezclar)) {
        Mezclar(indice, bucle, aleatorio, atras, fase);
    } else {
        Reproducir(indice, bucle, aleatorio, atras, fase);
    }
}

void CCuerpo::Andar(bool aleatorio, bool mezclar, bool fase) {
    IniciarPatron(TPatronAnimacion::andar, ANIM_ANDAR,
                  {.aleatorio = aleatorio, .fase = fase, .mezclar = mezclar});
}

void CCuerpo::AvanzarLogicoHastaReloj() {
    // The clocks are unsigned, so the test keeps a clock that was set back from giving a huge
    // step. From 0 to 66 the model advances 66; from 66 back to 10 it does not move, and
    // relojLogico simply becomes 10.
    if (relojLogico < reloj) {
        animacion.ActualizarAnimacion(reloj - relojLogico);
    }
    relojLogico = reloj;
}

void CCuerpo::AvanzarGrafico(uint32_t tiempo) {
    if (grafico) {
        grafico->ActualizarAnimacion(tiempo);
    }
}

// One sequence serves for saving and loading, so the order and size of the fields are the save
// format, and moving one makes existing saves unreadable. Errors are gathered with a bitwise or,
// so any failing step leaves the result nonzero.
int CCuerpo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool leyendo = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (leyendo) {
        // The old instance is destroyed before escenario is replaced, because its own scene has to
        // do it.
        DestruirGrafico();
        inicializado = true;
        escenario = contexto->DarEscenarioVisual();
    }
    resultado |= archivo->SerializarEntero32(&flags);
    resultado |= archivo->SerializarEntero32(&reloj);
    resultado |= SaltarBloqueArchivo(archivo);
    resultado |= archivo->SerializarTexto(nombre, sizeof nombre);
    resultado |= SaltarBloqueArchivo(archivo);
    // The fields are passed as untyped pointers and each is handled as 32 bits, so only members of
    // that size may join this list.
    for (void* campo : {static_cast<void*>(&ticks), static_cast<void*>(&animacionActual),
                        static_cast<void*>(&animacionModelo), static_cast<void*>(&color),
                        static_cast<void*>(&duracionTick), static_cast<void*>(&variante)}) {
        resultado |= archivo->SerializarEntero32(campo);
    }
    // Nothing is built from the values read unless all of them arrived.
    if (resultado != 0) {
        return resultado;
    }
    if (leyendo) {
        // Only reloj is saved; the other two clocks are taken from it, which leaves no advance
        // pending.
        relojAlcanzado = relojLogico = reloj;
        // The saved bit tells what the saving side had. It is cleared so that CrearModelo sets it
        // again only if the catalogue here knows the model.
        flags &= ~FLAG_CUERPO_MODELO;
        visual = nombre[0] != '\0' ? BuscarDefVisual(nombre) : nullptr;
        // The variant comes from the archive and is checked against the definition before use.
        // Without a definition it does not matter, as the name itself then picks the model.
        if (visual && (variante < 0 || variante >= visual->normal.DarNumElementos())) {
            return 1;
        }
        if (nombre[0] != '\0') {
            const char* modelo = nullptr;
            const char* objeto = nullptr;
            ModeloDeVariante(variante, &modelo, &objeto);
            CrearModelo(modelo, objeto);
            PonerVisible(TieneModelo());
        }
    }
    resultado = archivo->SerializarMarca();
    // This has to follow CrearModelo, because on loading it applies the mesh, animation, colour
    // and visibility to the model just made.
    resultado |= SerializarModelo(archivo);
    resultado |= archivo->SerializarMarca();
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CCuerpo::SerializarModelo(CArchivo* archivo) {
    bool conModelo = TieneModelo();
    int32_t objeto = animacion.DarObjeto();
    bool visibleGuardado = visible;
    int resultado = archivo->SerializarBool(&conModelo);
    // A body without a model writes only this one value, so the reader must stop at the same
    // point.
    if (resultado != 0 || !conModelo) {
        return resultado;
    }
    resultado |= archivo->SerializarEntero32(&objeto);
    resultado |= archivo->SerializarBool(&visibleGuardado);
    // The mesh and the visibility have been read by now even if no model could be made here, which
    // keeps the archive at the right place for the mark that follows.
    if (resultado != 0 || archivo->Escribiendo() || !TieneModelo()) {
        return resultado;
    }
    animacion.PonerObjeto(objeto);
    const bool bucle = (flags & FLAG_CUERPO_BUCLE) != 0;
    const float velocidad = (flags & FLAG_CUERPO_ATRAS) ? -1.0f : 1.0f;
    // Set directly instead of through Iniciar, which would ignore the loaded index as already
    // current and would reset the loaded clocks. Play restarts at frame 0 with the saved looping
    // and direction.
    animacion.PonerAnimacion(animacionModelo, 0, bucle, velocidad);
    if (grafico) {
        grafico->PonerObjeto(objeto);
        grafico->PonerAnimacion(animacionModelo, 0, bucle, velocidad);
    }
    // The colour follows the mesh, since the number of texture slots is asked of the logical
    // model; a newly made instance has not been given it yet.
    PonerColor(color);
    PonerVisible(visibleGuardado);
    return 0;
}
