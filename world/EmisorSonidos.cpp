/*
 * Starts, tracks and stops game sounds through one sound manager. The base emitter owns a list of
 * heap records: adding a sound stores a record and may play it, and a mask picks the records to
 * stop. The world emitter adds two music tracks, driven by a state machine that Actualizar steps
 * once per tick, and one weather sound. AvisarBatalla feeds that machine by changing its state and
 * zeroing the tick count. Init or a successful load has to come before playing, since both fetch
 * the manager. Saves hold no play handles, so loaded records are silent while loaded tracks start
 * again.
 */
#include "world/EmisorSonidos.h"

#include <algorithm>
#include <new>

#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/DefProyectil.h"
#include "world/ILluvia.h"

namespace {

// Bytes of one saved record: code, value and mask.
constexpr int64_t kBytesRegistro = 12;
// Volume change per tick; a full fade between 1.0 and 0 takes about ten ticks.
constexpr float kPasoMusica = 0.1f;
constexpr float kPasoBatalla = 0.01f;
// The battle music sinks to this level before the quiet music returns over it. At 0.01 per tick
// that is about 70 ticks down from 1.0, then about 30 more to silence.
constexpr float kSueloBatalla = 0.3f;

// A code as the four-character name the manager plays by.
struct TNombreCodigo {
    // Unpacks the low byte first, the reverse of CodigoSonido: 0x564C4C41 gives "ALLV". The fifth
    // character stays zero and ends the text.
    explicit TNombreCodigo(uint32_t codigo) {
        for (int i = 0; i < 4; i++) {
            texto[i] = static_cast<char>((codigo >> (8 * i)) & 0xFF);
        }
    }
    char texto[5] = {};
};

// A null answer means the projectile is silent, so callers must test it before playing.
const char* DarSonidoImpacto(int32_t tipoProyectil) {
    switch (tipoProyectil) {
        case TIPO_FLECHA: return "PFGL";
        case TIPO_FLECHA_BALLESTA: return "PFBG";
        case TIPO_FLECHA_FUEGO: return "PFFG";
        case TIPO_PIEDRA_CATAPULTA: return "PPCG";
        case TIPO_PILUM: return "PPLG";
        case TIPO_FRANCISCA: return "PFRG";
        case TIPO_RED: return "PRDG";
        case TIPO_PIEDRA_HONDERO: return "PPHG";
        default: return nullptr;  // bolas, and kinds without a sound
    }
}

// Any kind other than 1 and 2 gets the default name, so the answer is never null.
const char* DarNombreSonidoClima(int32_t tipo) {
    switch (tipo) {
        case 1: return "AVNT";
        case 2: return "AVND";
        default: return "ALLV";
    }
}

}  // namespace

// The buffer has five characters because CodigoSonido takes exactly that array size. Characters
// after the fourth are ignored, "AB" gives 0x00004241, and a null text gives 0, which TocarEn
// refuses to play.
uint32_t CodigoDeTexto(const char* texto) {
    char codigo[5] = {};
    for (int i = 0; texto && i < 4 && texto[i] != '\0'; i++) {
        codigo[i] = texto[i];
    }
    return CodigoSonido(codigo);
}

CEmisorSonidos::~CEmisorSonidos() {
    CEmisorSonidos::End();
}

void CEmisorSonidos::Init() {
    // Frees the records of an earlier start before the list is set up again; on a fresh emitter it
    // does nothing.
    End();
    gestor = DarServicioSonidosJuego();
    valor = 0;
    registros.Init();
    inicializado = 1;
}

void CEmisorSonidos::End() {
    // Makes a second call harmless, which matters because the destructor calls End again after an
    // explicit one.
    if (!inicializado) {
        return;
    }
    LiberarRegistros();
    inicializado = 0;
}

void CEmisorSonidos::LiberarRegistros() {
    // Deletes the records first and the nodes afterwards, since the list holds plain pointers and
    // the walk still needs each node's link. Plays are not stopped here; QuitarTodos does that
    // before calling this.
    for (TNodoLista<TRegistroSonido*>* nodo = registros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    registros.Vaciar();
}

THandleSonido CEmisorSonidos::TocarEn(uint32_t codigo, const TVector2D& posicion,
                                      float volumen) const {
    if (!gestor || codigo == 0) {
        return 0;
    }
    const TNombreCodigo nombre(codigo);
    return gestor->TocarEnPosicion(nombre.texto, posicion.x, posicion.z, volumen, 1, 0);
}

void CEmisorSonidos::Parar(THandleSonido sonido) const {
    if (gestor && sonido != 0) {
        gestor->Parar(sonido);
    }
}

int CEmisorSonidos::AnyadirSonido(uint32_t codigo, const TVector2D& posicion, int32_t valorNuevo,
                                  int32_t mascara, bool tocarYa, float volumen) {
    // The record is stored before anything plays, so a failed allocation or append leaves no sound
    // without a record to stop it by. In both cases the count returned is the unchanged one.
    auto* registro = new (std::nothrow) TRegistroSonido();
    if (!registro) {
        return registros.DarNumElementos();
    }
    registro->codigo = codigo;
    registro->valor = valorNuevo;
    registro->mascara = mascara;
    registro->reproduciendo = tocarYa ? 1 : 0;
    if (!registros.Anyadir(registro)) {
        delete registro;
        return registros.DarNumElementos();
    }
    if (tocarYa) {
        registro->sonido = TocarEn(codigo, posicion, volumen);
    }
    return registros.DarNumElementos();
}

void CEmisorSonidos::ReproducirRegistro(TRegistroSonido* registro, const TVector2D& posicion) {
    registro->sonido = TocarEn(registro->codigo, posicion, 1.0f);
    // Set even when TocarEn answers 0, so the flag tells that a start was requested, not that a
    // sound is being heard.
    registro->reproduciendo = 1;
}

void CEmisorSonidos::QuitarSonidos(int32_t mascara) {
    TNodoLista<TRegistroSonido*>* nodo = registros.DarCabeza();
    while (nodo) {
        TNodoLista<TRegistroSonido*>* siguiente = nodo->siguiente;
        // One shared bit is enough: a mask of 6 takes records with 2 or 4 but leaves one with 1. A
        // mask of 0 matches nothing.
        if ((nodo->elemento->mascara & mascara) != 0) {
            Parar(nodo->elemento->sonido);
            siguiente = QuitarRegistro(nodo);
        }
        nodo = siguiente;
    }
}

TNodoLista<TRegistroSonido*>* CEmisorSonidos::QuitarRegistro(TNodoLista<TRegistroSonido*>* nodo) {
    // The link has to be read before the node leaves the list, because callers continue their walk
    // from the returned node.
    TNodoLista<TRegistroSonido*>* siguiente = nodo->siguiente;
    delete nodo->elemento;
    registros.QuitarNodo(nodo);
    return siguiente;
}

void CEmisorSonidos::QuitarTodos() {
    for (TNodoLista<TRegistroSonido*>* nodo = registros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        Parar(nodo->elemento->sonido);
    }
    LiberarRegistros();
}

bool CEmisorSonidos::HaySonido(int32_t mascara) const {
    for (const TNodoLista<TRegistroSonido*>* nodo = registros.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if ((nodo->elemento->mascara & mascara) != 0) {
            return true;
        }
    }
    return false;
}

int CEmisorSonidos::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    // The same calls serve saving and loading, so their order is the file format. The value is
    // read straight into the member, and a load that fails later has already replaced it.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &valor);
    int32_t cuenta = registros.DarNumElementos();
    if (resultado == 0 && archivo->SerializarEntero(&cuenta) != 0) {
        resultado = 1;
    }
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<TRegistroSonido*>* nodo = registros.DarCabeza(); nodo && resultado == 0;
             nodo = nodo->siguiente) {
            resultado = SerializarRegistro(archivo, contexto, nodo->elemento);
        }
        return resultado;
    }
    // Checked before the old records are freed, so a refused count leaves the present list in
    // place.
    if (!CuentaLegible(archivo, cuenta, kBytesRegistro)) {
        return 1;
    }
    LiberarRegistros();
    gestor = DarServicioSonidosJuego();
    // A load can stand in for Init, and without this flag End would return early and leave the
    // loaded records unfreed.
    inicializado = 1;
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        // Each record is read into a local first and joins the list only when complete. If a later
        // one fails, those already appended stay and the error is returned.
        TRegistroSonido registro;
        resultado = SerializarRegistro(archivo, contexto, &registro);
        if (resultado == 0) {
            resultado = AnyadirLeido(registro);
        }
    }
    return resultado;
}

int CEmisorSonidos::SerializarRegistro(CArchivo* archivo, CContextoSerializacion* contexto,
                                       TRegistroSonido* registro) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &registro->codigo);
    SerializarSiOk32(archivo, contexto, &resultado, &registro->valor);
    SerializarSiOk32(archivo, contexto, &resultado, &registro->mascara);
    return resultado;
}

int CEmisorSonidos::AnyadirLeido(const TRegistroSonido& leido) {
    auto* registro = new (std::nothrow) TRegistroSonido();
    if (!registro) {
        return 1;
    }
    // The handle and the playing flag keep their zero defaults, so a loaded record waits for
    // ReproducirRegistro.
    registro->codigo = leido.codigo;
    registro->valor = leido.valor;
    registro->mascara = leido.mascara;
    if (!registros.Anyadir(registro)) {
        delete registro;
        return 1;
    }
    return 0;
}

CEmisorSonidosMundo::~CEmisorSonidosMundo() {
    CEmisorSonidosMundo::End();
}

void CEmisorSonidosMundo::Init(CMundo* nuevo) {
    // Must run before the fields below are reset, because it needs the old handles to stop what is
    // still sounding.
    End();
    mundo = nuevo;
    ticksDesdeBatalla = kTicksFinBatalla;
    estadoMusica = MUSICA_TRANQUILA;
    sonidoClima = 0;
    musica = TPistaMusica{0, 0, 1.0f};
    batalla = TPistaMusica{0, 0, 0.0f};
    CEmisorSonidos::Init();
}

void CEmisorSonidosMundo::End() {
    if (!EstaInicializado()) {
        return;
    }
    Parar(musica.sonido);
    Parar(batalla.sonido);
    Parar(sonidoClima);
    musica.sonido = 0;
    batalla.sonido = 0;
    sonidoClima = 0;
    // Comes last because it clears the initialised flag tested above; the base destructor's own
    // End then returns at once.
    CEmisorSonidos::End();
}

void CEmisorSonidosMundo::PonerPista(TPistaMusica* pista, uint32_t codigo, float volumen) {
    Parar(pista->sonido);
    pista->sonido = 0;
    // Code and volume are kept even when nothing can be played, so saving and the fades still work
    // from them.
    pista->codigo = codigo;
    pista->volumen = volumen;
    if (codigo == 0 || !gestor) {
        return;
    }
    pista->sonido = gestor->TocarCodigo(codigo, volumen);
    // A silent track is started and paused at once, so it already has a handle that later volume
    // changes can use.
    if (volumen <= 0.0f && pista->sonido != 0) {
        gestor->Pausar(pista->sonido);
    }
}

void CEmisorSonidosMundo::PonerMusica(uint32_t codigo, float volumen) {
    PonerPista(&musica, codigo, volumen);
}

void CEmisorSonidosMundo::PonerMusicaBatalla(uint32_t codigo, float volumen) {
    PonerPista(&batalla, codigo, volumen);
}

void CEmisorSonidosMundo::PonerVolumenPista(TPistaMusica* pista, float volumen) {
    // Stored whether or not a sound exists; the fades read this number to decide when they are
    // done, so the music states advance without a manager too.
    pista->volumen = volumen;
    if (pista->codigo != 0 && gestor && pista->sonido != 0) {
        gestor->PonerVolumen(pista->sonido, volumen);
    }
}

bool CEmisorSonidosMundo::BajarPista(TPistaMusica* pista, float paso, float suelo) {
    // Tested before lowering, so true comes one call after the floor is reached. The new volume is
    // clamped at 0, not at the floor, and rounding may leave it slightly below the floor.
    if (pista->volumen <= suelo) {
        return true;
    }
    PonerVolumenPista(pista, std::max(pista->volumen - paso, 0.0f));
    if (pista->volumen <= 0.0f && gestor && pista->sonido != 0) {
        gestor->Pausar(pista->sonido);
    }
    return false;
}

bool CEmisorSonidosMundo::SubirPista(TPistaMusica* pista) {
    if (pista->volumen >= 1.0f) {
        return true;
    }
    PonerVolumenPista(pista, std::min(pista->volumen + kPasoMusica, 1.0f));
    return false;
}

// From quiet the battle music starts afresh, while from either fade-out state it climbs back from
// its present volume. In the remaining states only the tick count restarts, which prolongs the
// battle.
void CEmisorSonidosMundo::AvisarBatalla() {
    if (estadoMusica == MUSICA_TRANQUILA) {
        estadoMusica = MUSICA_BATALLA_EMPIEZA;
    } else if (estadoMusica == MUSICA_BATALLA_BAJANDO || estadoMusica == MUSICA_VOLVIENDO) {
        estadoMusica = MUSICA_BATALLA_OTRA_VEZ;
    }
    ticksDesdeBatalla = 0;
}

void CEmisorSonidosMundo::Actualizar() {
    // The music step sees the count before it is raised: after a notice, 225 updates bring it to
    // 225 and the next one can end the battle.
    PasoMusica();
    PasoClima();
    // The count stops at the limit, which is why PasoMusica can test for equality even if the
    // limit was reached during another state.
    if (ticksDesdeBatalla < kTicksFinBatalla) {
        ticksDesdeBatalla++;
    }
}

void CEmisorSonidosMundo::PasoMusica() {
    // A full round goes from EMPIEZA through APAGANDO, BATALLA, BATALLA_BAJANDO and VOLVIENDO back
    // to TRANQUILA. A notice during the last two fades leads through BATALLA_OTRA_VEZ to APAGANDO,
    // which passes on at once if the music is already at 0.
    switch (estadoMusica) {
        case MUSICA_BATALLA:
            if (ticksDesdeBatalla == kTicksFinBatalla) {
                estadoMusica = MUSICA_BATALLA_BAJANDO;
            }
            break;
        case MUSICA_APAGANDO:
            if (BajarPista(&musica, kPasoMusica, 0.0f)) {
                estadoMusica = MUSICA_BATALLA;
            }
            break;
        case MUSICA_BATALLA_BAJANDO:
            if (BajarPista(&batalla, kPasoBatalla, kSueloBatalla)) {
                estadoMusica = MUSICA_VOLVIENDO;
            }
            break;
        case MUSICA_VOLVIENDO:
            // The quiet music returns at full volume in one step, under a battle track that is at
            // about 0.3 and still fading.
            PonerVolumenPista(&musica, 1.0f);
            if (BajarPista(&batalla, kPasoBatalla, 0.0f)) {
                estadoMusica = MUSICA_TRANQUILA;
            }
            break;
        case MUSICA_BATALLA_OTRA_VEZ:
            if (SubirPista(&batalla)) {
                estadoMusica = MUSICA_APAGANDO;
            }
            break;
        case MUSICA_BATALLA_EMPIEZA:
            PonerVolumenPista(&batalla, 1.0f);
            estadoMusica = MUSICA_APAGANDO;
            break;
        default:  // quiet: the music plays
            break;
    }
}

void CEmisorSonidosMundo::PasoClima() {
    if (!lluvia) {
        return;
    }
    float intensidad = lluvia->DarIntensidad();
    if (intensidad > 0.0f) {
        // The weather kind is read only when the sound starts, so a change of kind while it plays
        // is not heard until the intensity has dropped to 0. If starting gives 0, the next tick
        // tries again.
        if (sonidoClima != 0) {
            if (gestor) {
                gestor->PonerVolumen(sonidoClima, intensidad);
            }
        } else if (gestor) {
            sonidoClima =
                gestor->TocarNombre(DarNombreSonidoClima(lluvia->DarTipo()), intensidad, 0, 0);
        }
    } else {
        Parar(sonidoClima);
        sonidoClima = 0;
    }
    // TomarTrueno stands before the manager test so that it is called even when nothing can be
    // played.
    if (lluvia->TomarTrueno() && gestor) {
        gestor->TocarNombre("ARLM", 1.0f, 0, 0);
    }
}

void CEmisorSonidosMundo::ReproducirImpacto(uint32_t estado2, int32_t tipoProyectil,
                                            const TVector2D& posicion) {
    const char* nombre = DarSonidoImpacto(tipoProyectil);
    if ((estado2 & 1) != 0 && nombre && gestor) {
        // The handle is dropped, so the impact belongs to no record and QuitarSonidos cannot stop
        // it.
        gestor->TocarEnPosicion(nombre, posicion.x, posicion.z, 1.0f, 1, 0);
    }
}

void CEmisorSonidosMundo::ReproducirAgua(const TVector2D& punto) {
    if (gestor) {
        gestor->TocarEnPosicion("EOAG", punto.x, punto.z, 1.0f, 1, 0);
    }
}

int CEmisorSonidosMundo::SerializarPista(CArchivo* archivo, TPistaMusica* pista) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, nullptr, &resultado, &pista->codigo);
    if (resultado == 0 && archivo->SerializarFloat(&pista->volumen) != 0) {
        resultado = 1;
    }
    return resultado;
}

// A count above the limit would never equal it, leaving the battle state stuck until a new notice,
// and an unknown state would match no case in PasoMusica or AvisarBatalla.
bool CEmisorSonidosMundo::EstadoLeidoValido() const {
    return estadoMusica >= MUSICA_TRANQUILA && estadoMusica <= MUSICA_BATALLA_EMPIEZA &&
           ticksDesdeBatalla >= 0 && ticksDesdeBatalla <= kTicksFinBatalla;
}

int CEmisorSonidosMundo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CEmisorSonidos::Serializar(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &ticksDesdeBatalla);
    SerializarSiOk32(archivo, contexto, &resultado, &estadoMusica);
    if (resultado == 0 && !archivo->Escribiendo() && !EstadoLeidoValido()) {
        resultado = 1;
    }
    // Loading goes into copies, so a failed read leaves the sounding tracks alone. On success
    // PonerMusica and PonerMusicaBatalla stop the old plays through the members' handles.
    TPistaMusica leidaMusica = musica;
    TPistaMusica leidaBatalla = batalla;
    if (resultado == 0) {
        resultado = SerializarPista(archivo, &leidaMusica);
    }
    if (resultado == 0) {
        resultado = SerializarPista(archivo, &leidaBatalla);
    }
    // The result is tested first because a null archive has already made the base return 1 and
    // must not be touched here.
    if (resultado != 0 || archivo->Escribiendo()) {
        return resultado;
    }
    PonerMusica(leidaMusica.codigo, leidaMusica.volumen);
    PonerMusicaBatalla(leidaBatalla.codigo, leidaBatalla.volumen);
    return 0;
}
