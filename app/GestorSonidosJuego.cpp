/*
 * Turns play requests, made by name or by four-byte code, into voices on a sound device and keeps
 * their volume and pan current as the listener moves. Tocar finds the entry, asks Admitir, creates
 * a play and, if it can be heard or is music, has IniciarCanal get it a voice. Plays (sonidos) and
 * voices (canales) are separate lists joined by the play's canal pointer, so a play can lose its
 * voice and receive another later. Actualizar is meant to be called repeatedly: fades, waits,
 * ducking under speech and the return of lost voices advance one step per call. Init comes before
 * any of this and End undoes it.
 */
#include "app/GestorSonidosJuego.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "app/TextoDebug.h"
#include "base/Vector3.h"
#include "base/Wav.h"
#include "defs/LecturaDefiniciones.h"
#include "render/AleatorioPresentacion.h"
#include "sound/CacheADPCM.h"
#include "sound/CargadorDinStreamDatosSonido.h"
#include "sound/CargadorStreamOGG.h"
#include "sound/CargadorStreamWAVs.h"
#include "sound/CargadorWAVs.h"
#include "sound/GestorSonidos.h"
#include "sound/PlayValues.h"
#include "sound/SoundChannel.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSoundBuffer.h"
#include "world/SonidoAmbiente.h"

namespace {

// Room of a sample path: a folder, a backslash and a file name of a definition.
constexpr int kLongRuta = 2 * kLongNombreSample;
constexpr int kPasoPosiciones = 32;
// The volume and pan arithmetic runs in double: its factors are decimal fractions, and in float
// 0.01 x 10 already falls short of 0.1 (a sound 10 units to the side would pan 499, not 500).
// Floors of the decibel conversion: the smallest normal float for sounds that are not placed,
// and a hundred-millionth for placed ones (both below silence).
constexpr double kSueloSinLugar = FLT_MIN;
constexpr double kSueloConLugar = 1e-8;
// Distance attenuation: sqrt(0.035 r), so a sound is silent from about 28.6 units on; capped
// for acknowledgements and sounds that ask for it.
constexpr double kAtenuacionPorUnidad = 0.035;
// With the cap a sound keeps at least 65 % of its amplitude. The cap takes over at 0.35 x 0.35 /
// 0.035 = 3.5 units.
constexpr double kAtenuacionLimitada = 0.35;
// The pan reaches its side fully at 100 units.
constexpr double kPanPorUnidad = 0.01;
constexpr double kPanMaximo = 5000.0;
// Nearer than this the direction lateral / r has no meaning and could divide by zero, so the pan
// stays centred.
constexpr double kDistanciaMinimaPan = 1e-6;
// The debug lines of the statistics: x, first y, line step and colour.
constexpr int32_t kXEstadisticas = 10;
constexpr int32_t kYEstadisticas = 300;
constexpr int32_t kPasoLineaEstadisticas = 10;
constexpr uint32_t kColorEstadisticas = 0xFFFFFFFF;

// 2000 x log10 of the amplitude (at least the floor), between silence and full volume.
int32_t Decibelios(double amplitud, double suelo) {
    // The result is in hundredths of a decibel: an amplitude of 0.5 gives 2000 x -0.30103, cut to
    // -602. The floor keeps zero and negative amplitudes out of the logarithm.
    const double db = 2000.0 * std::log10(std::max(amplitud, suelo));
    if (db > 0.0) {
        return 0;
    }
    // Written as a negated comparison so that a NaN amplitude also ends as silence and is not
    // converted to an integer.
    if (!(db > double(kVolumenSilencio))) {
        return kVolumenSilencio;
    }
    return int32_t(db);
}

// With several flags joined in the argument, one of them being set is enough; CalcularVolumenPan
// relies on this.
bool TieneFlag(const TDefSonido& definicion, uint32_t flag) {
    return (definicion.flags & flag) != 0;
}

// A point seen from the listener: to its side (positive right) and ahead.
struct TPuntoOyente {
    float lateral = 0.0f;
    float frente = 0.0f;
};

float Distancia(const TPuntoOyente& p) {
    return std::sqrt(p.lateral * p.lateral + p.frente * p.frente);
}

// Moves the origin to the listener and turns the plane by the opposite of the listener's angle, in
// radians. With an angle of 0 the offset (3, 4) stays 3 to the right and 4 ahead; with pi/2 a
// point at dx = 0, dz = 1 comes out at lateral 1, ahead 0.
TPuntoOyente AEspacioOyente(const TPuntoSonido& punto, float oyenteX, float oyenteZ,
                            float angulo) {
    const float dx = punto.x - oyenteX;
    const float dz = punto.z - oyenteZ;
    const float a = -angulo;
    return {dx * std::cos(a) - dz * std::sin(a), dz * std::cos(a) + dx * std::sin(a)};
}

// The point of the segment nearest to the listener: the listener's projection when it falls on
// the segment, else the nearer end.
TPuntoOyente MasCercano(const TPuntoOyente& a, const TPuntoOyente& b) {
    TPuntoOyente mejor = Distancia(a) <= Distancia(b) ? a : b;
    const float sl = b.lateral - a.lateral;
    const float sf = b.frente - a.frente;
    const float longitud2 = sl * sl + sf * sf;
    // Two equal points make a segment of length zero, which would divide by zero below; the end
    // already chosen stands.
    if (longitud2 > 0.0f) {
        // The listener is the origin here, so t is the foot of the perpendicular from it, as a
        // fraction of the segment. From a = (-1, 2) to b = (3, 2) it is 4 / 16 = 0.25, which gives
        // the point (0, 2).
        const float t = -(a.lateral * sl + a.frente * sf) / longitud2;
        const TPuntoOyente proyeccion{a.lateral + t * sl, a.frente + t * sf};
        if (t >= 0.0f && t <= 1.0f && Distancia(proyeccion) < Distancia(mejor)) {
            mejor = proyeccion;
        }
    }
    return mejor;
}

// Where a play sounds from: its one point, or the mean of each segment's nearest point weighted
// by 1 / d^2 of the segment's second point. The weights are summed in double: at the floor
// distance they overflow a float.
TPuntoOyente PuntoEscuchado(const CVectorDinamico<TPuntoSonido>& puntos, float oyenteX,
                            float oyenteZ, float angulo) {
    // Needs at least one point; CalcularVolumenPan deals with plays that have none before calling.
    TPuntoOyente anterior = AEspacioOyente(puntos[0], oyenteX, oyenteZ, angulo);
    if (puntos.DarNumElementos() == 1) {
        return anterior;
    }
    double lateral = 0.0;
    double frente = 0.0;
    double pesos = 0.0;
    for (int i = 1; i < puntos.DarNumElementos(); ++i) {
        const TPuntoOyente actual = AEspacioOyente(puntos[i], oyenteX, oyenteZ, angulo);
        const TPuntoOyente cercano = MasCercano(anterior, actual);
        // A listener standing exactly on the second point would give a weight of 1 / 0. With the
        // floor the weight is about 7e75, which a double holds, and that segment decides the mean
        // practically alone.
        const double d = std::max(double(Distancia(actual)), kSueloSinLugar);
        // Second points at distances 1 and 2 weigh 1 and 0.25, so their segments count for 80 %
        // and 20 % of the mean.
        const double peso = 1.0 / (d * d);
        lateral += peso * cercano.lateral;
        frente += peso * cercano.frente;
        pesos += peso;
        anterior = actual;
    }
    return {float(lateral / pesos), float(frente / pesos)};
}

}  // namespace

TSonidoActivo::TSonidoActivo() {
    // An empty array never fails to start.
    static_cast<void>(posiciones.Init(0, kPasoPosiciones));
}

int32_t DuracionMilisegundos(int64_t bytes, int32_t canales, int32_t bits, int32_t frecuencia) {
    // Fewer than 8 bits would make bits / 8 zero and the division below impossible. The 1 returned
    // for a bad format is a duration of one millisecond, not an error code.
    if (canales <= 0 || bits < 8 || frecuencia <= 0) {
        return 1;
    }
    // 16-bit mono at 44100 Hz takes 2 x 1 x 44100 = 88200 bytes per second, so 88200 bytes last
    // 1000 ms. The 64-bit type keeps the products from overflowing before the clamp.
    const int64_t porSegundo = int64_t(bits / 8) * canales * frecuencia;
    return int32_t(std::clamp<int64_t>(bytes * 1000 / porSegundo, 0, INT32_MAX));
}

int32_t DuracionMilisegundosADPCM(int64_t bytes, int32_t alineacion, int32_t canales,
                                  int32_t frecuencia) {
    // A block opens with a 4-byte header per channel holding its first sample; every byte after
    // it holds two more. Only whole blocks are played.
    const int64_t cabecera = 4 * int64_t(canales);
    // With at least one channel the header is 4 bytes or more, so this check also rules out a zero
    // alignment, by which the code below divides.
    if (canales <= 0 || frecuencia <= 0 || alineacion < cabecera || bytes < 0) {
        return 1;
    }
    // A mono block of 1024 bytes holds (1024 - 4) x 2 + 1 = 2041 samples; a stereo block of 2048
    // bytes holds the same number per channel.
    const int64_t porBloque = (alineacion - cabecera) * 2 / canales + 1;
    // Dividing before multiplying drops an incomplete last block. Ten of those 2041-sample blocks
    // make 20410 samples, or 925 ms at 22050 Hz.
    const int64_t muestras = bytes / alineacion * porBloque;
    return int32_t(std::clamp<int64_t>(muestras * 1000 / frecuencia, 0, INT32_MAX));
}

// ---- Start and end ----

int32_t CGestorSonidosJuego::Init(CSoundDevice* nuevo) {
    // A repeated Init starts over: End returns at once when nothing was started, and otherwise
    // frees the previous start while the old device is still in dispositivo.
    End();
    dispositivo = nuevo;
    std::fill(std::begin(volumenes), std::end(volumenes), 1.0f);
    oyenteX = oyenteZ = anguloOyente = 0.0f;
    sonidoActivo = true;
    siguienteHandle = 1;
    atenuacionVoz = 1.0f;
    precargaPermitida = true;
    // Set before the first step that can fail, so that End cleans up after a partial start too;
    // iniciado, by contrast, tells that every step succeeded.
    arrancado = true;
    int32_t error = IniciarCargador();
    if (error == 0) {
        error = CargarDefinicionesSonido(kFicheroDefiniciones);
    }
    if (error == 0) {
        error = EnlazarDefiniciones();
    }
    iniciado = error == 0;
    return error;
}

// Also after a start that failed half-way: what it made goes.
void CGestorSonidosJuego::End() {
    if (!arrancado) {
        return;
    }
    // The order follows who uses whom: plays point to entries and their voices use the device and
    // the manager's buffers, so they go first. Entries point to definitions, so the definitions go
    // last.
    PararTodos();
    TerminarCargador();
    LiberarEntradas();
    LiberarDefinicionesSonido();
    arrancado = false;
    iniciado = false;
}

// The loader is created and started first because the manager is started with it. Whatever was
// made before a failure stays in the members for TerminarCargador.
int32_t CGestorSonidosJuego::IniciarCargador() {
    cargador = CreateCargadorWAVs();
    gestorSonidos = CreateGestorSonidos();
    if (cargador == nullptr || gestorSonidos == nullptr || cargador->Init() != 0) {
        return 1;
    }
    return gestorSonidos->Init(cargador, dispositivo);
}

// Destroys the manager before the loader it was started with. The null pointers left behind are
// what Precargar, Descargar and CambiarDispositivo test.
void CGestorSonidosJuego::TerminarCargador() {
    DestroyGestorSonidos(gestorSonidos);
    gestorSonidos = nullptr;
    DestroyCargadorWAVs(cargador);
    cargador = nullptr;
}

// Makes one entry per definition the first time, then points each entry at the definition with its
// code. Because the links are made in a separate pass, calling this again renews them without
// making new entries.
int32_t CGestorSonidosJuego::EnlazarDefiniciones() {
    CLista<TDefSonido*>* definiciones = DarListaDefinicionesSonido();
    if (!entradasHechas) {
        for (auto* nodo = definiciones->DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
            auto* entrada = new (std::nothrow) TSonidoCargado();
            if (entrada == nullptr || entradas.Anyadir(entrada) == nullptr) {
                delete entrada;
                return 1;
            }
            // Copies just the four bytes of the code. The name is later compared as a string, so
            // its terminator has to come from the entry's initial contents.
            std::memcpy(entrada->nombre, &nodo->elemento->codigo, sizeof(uint32_t));
        }
        entradasHechas = true;
    }
    for (auto* nodo = entradas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const uint32_t codigo = CodigoDeNombre(nodo->elemento->nombre);
        // An entry whose code is not in the list gets a null definition, which Tocar treats as an
        // unknown sound.
        nodo->elemento->definicion = BuscarEnLista(
            *definiciones, [&](const TDefSonido* d) { return d->codigo == codigo; });
    }
    return 0;
}

// Plays hold pointers to these entries, so none may remain when this runs; End calls PararTodos
// first.
void CGestorSonidosJuego::LiberarEntradas() {
    while (auto* nodo = entradas.DarCabeza()) {
        delete nodo->elemento;
        entradas.QuitarNodo(nodo);
    }
    entradasHechas = false;
}

// Moves the plays to another device without ending them. Each voice is destroyed after its
// position is saved in its play, and ActualizarSonido later gives audible plays a new voice there.
// Short sounds do not survive this: without a voice they are removed at their next update.
int32_t CGestorSonidosJuego::CambiarDispositivo(CSoundDevice* nuevo) {
    // Must finish before dispositivo changes, since LiberarVoz hands each voice back to the device
    // stored there.
    while (auto* nodo = canales.DarCabeza()) {
        TCanalSonido* canal = nodo->elemento;
        if (TSonidoActivo* sonido = SonidoDeCanal(canal)) {
            sonido->posicion = canal->canal->GetCurrentPosition();
        }
        LiberarVoz(canal);
    }
    // Without a manager and loader there is nothing to restart: the new device is kept, but the
    // caller gets an error.
    if (gestorSonidos == nullptr || cargador == nullptr) {
        dispositivo = nuevo;
        return 1;
    }
    // The manager ends before its loader and starts after it, because it is started with that
    // loader.
    gestorSonidos->End();
    cargador->End();
    dispositivo = nuevo;
    const int32_t error = cargador->Init();
    return error != 0 ? error : gestorSonidos->Init(cargador, dispositivo);
}

// ---- Play requests ----

uint32_t CGestorSonidosJuego::TocarCodigo(uint32_t codigo, float volumen) {
    // Unpacks the code from its lowest byte up: 0x64636261 becomes "abcd". This has to match the
    // byte order that EnlazarDefiniciones copies into the entry names.
    const char nombre[5] = {char(codigo), char(codigo >> 8), char(codigo >> 16),
                            char(codigo >> 24), '\0'};
    const TPuntoSonido origen;
    return Tocar(nombre, &origen, 1, volumen, 0, 0, 0);
}

// Plays at full volume and sets flag3, which Tocar stores as cargarCompleto; it has an effect just
// for streams that open as Ogg.
uint32_t CGestorSonidosJuego::TocarNombreSimple(const char* nombre) {
    const TPuntoSonido origen;
    return Tocar(nombre, &origen, 1, 1.0f, 0, 0, 1);
}

uint32_t CGestorSonidosJuego::TocarCodigoSimple(uint32_t codigo) {
    const char nombre[5] = {char(codigo), char(codigo >> 8), char(codigo >> 16),
                            char(codigo >> 24), '\0'};
    return TocarNombreSimple(nombre);
}

uint32_t CGestorSonidosJuego::TocarNombre(const char* nombre, float volumen, uint8_t flag1,
                                          uint8_t flag2) {
    const TPuntoSonido origen;
    return Tocar(nombre, &origen, 1, volumen, flag1, flag2, 0);
}

uint32_t CGestorSonidosJuego::TocarEnPosicion(const char* nombre, float x, float z,
                                              float volumen, uint8_t flag1, uint8_t flag2) {
    const TPuntoSonido punto{x, z};
    return Tocar(nombre, &punto, 1, volumen, flag1, flag2, 0);
}

// Keeps x and z of each point and drops the height, as hearing is worked out on the ground plane.
// Several points form a path heard from its segments; with none the sound plays without a place.
uint32_t CGestorSonidosJuego::TocarEnPosiciones(const char* nombre, const TVector3* puntos,
                                                int32_t numPuntos, float volumen, uint8_t flag1,
                                                uint8_t flag2) {
    CVectorDinamico<TPuntoSonido> planos;
    for (int32_t i = 0; i < numPuntos; ++i) {
        if (planos.Insertar({puntos[i].x, puntos[i].z}, -1) != 0) {
            // Out of memory: the request still takes its handle and plays nothing.
            return siguienteHandle++;
        }
    }
    return Tocar(nombre, planos.DarElementos(), planos.DarNumElementos(), volumen, flag1, flag2,
                 0);
}

// The handle is discarded, so the caller has no means to stop or move this play on its own.
void CGestorSonidosJuego::IniciarSonidoAmbiente(const TSonidoAmbiente& sonido) {
    TocarEnPosiciones(sonido.nombre, sonido.puntos, sonido.numPuntos, sonido.volumen, 0, 0);
}

uint32_t CGestorSonidosJuego::Tocar(const char* nombre, const TPuntoSonido* puntos,
                                    int32_t numPuntos, float volumen, uint8_t flag1,
                                    uint8_t flag2, uint8_t flag3) {
    // A handle is used up by every request, even one that is refused or fails. The caller can
    // treat them all alike, since HaTerminado answers true for a handle without a play.
    const uint32_t handle = siguienteHandle++;
    if (!sonidoActivo || dispositivo == nullptr) {
        return handle;
    }
    TSonidoCargado* entrada = BuscarDefinicion(nombre);
    if (entrada == nullptr || entrada->definicion == nullptr || !Admitir(entrada)) {
        return handle;
    }
    TSonidoActivo* sonido = CrearSonido(entrada, puntos, numPuntos, volumen);
    if (sonido == nullptr) {
        return handle;
    }
    sonido->handle = handle;
    sonido->flagGuardado = flag1;
    sonido->noPosicional = flag2;
    sonido->cargarCompleto = flag3;
    // Must come before the voice is requested: the test below and the contests for voices in
    // ComprobarPolifonia and HacerSitio compare this volume.
    CalcularVolumenPan(*sonido);
    const TDefSonido& definicion = *entrada->definicion;
    // Music asks for a voice even when silent. Other inaudible plays stay in the list without one:
    // ActualizarSonido starts them when they become audible, or removes them if they are short.
    if (sonido->volumenCalculado > kVolumenSilencio || definicion.tipo == TIPO_MUSICA) {
        const bool conVoz = IniciarCanal(*sonido, true);
        // A short sound does not wait for a voice, so it ends here, as does a play whose sample
        // could not be prepared (entry cleared). Other plays stay and try again at each update.
        // The definition was taken from the local entry because the play's own pointer may now be
        // null.
        if ((!conVoz && TieneFlag(definicion, FLAG_SONIDO_CORTO)) || sonido->entrada == nullptr) {
            Quitar(sonido);
        }
    }
    return handle;
}

// Applies the rules that concern plays rather than voices, so plays waiting without a voice count
// too. The new play is not in the list yet. Calling this has side effects: it may remove a rival
// or an older copy. The entry must have a definition.
bool CGestorSonidosJuego::Admitir(const TSonidoCargado* entrada) {
    const TDefSonido& definicion = *entrada->definicion;
    const bool ack = TieneFlag(definicion, FLAG_ACK);
    bool admitido = !(ack && acksDesactivados);
    int32_t mismos = 0;
    int32_t acks = 0;
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const TSonidoCargado* otra = nodo->elemento->entrada;
        mismos += otra == entrada ? 1 : 0;
        acks += otra != nullptr && TieneFlag(*otra->definicion, FLAG_ACK) ? 1 : 0;
    }
    // A running acknowledgement is not interrupted; the new one is refused.
    if (ack && acks > 0) {
        admitido = false;
    } else if (admitido && TieneFlag(definicion, FLAG_TESTEAR_PRIORIDAD)) {
        TSonidoActivo* rival = BuscarEnLista(sonidos, [](const TSonidoActivo* s) {
            return s->entrada != nullptr &&
                   TieneFlag(*s->entrada->definicion, FLAG_TESTEAR_PRIORIDAD);
        });
        // On equal priority the running play wins: 5 against 5 is refused, 6 against 5 removes the
        // rival.
        if (rival != nullptr && rival->entrada->definicion->prioridad >= definicion.prioridad) {
            admitido = false;
        } else if (rival != nullptr) {
            Quitar(rival);
        }
    }
    // A short sound at full polyphony makes room by cutting its oldest copy, refused or not.
    if (mismos >= definicion.polifonia && TieneFlag(definicion, FLAG_SONIDO_CORTO) &&
        !TieneFlag(definicion, FLAG_IGNORAR_SI_MAX_POLIFONIA)) {
        // With a polyphony of 3 and three copies listed, the first one found goes, so an admitted
        // play brings the count back to three.
        if (TSonidoActivo* viejo = BuscarEnLista(
                sonidos, [&](const TSonidoActivo* s) { return s->entrada == entrada; })) {
            Quitar(viejo);
        }
    }
    return admitido;
}

// The list owns the play once it has been added; until then each failure deletes it here and
// returns null.
TSonidoActivo* CGestorSonidosJuego::CrearSonido(TSonidoCargado* entrada,
                                                const TPuntoSonido* puntos, int32_t numPuntos,
                                                float volumen) {
    auto* sonido = new (std::nothrow) TSonidoActivo();
    if (sonido == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < numPuntos; ++i) {
        if (sonido->posiciones.Insertar(puntos[i], -1) != 0) {
            delete sonido;
            return nullptr;
        }
    }
    sonido->entrada = entrada;
    // The entry has to be set first, as ElegirSample reads the number of files through it.
    sonido->sample = ElegirSample(*sonido);
    // The random reduction is drawn once and stored, so that PonerVolumen can apply the same one
    // later. A volume of 0.8 with a variation of 0.25 plays at 0.6.
    sonido->variacion = AleatorioPresentacion01() * entrada->definicion->variacionVolumen;
    sonido->volumen = volumen - volumen * sonido->variacion;
    if (sonidos.Anyadir(sonido) == nullptr) {
        delete sonido;
        return nullptr;
    }
    return sonido;
}

// ---- Plays by handle ----

TSonidoActivo* CGestorSonidosJuego::BuscarPorHandle(uint32_t handle) const {
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->handle == handle) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// Changes just the stored volume; the voice hears of it when ActualizarSonido next recalculates.
void CGestorSonidosJuego::PonerVolumen(uint32_t handle, float volumen) {
    if (TSonidoActivo* sonido = BuscarPorHandle(handle)) {
        sonido->volumen = volumen - volumen * sonido->variacion;
    }
}

// With FLAG_FADE_OUT and a voice the play is just marked, and ActualizarCanales lowers it step by
// step, so the handle stays valid until the fade ends. Without a voice there is nothing to fade
// and the play goes at once.
void CGestorSonidosJuego::Parar(uint32_t handle) {
    TSonidoActivo* sonido = BuscarPorHandle(handle);
    if (sonido == nullptr) {
        return;
    }
    const bool desvanecer = sonido->canal != nullptr && sonido->entrada != nullptr &&
                            TieneFlag(*sonido->entrada->definicion, FLAG_FADE_OUT);
    if (desvanecer) {
        sonido->desvaneciendo = 1;
    } else {
        Quitar(sonido);
    }
}

// Cuts everything without fading. Each Quitar takes the head off the list, so the loop ends when
// the list is empty.
void CGestorSonidosJuego::PararTodos() {
    while (auto* nodo = sonidos.DarCabeza()) {
        Quitar(nodo->elemento);
    }
}

void CGestorSonidosJuego::Pausar(uint32_t handle) {
    TSonidoActivo* sonido = BuscarPorHandle(handle);
    if (sonido != nullptr && sonido->canal != nullptr) {
        sonido->canal->canal->Pause();
        // Keeps the flag in step with the device, because PausarMusica and ActualizarMusica decide
        // by the flag and do not ask the voice.
        sonido->canal->pausado = true;
    }
}

// Unlike Parar it keeps the play and its voice, stopped at the beginning, so the handle does not
// end here.
void CGestorSonidosJuego::Detener(uint32_t handle) {
    Pausar(handle);
    Rebobinar(handle);
}

// Acts on a play that has a voice; one waiting without it keeps its saved position.
void CGestorSonidosJuego::Rebobinar(uint32_t handle) {
    TSonidoActivo* sonido = BuscarPorHandle(handle);
    if (sonido == nullptr || sonido->canal == nullptr) {
        return;
    }
    sonido->posicion = 0;
    sonido->canal->canal->SetCurrentPosition(0);
    sonido->canal->canal->Rewind();
}

// Moves the first point; the other points of a path stay where they are. The new place is heard
// from the next update on.
void CGestorSonidosJuego::PonerPosicion(uint32_t handle, float x, float z) {
    TSonidoActivo* sonido = BuscarPorHandle(handle);
    if (sonido == nullptr) {
        return;
    }
    if (sonido->posiciones.DarNumElementos() > 0) {
        sonido->posiciones[0] = {x, z};
    } else {
        // Out of memory the play keeps sounding where it did.
        static_cast<void>(sonido->posiciones.Insertar({x, z}, -1));
    }
}

// True as well for handles whose request was refused and for numbers that were never given out.
bool CGestorSonidosJuego::HaTerminado(uint32_t handle) const {
    return BuscarPorHandle(handle) == nullptr;
}

// ---- Volumes and listener ----

void CGestorSonidosJuego::PonerVolumenTipo(int32_t tipo, float volumen) {
    if (tipo >= 0 && tipo < kNumTiposVolumen) {
        volumenes[tipo] = volumen;
    }
}

// An unknown type reads as 0, that is, as silence.
float CGestorSonidosJuego::DarVolumenTipo(int32_t tipo) const {
    return tipo >= 0 && tipo < kNumTiposVolumen ? volumenes[tipo] : 0.0f;
}

// silencioJuego mutes the game's sounds while leaving music and interface alone. The stored
// volumes are not touched, so clearing the flag brings them back.
float CGestorSonidosJuego::DarVolumenTipoEfectivo(int32_t tipo) const {
    if (silencioJuego && tipo != TIPO_MUSICA && tipo != TIPO_INTERFAZ) {
        return 0.0f;
    }
    return DarVolumenTipo(tipo);
}

void CGestorSonidosJuego::PonerPosicionOyente(float x, float z) {
    oyenteX = x;
    oyenteZ = z;
}

void CGestorSonidosJuego::PonerAnguloOyente(float angulo) {
    // In radians, as AEspacioOyente passes it to sine and cosine. Like the position, it takes
    // effect when plays are next recalculated.
    anguloOyente = angulo;
}

void CGestorSonidosJuego::PausarMusica() {
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        TCanalSonido* canal = nodo->elemento;
        const TDefSonido* definicion = DefinicionDeCanal(canal);
        if (definicion != nullptr && definicion->tipo == TIPO_MUSICA && !canal->pausado) {
            canal->canal->Pause();
            canal->pausado = true;
        }
    }
}

// Looks at voices, so paused music counts, while a music play that has no voice does not.
bool CGestorSonidosJuego::HayMusica() const {
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const TDefSonido* definicion = DefinicionDeCanal(nodo->elemento);
        if (definicion != nullptr && definicion->tipo == TIPO_MUSICA) {
            return true;
        }
    }
    return false;
}

void CGestorSonidosJuego::CalcularVolumenPan(TSonidoActivo& sonido) const {
    // Centre and silence are the answer for a play that has lost its entry, so they are set before
    // the early return.
    sonido.panCalculado = 0;
    sonido.volumenCalculado = kVolumenSilencio;
    if (sonido.entrada == nullptr || sonido.entrada->definicion == nullptr) {
        return;
    }
    const TDefSonido& definicion = *sonido.entrada->definicion;
    float base = DarVolumenTipoEfectivo(definicion.tipo) * definicion.volumen * sonido.volumen;
    // While a voice line speaks, atenuacionVoz falls below 1 and lowers the rest; voice lines
    // themselves are exempt.
    if (definicion.tipo != TIPO_VOZ) {
        base *= atenuacionVoz;
    }
    // A play with no point at all has nowhere to be placed: it sounds as a non-placed one.
    if (TieneFlag(definicion, FLAG_SIN_LOCALIZACION) || sonido.noPosicional != 0 ||
        sonido.posiciones.DarNumElementos() == 0) {
        sonido.volumenCalculado = Decibelios(base, kSueloSinLugar);
        return;
    }
    const TPuntoOyente punto = PuntoEscuchado(sonido.posiciones, oyenteX, oyenteZ, anguloOyente);
    const double r = Distancia(punto);
    // At full volume and 10 units away this is sqrt(0.35) = 0.592, leaving an amplitude of 0.408
    // and a volume of -777. With the cap applied, 0.65 is left and the volume is -374.
    double atenuacion = std::sqrt(std::min(kAtenuacionPorUnidad * r, 1.0));
    if (TieneFlag(definicion, FLAG_ACK | FLAG_LIMITAR_DISTANCIA_MAX)) {
        atenuacion = std::min(atenuacion, kAtenuacionLimitada);
    }
    sonido.volumenCalculado = Decibelios(base * (1.0 - atenuacion), kSueloConLugar);
    if (r >= kDistanciaMinimaPan) {
        // Direction times distance: a point 30 to the right and 40 ahead is at r = 50, so the pan
        // is 5000 x 0.6 x 0.5 = 1500. A negative value is to the left. The distance factor makes
        // near sounds drift to the centre instead of jumping sides.
        sonido.panCalculado =
            int32_t(kPanMaximo * (punto.lateral / r) * std::min(kPanPorUnidad * r, 1.0));
    }
}

// ---- Entries and samples ----

TSonidoCargado* CGestorSonidosJuego::BuscarDefinicion(const char* nombre) const {
    // The name has to match exactly, including case. A found entry may still have a null
    // definition, which the caller must check.
    if (nombre == nullptr) {
        return nullptr;
    }
    for (auto* nodo = entradas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->nombre, nombre) == 0) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// Picks a file other than the last one used. The memory is in the entry, so it is shared by all
// plays of the same sound.
int32_t CGestorSonidosJuego::ElegirSample(TSonidoActivo& sonido) {
    TSonidoCargado& entrada = *sonido.entrada;
    const int32_t n = entrada.definicion->DarNumFicheros();
    if (n >= 2) {
        // Draws among n - 1 numbers and then steps over the last one used. With 4 files and 1 used
        // last, the draws 0, 1 and 2 become 0, 2 and 3. The minimum covers a random value of
        // exactly 1.
        int32_t d = std::min(int32_t(AleatorioPresentacion01() * float(n - 1)), n - 2);
        if (d >= entrada.ultimo) {
            ++d;
        }
        entrada.ultimo = std::clamp(d, 0, n - 1);
    } else {
        ++entrada.ultimo;
        if (entrada.ultimo >= n) {
            entrada.ultimo = 0;
        }
    }
    return entrada.ultimo;
}

// The folder is part of the path by which samples are loaded, looked up and unloaded, so a change
// of bajaCalidad makes samples loaded before it go by another path.
const char* CGestorSonidosJuego::DarCarpeta() const {
    return bajaCalidad ? "SoundLQ" : "Sound";
}

// A path that does not fit is cut to the buffer size and still terminated.
void CGestorSonidosJuego::RutaSample(const TDefSonido& definicion, int32_t indice, char* ruta,
                                     int tamano) const {
    std::snprintf(ruta, size_t(tamano), "%s\\%s", DarCarpeta(), definicion.DarFichero(indice));
}

// Requests the samples of the definitions that share at least one flag with the mask. It runs
// once; precargaHecha blocks it until Descargar has emptied everything.
void CGestorSonidosJuego::Precargar(uint32_t mascara) {
    if (!precargaPermitida || precargaHecha || gestorSonidos == nullptr) {
        return;
    }
    char ruta[kLongRuta];
    for (auto* nodo = entradas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const TDefSonido& definicion = *nodo->elemento->definicion;
        // Streams are left out because PrepararCanalStream opens their file anew for each voice
        // instead of using the manager's buffers.
        if ((definicion.flags & mascara) == 0 || TieneFlag(definicion, FLAG_STREAM)) {
            continue;
        }
        for (int32_t i = 0; i < definicion.DarNumFicheros(); ++i) {
            RutaSample(definicion, i, ruta, sizeof(ruta));
            // The outcome is not awaited or checked: when the sound is played, PrepararCanalSample
            // asks the manager for the sample again.
            gestorSonidos->LoadDinSoundBuffer(ruta);
        }
    }
    precargaHecha = true;
}

void CGestorSonidosJuego::Descargar(bool todos, uint32_t mascara) {
    if (gestorSonidos == nullptr) {
        return;
    }
    CCacheADPCM* cache = dispositivo != nullptr ? dispositivo->DarCacheADPCM() : nullptr;
    if (todos) {
        gestorSonidos->End();
        // Starting an empty manager fails only out of memory; samples then fail to load and
        // their plays end silently.
        static_cast<void>(gestorSonidos->Init(cargador, dispositivo));
        if (cache != nullptr) {
            cache->Vaciar();
        }
        // Lets Precargar work again. The partial unload below leaves the mark as it is, so a later
        // Precargar does not bring those samples back.
        precargaHecha = false;
        return;
    }
    char ruta[kLongRuta];
    for (auto* nodo = entradas.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const TDefSonido& definicion = *nodo->elemento->definicion;
        if ((definicion.flags & mascara) != 0) {
            continue;
        }
        for (int32_t i = 0; i < definicion.DarNumFicheros(); ++i) {
            RutaSample(definicion, i, ruta, sizeof(ruta));
            gestorSonidos->UnloadSoundBuffer(ruta);
            // The cache is a separate store under the same path, so its copy has to be removed as
            // well as the buffer.
            if (cache != nullptr && cache->EstaCacheado(ruta)) {
                cache->QuitarDeCache(ruta);
            }
        }
    }
}

int32_t CGestorSonidosJuego::DarDuracion(uint32_t codigo, int32_t* milisegundos) {
    const char nombre[5] = {char(codigo), char(codigo >> 8), char(codigo >> 16),
                            char(codigo >> 24), '\0'};
    return DarDuracionSample(nombre, milisegundos, 0);
}

int32_t CGestorSonidosJuego::DarDuracionSample(const char* nombre, int32_t* milisegundos,
                                               int32_t indice) {
    // Returns 0 on success. On failure it returns 1 and leaves the caller's value untouched.
    const TDefSonido* definicion = BuscarDefinicionSonido(nombre);
    if (definicion == nullptr || milisegundos == nullptr) {
        return 1;
    }
    // An index out of range falls back to the first file instead of failing.
    if (indice < 0 || indice >= definicion->DarNumFicheros()) {
        indice = 0;
    }
    char ruta[kLongRuta];
    RutaSample(*definicion, indice, ruta, sizeof(ruta));
    int32_t canales = 0;
    int32_t frecuencia = 0;
    int32_t bits = 0;
    int32_t bytes = 0;
    // Tries the file as plain WAV first and then as ADPCM, whose length has to be worked out from
    // its blocks.
    if (LeerFormatoWav(ruta, canales, frecuencia, bits, bytes) == 0) {
        *milisegundos = DuracionMilisegundos(bytes, canales, bits, frecuencia);
        return 0;
    }
    int64_t posicion = 0;
    int32_t longitud = 0;
    int32_t alineacion = 0;
    bool estereo = false;
    if (LeerFormatoADPCM(ruta, posicion, bytes, longitud, alineacion, frecuencia, estereo) != 0) {
        return 1;
    }
    *milisegundos = DuracionMilisegundosADPCM(bytes, alineacion, estereo ? 2 : 1, frecuencia);
    return 0;
}

void CGestorSonidosJuego::DibujarEstadisticas(IRenderContext* contexto) {
    TEstadisticaGestorSonidos e;
    if (gestorSonidos != nullptr) {
        gestorSonidos->DarEstadistica(&e);
    }
    int32_t y = kYEstadisticas;
    // Each call moves y on by one step, so the four lines land at 300, 310, 320 and 330.
    const auto linea = [&](const char* formato, uint32_t bytes, uint32_t muestras) {
        ImprimirTextoDebug(contexto, kXEstadisticas, y, kColorEstadisticas, formato, int(bytes),
                           int(muestras));
        y += kPasoLineaEstadisticas;
    };
    linea("Memoria Total Sonidos: %i bytes (%i samples cargados)", e.bytesTotales, e.muestras);
    linea("Memoria Samples SinComprimir: %i bytes (%i samples)", e.bytesPlanos, e.muestrasPlanas);
    linea("Memoria Samples Comprimidos: %i bytes (%i samples)", e.bytesComprimidos,
          e.muestrasComprimidas);
    linea("Cache Samples Descomprimidos: %i bytes (%i samples)", e.bytesCache, e.muestrasCache);
}

// ---- Voices ----

TSonidoActivo* CGestorSonidosJuego::SonidoDeCanal(const TCanalSonido* canal) const {
    // A voice does not know its play; the link exists just in the play, so it is found by
    // searching. The answer is null for a voice that no play holds.
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->canal == canal) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// A result that is not null implies that SonidoDeCanal also finds a play for the voice;
// ActualizarCanales and HacerSitio use that play without testing it again.
const TDefSonido* CGestorSonidosJuego::DefinicionDeCanal(const TCanalSonido* canal) const {
    const TSonidoActivo* sonido = SonidoDeCanal(canal);
    return sonido != nullptr && sonido->entrada != nullptr ? sonido->entrada->definicion : nullptr;
}

// Frees the voice but lets its play live on, to be given another later. Every play that points to
// it is detached first, otherwise it would keep a dangling pointer. The device must still be the
// one that made the voice.
void CGestorSonidosJuego::LiberarVoz(TCanalSonido* canal) {
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->canal == canal) {
            nodo->elemento->canal = nullptr;
        }
    }
    dispositivo->DestroySoundChannel(canal->canal);
    canales.QuitarNodo(canales.Buscar(canal));
    delete canal;
    --numCanales;
}

// Ends a play together with its voice. The play and its list node are gone afterwards, so loops
// over the list must fetch the next node before calling this.
void CGestorSonidosJuego::Quitar(TSonidoActivo* sonido) {
    if (sonido->canal != nullptr) {
        LiberarVoz(sonido->canal);
    }
    sonidos.QuitarNodo(sonidos.Buscar(sonido));
    delete sonido;
}

void CGestorSonidosJuego::QuitarSonidosDeCanal(TCanalSonido* canal) {
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr;) {
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento->canal == canal) {
            // Detached before Quitar, which would otherwise free the voice at once; the loop would
            // go on comparing a deleted pointer and the call after it would free the voice a
            // second time.
            nodo->elemento->canal = nullptr;
            Quitar(nodo->elemento);
        }
        nodo = siguiente;
    }
    LiberarVoz(canal);
}

// Sets up the next round of a play that has given up its voice. The wait is counted in updates,
// not in time: with limits 10 and 30 and a random value of 0.5 it is 20.
void CGestorSonidosJuego::EsperarSiguiente(TSonidoActivo& sonido) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    sonido.sample = ElegirSample(sonido);
    sonido.espera = definicion.esperaMin +
                    int32_t(AleatorioPresentacion01() * float(definicion.esperaMax - definicion.esperaMin));
}

// Returns whether the play has a voice. The checks run from cheapest to most drastic, so that no
// other voice is sacrificed for a play that the pause or its own polyphony would refuse. The
// play's volume must be calculated already.
bool CGestorSonidosJuego::IniciarCanal(TSonidoActivo& sonido, bool primeraVez) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    if ((pausaJuego && definicion.tipo != TIPO_MUSICA) || pausaAplicacion) {
        return false;
    }
    bool tomada = false;
    if (!ComprobarPolifonia(sonido, tomada)) {
        return false;
    }
    // ComprobarPolifonia has already handed over a running voice, so nothing is prepared or
    // started.
    if (tomada) {
        return true;
    }
    if (!HacerSitio(sonido)) {
        return false;
    }
    TCanalSonido* canal = PrepararCanal(sonido);
    if (canal == nullptr) {
        // The sound cannot be played: the play is purged at the next update.
        sonido.entrada = nullptr;
        return false;
    }
    ArrancarCanal(sonido, canal, primeraVez);
    return true;
}

// Counts voices with the same code, whereas Admitir counts plays. True means the play may go on;
// tomada tells that it already has a voice, taken from another copy.
bool CGestorSonidosJuego::ComprobarPolifonia(TSonidoActivo& sonido, bool& tomada) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    int32_t cuenta = 0;
    TSonidoActivo* masBajo = nullptr;
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        TSonidoActivo* otro = SonidoDeCanal(nodo->elemento);
        if (otro == nullptr || otro->entrada == nullptr ||
            otro->entrada->definicion->codigo != definicion.codigo) {
            continue;
        }
        ++cuenta;
        if (masBajo == nullptr || otro->volumenCalculado < masBajo->volumenCalculado) {
            masBajo = otro;
        }
    }
    if (cuenta < definicion.polifonia) {
        return true;
    }
    // At the limit the play has to be strictly louder than the quietest copy. That copy is missing
    // when the polyphony is 0 and nothing is sounding.
    if (TieneFlag(definicion, FLAG_IGNORAR_SI_MAX_POLIFONIA) || masBajo == nullptr ||
        masBajo->volumenCalculado >= sonido.volumenCalculado) {
        return false;
    }
    // The louder play takes the quietest copy's voice as it plays.
    TCanalSonido* canal = masBajo->canal;
    // The loser stays in the list without a voice: a short one is removed at its next update,
    // others may compete again.
    masBajo->canal = nullptr;
    sonido.canal = canal;
    // The voice goes on with the buffer it has, so the play must record that sample. Its own
    // volume and pan reach the voice at the next ActualizarSonido.
    sonido.sample = masBajo->sample;
    canal->pausado = false;
    canal->canal->Play();
    tomada = true;
    return true;
}

bool CGestorSonidosJuego::HacerSitio(const TSonidoActivo& sonido) {
    // A finished voice is the cheapest to give up. Just the voice is freed here; its play is dealt
    // with at its own update.
    if (numCanales >= kMaxCanales) {
        if (TCanalSonido* terminado = BuscarEnLista(
                canales, [](const TCanalSonido* c) { return c->canal->IsFinished(); })) {
            LiberarVoz(terminado);
        }
    }
    if (numCanales < kMaxCanales) {
        return true;
    }
    // The quietest voice outside music, unless a low-priority voice is met first: that one goes.
    TCanalSonido* masBajo = nullptr;
    int32_t volumenMasBajo = 0;
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        TCanalSonido* canal = nodo->elemento;
        const TSonidoActivo* otro = SonidoDeCanal(canal);
        const TDefSonido* definicion = DefinicionDeCanal(canal);
        if (definicion != nullptr && definicion->tipo != TIPO_MUSICA &&
            (masBajo == nullptr || otro->volumenCalculado < volumenMasBajo)) {
            masBajo = canal;
            volumenMasBajo = otro->volumenCalculado;
        }
        // This test does not look at type or volume, so a low-priority voice goes even if it is
        // louder than the new play.
        if (definicion != nullptr && TieneFlag(*definicion, FLAG_PRIORIDAD_BAJA)) {
            // The voice about to be freed may be the quietest found so far. When music has pushed
            // the count beyond the budget, the code below can still use masBajo, so it must not
            // point to a deleted voice.
            if (masBajo == canal) {
                masBajo = nullptr;
            }
            LiberarVoz(canal);
            // Freeing the voice removed the node being visited, so the loop cannot go on from it.
            break;
        }
    }
    if (numCanales < kMaxCanales || masBajo == nullptr) {
        // With every voice playing music the new one goes beyond the budget.
        return true;
    }
    // On a tie the new play wins; it is refused when it is strictly quieter than the quietest
    // voice.
    if (sonido.volumenCalculado < volumenMasBajo) {
        return false;
    }
    LiberarVoz(masBajo);
    return true;
}

// Opens the voice and registers it. On success it is in the list and counted; on null nothing is
// left behind, and IniciarCanal gives the play up.
TCanalSonido* CGestorSonidosJuego::PrepararCanal(TSonidoActivo& sonido) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    const bool bucle = TieneFlag(definicion, FLAG_LOOP);
    TCanalSonido* canal = nullptr;
    if (TieneFlag(definicion, FLAG_STREAM)) {
        canal = PrepararCanalStream(sonido, bucle);
    } else {
        char ruta[kLongRuta];
        ElegirSampleCargado(sonido, ruta, sizeof(ruta));
        canal = PrepararCanalSample(ruta, bucle);
    }
    if (canal != nullptr && canales.Anyadir(canal) == nullptr) {
        dispositivo->DestroySoundChannel(canal->canal);
        delete canal;
        return nullptr;
    }
    // Counted here and discounted in LiberarVoz; HacerSitio measures the budget by this number, so
    // the two must stay paired.
    numCanales += canal != nullptr ? 1 : 0;
    return canal;
}

// Avoids waiting for a load: if the chosen sample is not in memory, another loaded one of the same
// sound is played instead. When none is loaded, the path of the chosen one is kept and
// PrepararCanalSample has to obtain it.
void CGestorSonidosJuego::ElegirSampleCargado(TSonidoActivo& sonido, char* ruta, int tamano) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    RutaSample(definicion, sonido.sample, ruta, tamano);
    // An acknowledgement says what it was chosen to say, even if it has to load first.
    if (TieneFlag(definicion, FLAG_ACK) || gestorSonidos->EstaCargadoSoundBuffer(ruta)) {
        return;
    }
    char otra[kLongRuta];
    for (int32_t i = 0; i < definicion.DarNumFicheros(); ++i) {
        RutaSample(definicion, i, otra, sizeof(otra));
        if (i != sonido.sample && gestorSonidos->EstaCargadoSoundBuffer(otra)) {
            // Requests the sample that was wanted, so that a later play can find it loaded. It has
            // to happen before the path is overwritten two lines below.
            gestorSonidos->LoadDinSoundBuffer(ruta);
            sonido.sample = i;
            std::snprintf(ruta, size_t(tamano), "%s", otra);
            return;
        }
    }
}

// The buffer remains the manager's, so a failure here gives back just the voice.
TCanalSonido* CGestorSonidosJuego::PrepararCanalSample(const char* ruta, bool bucle) {
    CSoundBuffer* buffer = nullptr;
    if (gestorSonidos->GetSoundBuffer(ruta, &buffer) != 0) {
        return nullptr;
    }
    // Its presence is what asks for a loop: the device gets a pointer to it for looping sounds and
    // null for the rest.
    const TPlayValues bucleCargador;
    CSoundChannel* voz = dispositivo->PrepareSoundBuffer(buffer, bucle ? &bucleCargador : nullptr);
    if (voz == nullptr) {
        return nullptr;
    }
    auto* canal = new (std::nothrow) TCanalSonido{voz, buffer, nullptr, nullptr, false};
    if (canal == nullptr) {
        dispositivo->DestroySoundChannel(voz);
    }
    return canal;
}

// The voice owns the stream buffer and its loader once prepared; before that the stream buffer
// is the manager's to destroy (with the loader it took).
TCanalSonido* CGestorSonidosJuego::PrepararCanalStream(const TSonidoActivo& sonido, bool bucle) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    char ruta[kLongRuta];
    // Streams choose their folder by type and do not go through DarCarpeta, so low quality does
    // not change it.
    std::snprintf(ruta, sizeof(ruta), "%s\\%s",
                  definicion.tipo == TIPO_MUSICA ? "Music" : "Sound",
                  definicion.DarFichero(sonido.sample));
    CStreamSoundBuffer* stream = dispositivo->CreateStreamSoundBuffer();
    if (stream == nullptr) {
        return nullptr;
    }
    CCargadorStreamDatosSonido* cargadorStream = AbrirCargadorStream(ruta, sonido.cargarCompleto);
    if (cargadorStream == nullptr) {
        dispositivo->DestroyStreamSoundBuffer(stream);
        return nullptr;
    }
    const TPlayValues bucleCargador;
    CSoundChannel* voz = nullptr;
    // If this start or the preparation fails, voz stays null and both cases share the clean-up
    // below.
    if (stream->Init(dispositivo, kBytesStream, cargadorStream) == 0) {
        voz = dispositivo->PrepareStreamSoundBuffer(stream, bucle ? &bucleCargador : nullptr);
    }
    if (voz == nullptr) {
        dispositivo->DestroyStreamSoundBuffer(stream);
        return nullptr;
    }
    auto* canal = new (std::nothrow) TCanalSonido{voz, nullptr, stream, cargadorStream, false};
    if (canal == nullptr) {
        // From this point destroying the voice is enough; destroying the stream as well would free
        // it twice.
        dispositivo->DestroySoundChannel(voz);
    }
    return canal;
}

// A WAV stream, else Ogg Vorbis read ahead by a loader of its own. A loader whose own start
// failed is destroyed here; null when none opens.
CCargadorStreamDatosSonido* CGestorSonidosJuego::AbrirCargadorStream(const char* ruta,
                                                                    bool completo) {
    CCargadorStreamWAVs* wav = CreateCargadorStreamWAVs();
    if (wav != nullptr && wav->Init(ruta, false) == 0) {
        return wav;
    }
    DestroyCargadorStreamWAVs(wav);
    CCargadorStreamDatosSonido* ogg = CreateCargadorStreamOGGs();
    if (ogg == nullptr) {
        return nullptr;
    }
    CCargadorDinStreamDatosSonido* lector = nullptr;
    // The reader is created just after the Ogg file has opened. In both failures no reader holds
    // the Ogg loader yet, so it has to be destroyed directly.
    if (ogg->Init(ruta, completo) != 0 ||
        (lector = CreateCargadorDinStreamDatosSonido()) == nullptr) {
        DestroyCargadorStreamOGGs(ogg);
        return nullptr;
    }
    // The read-ahead loader holds the Ogg loader from here on and destroys it with itself.
    if (lector->Init(ruta, ogg) != 0) {
        DestroyCCargadorDinStreamDatosSonido(lector);
        return nullptr;
    }
    return lector;
}

void CGestorSonidosJuego::ArrancarCanal(TSonidoActivo& sonido, TCanalSonido* canal,
                                        bool primeraVez) {
    const TDefSonido& definicion = *sonido.entrada->definicion;
    CSoundChannel* voz = canal->canal;
    // Pan, volume, frequency and position are all set before Play, so that the first moment
    // already sounds right.
    voz->SetPan(sonido.panCalculado);
    voz->SetVolume(sonido.volumenCalculado);
    // Drawn once per play; a play that loses its voice and gets another keeps its pitch.
    if (sonido.frecuencia == 0) {
        const float t = definicion.transposicion;
        // With a transposition of 2 the factor runs from 0.5 to 2, so a 44100 Hz sample plays
        // between 88200 and 22050 Hz. With 1 the factor is 1 and the pitch is unchanged.
        const float factor = 1.0f / t + (t - 1.0f / t) * AleatorioPresentacion01();
        sonido.frecuencia = uint32_t(float(voz->GetOriginalFrequency()) / factor);
    }
    voz->SetFrequency(int32_t(sonido.frecuencia));
    // Just on the first start: a later voice has to continue from the saved position.
    if (primeraVez && TieneFlag(definicion, FLAG_POS_INICIO_ALEATORIA)) {
        // A random whole frame before the loop's start (or end); the voice takes bytes.
        const uint32_t bytesFrame = std::max(voz->GetBytesPerSample(), 1u);
        const uint32_t limite = voz->GetLoopStart() != 0 ? voz->GetLoopStart() : voz->GetLoopEnd();
        // With a limit of 4000 bytes and 4-byte frames this is 999; a random value of 0.5 picks
        // frame 499, byte 1996. With one frame or none the sound starts at 0. Multiplying whole
        // frames keeps the position aligned.
        const int64_t frames = int64_t(limite / bytesFrame) - 1;
        sonido.posicion =
            frames > 0 ? uint32_t(AleatorioPresentacion01() * float(frames)) * bytesFrame : 0;
    }
    voz->SetCurrentPosition(int32_t(sonido.posicion));
    // IniciarCanal lets nothing but music through during a game pause. Such a voice is ready but
    // not played, and the flag lets ActualizarMusica resume it.
    canal->pausado = pausaJuego || pausaAplicacion;
    if (!canal->pausado) {
        voz->Play();
    }
    sonido.canal = canal;
}

// ---- The update ----

void CGestorSonidosJuego::Actualizar(uint32_t ahora) {
    tiempo = ahora;
    // The order matters: plays without an entry go first, the voices then tell whether someone
    // speaks, and the ducking derived from that must be ready before ActualizarSonidos computes
    // the volumes.
    PurgarSinEntrada();
    const bool hablando = ActualizarCanales();
    // Moves one step per call towards its minimum or back to 1, so other sounds sink and return
    // gradually.
    atenuacionVoz = hablando ? std::max(atenuacionVoz - kPasoAtenuacionVoz, kAtenuacionVozMinima)
                             : std::min(atenuacionVoz + kPasoAtenuacionVoz, 1.0f);
    ActualizarSonidos();
    ActualizarMusica();
}

void CGestorSonidosJuego::PurgarSinEntrada() {
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr;) {
        // Taken beforehand, since Quitar deletes the current node.
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento->entrada == nullptr) {
            Quitar(nodo->elemento);
        }
        nodo = siguiente;
    }
}

// Fades, lets finished voices go and tells whether a voice line speaks.
bool CGestorSonidosJuego::ActualizarCanales() {
    bool hablando = false;
    for (auto* nodo = canales.DarCabeza(); nodo != nullptr;) {
        // The branches below may free this voice and its node but no other voice, so the next node
        // remains valid.
        auto* siguiente = nodo->siguiente;
        TCanalSonido* canal = nodo->elemento;
        TSonidoActivo* sonido = SonidoDeCanal(canal);
        const TDefSonido* definicion = DefinicionDeCanal(canal);
        if (sonido != nullptr && sonido->desvaneciendo != 0) {
            // Float steps of 0.05 stop a hair above 0 from most volumes: that is silence.
            sonido->volumen -= kPasoDesvanecer;
            if (sonido->volumen < kPasoDesvanecer * kToleranciaDesvanecer) {
                sonido->volumen = 0.0f;
            }
        }
        // A faded sound was stopped: it ends even when it would go on to another sample.
        const bool apagado =
            sonido != nullptr && sonido->desvaneciendo != 0 && sonido->volumen <= 0.0f;
        if (canal->canal->IsFinished() || apagado) {
            // A sound that loops between samples gives up its voice but not its play: it waits,
            // then starts again with the sample chosen here. Other sounds end with their voice.
            if (!apagado && definicion != nullptr &&
                TieneFlag(*definicion, FLAG_LOOP_ENTRE_SAMPLES)) {
                EsperarSiguiente(*sonido);
                LiberarVoz(canal);
            } else {
                QuitarSonidosDeCanal(canal);
            }
        } else if (definicion != nullptr && definicion->tipo == TIPO_VOZ) {
            // One voice line that is still sounding is enough to keep the rest lowered.
            hablando = true;
        }
        nodo = siguiente;
    }
    return hablando;
}

void CGestorSonidosJuego::ActualizarSonidos() {
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr;) {
        // ActualizarSonido may delete its own play, but no other, so fetching the next node first
        // is sufficient.
        auto* siguiente = nodo->siguiente;
        ActualizarSonido(nodo->elemento);
        nodo = siguiente;
    }
}

// Brings one play up to date: one with a voice gets its new volume and pan, a short one without a
// voice is over, and any other without a voice asks for one once its wait is over and it can be
// heard.
void CGestorSonidosJuego::ActualizarSonido(TSonidoActivo* sonido) {
    CalcularVolumenPan(*sonido);
    if (sonido->entrada == nullptr) {
        return;
    }
    const TDefSonido& definicion = *sonido->entrada->definicion;
    if (sonido->canal != nullptr) {
        CSoundChannel* voz = sonido->canal->canal;
        voz->SetPan(sonido->panCalculado);
        voz->SetVolume(sonido->volumenCalculado);
        // Out of hearing a sound gives its voice back and keeps its place for its return.
        if (definicion.tipo != TIPO_MUSICA && sonido->volumenCalculado == kVolumenSilencio) {
            // Read before LiberarVoz destroys the voice that knows it.
            sonido->posicion = voz->GetCurrentPosition();
            LiberarVoz(sonido->canal);
            EsperarSiguiente(*sonido);
        }
    } else if (TieneFlag(definicion, FLAG_SONIDO_CORTO)) {
        Quitar(sonido);
        // The play has been deleted, so the countdown below must not touch it.
        return;
    } else if (sonido->espera == 0 && sonido->volumenCalculado > kVolumenSilencio) {
        // If this is refused the play is left as it is and asks again at the next update.
        IniciarCanal(*sonido, false);
    }
    // Counted after the start test, so a wait of 3 set in ActualizarCanales drops to 2 in that
    // same update, reaches 0 two updates later and lets the sound start in the one after.
    if (sonido->espera > 0) {
        --sonido->espera;
    }
}

// Music keeps its voice when silent, unlike the other sounds; after a while it is paused instead
// and goes on from there when it is audible again.
void CGestorSonidosJuego::ActualizarMusica() {
    const bool musicaMuda = DarVolumenTipoEfectivo(TIPO_MUSICA) <= 0.0f;
    for (auto* nodo = sonidos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        TSonidoActivo* sonido = nodo->elemento;
        TCanalSonido* canal = sonido->canal;
        if (canal == nullptr || sonido->entrada == nullptr ||
            sonido->entrada->definicion->tipo != TIPO_MUSICA) {
            continue;
        }
        const bool silencio = sonido->volumen <= 0.0f || musicaMuda;
        if (silencio && !canal->pausado) {
            // Waits a number of silent updates before pausing, so that a brief dip to zero does
            // not interrupt the music. The counter returns to 0 on pausing, ready for the next
            // silence.
            if (sonido->cuentaSilencio >= kPasosSilencioMusica) {
                canal->canal->Pause();
                canal->pausado = true;
                sonido->cuentaSilencio = 0;
            } else {
                ++sonido->cuentaSilencio;
            }
        } else if (!silencio && canal->pausado) {
            canal->canal->Resume();
            canal->pausado = false;
        }
    }
}
