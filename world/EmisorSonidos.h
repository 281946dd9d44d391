#pragma once
// Sound emitters play and keep track of the sounds of one owner. The base keeps a list of play
// records, each a sound code with a mask of bits that lets the owner stop or test groups of its
// sounds; entities own one, and the troops' emitters derive from it. The world's emitter also
// holds the mission's music and battle music and cross-fades between them as fighting starts and
// ends, plays the weather's ambience and the impacts of projectiles.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "world/IGestorSonidosJuego.h"

class CArchivo;
class CContextoSerializacion;
class CMundo;
class ILluvia;

// A four-character sound code, first character in the low byte.
constexpr uint32_t CodigoSonido(const char (&nombre)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(nombre[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(nombre[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(nombre[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(nombre[3])) << 24;
}

// The code of the text's first four characters; a shorter text leaves the rest zero, and no
// text is no code.
uint32_t CodigoDeTexto(const char* texto);

struct TRegistroSonido {
    uint32_t codigo = 0;
    THandleSonido sonido = 0;  // the play while it sounds; 0 when none
    int32_t valor = 0;
    int32_t mascara = 0;
    int32_t reproduciendo = 0;  // non-zero once it was started
};

class CEmisorSonidos {
public:
    CEmisorSonidos() = default;
    virtual ~CEmisorSonidos();
    CEmisorSonidos(const CEmisorSonidos&) = delete;
    CEmisorSonidos& operator=(const CEmisorSonidos&) = delete;

    virtual void Actualizar() {}
    // The value and the records (code, value, mask) as one block; loading rebuilds the list with
    // records that do not sound yet. 0 on success, 1 when the archive fails or a count is bad.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual void PonerValor(int32_t nuevo) { valor = nuevo; }
    // A troop's march falls silent or starts; the troop emitter sounds them, others do nothing.
    virtual void Parar() {}
    virtual void EmpezarMarcha() {}

    // Takes the game sound manager, value 0, no records. An emitter started before is ended
    // first.
    void Init();
    // Frees every record (their sounds go on) when initialised.
    void End();

    // Appends a record; when tocarYa, plays the code at the position with the volume and keeps
    // the play. Returns the record count.
    int AnyadirSonido(uint32_t codigo, const TVector2D& posicion, int32_t valor, int32_t mascara,
                      bool tocarYa, float volumen);
    // Plays the record's code at the position at full volume and marks it playing.
    void ReproducirRegistro(TRegistroSonido* registro, const TVector2D& posicion);
    // Stops and frees every record whose mask shares a bit with the mask; the others keep their
    // order.
    void QuitarSonidos(int32_t mascara);
    void QuitarTodos();
    bool HaySonido(int32_t mascara) const;
    void LiberarRegistros();

    bool EstaInicializado() const { return inicializado != 0; }
    int32_t DarValor() const { return valor; }
    const CLista<TRegistroSonido*>& DarRegistros() const { return registros; }
    IGestorSonidosJuego* DarGestor() const { return gestor; }

protected:
    // Plays a code at a map position; 0 without a manager or a code.
    THandleSonido TocarEn(uint32_t codigo, const TVector2D& posicion, float volumen) const;
    void Parar(THandleSonido sonido) const;
    // The records for the derived emitters' per-tick walks; QuitarRegistro frees one record
    // (its sound goes on) and answers the node after it.
    CLista<TRegistroSonido*>& DarRegistrosPropios() { return registros; }
    TNodoLista<TRegistroSonido*>* QuitarRegistro(TNodoLista<TRegistroSonido*>* nodo);

    IGestorSonidosJuego* gestor = nullptr;

private:
    // One record's code, value and mask, as its own block.
    [[nodiscard]] static int SerializarRegistro(CArchivo* archivo,
                                                CContextoSerializacion* contexto,
                                                TRegistroSonido* registro);
    // Appends a copy of a loaded record, silent. 0, or 1 when out of memory.
    [[nodiscard]] int AnyadirLeido(const TRegistroSonido& leido);

    int32_t valor = 0;
    CLista<TRegistroSonido*> registros;
    uint8_t inicializado = 0;
};

// One music track of the world: its code (0: none), its play and its volume.
struct TPistaMusica {
    uint32_t codigo = 0;
    THandleSonido sonido = 0;
    float volumen = 0.0f;
};

// The music states: 0 quiet, 1 battle, 2 fading the music out, 3 fading the battle music down to
// 0.3, 4 music back and fading the battle music out, 5 battle again, 6 battle starts.
enum TEstadoMusica : int32_t {
    MUSICA_TRANQUILA = 0,
    MUSICA_BATALLA = 1,
    MUSICA_APAGANDO = 2,
    MUSICA_BATALLA_BAJANDO = 3,
    MUSICA_VOLVIENDO = 4,
    MUSICA_BATALLA_OTRA_VEZ = 5,
    MUSICA_BATALLA_EMPIEZA = 6,
};

// Ticks without a battle notice after which the battle music fades (about 15 seconds).
constexpr int32_t kTicksFinBatalla = 225;

class CEmisorSonidosMundo : public CEmisorSonidos {
public:
    ~CEmisorSonidosMundo() override;

    // Quiet, no battle for kTicksFinBatalla ticks, no tracks (the music at full volume, the
    // battle music at 0), no weather sound; then the base start.
    void Init(CMundo* mundo);
    // Stops both tracks and the weather sound, then the base end; only when initialised.
    void End();
    // One world tick: the music state, the weather's ambience, the ticks since the last battle.
    void Actualizar() override;
    // The base block, the ticks since battle, the state and both tracks (code, volume); loading
    // restarts both tracks at their saved volumes.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // Store the track's code and volume and, with a code, play it (paused when the volume is not
    // above 0). A track that sounded is stopped first.
    void PonerMusica(uint32_t codigo, float volumen);
    void PonerMusicaBatalla(uint32_t codigo, float volumen);
    // Fighting involving the local player: the battle music comes in (or back).
    void AvisarBatalla();
    // The impact of a projectile whose second state word has bit 0 set, by the projectile kind,
    // at its position; a bolas projectile makes no sound.
    void ReproducirImpacto(uint32_t estado2, int32_t tipoProyectil, const TVector2D& posicion);
    // A soldier in water.
    void ReproducirAgua(const TVector2D& punto);
    // The visual world's weather, read every tick; null when there is none.
    void PonerLluvia(ILluvia* nueva) { lluvia = nueva; }

    int32_t DarEstadoMusica() const { return estadoMusica; }
    int32_t DarTicksDesdeBatalla() const { return ticksDesdeBatalla; }
    const TPistaMusica& DarPistaMusica() const { return musica; }
    const TPistaMusica& DarPistaBatalla() const { return batalla; }
    // The music follows this machine's own player's fighting. Puts its state and the tracks'
    // codes and volumes as given, and plays nothing: the tracks keep their sounds.
    void PonerEstadoMusica(int32_t estado, int32_t ticks, const TPistaMusica& nuevaMusica,
                           const TPistaMusica& nuevaBatalla) {
        estadoMusica = estado;
        ticksDesdeBatalla = ticks;
        musica.codigo = nuevaMusica.codigo;
        musica.volumen = nuevaMusica.volumen;
        batalla.codigo = nuevaBatalla.codigo;
        batalla.volumen = nuevaBatalla.volumen;
    }
    THandleSonido DarSonidoClima() const { return sonidoClima; }

private:
    void PasoMusica();
    void PasoClima();
    void PonerPista(TPistaMusica* pista, uint32_t codigo, float volumen);
    void PonerVolumenPista(TPistaMusica* pista, float volumen);
    // Lowering by the step down to the floor, and raising by 0.1 up to 1.0: true when the track
    // was already there.
    bool BajarPista(TPistaMusica* pista, float paso, float suelo);
    bool SubirPista(TPistaMusica* pista);
    [[nodiscard]] int SerializarPista(CArchivo* archivo, TPistaMusica* pista);
    // A state the machine can be in and a tick count it can reach.
    bool EstadoLeidoValido() const;

    CMundo* mundo = nullptr;
    ILluvia* lluvia = nullptr;
    int32_t ticksDesdeBatalla = kTicksFinBatalla;
    int32_t estadoMusica = MUSICA_TRANQUILA;
    TPistaMusica musica;
    TPistaMusica batalla;
    THandleSonido sonidoClima = 0;
};
