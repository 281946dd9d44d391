#pragma once
// The voice-over queue of cut scenes: spoken lines played one after another, each with its sound
// and its subtitle for the line's length in logic ticks, and synchronisation points at which the
// queue waits until the interface's synchronisation object releases it together with the
// camera. It runs only while active, which follows the cinemascope.
#include <cstdint>
#include <list>

class CArchivo;
class CContextoSerializacion;

// What the queue asks of the interface and of the game's sounds.
class IServiciosLocucion {
public:
    virtual ~IServiciosLocucion() = default;
    // Shows the subtitle with the two display values; a null text clears it.
    virtual void PonerSubtitulo(const char* texto, int32_t valorA, int32_t valorB) = 0;
    // Whether the cinemascope bars have stopped moving.
    virtual bool CinemascopeCompleto() const = 0;
    // Plays the sound definition of the four-character code at full volume: false when there is
    // none; else its handle and its length in milliseconds.
    virtual bool TocarLocucion(const char* codigo, int32_t* sonido, int32_t* milisegundos) = 0;
    virtual void PararSonido(int32_t sonido) = 0;
};

enum : int32_t {
    LOCUCION_EMPEZADA = 0x1,
    LOCUCION_SINCRONIA = 0x2,
};

// One line; it owns its texts (allocated with Reservar).
struct TLocucion {
    TLocucion() = default;
    ~TLocucion();
    TLocucion(const TLocucion&) = delete;
    TLocucion& operator=(const TLocucion&) = delete;

    char* sonido = nullptr;
    char* texto = nullptr;
    int32_t handleSonido = -1;
    int32_t ticksRestantes = 0;
    int32_t valorA = 0;
    int32_t valorB = 0;
    int32_t flags = 0;
};

class CColaLocuciones {
public:
    static constexpr int32_t kMsPorTick = 66;
    static constexpr int32_t kTicksPorSegundo = 15;

    ~CColaLocuciones() { End(); }

    // Ends any previous state; inactive and empty. 0.
    int32_t Init(IServiciosLocucion* servicios);
    void End();
    // Stops every playing sound at once and frees every line.
    void Vaciar();
    // A line of that length in milliseconds, counted unsigned so that a negative length the
    // script gave lasts very long; an empty sound name plays none.
    void Anyadir(const char* sonido, const char* texto, uint32_t milisegundos, int32_t valorA,
                 int32_t valorB);
    void AnyadirPuntoSincronia();
    // One logic tick while active.
    void Paso();
    void QuitarPuntoSincronia();
    bool EnPuntoSincronia() const;
    void PonerActiva(bool valor) { activa = valor; }
    bool EstaActiva() const { return activa; }
    const std::list<TLocucion>& DarLocuciones() const { return locuciones; }

    // The active flag, the count, then each line's values and texts framed by group steps. 0 or
    // the first error; a failed load keeps the lines read whole.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    void Empezar(TLocucion* locucion);
    [[nodiscard]] int SerializarLocucion(CArchivo* archivo, CContextoSerializacion* contexto,
                                         TLocucion* locucion);

    bool inicializada = false;
    bool activa = false;
    IServiciosLocucion* servicios = nullptr;
    std::list<TLocucion> locuciones;
};
