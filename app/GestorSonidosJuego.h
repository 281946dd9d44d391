#pragma once
// The game's sound manager: turns the play requests of the game, the interface and the menus into
// voices of the sound library. It admits or refuses each request, gives it one of 16 voices
// (music may go beyond), places it around a listener (volume by distance, stereo pan), varies its
// pitch and volume, repeats, fades and stops it, and ducks every other sound while a voice line
// speaks. Sounds are named by the four-character codes of their definitions (app/DefSonido.h).
//
// Only the main thread calls it. Voice changes are requests the sound library applies on its own
// thread; the manager never waits for them.
#include <cstdint>

#include "app/DefSonido.h"
#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "world/IGestorSonidosJuego.h"

class CCargadorStreamDatosSonido;
class CCargadorWAVs;
class CGestorSonidos;
class CSoundBuffer;
class CSoundChannel;
class CSoundDevice;
class CStreamSoundBuffer;
class IRenderContext;
struct TVector3;

// Volumes in hundredths of a decibel: 0 is full, this is silent.
constexpr int32_t kVolumenSilencio = -10000;

// One definition's entry: its code as a text of up to four characters, the definition that
// serves that code and the sample played last.
struct TSonidoCargado {
    char nombre[8] = {};
    TDefSonido* definicion = nullptr;
    int32_t ultimo = 0;
};

// A map point (x, z) a sound comes from.
struct TPuntoSonido {
    float x = 0.0f;
    float z = 0.0f;
};

// One voice of the sound library and what it plays. The library owns a stream voice's buffer and
// loader from the voice's preparation on.
struct TCanalSonido {
    CSoundChannel* canal = nullptr;
    CSoundBuffer* buffer = nullptr;
    CStreamSoundBuffer* stream = nullptr;
    CCargadorStreamDatosSonido* cargador = nullptr;
    bool pausado = false;
};

// One play: what a request made, alive until it ends or is stopped.
struct TSonidoActivo {
    TSonidoActivo();

    CVectorDinamico<TPuntoSonido> posiciones;  // one point, or a polyline
    TSonidoCargado* entrada = nullptr;         // null once it failed to load: purged
    int32_t sample = 0;
    TCanalSonido* canal = nullptr;  // null while it has no voice
    float variacion = 0.0f;         // fraction of the volume taken off at the request
    float volumen = 1.0f;
    int32_t volumenCalculado = kVolumenSilencio;
    int32_t panCalculado = 0;  // -5000 left to 5000 right
    uint8_t flagGuardado = 0;  // the request's first flag, kept for its caller
    uint32_t frecuencia = 0;   // 0 until the first start chooses it
    uint32_t posicion = 0;     // bytes, kept while it has no voice
    uint32_t handle = 0;
    uint8_t noPosicional = 0;  // no attenuation, no pan
    int32_t espera = 0;        // logic steps before the next start
    uint8_t desvaneciendo = 0;
    int32_t cuentaSilencio = 0;  // silent steps of a music play
    uint8_t cargarCompleto = 0;  // for an Ogg stream: the whole file in memory
};

// Milliseconds of a sample's data, in 64 bits; 1 for a format that has no whole bytes per sample
// frame (0 channels, fewer than 8 bits) or no rate.
int32_t DuracionMilisegundos(int64_t bytes, int32_t canales, int32_t bits, int32_t frecuencia);
// Milliseconds of IMA ADPCM data from its block layout: the samples of each whole block of the
// alignment; 1 for a block too small for its headers or no rate.
int32_t DuracionMilisegundosADPCM(int64_t bytes, int32_t alineacion, int32_t canales,
                                  int32_t frecuencia);

// The world's emitters reach it through IGestorSonidosJuego, plugged in by the shell at start.
class CGestorSonidosJuego final : public IGestorSonidosJuego {
public:
    static constexpr int32_t kNumTiposVolumen = NUM_TIPOS_SONIDO;
    // Voices outside music.
    static constexpr int32_t kMaxCanales = 16;
    // Bytes of a stream voice's buffer: four seconds of 44,100 Hz 16-bit stereo.
    static constexpr int32_t kBytesStream = 705600;
    // Silent steps after which a music voice is paused.
    static constexpr int32_t kPasosSilencioMusica = 60;
    static constexpr float kPasoDesvanecer = 0.05f;
    // The part of a step below which a fading volume is 0.
    static constexpr float kToleranciaDesvanecer = 0.001f;
    static constexpr float kPasoAtenuacionVoz = 0.01f;
    static constexpr float kAtenuacionVozMinima = 0.3f;
    static constexpr const char* kFicheroDefiniciones = "Def\\DefSonidos.dat";

    CGestorSonidosJuego() = default;
    ~CGestorSonidosJuego() override { End(); }
    CGestorSonidosJuego(const CGestorSonidosJuego&) = delete;
    CGestorSonidosJuego& operator=(const CGestorSonidosJuego&) = delete;

    // Ends the manager, then starts it on the device (null: no sound plays): the sample loader and
    // manager, the definitions of "Def\DefSonidos.dat" and their entries. 0 when all of that
    // succeeded, else the first error (the manager is then not started).
    [[nodiscard]] int32_t Init(CSoundDevice* dispositivo);
    // Stops every sound and frees the sample manager, the loader, the entries and the definitions.
    void End();
    bool EstaIniciado() const { return iniciado; }
    // Moves to another device: every voice is let go (its play keeps its position and starts
    // again at the next update), then the sample manager starts again on the new device. 0, or the
    // first error.
    [[nodiscard]] int32_t CambiarDispositivo(CSoundDevice* nuevo);

    // Play requests; each returns the request's handle, also when it was refused.
    uint32_t TocarCodigo(uint32_t codigo, float volumen) override;
    uint32_t TocarNombreSimple(const char* nombre);
    uint32_t TocarCodigoSimple(uint32_t codigo);
    uint32_t TocarNombre(const char* nombre, float volumen, uint8_t flag1,
                         uint8_t flag2) override;
    uint32_t TocarEnPosicion(const char* nombre, float x, float z, float volumen, uint8_t flag1,
                             uint8_t flag2) override;
    // The x and z of every point.
    uint32_t TocarEnPosiciones(const char* nombre, const TVector3* puntos, int32_t numPuntos,
                               float volumen, uint8_t flag1, uint8_t flag2);
    // A mission's looping ambient sound at its points.
    void IniciarSonidoAmbiente(const TSonidoAmbiente& sonido) override;
    // The request all others forward to: flag1 is kept, flag2 marks the play as not placed,
    // flag3 asks an Ogg stream to be read whole.
    uint32_t Tocar(const char* nombre, const TPuntoSonido* puntos, int32_t numPuntos,
                   float volumen, uint8_t flag1, uint8_t flag2, uint8_t flag3);

    // Operations on a play by handle; a handle with no play left does nothing.
    void PonerVolumen(uint32_t handle, float volumen) override;
    // Fades a FLAG_FADE_OUT sound out; stops any other at once.
    void Parar(uint32_t handle) override;
    void PararTodos() override;
    // Pauses the voice where it is.
    void Pausar(uint32_t handle) override;
    // Pauses the voice and rewinds it.
    void Detener(uint32_t handle);
    void Rebobinar(uint32_t handle);
    // Replaces the play's first point.
    void PonerPosicion(uint32_t handle, float x, float z) override;
    bool HaTerminado(uint32_t handle) const override;
    TSonidoActivo* BuscarPorHandle(uint32_t handle) const;

    void PonerVolumenTipo(int32_t tipo, float volumen);
    float DarVolumenTipo(int32_t tipo) const;
    // The volume of the type, or 0 for a type other than music and interface while the game is
    // muted.
    float DarVolumenTipoEfectivo(int32_t tipo) const;

    void PonerPosicionOyente(float x, float z);
    void PonerAnguloOyente(float angulo);
    // The game pause and the application pause govern the starting of voices, not the voices
    // that play.
    void PonerPausa(bool pausa) override { pausaJuego = pausa; }
    void PonerPausaAplicacion(bool pausa) { pausaAplicacion = pausa; }
    void PonerSilencioJuego(bool silencio) { silencioJuego = silencio; }
    void PausarMusica();
    bool HayMusica() const;

    // One logic step of the game, or one menu frame: purges, fades, ducks, places every play,
    // restarts waiting ones and pauses silent music. The time is kept, not used.
    void Actualizar(uint32_t tiempo) override;
    // The sample manager's memory statistics as four debug lines.
    void DibujarEstadisticas(IRenderContext* contexto) override;

    // Queues for background loading every sample of the definitions sharing a bit with the mask
    // (streams apart), once until a full unload.
    void Precargar(uint32_t mascara);
    // With todos, every sample goes; otherwise those of the definitions sharing no bit with the
    // mask.
    void Descargar(bool todos, uint32_t mascara);
    // The duration of a sample of the definition named by the packed code (its first sample) or
    // by the name (the sample at the index, the first when the index is past the last). 0, or 1
    // when the definition or the file's header cannot be had.
    [[nodiscard]] int32_t DarDuracion(uint32_t codigo, int32_t* milisegundos);
    [[nodiscard]] int32_t DarDuracionSample(const char* nombre, int32_t* milisegundos,
                                            int32_t indice);
    // "SoundLQ" in low quality, else "Sound".
    const char* DarCarpeta() const;

    TSonidoCargado* BuscarDefinicion(const char* nombre) const;
    // The sample index for the next start of the play: never the one played last when there is
    // a choice.
    int32_t ElegirSample(TSonidoActivo& sonido);
    // The play's volume and pan as they are now, from the listener, the type volumes and the
    // ducking.
    void CalcularVolumenPan(TSonidoActivo& sonido) const;

    void PonerSonidoActivo(bool activo) { sonidoActivo = activo; }
    bool SonidoActivo() const { return sonidoActivo; }
    // The options "nopreloadsamples" and "nosonido" forbid preloading.
    void PonerPrecargaPermitida(bool permitida) { precargaPermitida = permitida; }
    bool PrecargaPermitida() const { return precargaPermitida; }
    void PonerBajaCalidad(bool baja) { bajaCalidad = baja; }
    bool BajaCalidad() const { return bajaCalidad; }
    void PonerAcksDesactivados(bool desactivados) { acksDesactivados = desactivados; }
    bool AcksDesactivados() const { return acksDesactivados; }

    CSoundDevice* DarDispositivo() const { return dispositivo; }
    CGestorSonidos* DarGestorSonidos() const { return gestorSonidos; }
    int32_t DarNumCanales() const { return numCanales; }
    int32_t DarNumSonidos() const { return sonidos.DarNumElementos(); }
    float DarAtenuacionVoz() const { return atenuacionVoz; }

private:
    // Makes one entry per definition, once; each takes the first definition of its code.
    [[nodiscard]] int32_t EnlazarDefiniciones();
    void LiberarEntradas();
    [[nodiscard]] int32_t IniciarCargador();
    void TerminarCargador();

    // Whether the request may play (and stops the plays it outranks).
    bool Admitir(const TSonidoCargado* entrada);
    TSonidoActivo* CrearSonido(TSonidoCargado* entrada, const TPuntoSonido* puntos,
                               int32_t numPuntos, float volumen);
    void Quitar(TSonidoActivo* sonido);
    // Removes every play of the voice, then the voice.
    void QuitarSonidosDeCanal(TCanalSonido* canal);
    // Destroys the voice and frees its record; the play that had it has none.
    void LiberarVoz(TCanalSonido* canal);
    TSonidoActivo* SonidoDeCanal(const TCanalSonido* canal) const;
    const TDefSonido* DefinicionDeCanal(const TCanalSonido* canal) const;
    // A new sample and a random wait for the next start.
    void EsperarSiguiente(TSonidoActivo& sonido);

    // Gives the play a voice; false when it cannot have one now.
    bool IniciarCanal(TSonidoActivo& sonido, bool primeraVez);
    // Takes over the quietest voice of the play's code when the polyphony is full and it is
    // quieter; false when the play cannot have a voice of its code.
    bool ComprobarPolifonia(TSonidoActivo& sonido, bool& tomada);
    // Frees a voice for the play when all are taken; false when the play is too quiet for one.
    bool HacerSitio(const TSonidoActivo& sonido);
    // The voice itself, prepared and not playing; null on failure.
    TCanalSonido* PrepararCanal(TSonidoActivo& sonido);
    TCanalSonido* PrepararCanalSample(const char* ruta, bool bucle);
    TCanalSonido* PrepararCanalStream(const TSonidoActivo& sonido, bool bucle);
    CCargadorStreamDatosSonido* AbrirCargadorStream(const char* ruta, bool completo);
    // The loaded sample to play now: the chosen one, or another of the definition already loaded
    // (the chosen one then loads in the background).
    void ElegirSampleCargado(TSonidoActivo& sonido, char* ruta, int tamano);
    void RutaSample(const TDefSonido& definicion, int32_t indice, char* ruta, int tamano) const;
    void ArrancarCanal(TSonidoActivo& sonido, TCanalSonido* canal, bool primeraVez);

    // Steps of Actualizar.
    void PurgarSinEntrada();
    bool ActualizarCanales();
    void ActualizarSonidos();
    void ActualizarSonido(TSonidoActivo* sonido);
    void ActualizarMusica();

    bool iniciado = false;
    // Init ran: End has something to free, also when the start failed half-way.
    bool arrancado = false;
    CSoundDevice* dispositivo = nullptr;
    CCargadorWAVs* cargador = nullptr;
    CGestorSonidos* gestorSonidos = nullptr;
    CLista<TSonidoActivo*> sonidos;  // oldest first
    CLista<TCanalSonido*> canales;
    int32_t numCanales = 0;
    float oyenteX = 0.0f;
    float oyenteZ = 0.0f;
    float anguloOyente = 0.0f;
    bool sonidoActivo = true;
    uint32_t siguienteHandle = 1;
    float volumenes[kNumTiposVolumen] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    CLista<TSonidoCargado*> entradas;
    bool entradasHechas = false;
    bool acksDesactivados = false;
    bool pausaJuego = false;
    bool precargaPermitida = true;
    bool precargaHecha = false;
    bool silencioJuego = false;
    float atenuacionVoz = 1.0f;
    bool pausaAplicacion = false;
    bool bajaCalidad = false;
    uint32_t tiempo = 0;
};
