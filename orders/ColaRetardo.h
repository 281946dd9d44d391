#pragma once
// The delayed queue of received network messages: it holds them back under simulated network
// conditions (periodic loss, latency, lag) and gives them out oldest first, so order is kept.
// With every setting at 0 each message comes out at once.
#include <cstdint>

#include "base/Lista.h"
#include "platform/Time.h"

// A millisecond clock that wraps like the system tick; times are compared by unsigned difference.
using TRelojRed = uint32_t (*)();

// Most messages the queue holds; later ones are refused.
constexpr int32_t kMaxMensajesRetenidos = 4096;

// A held message. Its data belongs to the queue until it is taken out; then to the taker, who
// frees it with LiberarMensajeRetenido.
struct TMensajeRetenido {
    uint8_t* datos = nullptr;
    uint32_t llegada = 0;
    int32_t tamano = 0;
    int32_t emisor = 0;
    int32_t receptor = 0;
};

void LiberarMensajeRetenido(TMensajeRetenido& mensaje);

class CColaRetardo {
public:
    CColaRetardo() = default;
    ~CColaRetardo() { End(); }
    CColaRetardo(const CColaRetardo&) = delete;
    CColaRetardo& operator=(const CColaRetardo&) = delete;

    // Empties the queue and clears every setting. The clock stays.
    void Init();
    // Frees every held message.
    void End();
    // The clock the queue reads; null puts the system tick back.
    void PonerReloj(TRelojRed nuevo);

    // Holds a copy of the message, stamped with the time now. 1 (nothing held) when the queue is
    // full or out of memory, else 0.
    [[nodiscard]] int32_t Encolar(const uint8_t* datos, int32_t tamano, int32_t emisor,
                                  int32_t receptor);
    // Takes the oldest message out when it is ready. False when the queue is empty or the oldest
    // one must still wait (later ones wait behind it).
    bool Sacar(TMensajeRetenido& mensaje);
    // Whether a held message may come out now; runs the loss toggle.
    bool Listo(const TMensajeRetenido& mensaje);

    // Loss: every period ms the queue flips between passing and holding, for duration ms from
    // now; it starts passing.
    void PonerPerdida(int32_t periodo, int32_t duracion);
    void PonerLatencia(int32_t ms) { latencia = ms; }
    // Lag: nothing comes out until lag ms from now.
    void PonerLag(int32_t ms);

    int32_t DarPeriodoPerdida() const { return periodoPerdida; }
    int32_t DarDuracionPerdida() const { return duracionPerdida; }
    int32_t DarLatencia() const { return latencia; }
    int32_t DarLag() const { return lag; }
    int32_t DarNumMensajes() const { return mensajes.DarNumElementos(); }

private:
    uint32_t Ahora() const { return reloj(); }

    CLista<TMensajeRetenido*> mensajes;
    int32_t periodoPerdida = 0;
    int32_t duracionPerdida = 0;
    uint32_t inicioPerdida = 0;
    uint32_t ultimoCambio = 0;
    bool perdiendo = false;
    int32_t latencia = 0;
    int32_t lag = 0;
    uint32_t inicioLag = 0;
    TRelojRed reloj = plat::TickCount;
};
